/*
 * Checks how pending OpenGL errors turn into exceptions, first through throwOnGlErrors itself and
 * then through a whole frame. GL keeps an error flag until something reads it, so each test raises
 * one on purpose and follows who reads it and when.
 */
#include "platform/render/gl_error_check.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "gl_test_fixture.h"
#include "platform/render/gl_functions.h"

namespace topple::render {
namespace {

constexpr GLenum notACapability = 0x7fff;

using GlErrorCheckTest = GlTest;

TEST_F(GlErrorCheckTest, AnErrorIsReportedWithWhereItWasFoundAndThenCleared) {
  // Shows that no flag was pending, so the error caught below can only come from the glEnable
  // call.
  EXPECT_NO_THROW(throwOnGlErrors("after a clean pass"));
  glEnable(notACapability);
  try {
    throwOnGlErrors("after the sky");
    FAIL() << "a GL error went unreported";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "GL_INVALID_ENUM after the sky");
  }
  EXPECT_NO_THROW(throwOnGlErrors("after the next pass"));
}

TEST_F(GlErrorCheckTest, ADebugFrameRefusesAnErrorLeftBeforeItAndAReleaseFrameAsksNothing) {
  glEnable(notACapability);
  // Either branch leaves the flag read, so the last frame of the test starts without a pending
  // error.
  if constexpr (glErrorsChecked) {
    try {
      backend->drawFrame(FrameDrawList{}, window->drawableSize());
      FAIL() << "a debug frame drew over a pending GL error";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), "GL_INVALID_ENUM before the frame");
    }
  } else {
    backend->drawFrame(FrameDrawList{}, window->drawableSize());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << "a release frame read the error flags";
  }
  EXPECT_NO_THROW(backend->drawFrame(cameraFrame({0.0f, 2.0f, -5.0f}, {0.0f, 0.0f, 0.0f}), window->drawableSize()));
}

}  // namespace
}  // namespace topple::render
