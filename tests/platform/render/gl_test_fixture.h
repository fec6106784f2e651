/*
 * Opens a hidden window, builds draw lists without an engine and reads drawn pixels back as
 * colours. A test fills a FrameDrawList using cameraFrame(), batchOf() and texture(), passes it to
 * GlTest::draw(), and looks up results with pixelOf() and colourAt(). The window and backend live
 * for one test, so uploads and stamps do not carry over to the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/mesh/mesh.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl_backend.h"
#include "platform/render/sdl_window.h"
#include "platform/render/texture_data.h"

namespace topple::render {

inline std::unique_ptr<SdlWindow> openTestWindow(GlFlavour flavour, glm::ivec2 size) {
  WindowOptions options;
  options.size = size;
  options.offscreen = true;
  options.hidden = true;
  options.flavour = flavour;
  options.vsync = false;
  return SdlWindow::open(options);
}

// A frame seen as Camera sees it: from `eye` towards `target`, 60 degrees high, portrait.
inline FrameDrawList cameraFrame(glm::vec3 eye, glm::vec3 target) {
  FrameDrawList frame;
  frame.hasCamera = true;
  frame.cameraPosition = eye;
  // World up is +y, so the eye must not be straight above or below the target: the view would have
  // no defined sideways direction.
  frame.view = glm::lookAtLH(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
  frame.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 720.0f / 1280.0f, 0.3f, 1000.0f);
  return frame;
}

inline MeshBatch batchOf(const char* meshName, std::uint64_t stamp, std::vector<MeshInstance> instances) {
  return {builtinMesh(meshName), stamp, nullptr, std::move(instances)};
}

// The scale applies first and the translation after it, so the position is in world units whatever
// the scale.
inline glm::mat4 placed(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

inline std::shared_ptr<TextureData> texture(int width, int height, int channels, std::vector<std::uint8_t> pixels) {
  return std::make_shared<TextureData>(TextureData{width, height, channels, std::move(pixels), newTextureStamp()});
}

// A pixel of an image as colour 0..1.
inline glm::vec4 colourAt(const TextureData& image, glm::ivec2 at) {
  // Rows run from the top with four bytes a pixel, so the image must have four channels. In a 360
  // wide frame, pixel (70, 100) starts at byte (100 * 360 + 70) * 4 = 144280.
  const std::size_t i =
      (static_cast<std::size_t>(at.y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(at.x)) * 4;
  return glm::vec4(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]) / 255.0f;
}

inline float brightness(glm::vec4 c) { return (c.r + c.g + c.b) / 3.0f; }

inline std::string describe(glm::vec4 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Half the virtual screen: every virtual pixel is half a pixel across.
inline constexpr glm::ivec2 testFrameSize{360, 640};

// The pixel a world point appears at in a frame drawn at testFrameSize.
inline glm::ivec2 pixelOf(const FrameDrawList& frame, glm::vec3 world) {
  const glm::vec4 clip = frame.projection * frame.view * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Clip space y points up and pixel rows count down, hence 1 - y. The middle of the view lands on
  // (180, 320). The point has to be in front of the camera, as the division by w makes no sense
  // otherwise.
  return glm::ivec2((ndc.x + 1.0f) * 0.5f * testFrameSize.x, (1.0f - ndc.y) * 0.5f * testFrameSize.y);
}

// An offscreen hidden window with a backend, drawing at the window's size.
class GlTest : public testing::Test {
 protected:
  static constexpr glm::ivec2 frameSize = testFrameSize;

  explicit GlTest(GlFlavour flavour = GlFlavour::Core33, glm::ivec2 windowSize = testFrameSize)
      : window(openTestWindow(flavour, windowSize)), backend(std::make_unique<GlBackend>(flavour)) {}

  TextureData draw(const FrameDrawList& frame) {
    backend->drawFrame(frame, window->drawableSize());
    return backend->readPixels();
  }

  // Declared before the backend on purpose: members are built in this order and destroyed in
  // reverse, so the context exists for the backend's whole life.
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlBackend> backend;
};

}  // namespace topple::render
