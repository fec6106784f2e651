// Objects that physics steps move are drawn between their last two step poses; others where
// they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "render_test_fixture.h"

namespace topple::render {
namespace {

constexpr float physicsStep = 0.02f;  // 50 Hz

// The watched object's height before and after the latest physics step, as game logic sees it.
class StepRecorder : public EngineSystem {
 public:
  void beginPhysicsStep(Engine&) override {
    if (watched) before = watched->position().y;
  }
  void stepPhysics(Engine&, float) override {
    if (!watched) return;
    after = watched->position().y;
    ++steps;
  }

  SceneObject* watched = nullptr;
  float before = 0.0f;
  float after = 0.0f;
  int steps = 0;
};

// Moves its object somewhere else in the per-frame work of one frame.
class Teleporter : public Component {
 public:
  void onFrame() override {
    if (engine().time().frameCount == atFrame) object().setPosition(to);
  }
  std::int64_t atFrame = -1;
  glm::vec3 to{0.0f};
};

// Advances its object along +z in each physics step, as the game's camera controller does.
class Dolly : public Component {
 public:
  void onPhysicsStep() override { object().setPosition(object().position() + glm::vec3(0, 0, 0.04f)); }
};

// The world in the order the app adds it: physics before drawing.
class DrawnPoseTest : public RenderTest {
 protected:
  DrawnPoseTest() {
    engine.time().fixedDeltaTime = physicsStep;
    renders.setBackend(&backend, {});
  }

  SceneObject* fallingBox(glm::vec3 from) {
    SceneObject* box = addBox("Falling", from);
    box->addComponent<Rigidbody>();
    box->addComponent<BoxCollider>();
    recorder.watched = box;
    return box;
  }

  // The drawn world position of the one mesh in view.
  glm::vec3 drawnPosition() const {
    const FrameDrawList& frame = renders.lastFrame();
    EXPECT_EQ(frame.meshes.size(), 1u);
    if (frame.meshes.empty() || frame.meshes[0].instances.size() != 1) return glm::vec3(NAN);
    return glm::vec3(frame.meshes[0].instances[0].model[3]);
  }

  PhysicsWorld& physics = engine.addSystem(std::make_unique<PhysicsWorld>());
  StepRecorder& recorder = engine.addSystem(std::make_unique<StepRecorder>());
  RenderSystem& renders = engine.addSystem(std::make_unique<RenderSystem>(shippedAssets()));
  RecordingBackend backend;
};

TEST_F(DrawnPoseTest, AFallingBodyMovesInEveryFrameBetweenItsLastTwoStepPoses) {
  for (const int hertz : {60, 120, 144}) {
    SCOPED_TRACE(std::to_string(hertz) + " frames per second");
    SceneObject* box = fallingBox({0, 20, 60});
    engine.runFrame(0.0f);  // seen and drawn once before any step moves it
    recorder.steps = 0;
    float lastDrawn = 20.0f;
    int framesWithoutAMove = 0;
    const int frames = hertz;  // one second: the box falls about 5 metres, still in view
    for (int i = 0; i < frames; ++i) {
      engine.runFrame(1.0f / static_cast<float>(hertz));
      const float drawn = drawnPosition().y;
      if (recorder.steps == 0) {
        EXPECT_EQ(drawn, 20.0f) << "before the first step it stands where it was put";
        continue;
      }
      EXPECT_LE(drawn, std::max(recorder.before, recorder.after) + 1e-5f) << "frame " << i;
      EXPECT_GE(drawn, std::min(recorder.before, recorder.after) - 1e-5f) << "frame " << i;
      if (!(drawn < lastDrawn)) ++framesWithoutAMove;
      lastDrawn = drawn;
      EXPECT_EQ(box->position().y, recorder.after) << "game logic reads the real pose";
    }
    EXPECT_EQ(framesWithoutAMove, 0);
    EXPECT_LT(lastDrawn, 16.0f);
    engine.destroy(box);
    engine.runFrame(0.0f);
  }
}

TEST_F(DrawnPoseTest, AnObjectMovedOutsideAStepIsDrawnWhereItIsAtOnce) {
  SceneObject* box = fallingBox({0, 20, 60});
  auto* teleporter = box->addComponent<Teleporter>();
  teleporter->atFrame = 30;
  teleporter->to = {2, 25, 60};
  const float frame = 1.0f / 144.0f;
  while (engine.time().frameCount < 29) engine.runFrame(frame);
  ASSERT_LT(drawnPosition().y, 20.0f);

  engine.runFrame(frame);
  EXPECT_EQ(drawnPosition(), glm::vec3(2, 25, 60)) << "not drawn sliding from where it fell to";
  const int stepsAtTeleport = recorder.steps;
  while (recorder.steps == stepsAtTeleport) {
    EXPECT_EQ(drawnPosition(), glm::vec3(2, 25, 60)) << "until the next step it stays where it was put";
    engine.runFrame(frame);
  }
  EXPECT_EQ(recorder.before, 25.0f);
  EXPECT_LT(drawnPosition().y, 25.0f);
  EXPECT_GE(drawnPosition().y, recorder.after) << "from the new place on, between the step poses";
}

TEST_F(DrawnPoseTest, ACameraMovedInPhysicsStepsAdvancesInEveryFrame) {
  cameraObject->addComponent<Dolly>();
  addBox("Marker", {0, 0, 10});
  float lastZ = 0.0f;
  for (int i = 0; i < 120; ++i) {
    const bool stepped = cameraObject->position().z > 0.0f;
    engine.runFrame(1.0f / 120.0f);
    const float z = renders.lastFrame().cameraPosition.z;
    if (stepped) {
      EXPECT_GT(z, lastZ) << "frame " << i;
      const float behind = 0.04f * (1.0f - engine.physicsStepFraction());
      EXPECT_NEAR(z, cameraObject->position().z - behind, 1e-5f) << "frame " << i;
    }
    lastZ = z;
  }
  EXPECT_GT(lastZ, 1.9f);
}

}  // namespace
}  // namespace topple::render
