#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/configure_fields.h"

namespace topple::physicstest {

// Every physics moment the listeners received, in order, as "<object>:<moment>:<other object>".
using EventLog = std::vector<std::string>;

// Writes each contact and trigger moment into the test's log, keeps the contacts it was given
// and runs the test's reaction.
class ContactListener : public Component {
 public:
  static inline EventLog* log = nullptr;
  std::function<void(ContactListener&, std::string_view moment, SceneObject* other)> react;
  std::vector<Contact> begins;

  void onContactBegin(const Contact& contact) override {
    begins.push_back(contact);
    note("begin", contact.other);
  }
  void onContactEnd(const Contact& contact) override { note("end", contact.other); }
  void onTriggerEnter(Collider& other) override { note("trigger", &other.object()); }

 private:
  void note(std::string_view moment, SceneObject* other) {
    if (log != nullptr)
      log->push_back(object().name() + ":" + std::string(moment) + ":" + (other ? other->name() : "gone"));
    if (react) react(*this, moment, other);
  }
};

// An engine with a physics world, a log the listeners write to, and shorthands for small scenes.
class PhysicsTest : public testing::Test {
 public:
  static constexpr float step = 0.02f;

  PhysicsTest() : world(engine.addSystem(std::make_unique<PhysicsWorld>())) { ContactListener::log = &log; }
  ~PhysicsTest() override { ContactListener::log = nullptr; }

  // A static box 40 wide and 1 deep whose top is at y = 0.
  SceneObject* floor(bool listening = false) {
    SceneObject* floor = engine.createObject("Floor");
    floor->setPosition({0.0f, -0.5f, 0.0f});
    floor->addComponent<BoxCollider>();
    floor->setLocalScale({40.0f, 1.0f, 40.0f});
    if (listening) floor->addComponent<ContactListener>();
    return floor;
  }

  // A dynamic unit box of mass 1.
  SceneObject* box(const std::string& name, glm::vec3 position, bool listening = true) {
    SceneObject* box = engine.createObject(name);
    box->setPosition(position);
    box->addComponent<Rigidbody>();
    box->addComponent<BoxCollider>();
    if (listening) box->addComponent<ContactListener>();
    return box;
  }

  // Sets a component's fields as a scene file would (a reference names a root object); the test
  // fails on any fault.
  template <class C>
  C* configure(C* component, const nlohmann::json& fields) {
    return testing_support::configureFields(engine, component, fields);
  }

  // Runs frames of one physics step each.
  void steps(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(step);
  }

  // The events logged since the last call.
  EventLog take() { return std::exchange(log, {}); }

  EventLog log;
  Engine engine;
  PhysicsWorld& world;
};

}  // namespace topple::physicstest
