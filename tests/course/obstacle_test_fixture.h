#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/mesh/mesh.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/configure_fields.h"

namespace topple::coursetest {

// Course obstacles on the real engine and physics world: fields set as a scene file sets them,
// frames of one physics step each. A test that needs a fresh world per case makes one of these
// per case.
struct ObstacleScene {
  static constexpr float step = 0.02f;

  ObstacleScene() : world(engine.addSystem(std::make_unique<PhysicsWorld>())) {}

  // A unit box with a hull collider, as the level data gives moving boxes: kinematic, no
  // gravity, rotation frozen.
  SceneObject* movingBox(const std::string& name, glm::vec3 position, const std::string& tag = "Death_10") {
    SceneObject* o = engine.createObject(name);
    o->setTag(tag);
    o->setPosition(position);
    o->addComponent<render::MeshFilter>()->setMesh(builtinMesh("Box"));
    o->addComponent<MeshCollider>();
    auto* body = o->addComponent<Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    body->setConstraints(Rigidbody::FreezeRotation);
    return o;
  }

  // A small static trigger tagged "unbox": a waypoint or a circle's centre.
  SceneObject* guide(const std::string& name, glm::vec3 position) {
    SceneObject* o = engine.createObject(name);
    o->setTag("unbox");
    o->setPosition(position);
    o->setLocalScale(glm::vec3(0.2f));
    o->addComponent<BoxCollider>()->setTrigger(true);
    return o;
  }

  // A static box 40 wide and 1 deep whose top is at y = 0.
  SceneObject* floor(const std::string& tag) {
    SceneObject* o = engine.createObject("Ground");
    o->setTag(tag);
    o->setPosition({0.0f, -0.5f, 0.0f});
    o->setLocalScale({40.0f, 1.0f, 40.0f});
    o->addComponent<BoxCollider>();
    return o;
  }

  // A small dynamic box without gravity sent at `velocity`: a bullet or anything else that hits.
  SceneObject* projectile(const std::string& tag, glm::vec3 position, glm::vec3 velocity) {
    SceneObject* o = engine.createObject("Projectile " + tag);
    o->setTag(tag);
    o->setPosition(position);
    o->setLocalScale(glm::vec3(0.4f));
    o->addComponent<BoxCollider>();
    auto* body = o->addComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity(velocity);
    return o;
  }

  // Sets a component's fields as a scene file would; a reference names an object by its path
  // ("Rope/Segment").
  template <class C>
  C* configure(C* component, const nlohmann::json& fields) {
    return testing_support::configureFields(engine, component, fields);
  }

  void steps(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(step);
  }
  void seconds(float s) { steps(static_cast<int>(s / step + 0.5f)); }

  Engine engine;
  PhysicsWorld& world;
};

class ObstacleTest : public testing::Test, public ObstacleScene {};

}  // namespace topple::coursetest
