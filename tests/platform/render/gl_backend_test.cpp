/*
 * Draws small frames through the OpenGL backend in a real context and checks the pixels read back,
 * along with the draw call counts. A test fills a FrameDrawList, draws it, and finds the pixel to
 * look at by projecting a world point with the frame's own camera, so few pixel positions in the
 * 3D tests are written out by hand. Colours are compared by ratio or tolerance where lighting and
 * blending play a part. The first group runs in both GL flavours and opens its own window, while
 * the others share the fixture's backend, which keeps uploaded textures and its shadow map from
 * one draw to the next.
 */
#include "platform/render/gl_backend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gl_test_fixture.h"
#include "platform/render/gl_functions.h"
#include "platform/render/gl_program.h"
#include "platform/render/shader_sources.h"

namespace topple::render {
namespace {

// Stamps identify meshes to the backend, so different meshes need different ones, and 0 is refused
// as no stamp at all.
constexpr std::uint64_t boxStamp = 101;
constexpr std::uint64_t floorStamp = 102;
const glm::vec4 boxColour{0.9f, 0.2f, 0.2f, 1.0f};
const glm::vec4 floorColour{0.6f, 0.65f, 0.7f, 1.0f};

// A 2-unit red box standing on a 40 by 40 floor, the sun high on the left and a little behind
// the camera: the box's shadow falls to its right and away from the camera.
FrameDrawList boxOverFloor() {
  FrameDrawList frame = cameraFrame({0.0f, 5.0f, -10.0f}, {0.0f, 0.5f, 6.0f});
  frame.lighting.towardsLight = glm::normalize(glm::vec3(-1.0f, 1.2f, -0.6f));
  // The floor goes in first and the box second. Other tests reach them as meshes[0] and meshes[1],
  // so the order has to stay.
  frame.meshes.push_back(batchOf("Plane", floorStamp, {{placed({0.0f, 0.0f, 6.0f}, glm::vec3(4.0f)), floorColour}}));
  frame.meshes.push_back(batchOf("Box", boxStamp, {{placed({0.0f, 1.0f, 2.0f}, glm::vec3(2.0f)), boxColour}}));
  return frame;
}

// Compares ratios, not levels, so a red surface passes in light and in shade alike. Black fails,
// as 0 is not greater than 0.
bool isRed(glm::vec4 c) { return c.r > 2.0f * c.g && c.r > 2.0f * c.b; }

// ---------------------------------------------------------------- both flavours

class GlFlavourTest : public testing::TestWithParam<GlFlavour> {};

TEST_P(GlFlavourTest, EveryShaderBuildsAndAFullFrameDrawsWithoutError) {
  // The window brings the GL context, which must exist before the functions are loaded, and both
  // must come before any program or backend is made.
  const auto window = openTestWindow(GetParam(), testFrameSize);
  loadGlFunctions();
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_EQ(version.find("OpenGL ES") != std::string::npos, GetParam() == GlFlavour::Es30) << version;
  for (const ShaderSource* source : allShaders) EXPECT_NO_THROW(buildProgram(GetParam(), *source)) << source->name;

  GlBackend backend(GetParam());
  FrameDrawList frame = boxOverFloor();
  // The texture goes on the floor, so the box keeps its plain red for the check below. With the
  // particle and the coverage triangle added, the frame holds meshes, particles and interface
  // together.
  frame.meshes[0].texture = texture(2, 2, 4, std::vector<std::uint8_t>(16, 200));
  frame.particles.push_back({{0.0f, 3.0f, 0.0f}, 0.5f, {1.0f, 1.0f, 0.0f, 0.5f}});
  frame.ui.push_back(
      {texture(2, 1, 1, {0, 255}),
       {{{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{100, 0}, {1, 0}, {1, 1, 1, 1}}, {{0, 100}, {0, 1}, {1, 1, 1, 1}}}});
  backend.drawFrame(frame, window->drawableSize());
  const TextureData pixels = backend.readPixels();
  // Asked after the read-back, so an error from either the drawing or the reading shows up here.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const glm::vec4 box = colourAt(pixels, pixelOf(frame, {0.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(isRed(box)) << describe(box);
}

TEST_P(GlFlavourTest, AShaderThatDoesNotCompileThrowsWithItsNameStageAndLog) {
  const auto window = openTestWindow(GetParam(), {64, 64});
  loadGlFunctions();
  // Just the vertex stage uses an undeclared name, so the message has to blame that stage. The
  // name itself can only get into the message through the compiler's log.
  const ShaderSource broken{"broken", "void main() { gl_Position = undefinedThing; }",
                            "out vec4 c; void main() { c = vec4(1.0); }"};
  try {
    buildProgram(GetParam(), broken);
    FAIL() << "a broken shader built";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("broken (vertex)"), std::string::npos) << message;
    EXPECT_NE(message.find("undefinedThing"), std::string::npos) << message;
  }
}

// A uniform the program's list misses cannot be set, and a listed one the stages do not use (or
// spell otherwise) would be set to no effect.
TEST_P(GlFlavourTest, EachProgramListsExactlyTheUniformsItsStagesUse) {
  const auto window = openTestWindow(GetParam(), {64, 64});
  loadGlFunctions();
  for (const ShaderSource* source : allShaders) {
    const ProgramName program = buildProgram(GetParam(), *source);
    GLint active = 0;
    glGetProgramiv(program.id(), GL_ACTIVE_UNIFORMS, &active);
    // GL counts the uniforms left in use after linking. If the counts match and each listed name
    // has a location, the list and the program agree exactly, as long as no name is listed twice.
    EXPECT_EQ(static_cast<std::size_t>(active), source->uniforms.size()) << source->name;
    for (const char* uniform : source->uniforms)
      EXPECT_NE(glGetUniformLocation(program.id(), uniform), -1) << source->name << ": " << uniform;
  }
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlFlavourTest, testing::Values(GlFlavour::Core33, GlFlavour::Es30),
                         [](const auto& info) { return info.param == GlFlavour::Core33 ? "Gl33Core" : "Es30"; });

// ---------------------------------------------------------------- the 3D view

using GlSceneTest = GlTest;

TEST_F(GlSceneTest, ABoxOverAFloorIsLitAndCastsItsShadowOnTheFloor) {
  const FrameDrawList frame = boxOverFloor();
  const TextureData pixels = draw(frame);

  // The sun is high: the top of the box gets more of it than the face towards the camera.
  const glm::vec4 front = colourAt(pixels, pixelOf(frame, {0.0f, 1.0f, 1.0f}));
  // The box spans heights 0 to 2 and depths 1 to 3. The direction to the sun is about (-0.60,
  // 0.72, -0.36) once normalised, so the top faces it at 0.72 and the front at 0.36.
  const glm::vec4 top = colourAt(pixels, pixelOf(frame, {0.0f, 2.0f, 2.0f}));
  EXPECT_TRUE(isRed(front)) << describe(front);
  EXPECT_TRUE(isRed(top)) << describe(top);
  EXPECT_GT(top.r, front.r + 0.05f) << describe(top) << " vs " << describe(front);

  // From this spot the line towards the sun meets the box's right side, x = 1, at a height of
  // 1.44, below its top at 2. The open spot lies on the sunny side, where the line leads away from
  // the box.
  const glm::vec4 inShadow = colourAt(pixels, pixelOf(frame, {2.2f, 0.0f, 3.2f}));
  const glm::vec4 inTheOpen = colourAt(pixels, pixelOf(frame, {-2.5f, 0.0f, 2.0f}));
  EXPECT_LT(brightness(inShadow), 0.75f * brightness(inTheOpen)) << describe(inShadow) << " vs " << describe(inTheOpen);
  // The floor's own colour, not the box's, in both.
  EXPECT_FALSE(isRed(inShadow));
  EXPECT_FALSE(isRed(inTheOpen));
}

TEST_F(GlSceneTest, TheSkyRunsFromItsHorizonColourUpToItsTopColour) {
  FrameDrawList looking = cameraFrame({0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 10.0f});
  // A list without a camera must still get its sky.
  FrameDrawList noCamera;
  for (FrameDrawList* frame : {&looking, &noCamera}) {
    frame->lighting.skyTop = {0.1f, 0.3f, 0.9f};
    frame->lighting.skyHorizon = {0.9f, 0.95f, 1.0f};
    const TextureData pixels = draw(*frame);
    const glm::vec4 top = colourAt(pixels, {180, 0});
    const glm::vec4 low = colourAt(pixels, {180, frameSize.y - 1});
    // Blue minus red is 0.8 in the top colour and 0.1 in the horizon colour, so this difference
    // grows with height whatever part of the gradient is in view.
    EXPECT_GT(top.b - top.r, low.b - low.r + 0.2f) << describe(top) << " over " << describe(low);
    EXPECT_LT(glm::distance(glm::vec3(low), frame->lighting.skyHorizon), 0.03f) << describe(low);
  }
}

TEST_F(GlSceneTest, FogBlendsMeshesTowardsTheHorizonColourWithDistance) {
  FrameDrawList frame = cameraFrame({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 10.0f});
  frame.lighting.fogStart = 20.0f;
  frame.lighting.fogEnd = 60.0f;
  frame.lighting.skyHorizon = {0.2f, 0.9f, 0.9f};
  // The far box's face towards the camera is 36 metres away: four tenths into the fog.
  frame.meshes.push_back(
      batchOf("Box", boxStamp,
              {{placed({-1.5f, 1.0f, 10.0f}), boxColour}, {placed({1.5f, 1.0f, 40.0f}, glm::vec3(8.0f)), boxColour}}));
  const TextureData pixels = draw(frame);
  const glm::vec4 near = colourAt(pixels, pixelOf(frame, {-1.5f, 1.0f, 9.5f}));
  const glm::vec4 far = colourAt(pixels, pixelOf(frame, {1.5f, 1.0f, 36.0f}));
  EXPECT_TRUE(isRed(near)) << describe(near);
  // (36 - 20) / (60 - 20) = 0.4. The near face, at 9.5 metres, lies before the fog starts and
  // serves as the unfogged colour: both faces point the same way and so take the same sunlight.
  const glm::vec3 expected = glm::mix(glm::vec3(near), frame.lighting.skyHorizon, 0.4f);
  EXPECT_LT(glm::distance(glm::vec3(far), expected), 0.03f) << describe(far);
}

TEST_F(GlSceneTest, ParticlesShowAsBlendedSquaresFacingTheCamera) {
  FrameDrawList frame = cameraFrame({0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 10.0f});
  // Magenta has no green, so the green channel alone tells a square from the sky. The squares span
  // x -1.5 to -0.5 and 1.5 to 2.5, leaving clear sky at 0.5 between them. The corner sampled below
  // is about 0.57 from its centre, which a disc of the same width would not reach.
  frame.particles = {{{-1.0f, 1.0f, 10.0f}, 1.0f, {1.0f, 0.0f, 1.0f, 1.0f}},
                     {{2.0f, 1.0f, 10.0f}, 1.0f, {1.0f, 0.0f, 1.0f, 0.5f}}};
  const TextureData pixels = draw(frame);
  const glm::vec4 solid = colourAt(pixels, pixelOf(frame, {-1.0f, 1.0f, 10.0f}));
  EXPECT_GT(solid.r, 0.95f);
  EXPECT_LT(solid.g, 0.05f);
  EXPECT_GT(solid.b, 0.95f);
  const glm::vec4 sky = colourAt(pixels, pixelOf(frame, {0.5f, 1.0f, 10.0f}));
  const glm::vec4 half = colourAt(pixels, pixelOf(frame, {2.0f, 1.0f, 10.0f}));
  // Half of no green plus half of the sky's. The sky is sampled at the same height, as its colour
  // changes with height.
  EXPECT_NEAR(half.g, 0.5f * sky.g, 0.02f) << describe(half) << " over " << describe(sky);
  // Squares one metre across: their corners are drawn, what lies beyond their edges is sky.
  EXPECT_LT(colourAt(pixels, pixelOf(frame, {-1.4f, 1.4f, 10.0f})).g, 0.05f) << "the corner of the square";
  EXPECT_GT(colourAt(pixels, pixelOf(frame, {-1.0f, 1.7f, 10.0f})).g, 0.5f) << "above the square";
  EXPECT_GT(colourAt(pixels, pixelOf(frame, {-1.7f, 1.0f, 10.0f})).g, 0.5f) << "beside the square";
}

// ---------------------------------------------------------------- the interface

using GlInterfaceTest = GlTest;

// Two triangles that share the diagonal from top right to bottom left. Virtual y runs downwards,
// so min is the top left corner and gets texture coordinate (0, 0).
std::vector<UiVertex> quad(glm::vec2 min, glm::vec2 max, glm::vec4 colour) {
  return {{min, {0, 0}, colour},
          {{max.x, min.y}, {1, 0}, colour},
          {{min.x, max.y}, {0, 1}, colour},
          {{max.x, min.y}, {1, 0}, colour},
          {max, {1, 1}, colour},
          {{min.x, max.y}, {0, 1}, colour}};
}

TEST_F(GlInterfaceTest, BatchesPaintInOrderWithCoverageRgbaAndFlatColour) {
  const glm::vec4 navy{0.0f, 0.0f, 0.4f, 1.0f};
  FrameDrawList frame;
  // Stripes of coverage 255, 0 and 128, two texels and 40 virtual pixels wide each: a pixel in
  // the middle of a stripe samples that coverage only.
  const auto stripes = texture(12, 1, 1, {255, 255, 0, 0, 128, 128, 255, 255, 0, 0, 128, 128});
  const auto redGreen = texture(2, 1, 4, {255, 0, 0, 255, 0, 255, 0, 255});
  // A batch without a texture paints its plain colour. It comes first so that the later batches
  // have a known background to blend with.
  frame.ui.push_back({nullptr, quad({0, 0}, {720, 400}, navy)});
  frame.ui.push_back({stripes, quad({120, 100}, {360, 300}, glm::vec4(1.0f))});
  frame.ui.push_back({redGreen, quad({400, 100}, {720, 300}, {0.5f, 1.0f, 1.0f, 1.0f})});
  const TextureData pixels = draw(frame);

  // Virtual pixels are half-size here. Rows come from the top: the navy band is at the top.
  EXPECT_EQ(glm::u8vec4(colourAt(pixels, {5, 5}) * 255.0f + 0.5f), glm::u8vec4(0, 0, 102, 255));
  EXPECT_NE(colourAt(pixels, {5, 630}), colourAt(pixels, {5, 5}));
  // Pixels 70, 90 and 110 are virtual 140, 180 and 220: the middles of the stripes that start at
  // 120, 160 and 200, with coverage 255, 0 and 128.
  const glm::vec4 covered = colourAt(pixels, {70, 100});
  const glm::vec4 uncovered = colourAt(pixels, {90, 100});
  const glm::vec4 halfCovered = colourAt(pixels, {110, 100});
  EXPECT_GT(brightness(covered), 0.98f) << describe(covered);
  EXPECT_EQ(uncovered, colourAt(pixels, {5, 5})) << describe(uncovered);
  EXPECT_NEAR(halfCovered.r, 0.5f, 0.02f) << describe(halfCovered);
  // Half white over navy: 0.5 + 0.2 = 0.7 in blue.
  EXPECT_NEAR(halfCovered.b, 0.5f * 1.0f + 0.5f * 0.4f, 0.02f) << describe(halfCovered);
  // The RGBA texture is multiplied by the colour: red halved, green kept.
  const glm::vec4 red = colourAt(pixels, {240, 100});
  // The quad is 320 virtual pixels wide for two texels, so the texel centres lie at virtual 480
  // and 640, which are pixels 240 and 320. Sampling there keeps filtering from mixing red and
  // green.
  const glm::vec4 green = colourAt(pixels, {320, 100});
  EXPECT_NEAR(red.r, 0.5f, 0.02f);
  EXPECT_LT(red.g, 0.02f);
  EXPECT_GT(green.g, 0.98f);
  EXPECT_LT(green.r, 0.02f);
}

TEST_F(GlInterfaceTest, ATextureIsUploadedOncePerStamp) {
  auto image = texture(1, 1, 4, {255, 0, 0, 255});
  FrameDrawList frame;
  frame.ui.push_back({image, quad({0, 0}, {720, 1280}, glm::vec4(1.0f))});
  EXPECT_GT(colourAt(draw(frame), {180, 320}).r, 0.98f);
  // The frame's batch points to this same image, so the frame needs no rebuilding to see the
  // change.
  image->pixels = {0, 0, 255, 255};
  EXPECT_GT(colourAt(draw(frame), {180, 320}).r, 0.98f) << "the same stamp keeps the uploaded pixels";
  image->stamp = newTextureStamp();
  EXPECT_GT(colourAt(draw(frame), {180, 320}).b, 0.98f) << "a new stamp uploads again";
}

// The last field of the texture and the second argument of batchOf are the stamps, both 0 here.
// The backend tells uploads apart by stamp, so it throws before such an image or mesh could be
// mistaken for another.
TEST_F(GlInterfaceTest, TexturesAndMeshesWithoutAStampAreRefused) {
  FrameDrawList frame;
  frame.ui.push_back(
      {std::make_shared<TextureData>(TextureData{1, 1, 4, {1, 2, 3, 4}, 0}), quad({0, 0}, {9, 9}, glm::vec4(1.0f))});
  EXPECT_THROW(backend->drawFrame(frame, frameSize), std::invalid_argument);
  FrameDrawList meshes = cameraFrame({0, 0, 0}, {0, 0, 1});
  meshes.meshes.push_back(batchOf("Box", 0, {{placed({0, 0, 5}), boxColour}}));
  EXPECT_THROW(backend->drawFrame(meshes, frameSize), std::invalid_argument);
}

// ---------------------------------------------------------------- draw calls and determinism

using GlFrameTest = GlTest;

FrameDrawList boxRows(int count) {
  FrameDrawList frame = cameraFrame({0.0f, 8.0f, -12.0f}, {0.0f, 0.0f, 20.0f});
  MeshBatch boxes = batchOf("Box", boxStamp, {});
  // Rows of 20 with x from -10 to 9, each row one metre further away. Box 47 stands at x = 7 - 10
  // = -3 and z = 2.
  for (int i = 0; i < count; ++i)
    boxes.instances.push_back(
        {placed({static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20)}), boxColour});
  frame.meshes.push_back(std::move(boxes));
  return frame;
}

TEST_F(GlFrameTest, DrawCallsFollowTheBatchesNotTheInstances) {
  // Each batch draws once in colour, the shadow map once for all casters, the sky once.
  for (int count : {200, 1000, 4000}) {
    draw(boxRows(count));
    // One call each for the shadow map, the sky and the single box batch.
    EXPECT_EQ(backend->lastDrawCalls(), 3) << count << " instances";
  }
  FrameDrawList more = boxRows(1000);
  more.meshes.push_back(batchOf("Cylinder", 103, {{placed({0, 1, 0}), boxColour}, {placed({2, 1, 0}), boxColour}}));
  more.meshes.push_back(batchOf("Prism", 104, {}));  // nothing to draw
  more.particles.resize(500);
  more.ui.push_back({nullptr, quad({0, 0}, {10, 10}, glm::vec4(1.0f))});
  more.ui.push_back({texture(1, 1, 1, {255}), quad({0, 0}, {10, 10}, glm::vec4(1.0f))});
  draw(more);
  // The shadow map takes one call although boxes and cylinders are different meshes. The sky adds
  // one, the two batches with instances two, all 500 particles one and the interface batches two:
  // 7 in all. The empty prism batch adds none.
  EXPECT_EQ(backend->lastDrawCalls(), 1 + 1 + 2 + 1 + 2);
  const PerPass<int> expected{1, 1, 2, 1, 2, 0};
  EXPECT_EQ(backend->lastPassDrawCalls(), expected);
}

// Slot 0 counts the shadow pass. It tells of the latest frame only, so read it before drawing
// again.
int shadowDraws(const GlBackend& backend) { return backend.lastPassDrawCalls()[0]; }

// The steps build on each other: whether a frame redraws the map depends on the frame drawn just
// before it, so adding or moving a draw changes the counts expected after it.
TEST_F(GlFrameTest, TheShadowMapIsKeptUntilACasterMovesOrTheViewBoxChanges) {
  FrameDrawList scene = boxOverFloor();
  draw(scene);
  EXPECT_EQ(shadowDraws(*backend), 1) << "the first frame";
  const TextureData first = draw(scene);
  EXPECT_EQ(shadowDraws(*backend), 0) << "nothing moved";

  // The camera glides less than a texel of the map: the same view box.
  FrameDrawList glided = scene;
  glided.cameraPosition.z += 0.002f;
  draw(glided);
  EXPECT_EQ(shadowDraws(*backend), 0) << "a glide within a texel";

  FrameDrawList moved = scene;
  moved.cameraPosition.z += 1.0f;
  draw(moved);
  EXPECT_EQ(shadowDraws(*backend), 1) << "the view box moved";
  // One map is kept, not one per view, so going back to an earlier view draws it again.
  draw(scene);
  EXPECT_EQ(shadowDraws(*backend), 1) << "and back";

  // The box slides right, onto where its shadow lay: the shadow goes with it.
  FrameDrawList slid = scene;
  // The box now spans x -7 to -5, and its shadow reaches less than 2 metres further in x. The old
  // shadow spot at x 2.2 is well clear of both.
  slid.meshes[1].instances[0].model = placed({-6.0f, 1.0f, 2.0f}, glm::vec3(2.0f));
  const TextureData after = draw(slid);
  EXPECT_EQ(shadowDraws(*backend), 1) << "a caster moved";
  const glm::ivec2 oldShadow = pixelOf(scene, {2.2f, 0.0f, 3.2f});
  EXPECT_GT(brightness(colourAt(after, oldShadow)), 1.3f * brightness(colourAt(first, oldShadow)))
      << "the floor where the box's shadow was is lit again";
  draw(slid);
  EXPECT_EQ(shadowDraws(*backend), 0);

  // A kept map draws the same pixels as a fresh one.
  GlBackend fresh(GlFlavour::Core33);
  // This backend has no map yet and must draw one, while the fixture's backend reuses the one it
  // kept.
  fresh.drawFrame(slid, window->drawableSize());
  EXPECT_TRUE(fresh.readPixels().pixels == draw(slid).pixels);

  backend->setQuality(RenderQuality::Low);
  draw(slid);
  EXPECT_EQ(shadowDraws(*backend), 1) << "a smaller map";
}

TEST_F(GlFrameTest, TheSameListGivesTheSamePixels) {
  FrameDrawList scene = boxOverFloor();
  scene.particles.push_back({{1.0f, 3.0f, 0.0f}, 0.7f, {1.0f, 1.0f, 0.0f, 0.6f}});
  scene.ui.push_back({texture(2, 1, 1, {40, 220}), quad({30, 30}, {400, 90}, {0.2f, 0.9f, 0.3f, 0.8f})});
  const TextureData first = draw(scene);
  // A different scene in between changes the backend's state, so anything left over from it would
  // show in the third drawing. The check that its pixels differ proves that a new picture was
  // really read back.
  const TextureData other = draw(boxRows(300));
  const TextureData again = draw(scene);
  EXPECT_NE(other.pixels, first.pixels);
  EXPECT_TRUE(again.pixels == first.pixels) << "the second drawing of the same list differs";
}

// A square window in place of the fixture's usual shape, so that the virtual screen cannot fill
// it.
class GlLetterboxTest : public GlTest {
 protected:
  GlLetterboxTest() : GlTest(GlFlavour::Core33, {640, 640}) {}
};

TEST_F(GlLetterboxTest, AFrameWiderThanTheWidestShapeGetsBlackBarsBesideIt) {
  // A square frame shows the widest shape, 3:4: a virtual screen of 720 x 960.
  FrameDrawList frame;
  frame.ui.push_back({nullptr, quad({0, 0}, {720, 960}, {1.0f, 1.0f, 1.0f, 1.0f})});
  const TextureData pixels = draw(frame);
  ASSERT_EQ(glm::ivec2(pixels.width, pixels.height), glm::ivec2(640, 640));
  // 480 pixels of virtual screen in the middle, 80 of bar either side; no bar above or below.
  for (int x : {0, 79, 560, 639}) EXPECT_EQ(colourAt(pixels, {x, 320}), glm::vec4(0, 0, 0, 1)) << "x " << x;
  // The scale is 640 / 960 = 2/3, so 720 virtual pixels become 480, from pixel 80 up to and
  // including 559. Both edge pixels are checked to catch a shift by one.
  for (int x : {80, 320, 559}) EXPECT_EQ(colourAt(pixels, {x, 320}), glm::vec4(1)) << "x " << x;
  for (int y : {0, 639}) EXPECT_EQ(colourAt(pixels, {320, y}), glm::vec4(1)) << "y " << y;
}

}  // namespace
}  // namespace topple::render
