#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "shooting/fire.h"
#include "shooting/shooter_controller.h"
#include "support/temp_folder.h"

namespace topple::shootingtest {

// Scenes that hold only the save store, and templates that tests put in by path.
class TestContent final : public ContentSource {
 public:
  explicit TestContent(int scenes) : scenes_(scenes) {}

  std::map<std::string, SceneObject*, std::less<>> resources;

  int sceneCount() const override { return scenes_; }
  std::vector<SceneObject*> buildScene(Engine& engine, int) override {
    SceneObject* store = engine.createStaged("SaveStore");
    engine.stageComponent(store, std::make_unique<SaveLoadCache>(), ComponentRegistry::instance().typeFor<SaveLoadCache>());
    return {store};
  }
  SceneObject* loadResource(Engine&, std::string_view path) override {
    auto it = resources.find(path);
    return it == resources.end() ? nullptr : it->second;
  }

 private:
  int scenes_;
};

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

// An open scene with the save store, a game manager carrying the gun (its right axis +X), the
// pre-level screen controller the gun reads, touch input and physics.
class ShootingTest : public ::testing::Test {
 protected:
  ShootingTest() : ShootingTest(1) {}
  explicit ShootingTest(int scenes) {
    auto source = std::make_unique<FingerSource>();
    fingers = source.get();
    engine.addSystem(std::make_unique<input::Input>(std::move(source)));
    engine.addSystem(std::make_unique<PhysicsWorld>());
    auto testContent = std::make_unique<TestContent>(scenes);
    content = testContent.get();
    engine.setContent(std::move(testContent));
    engine.openScene(0);

    SceneObject* managerObject = engine.createObject("GameManager");
    managerObject->setTag("gamemanager");
    manager = managerObject->addComponent<GameManager>();
    fire = managerObject->addComponent<Fire>();
    screen = engine.createObject("PreLevel")->addComponent<BeforeStartLevelScreenController>();
    fire->bsl = screen;
  }

  // Camera, floor and wall to aim at, the muzzle, the level with one box, the parked bullet
  // template and the shooter body with its follower.
  void addCourse() {
    SceneObject* cameraObject = engine.createObject("Main Camera");
    cameraObject->setPosition({0.0f, 6.0f, 0.0f});
    cameraObject->addComponent<render::Camera>();
    staticBox("Floor", {0.0f, -0.5f, 30.0f}, {400.0f, 1.0f, 400.0f});
    staticBox("Wall", {0.0f, 10.0f, 60.0f}, {400.0f, 40.0f, 1.0f});

    muzzle = engine.createObject("Muzzle");
    muzzle->setTag("sign_pos");
    muzzle->setPosition({0.0f, 1.5f, 3.0f});
    engine.createObject("Nozzle", muzzle);

    level = engine.createObject("Level");
    level->setTag("activelevel");
    boxes = engine.createObject("Boxes", level);
    engine.createObject("Box", boxes);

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

    aimButton = engine.createObject("AimButton");
    fire->aim_btn = aimButton;
  }

  SceneObject* staticBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
    SceneObject* box = engine.createObject(name);
    box->setPosition(position);
    box->setLocalScale(size);
    box->addComponent<BoxCollider>();
    return box;
  }

  // A template at `path` in the resources, carrying `tag`: a bullet has a body, a collider and
  // a renderer; anything else is a shooter body with its follower.
  SceneObject* addTemplate(const std::string& path, const std::string& tag, bool isBullet) {
    SceneObject* root = engine.createStaged(path.substr(path.rfind('/') + 1));
    root->setTag(tag);
    if (isBullet) {
      stage<Rigidbody>(root);
      stage<BoxCollider>(root);
      stage<render::MeshRenderer>(root);
    } else {
      stage<ShooterController>(root);
    }
    engine.makeAsset(root);
    content->resources[path] = root;
    return root;
  }

  void addShooterTemplates() {
    for (const char* kind : {"Prism", "Cylinder", "Cube"}) {
      addTemplate(std::string("Prefabs/ShooterPrefabs/") + kind + "Bullet", "ShooterBullet", true);
      addTemplate(std::string("Prefabs/ShooterPrefabs/") + kind + "Sign", "ShooterSign", false);
    }
  }

  void press(glm::vec2 at) { fingers->fingers = {{0, at}}; }
  void pressTwo(glm::vec2 first, glm::vec2 second) { fingers->fingers = {{0, first}, {1, second}}; }
  void lift() { fingers->fingers.clear(); }
  // Frames of exactly one physics step each.
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine.runFrame(0.02f);
  }

  // Fired bullets: the clones of the template that are root objects (markers sit under the rig).
  std::vector<SceneObject*> firedBullets() const {
    std::vector<SceneObject*> found;
    for (SceneObject* root : engine.roots())
      if (root->name() == "Bullet(Clone)") found.push_back(root);
    return found;
  }

  testing_support::TempFolder folder;
  Engine engine{EngineSettings{folder.path(), 1}};
  FingerSource* fingers = nullptr;
  TestContent* content = nullptr;
  GameManager* manager = nullptr;
  Fire* fire = nullptr;
  BeforeStartLevelScreenController* screen = nullptr;

  SceneObject* muzzle = nullptr;
  SceneObject* level = nullptr;
  SceneObject* boxes = nullptr;
  SceneObject* bullet = nullptr;
  SceneObject* shooter = nullptr;
  ShooterController* follower = nullptr;
  SceneObject* aimButton = nullptr;

 private:
  template <class T>
  T* stage(SceneObject* object) {
    return static_cast<T*>(
        engine.stageComponent(object, std::make_unique<T>(), ComponentRegistry::instance().typeFor<T>()));
  }
};

}  // namespace topple::shootingtest
