#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/tab_to_start.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "shooting/fire.h"
#include "shooting/shooter_controller.h"
#include "support/game_scene.h"

namespace topple::shootingtest {

// Fingers a test puts on the screen; they stay until it changes them.
class FingerSource final : public input::InputSource {
 public:
  std::vector<input::FingerInput> fingers;
  input::FrameInput next(std::int64_t) override { return {fingers, std::nullopt, false}; }
};

// Screen points of the course built by addCourse (camera at (0, 6, 0) looking along +Z).
inline constexpr glm::vec2 screenCentre{360.0f, 640.0f};  // the wall, level with the camera
inline constexpr glm::vec2 nearHorizon{360.0f, 700.0f};   // the wall, a little below
inline constexpr glm::vec2 lowOnScreen{360.0f, 1250.0f};  // the floor, close by
inline constexpr glm::vec2 intoTheSky{360.0f, 10.0f};     // above the wall: hits nothing

// A stage scene (shared builder) with the gun on the game manager's object (its right axis +X),
// the pre-level screen it reads and the tap-to-start screen, with touch input and physics. The
// shooter templates are the content's; start-up has not run yet.
class ShootingTest : public testing_support::GameSceneTest {
 protected:
  explicit ShootingTest(int scenes = 1, testing_support::SceneParts parts = {.levels = 2, .boxesPerLevel = 1}) {
    auto source = std::make_unique<FingerSource>();
    fingers = source.get();
    engine.addSystem(std::make_unique<input::Input>(std::move(source)));
    engine.addSystem(std::make_unique<PhysicsWorld>());
    const testing_support::GameScene& s = open(parts, scenes);
    manager = s.manager;
    fire = s.gun;
    screen = s.screen;
    tab = s.tapToStart;
    muzzle = s.muzzle;
    level = s.level(0);
    boxes = level->child(0);
    aimButton = s.aimButton;
  }

  // The floor and a wall to aim at, the muzzle at (0, 1.5, 3), and the gun given a parked bullet
  // template of its own (a box body, no removal rules) and a shooter body with its follower.
  void addCourse() {
    staticBox("Floor", {0.0f, -0.5f, 30.0f}, {400.0f, 1.0f, 400.0f});
    staticBox("Wall", {0.0f, 10.0f, 60.0f}, {400.0f, 40.0f, 1.0f});
    muzzle->setPosition({0.0f, 1.5f, 3.0f});

    bullet = engine.createObject("Bullet");
    bullet->setTag("ShooterBullet");
    bullet->setPosition({100.0f, 100.0f, 100.0f});
    bullet->addComponent<Rigidbody>()->setConstraints(Rigidbody::FreezeAll);
    bullet->addComponent<BoxCollider>();
    bullet->addComponent<render::MeshRenderer>();
    fire->FIRE = bullet;
    fire->TrajectoryPointPrefeb = bullet;

    shooter = engine.createObject("Shooter");
    shooter->setPosition({0.0f, 1.0f, 3.0f});
    follower = shooter->addComponent<ShooterController>();
    follower->minCamDistance = 3.0f;
    fire->FIRE_POINT = shooter;
  }

  SceneObject* staticBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
    SceneObject* box = engine.createObject(name);
    box->setPosition(position);
    box->setLocalScale(size);
    box->addComponent<BoxCollider>();
    return box;
  }

  void press(glm::vec2 at) { fingers->fingers = {{0, at}}; }
  void pressTwo(glm::vec2 first, glm::vec2 second) { fingers->fingers = {{0, first}, {1, second}}; }
  void lift() { fingers->fingers.clear(); }

  // Fired bullets: the clones of the template that are root objects (markers sit under the rig).
  std::vector<SceneObject*> firedBullets() const {
    std::vector<SceneObject*> found;
    for (SceneObject* root : engine.roots())
      if (root->name() == "Bullet(Clone)") found.push_back(root);
    return found;
  }

  FingerSource* fingers = nullptr;
  GameManager* manager = nullptr;
  Fire* fire = nullptr;
  BeforeStartLevelScreenController* screen = nullptr;
  TabToStart* tab = nullptr;

  SceneObject* muzzle = nullptr;
  SceneObject* level = nullptr;
  SceneObject* boxes = nullptr;
  SceneObject* bullet = nullptr;
  SceneObject* shooter = nullptr;
  ShooterController* follower = nullptr;
  SceneObject* aimButton = nullptr;
};

}  // namespace topple::shootingtest
