#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/game_manager.h"
#include "core/game_scene_fixture.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/mesh/mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/image.h"
#include "support/temp_folder.h"

namespace topple::coursetest {

// A stage scene with its game manager and an active level whose box container starts empty,
// physics, visibility and a main camera at the origin looking along +Z, plus the course and
// interface objects the course reacts through: a finish line waiting as a kinematic trigger,
// a crash screen whose animator knows "crash", a health bar, the pre-level screen and the
// canvas path to the out-of-health panel. Frames last one physics step each.
class CourseTest : public testing::Test {
 protected:
  static constexpr float step = 0.02f;

  CourseTest() {
    engine.addSystem(std::make_unique<PhysicsWorld>());
    engine.addSystem(std::make_unique<render::VisibilitySystem>());
    engine.setContent(std::make_unique<testing_support::GameScenes>(1, 1));
    engine.openScene(0);
    engine.createObject("Main Camera")->addComponent<render::Camera>();
    buildFinishLine();
    buildInterface();
    frames(1);
  }

  GameManager& gm() { return *GameManager::singleton.get(); }
  SceneObject* boxContainer() { return engine.findWithTag("activelevel")->child(0); }

  // A visible unit box with a hull collider and a dynamic body, as boxes and pickups are.
  SceneObject* box(const std::string& tag, glm::vec3 position, SceneObject* parent = nullptr) {
    SceneObject* o = engine.createObject("Box " + tag, parent);
    o->setTag(tag);
    o->setPosition(position);
    o->addComponent<render::MeshFilter>()->setMesh(builtinMesh("Box"));
    o->addComponent<render::MeshRenderer>();
    o->addComponent<MeshCollider>();
    o->addComponent<Rigidbody>();
    return o;
  }

  // A bullet as the gun leaves it: a solid hull on a dynamic body.
  SceneObject* bullet(glm::vec3 position) {
    SceneObject* o = box("ShooterBullet", position);
    o->getComponent<Rigidbody>()->setUseGravity(false);
    return o;
  }

  // What a handler receives when `other` touches its object.
  static Contact contactWith(SceneObject* other) {
    Contact contact;
    contact.other = other;
    return contact;
  }

  bool finishLineReleased() {
    auto* body = finishLine->getComponent<Rigidbody>();
    return !finishLine->getComponent<BoxCollider>()->isTrigger() && !body->isKinematic() && body->useGravity();
  }
  bool crashPlayed() { return crashAnimator->enabled() && crashAnimator->isPlaying(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(step);
  }

  testing_support::TempFolder folder;
  Engine engine{EngineSettings{folder.path(), 1}};
  SceneObject* finishLine = nullptr;
  SceneObject* crashScreen = nullptr;
  animation::Animator* crashAnimator = nullptr;
  ui::Image* healthBar = nullptr;
  SceneObject* preLevelScreen = nullptr;
  SceneObject* outOfHealthPanel = nullptr;

 private:
  void buildFinishLine() {
    finishLine = engine.createObject("FinishLine");
    finishLine->setTag("finishline");
    finishLine->setPosition({0.0f, 0.5f, 30.0f});
    finishLine->addComponent<BoxCollider>()->setTrigger(true);
    auto* body = finishLine->addComponent<Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
  }

  void buildInterface() {
    SceneObject* canvas = engine.createObject("HUD");
    canvas->setTag("Canvas");
    engine.createObject("Counters", canvas);
    SceneObject* screens = engine.createObject("Screens", canvas);
    SceneObject* crashPanels = engine.createObject("CrashPanels", screens);
    outOfHealthPanel = engine.createObject("OutOfHealth", crashPanels);
    outOfHealthPanel->setActive(false);

    crashScreen = engine.createObject("CrashScreen", canvas);
    crashScreen->setTag("crashScreen");
    crashAnimator = crashScreen->addComponent<animation::Animator>();
    animation::AnimationClip crash;
    crash.name = "Crash";
    crash.trigger = "crash";
    crash.duration = 0.5f;
    crashAnimator->addClip(crash);
    crashAnimator->setEnabled(false);

    SceneObject* bar = engine.createObject("HealthBar", canvas);
    bar->setTag("BarProgressFill");
    healthBar = bar->addComponent<ui::Image>();

    SceneObject* beforeStart = engine.createObject("BeforeStart", canvas);
    beforeStart->setTag("beforestart");
    preLevelScreen = engine.createObject("PreLevel", beforeStart);
    preLevelScreen->setActive(false);
  }
};

}  // namespace topple::coursetest
