/*
 * Checks that an owning GL name hands its texture on when moved and that the texture is deleted
 * exactly when its last owner goes.
 */
#include "platform/render/gl_name.h"

#include <gtest/gtest.h>

#include <utility>

#include "gl_test_fixture.h"

namespace topple::render {
namespace {

// A texture is an object (glIsTexture) from its first binding until it is deleted.
TextureName boundTexture() {
  // Creating a name only reserves it; without the binding glIsTexture would answer false from the
  // start.
  TextureName texture = TextureName::create();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

TEST(GlName, AMoveHandsTheObjectOnAndOnlyItsLastOwnerDeletesIt) {
  const auto window = openTestWindow(GlFlavour::Core33, {64, 64});
  loadGlFunctions();
  // Plain copies of the ids, needed because the owners are emptied or gone when they are checked.
  GLuint kept = 0;
  GLuint replaced = 0;
  {
    TextureName first = boundTexture();
    kept = first.id();
    TextureName second = std::move(first);
    EXPECT_EQ(first.id(), 0u);
    EXPECT_EQ(second.id(), kept);

    TextureName third = boundTexture();
    replaced = third.id();
    third = std::move(second);
    EXPECT_EQ(third.id(), kept);
    EXPECT_FALSE(glIsTexture(replaced)) << "an owner given another object deletes its own";
    EXPECT_TRUE(glIsTexture(kept)) << "a moved-from owner deleted what it handed on";
  }
  // The window outlives the inner block, so the context is still there to ask.
  EXPECT_FALSE(glIsTexture(kept));
}

}  // namespace
}  // namespace topple::render
