/*
 * Loads the shooter templates from the asset folder and checks what the firing and following code
 * relies on, for each of three kinds. The first and third tests read properties straight off the
 * loaded templates; the others place copies in a physics world, run fixed steps and watch what
 * moves or is reported. Tests loop over the kinds inside one engine, so those that place objects
 * destroy them and run one more step before the next kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/particle_emitter.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/engine.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "shooting/bullets.h"
#include "shooting/shooter_controller.h"

namespace topple {
namespace {

struct Kind {
  const char* name;
  const char* mesh;
  std::string bullet() const { return std::string("Prefabs/ShooterPrefabs/") + name + "Bullet"; }
  std::string sign() const { return std::string("Prefabs/ShooterPrefabs/") + name + "Sign"; }
};
// The mesh name is kept apart from the path name because they can differ: Cube loads CubeBullet
// and CubeSign but must show the mesh Box.
const std::vector<Kind> kinds = {{"Prism", "Prism"}, {"Cylinder", "Cylinder"}, {"Cube", "Box"}};

// What reaches an object from the physics, as the course's reactions would see it.
class Recorder : public Component {
 public:
  // Keeps the other object's tag as a copied string, so the record can be read after that object
  // is destroyed.
  void onContactBegin(const Contact& contact) override { contacts.push_back(contact.other->tag()); }
  void onTriggerEnter(Collider& other) override { entries.push_back(other.object().tag()); }
  std::vector<std::string> contacts;
  std::vector<std::string> entries;
};

class ShooterTemplatesTest : public testing::Test {
 protected:
  static constexpr float step = 0.02f;

  // Throws instead of returning null, so callers can dereference at once; GoogleTest turns the
  // exception into a failure of the running test.
  SceneObject& load(const std::string& path) {
    SceneObject* found = library.loadResource(engine, path);
    if (found == nullptr) throw std::runtime_error("no template at " + path);
    return *found;
  }
  SceneObject* place(const std::string& path, glm::vec3 position) {
    return engine.instantiate(load(path), position, glm::quat(1, 0, 0, 0));
  }
  // A static slab whose top is at `top`, as the course's floor.
  void floor(float top) {
    SceneObject* floor = engine.createObject("Floor");
    floor->setTag("Floor");
    // The box is one unit high, so its centre lies half a unit lower: a top of 0.7 puts it at 0.2.
    floor->setPosition({0, top - 0.5f, 0});
    floor->setLocalScale({40, 1, 80});
    floor->addComponent<BoxCollider>();
  }
  // Uses up one step itself before the velocity is set, so a caller's own steps count from a box
  // that has just begun to move.
  SceneObject* box(const std::string& tag, glm::vec3 position, glm::vec3 velocity) {
    SceneObject* box = engine.createObject("Box");
    box->setTag(tag);
    box->setPosition(position);
    box->addComponent<BoxCollider>();
    auto* body = box->addComponent<Rigidbody>();
    body->setUseGravity(false);
    steps(1);
    body->setVelocity(velocity);
    return box;
  }
  void steps(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(step);
  }

  Engine engine;
  // Must come after engine: members are initialised in order, and this one hands the system to
  // engine, which owns it from then on.
  PhysicsWorld& world = engine.addSystem(std::make_unique<PhysicsWorld>());
  AssetLibrary library{TOPPLE_SOURCE_DIR "/assets"};
};

TEST_F(ShooterTemplatesTest, BulletsAreSmallFastBodiesWhoseFirstColliderIsTheirMeshHull) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.bullet());
    const SceneObject& bullet = load(kind.bullet());
    EXPECT_EQ(bullet.tag(), "ShooterBullet");
    ASSERT_NE(bullet.getComponent<render::MeshFilter>(), nullptr);
    EXPECT_EQ(bullet.getComponent<render::MeshFilter>()->meshName(), kind.mesh);
    EXPECT_NE(bullet.getComponent<render::MeshRenderer>(), nullptr);
    EXPECT_NE(bullet.getComponent<Bullets>(), nullptr);
    // Firing makes this collider a trigger once a level is cleared; it must be the mesh hull.
    const auto* collider = bullet.getComponent<Collider>();
    // The lookup asks for the base type Collider, so the cast proves that the one it returns is
    // the mesh hull and not some other collider.
    ASSERT_NE(dynamic_cast<const MeshCollider*>(collider), nullptr);
    EXPECT_FALSE(collider->isTrigger());
    const auto* body = bullet.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->continuousCollision());
    EXPECT_NEAR(body->mass(), 1.0f, 0.25f);
    // Shooter selection sets the root's scale to the size upgrade's (scale, 1, scale): the mesh,
    // and with it the hull, carries the bullet's size.
    EXPECT_EQ(bullet.localScale(), glm::vec3(1.0f));
    const Bounds bounds = bullet.getComponent<render::MeshFilter>()->mesh()->bounds();
    EXPECT_NEAR(bounds.size().x, 0.5f, 1e-6f);
    EXPECT_NEAR(bounds.size().y, 0.5f, 1e-6f);
  }
}

TEST_F(ShooterTemplatesTest, AFiredBulletKnocksABoxAway) {
  floor(0.0f);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.bullet());
    SceneObject* target = engine.createObject("Target");
    target->setPosition({0, 0.5f, 6});
    target->addComponent<BoxCollider>();
    target->addComponent<Rigidbody>();
    SceneObject* bullet = place(kind.bullet(), {0, 0.5f, 0});
    steps(1);
    auto* body = bullet->getComponent<Rigidbody>();
    // Holds the bullet at height 0.5 against gravity, with the same constraints a fired shot
    // carries.
    body->setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    body->setVelocity({0, 0, 30});
    // Half a second. The bullet covers 0.6 units a step, more than its own width of 0.5, and would
    // travel 15 unhindered, well past the target at 6.
    steps(25);
    EXPECT_GT(target->position().z, 7.0f);
    engine.destroy(target);
    engine.destroy(bullet);
    steps(1);
  }
}

TEST_F(ShooterTemplatesTest, ShooterBodiesFollowTheCameraAndCarryABronzeEmitter) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.sign());
    const SceneObject& sign = load(kind.sign());
    EXPECT_EQ(sign.tag(), "ShooterSign");
    ASSERT_NE(sign.getComponent<render::MeshFilter>(), nullptr);
    EXPECT_EQ(sign.getComponent<render::MeshFilter>()->meshName(), kind.mesh);
    EXPECT_NE(sign.getComponent<render::MeshRenderer>(), nullptr);
    const auto* follower = sign.getComponent<ShooterController>();
    ASSERT_NE(follower, nullptr);
    // Recoil takes 0.2 off per shot; a lead that small would let the camera reach the body.
    EXPECT_GE(follower->minCamDistance, 3.0f);
    ASSERT_NE(sign.getComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(sign.getComponent<Rigidbody>()->isKinematic()) << "the follower moves it every frame";
    const SceneObject* bronze = sign.find("Bronze");
    ASSERT_NE(bronze, nullptr);
    const auto* emitter = bronze->getComponent<animation::ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_GE(emitter->settings().maxParticles, 144) << "a full burst fits";
  }
}

// At the start position on a floor level with its underside, as shooter selection places it.
TEST_F(ShooterTemplatesTest, TheBodyReportsBoxesReachingItButNotTheFloorItStandsOn) {
  floor(0.7f);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.sign());
    // The centre at 1.2 over a floor top of 0.7 leaves 0.5 below it, so the body just touches the
    // floor.
    SceneObject* sign = place(kind.sign(), {5, 1.2f, 14});
    auto* recorder = sign->addComponent<Recorder>();
    steps(10);
    EXPECT_TRUE(sign->getComponent<ShooterController>()->go.empty());
    EXPECT_TRUE(recorder->contacts.empty());

    SceneObject* incoming = box("Death_10", {5, 1.2f, 18}, {0, 0, -5});
    // One second at 5 units a second is enough to cross the 4 units between the centres, so the
    // box must arrive.
    steps(50);
    const std::vector<Ref<SceneObject>> met = {incoming};
    // Comparing the whole list also shows that the box is listed once, even if it stays in touch
    // for many steps.
    EXPECT_EQ(sign->getComponent<ShooterController>()->go, met);
    EXPECT_EQ(recorder->contacts, std::vector<std::string>{"Death_10"}) << "the solid hull is struck";
    EXPECT_EQ(sign->position(), glm::vec3(5, 1.2f, 14)) << "a box does not push the body";
    engine.destroy(incoming);
    engine.destroy(sign);
    steps(1);
  }
}

// The goal lies still on the course; the body, moved by code, must still be noticed by it.
TEST_F(ShooterTemplatesTest, AStillGoalNoticesTheBodyMovedOntoIt) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.sign());
    SceneObject* goal = engine.createObject("Goal");
    goal->setTag("finishline");
    goal->setPosition({0, 1, 20});
    goal->setLocalScale({10, 2, 0.5f});
    goal->addComponent<BoxCollider>();
    auto* recorder = goal->addComponent<Recorder>();
    SceneObject* sign = place(kind.sign(), {0, 1, 17});
    steps(1);
    // Moves the body by position, 0.1 a step, because it is kinematic. The goal's near face is at
    // 19.75, so from 17 the centre gets there in about 28 steps; the limit of 50 ends the loop if
    // no entry comes.
    for (int i = 0; i < 50 && recorder->entries.empty(); ++i) {
      sign->setPosition(sign->position() + glm::vec3(0, 0, 0.1f));
      steps(1);
    }
    ASSERT_FALSE(recorder->entries.empty());
    EXPECT_EQ(recorder->entries.front(), "ShooterSign");
    EXPECT_TRUE(sign->getComponent<ShooterController>()->go.empty()) << "the finish line is no obstacle";
    engine.destroy(goal);
    engine.destroy(sign);
    steps(1);
  }
}

}  // namespace
}  // namespace topple
