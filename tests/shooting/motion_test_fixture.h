#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_source.h"
#include "platform/mesh/mesh.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/visibility_system.h"
#include "support/game_scene.h"

namespace topple::motiontest {

// A mouse whose primary button the test holds down or lets go.
class HeldPointer : public input::InputSource {
 public:
  input::FrameInput next(std::int64_t) override {
    input::FrameInput frame;
    frame.pointer = input::PointerInput{{360.0f, 640.0f}, held};
    return frame;
  }
  bool held = false;
};

// A stage scene with its game manager (shared builder: the level container and the game
// manager only), physics, visibility, a pointer and a main camera at the origin looking along
// +Z. Frames last one physics step each.
class MotionTest : public testing_support::GameSceneTest {
 protected:
  MotionTest() {
    engine.addSystem(std::make_unique<PhysicsWorld>());
    engine.addSystem(std::make_unique<render::VisibilitySystem>());
    auto source = std::make_unique<HeldPointer>();
    pointer = source.get();
    engine.addSystem(std::make_unique<input::Input>(std::move(source)));
    open({.gun = false, .interface = false, .course = false, .shooterTemplates = false});
    camera = engine.createObject("Main Camera");
    camera->addComponent<render::Camera>();
    frames(1);
  }

  GameManager& gm() { return *GameManager::singleton.get(); }

  // A visible unit box with a rigid body that gravity leaves alone.
  SceneObject* body(const std::string& name, glm::vec3 position, SceneObject* parent = nullptr) {
    SceneObject* o = engine.createObject(name, parent);
    o->setPosition(position);
    o->addComponent<render::MeshFilter>()->setMesh(builtinMesh("Box"));
    o->addComponent<render::MeshRenderer>();
    o->addComponent<BoxCollider>();
    o->addComponent<Rigidbody>()->setUseGravity(false);
    return o;
  }

  HeldPointer* pointer = nullptr;
  SceneObject* camera = nullptr;
};

}  // namespace topple::motiontest
