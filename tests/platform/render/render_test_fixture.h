#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/mesh/mesh.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/visibility_system.h"

namespace topple::render {

// Counts its became-invisible moments and runs `then` after each.
class InvisibleProbe : public Component {
 public:
  void onBecameInvisible() override {
    ++moments;
    if (then) then();
  }

  int moments = 0;
  std::function<void()> then;
};

// An engine with a visibility system and a main camera at the origin looking along +Z.
class RenderTest : public testing::Test {
 protected:
  // A unit box with a renderer and a probe.
  SceneObject* addBox(const std::string& name, glm::vec3 position) {
    SceneObject* o = engine.createObject(name);
    o->setPosition(position);
    o->addComponent<MeshFilter>()->setMesh(builtinMesh("Box"));
    o->addComponent<MeshRenderer>();
    o->addComponent<InvisibleProbe>();
    return o;
  }
  static int moments(const SceneObject* o) { return o->getComponent<InvisibleProbe>()->moments; }
  void frame() { engine.runFrame(1.0f / 60.0f); }

  Engine engine;
  VisibilitySystem& visibility = engine.addSystem(std::make_unique<VisibilitySystem>());
  SceneObject* cameraObject = [this] {
    SceneObject* o = engine.createObject("Main Camera");
    o->addComponent<Camera>();
    return o;
  }();
  Camera& camera = *cameraObject->getComponent<Camera>();
};

}  // namespace topple::render
