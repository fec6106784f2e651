// What building a frame's draw list costs the render system, without any drawing.
//
// The course: N unit boxes in walls 10 wide and 5 high (neighbours 0.05 apart), the walls 4 units
// apart along +z, each wall one of four colours, children of one container as a level holds
// them; a camera 13 units up and 18 behind the first wall looking down the course, far enough
// that every box is in view. A backend that draws nothing takes each frame, so the timed part
// is the visibility test and the list: the camera, one batch of N instances and the drawn pose
// of every box. "moving" shifts every box in each physics step (one step per frame), so each is
// drawn between two step poses; "still" leaves them where they are.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/visibility_system.h"

namespace topple {
namespace {

constexpr float frameSeconds = 0.02f;  // one physics step a frame

class DiscardingBackend : public render::RenderBackend {
 public:
  void drawFrame(const render::FrameDrawList& frame, glm::ivec2) override {
    instances = frame.meshes.empty() ? 0 : frame.meshes[0].instances.size();
  }
  render::TextureData readPixels() override { return {}; }
  int lastDrawCalls() const override { return 0; }
  std::size_t instances = 0;
};

// Moves its object a little in each physics step, as a body's write-back would.
class Drift : public Component {
 public:
  void onPhysicsStep() override { object().setLocalPosition(object().localPosition() + glm::vec3(0.0f, 0.0f, 1e-4f)); }
};

void course(Engine& engine, int count, bool moving) {
  SceneObject* camera = engine.createObject("Main Camera");
  camera->setPosition({0.0f, 13.0f, -18.0f});
  camera->setLocalEulerAngles({30.0f, 0.0f, 0.0f});
  camera->addComponent<render::Camera>();
  SceneObject* level = engine.createObject("Boxes");
  const glm::vec4 colours[] = {
      {0.95f, 0.35f, 0.3f, 1}, {1, 0.75f, 0.2f, 1}, {0.3f, 0.75f, 0.95f, 1}, {0.55f, 0.85f, 0.35f, 1}};
  for (int i = 0; i < count; ++i) {
    const int wall = i / 50;
    SceneObject* box = engine.createObject("Box", level);
    box->setLocalPosition({(static_cast<float>(i % 10) - 4.5f) * 1.05f, 0.5f + static_cast<float>(i / 10 % 5) * 1.05f,
                           4.0f * static_cast<float>(wall)});
    box->addComponent<render::MeshFilter>()->setMesh(builtinMesh("Box"));
    box->addComponent<render::MeshRenderer>()->setColor(colours[wall % 4]);
    if (moving) box->addComponent<Drift>();
  }
}

void drawListOf(benchmark::State& state, bool moving) {
  Engine engine;
  engine.time().fixedDeltaTime = frameSeconds;
  engine.addSystem(std::make_unique<render::VisibilitySystem>());
  // The build links the content beside the executables.
  const auto assets = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets";
  auto& renders = engine.addSystem(std::make_unique<render::RenderSystem>(assets));
  DiscardingBackend backend;
  renders.setBackend(&backend, [] { return glm::ivec2(720, 1280); });
  const int count = static_cast<int>(state.range(0));
  course(engine, count, moving);
  for (int i = 0; i < 3; ++i) engine.runFrame(frameSeconds);  // start-ups, first lists
  if (backend.instances != static_cast<std::size_t>(count)) state.SkipWithError("not every box is in view");
  for (auto _ : state) engine.runFrame(frameSeconds);
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_DrawListStill(benchmark::State& state) { drawListOf(state, false); }
void BM_DrawListMoving(benchmark::State& state) { drawListOf(state, true); }
BENCHMARK(BM_DrawListStill)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListMoving)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace topple
