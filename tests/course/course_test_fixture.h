#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/mesh/mesh.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/image.h"
#include "support/game_scene.h"

namespace topple::coursetest {

// A stage scene in play (shared builder: the interface and the course, the camera moved to the
// origin looking along +Z) whose active level's box container starts empty, with physics and
// visibility. Frames last one physics step each.
class CourseTest : public testing_support::GameSceneTest {
 protected:
  explicit CourseTest(testing_support::SceneParts parts = {.gun = false, .shooterTemplates = false}) {
    engine.addSystem(std::make_unique<PhysicsWorld>());
    engine.addSystem(std::make_unique<render::VisibilitySystem>());
    const testing_support::GameScene& s = open(parts);
    s.camera->setPosition(glm::vec3(0.0f));
    finishLine = s.finishLine;
    crashScreen = s.crashScreen;
    crashAnimator = s.crashAnimator;
    healthBar = s.healthBar;
    preLevelScreen = s.panel;
    outOfHealthPanel = s.outOfHealthPanel;
    frames(1);
    // The go button: the pre-level panel goes and the run starts.
    preLevelScreen->setActive(false);
    gm().GameEnded = false;
  }

  GameManager& gm() { return *GameManager::singleton.get(); }
  SceneObject* boxContainer() { return scene().activeBoxes(); }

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

  SceneObject* finishLine = nullptr;
  SceneObject* crashScreen = nullptr;
  animation::Animator* crashAnimator = nullptr;
  ui::Image* healthBar = nullptr;
  SceneObject* preLevelScreen = nullptr;
  SceneObject* outOfHealthPanel = nullptr;
};

}  // namespace topple::coursetest
