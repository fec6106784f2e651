#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw2d/screen_layers.h"
#include "platform/engine/engine.h"
#include "platform/mesh/mesh.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/interface_drawing.h"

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

// The game's own content folder: its font is the one every test draws text with.
inline std::filesystem::path shippedAssets() { return std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets"; }

// Keeps what it was asked to draw.
class RecordingBackend : public RenderBackend {
 public:
  void drawFrame(const FrameDrawList& frame, glm::ivec2 pixelSize) override {
    frames.push_back(frame);
    sizes.push_back(pixelSize);
  }
  TextureData readPixels() override { return {}; }
  int lastDrawCalls() const override { return 0; }

  std::vector<FrameDrawList> frames;
  std::vector<glm::ivec2> sizes;
};

// The same with a render system after the visibility system.
class DrawTest : public RenderTest {
 protected:
  RenderSystem& renders = engine.addSystem(std::make_unique<RenderSystem>(shippedAssets()));
  ui::ScreenLayers& screen = ui::addInterfaceDrawing(engine, shippedAssets());
};

}  // namespace topple::render
