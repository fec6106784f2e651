// What the render system puts in a frame's draw list: batches, camera, light, particles.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "platform/animation/particle_emitter.h"
#include "platform/engine/content_source.h"
#include "platform/engine/scene_builder.h"
#include "platform/render/directional_light.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render_test_fixture.h"
#include "support/temp_folder.h"

namespace topple::render {
namespace {

using testing_support::TempFolder;

// Compares column by column, since indexing a glm matrix gives a column. The tolerance is
// absolute: each of the sixteen elements may differ by up to 1e-5.
bool near(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    if (!glm::all(glm::epsilonEqual(a[c], b[c], 1e-5f))) return false;
  return true;
}

// Finds a batch by mesh identity and texture; leaving the texture out asks for the untextured
// batch. Face materials are not compared, so a mesh with several of them needs another search. The
// result points into the frame's own list, so the frame must outlive it.
const MeshBatch* batchOf(const FrameDrawList& frame, const std::shared_ptr<const Mesh>& mesh,
                         const TextureData* texture = nullptr) {
  for (const MeshBatch& b : frame.meshes)
    if (b.mesh == mesh && b.texture.get() == texture) return &b;
  return nullptr;
}

using RenderSystemTest = DrawTest;

TEST_F(RenderSystemTest, VisibleRenderersOfOneMeshShareOneBatchOfInstances) {
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 40; ++i) {
    // The remainder gives the column and the integer division the row: box 39 is column 7, row 4,
    // at (3, 2, 20). No two boxes share a place, so a model matrix identifies one box.
    boxes.push_back(addBox("Box", {static_cast<float>(i % 8) - 4.0f, static_cast<float>(i / 8) - 2.0f, 20.0f}));
    // The red value cycles through 0, 0.1 and 0.2, so the single batch expected below also shows
    // that colour does not split batches.
    boxes.back()->getComponent<MeshRenderer>()->setColor({0.1f * static_cast<float>(i % 3), 0.5f, 1.0f, 1.0f});
  }
  SceneObject* prism = addBox("Prism", {0, 0, 12});
  prism->getComponent<MeshFilter>()->setMesh(builtinMesh("Prism"));
  addBox("Behind", {0, 0, -20});
  addBox("Switched off", {0, 0, 15})->getComponent<MeshRenderer>()->setEnabled(false);
  addBox("No mesh", {0, 0, 15})->getComponent<MeshFilter>()->setMesh(nullptr);
  // The engine's frame runs the visibility system, and the draw list built afterwards depends on
  // what it found visible.
  frame();

  const FrameDrawList drawn = renders.buildFrame(engine);
  ASSERT_EQ(drawn.meshes.size(), 2u);
  const MeshBatch* boxBatch = batchOf(drawn, builtinMesh("Box"));
  ASSERT_NE(boxBatch, nullptr);
  EXPECT_EQ(boxBatch->meshStamp, boxes[0]->getComponent<MeshFilter>()->meshStamp());
  ASSERT_EQ(boxBatch->instances.size(), boxes.size()) << "the box behind the camera and the others are left out";
  for (const SceneObject* box : boxes) {
    const auto& instances = boxBatch->instances;
    // The order of instances is left open. Equal counts and distinct placements make this a
    // one-to-one match: a box that was missing or drawn twice would leave some other box without
    // its instance.
    const bool found = std::any_of(instances.begin(), instances.end(), [box](const MeshInstance& m) {
      return near(m.model, box->localToWorld()) && m.color == box->getComponent<MeshRenderer>()->color();
    });
    EXPECT_TRUE(found) << "an instance with each box's placement and colour";
  }
  const MeshBatch* prismBatch = batchOf(drawn, builtinMesh("Prism"));
  ASSERT_NE(prismBatch, nullptr);
  EXPECT_EQ(prismBatch->instances.size(), 1u);
}

TEST_F(RenderSystemTest, EachFaceMaterialOfAMeshHasABatchOfItsOwnThoughTheyShareATexture) {
  // Two skins without a texture on a box, as the shop puts them on a shooter's faces: the mesh
  // and the texture alike, only the face material tells their batches from the body's.
  auto skinned = std::make_shared<Mesh>(*builtinMesh("Box"));
  const auto red = std::make_shared<const Material>(Material{"red", "", {1, 0, 0, 1}});
  const auto green = std::make_shared<const Material>(Material{"green", "", {0, 1, 0, 1}});
  // Only the copy's faces get skins. The built-in mesh is shared by whoever asks for it by name,
  // so it must stay plain.
  skinned->faces.at(0).material = red;
  skinned->faces.at(1).material = green;
  SceneObject* box = addBox("Skinned", {0, 0, 10});
  box->getComponent<MeshFilter>()->setMesh(skinned);
  // Blue tells the two colour sources apart: the body takes the renderer's colour, and a skinned
  // face takes its material's colour unmixed. Multiplying blue by red would give black instead.
  box->getComponent<MeshRenderer>()->setColor({0, 0, 1, 1});
  frame();

  const FrameDrawList drawn = renders.buildFrame(engine);
  ASSERT_EQ(drawn.meshes.size(), 3u);
  struct Expected {
    const Material* material;
    glm::vec4 color;
  };
  // The null entry stands for the faces that have no material. The search goes by face material
  // because the mesh and texture are the same in all three batches.
  for (const Expected& e :
       {Expected{nullptr, {0, 0, 1, 1}}, Expected{red.get(), red->color}, Expected{green.get(), green->color}}) {
    const auto batch = std::find_if(drawn.meshes.begin(), drawn.meshes.end(),
                                    [&](const MeshBatch& b) { return b.faceMaterial == e.material; });
    ASSERT_NE(batch, drawn.meshes.end()) << (e.material ? e.material->name : "the body");
    ASSERT_EQ(batch->instances.size(), 1u);
    EXPECT_EQ(batch->instances[0].color, e.color);
  }
}

TEST_F(RenderSystemTest, TheCameraGivesTheViewAndWithoutOneOnlyTheSkyIsLeft) {
  cameraObject->setPosition({1, 5, -3});
  cameraObject->setLocalEulerAngles({20, 10, 0});
  camera.setFieldOfView(50.0f);
  addBox("Box", {1, 3, 10});
  frame();
  FrameDrawList drawn = renders.buildFrame(engine);
  EXPECT_TRUE(drawn.hasCamera);
  EXPECT_TRUE(near(drawn.view, camera.viewMatrix()));
  EXPECT_TRUE(near(drawn.projection, camera.projectionMatrix()));
  EXPECT_EQ(drawn.cameraPosition, glm::vec3(1, 5, -3));

  // The same scene is used again with the camera's object inactive. A frame has to run in between
  // so that visibility is worked out anew before the list is built.
  cameraObject->setActive(false);
  frame();
  drawn = renders.buildFrame(engine);
  EXPECT_FALSE(drawn.hasCamera);
  EXPECT_TRUE(drawn.meshes.empty()) << "nothing is visible without a camera";
}

TEST_F(RenderSystemTest, TheCamerasDrawnOffsetMovesOnlyThePictureAndGoesWhenCleared) {
  cameraObject->setPosition({1, 5, -3});
  cameraObject->setLocalEulerAngles({0, 90, 0});
  addBox("Box", {8, 5, -3});
  frame();
  // Taken before the offset is set, this is the reference both for the view that must not change
  // and for the one that must come back.
  const glm::mat4 gameView = camera.viewMatrix();
  const glm::quat roll = glm::angleAxis(glm::radians(2.0f), glm::vec3(0, 0, 1));
  // No engine frame runs between this call and the next build, so the offset must be applied while
  // the list is built. With the camera's right at (0, 0, -1), the eye goes from (1, 5, -3) by 0.1
  // right and 0.2 down to (1, 4.8, -3.1).
  camera.setDrawnOffset({0.1f, -0.2f, 0.0f}, roll);
  FrameDrawList drawn = renders.buildFrame(engine);
  // The shift is along the camera's own axes: turned 90 degrees about y, its right is world -z.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(drawn.cameraPosition, glm::vec3(1.0f, 4.8f, -3.1f), 1e-5f)))
      << drawn.cameraPosition.x << ", " << drawn.cameraPosition.y << ", " << drawn.cameraPosition.z;
  // The inverse of a view matrix maps camera space to world space, so its column 1 is the camera's
  // up axis in the world. The turn about y leaves that axis alone, so its angle to world up is the
  // roll. The arccosine has no sign, so the direction of the roll is not checked.
  const glm::vec3 upSeen = glm::vec3(glm::inverse(drawn.view)[1]);
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(upSeen, glm::vec3(0, 1, 0)))), 2.0f, 1e-2f) << "rolled";
  EXPECT_TRUE(near(camera.viewMatrix(), gameView)) << "the view the game reads stays";
  EXPECT_EQ(cameraObject->position(), glm::vec3(1, 5, -3));

  // The glm quaternion constructor takes w first, so this is the identity rotation. Together with
  // a zero shift it clears the offset.
  camera.setDrawnOffset(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  drawn = renders.buildFrame(engine);
  EXPECT_TRUE(near(drawn.view, gameView));
  EXPECT_EQ(drawn.cameraPosition, glm::vec3(1, 5, -3));
}

TEST_F(RenderSystemTest, ARenderersDrawnTintAndScaleReachItsInstanceButNotItsCopyOrItsBounds) {
  SceneObject* box = addBox("Box", {0, 0, 10});
  box->setLocalScale({2, 1, 1});
  auto* renderer = box->getComponent<MeshRenderer>();
  renderer->setColor({0.5f, 0.25f, 0.1f, 1.0f});
  frame();
  // The model matrix is copied out by value because the draw list is a temporary that ends with
  // this statement.
  const glm::mat4 ownPose = renders.buildFrame(engine).meshes.at(0).instances.at(0).model;
  const std::optional<Bounds> ownBounds = renderer->worldBounds();

  renderer->setDrawnTint({2.0f, 2.0f, 2.0f, 1.0f});
  renderer->setDrawnScale(1.5f);
  // The copy is made after the tint and scale are set. Made earlier, it could not show that
  // instantiating leaves them behind.
  SceneObject* copy = engine.instantiate(*box, {0, 0, 12}, glm::quat(1, 0, 0, 0));
  frame();
  const FrameDrawList drawn = renders.buildFrame(engine);
  ASSERT_EQ(drawn.meshes.size(), 1u);
  ASSERT_EQ(drawn.meshes[0].instances.size(), 2u);
  // The checks below count on the original being the first instance and its copy the second.
  const MeshInstance& flashed = drawn.meshes[0].instances[0];
  // The tint multiplies the renderer's colour component by component: 0.5, 0.25 and 0.1 times 2
  // give 1, 0.5 and 0.2, and alpha stays 1.
  EXPECT_EQ(flashed.color, glm::vec4(1.0f, 0.5f, 0.2f, 1.0f));
  // Multiplying on the right scales in the object's own space before it is placed. The unit box
  // with its own scale of (2, 1, 1) is drawn 3 by 1.5 by 1.5, still centred at (0, 0, 10).
  EXPECT_TRUE(near(flashed.model, ownPose * glm::scale(glm::mat4(1.0f), glm::vec3(1.5f))))
      << "scaled about the object's origin, on top of its own scale";
  EXPECT_EQ(drawn.meshes[0].instances[1].color, glm::vec4(0.5f, 0.25f, 0.1f, 1.0f)) << "the copy looks as it is";
  EXPECT_EQ(copy->getComponent<MeshRenderer>()->drawnScale(), 1.0f);
  EXPECT_EQ(renderer->worldBounds()->min, ownBounds->min) << "what the camera is tested against stays";
  EXPECT_EQ(renderer->worldBounds()->max, ownBounds->max);
}

TEST_F(RenderSystemTest, TheDirectionalLightLightsTheFrameAndTheDefaultsStandInForNone) {
  // The scene has no light yet, so this frame must carry the values of a default-constructed
  // Lighting.
  frame();
  const Lighting defaults;
  EXPECT_EQ(renders.buildFrame(engine).lighting.skyTop, defaults.skyTop);
  EXPECT_EQ(renders.buildFrame(engine).lighting.towardsLight, defaults.towardsLight);

  SceneBuilder builder(
      engine, "stage.json", [](const std::string&) { return nullptr; }, [](const std::string&) { return true; });
  engine.attach(builder.buildScene(nlohmann::json::parse(R"({"objects": [
    {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "DirectionalLight",
      "color": [1, 0.9, 0.8], "ambient": [0.2, 0.3, 0.4], "skyTop": [0.1, 0.2, 0.9], "skyHorizon": [0.9, 0.8, 0.7],
      "fogStart": 30, "fogEnd": 90, "shadowExtent": 25}]}]})")));
  // The message is evaluated only when the assertion fails, so the first fault is never indexed in
  // an empty list.
  ASSERT_TRUE(builder.faults().empty()) << builder.faults()[0].describe();
  frame();
  const Lighting lit = renders.buildFrame(engine).lighting;
  // Turning the forward axis +z by 90 degrees about x gives (0, -1, 0), the way the light shines.
  // The frame stores the opposite, (0, 1, 0). The rotation leaves rounding residue, hence a
  // tolerance here and exact comparisons for the values that are only passed through.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(lit.towardsLight, glm::vec3(0, 1, 0), 1e-5f)))
      << "a light pointing straight down lights from straight above";
  EXPECT_EQ(lit.lightColor, glm::vec3(1, 0.9f, 0.8f));
  EXPECT_EQ(lit.ambient, glm::vec3(0.2f, 0.3f, 0.4f));
  EXPECT_EQ(lit.skyTop, glm::vec3(0.1f, 0.2f, 0.9f));
  EXPECT_EQ(lit.skyHorizon, glm::vec3(0.9f, 0.8f, 0.7f));
  EXPECT_EQ(lit.fogStart, 30.0f);
  EXPECT_EQ(lit.fogEnd, 90.0f);
  EXPECT_EQ(lit.shadowExtent, 25.0f);
}

TEST_F(RenderSystemTest, ParticlesOfEnabledEmittersAreDrawnWhereTheyAre) {
  auto emitterAt = [this](glm::vec3 position, float size, glm::vec4 color) {
    SceneObject* o = engine.createObject("Burst");
    o->setPosition(position);
    auto* e = o->addComponent<animation::ParticleEmitter>();
    e->settings().size = size;
    e->settings().color = color;
    // Without speed the particles of one burst stay together, so the position of the first one can
    // stand for all of them in the counts below.
    e->settings().speed = 0.0f;
    return e;
  };
  auto* sparks = emitterAt({0, 0, 10}, 0.25f, {1, 0.5f, 0, 1});
  auto* smoke = emitterAt({3, 0, 10}, 0.5f, {0.2f, 0.2f, 0.2f, 0.5f});
  auto* hidden = emitterAt({6, 0, 10}, 1.0f, {1, 1, 1, 1});
  sparks->emit(3);
  smoke->emit(2);
  hidden->emit(4);
  // Switched off only after emitting, so it is the disabled state, not a lack of particles, that
  // keeps its four out of the frame.
  hidden->setEnabled(false);
  Engine other;  // an emitter of another engine is not this frame's
  other.createObject("Elsewhere")->addComponent<animation::ParticleEmitter>()->emit(5);
  frame();

  const FrameDrawList drawn = renders.buildFrame(engine);
  // Of the 14 particles emitted, only the 3 sparks and 2 puffs of smoke belong to enabled emitters
  // of this engine.
  ASSERT_EQ(drawn.particles.size(), 5u);
  const auto count = [&](float size, glm::vec4 color, glm::vec3 position) {
    return std::count_if(drawn.particles.begin(), drawn.particles.end(), [&](const ParticleQuad& q) {
      return q.size == size && q.color == color && q.position == position;
    });
  };
  EXPECT_EQ(count(0.25f, {1, 0.5f, 0, 1}, sparks->particles()[0].position), 3);
  EXPECT_EQ(count(0.5f, {0.2f, 0.2f, 0.2f, 0.5f}, smoke->particles()[0].position), 2);
}

TEST_F(RenderSystemTest, DrawingGoesToTheBackendWithItsSizeAndOverlaysOverTheCanvases) {
  engine.addSystem(std::make_unique<ui::EventSystem>());
  SceneObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<ui::Canvas>();
  SceneObject* panel = engine.createObject("Panel", canvas);
  panel->addComponent<ui::RectTransform>();
  panel->addComponent<ui::Image>()->setColor({0, 0, 1, 1});
  // The layer's rectangle is untextured like the panel's image, which lets both go into one batch.
  // Their different colours then show which was painted first.
  screen.addLayer([](ui::UiPainter& painter) { painter.fillRect({{0, 0}, {720, 1280}}, {1, 0, 0, 0.5f}); });
  addBox("Box", {0, 0, 10});

  frame();
  EXPECT_TRUE(renders.lastFrame().meshes.empty()) << "headless: nothing is built";

  RecordingBackend backend;
  // The second argument is asked for the target's pixel size, which must arrive at the backend
  // unchanged.
  renders.setBackend(&backend, [] { return glm::ivec2(540, 960); });
  frame();
  ASSERT_EQ(backend.frames.size(), 1u);
  EXPECT_EQ(backend.sizes[0], glm::ivec2(540, 960));
  const FrameDrawList& drawn = backend.frames[0];
  EXPECT_EQ(drawn.meshes.size(), 1u);
  ASSERT_EQ(drawn.ui.size(), 1u) << "two flat rectangles share one batch";
  // Each rectangle is two triangles of three vertices, so two rectangles make 12.
  ASSERT_EQ(drawn.ui[0].vertices.size(), 12u);
  EXPECT_EQ(drawn.ui[0].vertices.front().color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(drawn.ui[0].vertices.back().color, glm::vec4(1, 0, 0, 0.5f)) << "the overlay comes last";
  EXPECT_EQ(renders.lastFrame().meshes[0].instances.size(), 1u);

  // The backend is a local that is destroyed before the fixture's engine, so the render system
  // must let go of its pointer here. The frame that follows shows that nothing more reaches it.
  renders.setBackend(nullptr, {});
  frame();
  EXPECT_EQ(backend.frames.size(), 1u);
}

// A PNG's bytes with the size its header gives changed: the pixels stay what they were.
std::string withDeclaredSize(std::string png, std::uint32_t width, std::uint32_t height) {
  // In a PNG the width is the big-endian number at byte 16 and the height the one at byte 20, so
  // the string must hold at least 24 bytes. The highest byte goes first: 16384 is written as 0, 0,
  // 64, 0. The header's checksum is not recomputed.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

// A content folder of the test's own: textures, and the shipped font.
class TexturedTest : public RenderTest {
 protected:
  // A content source whose files are in the test's folder.
  class Folder final : public ContentSource {
   public:
    explicit Folder(std::filesystem::path root) : root_(std::move(root)) {}
    // Only folder() offers anything. The tests build their scenes from JSON through faultsOf, so
    // this source has no scenes or resources of its own.
    int sceneCount() const override { return 0; }
    std::vector<SceneObject*> buildScene(Engine&, int) override { return {}; }
    SceneObject* loadResource(Engine&, std::string_view) override { return nullptr; }
    std::optional<std::filesystem::path> folder() const override { return root_; }

   private:
    std::filesystem::path root_;
  };

  TexturedTest() {
    std::filesystem::create_directories(assets / "textures");
    std::filesystem::create_directories(assets / "fonts");
    std::filesystem::copy_file(shippedAssets() / "fonts" / "DejaVuSans-Bold.ttf",
                               assets / "fonts" / "DejaVuSans-Bold.ttf");
    // Two rows of two RGBA pixels: red and green, then blue and a half-transparent white. A row is
    // 2 times 4 bytes, which is the stride of 8 passed to the writer.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    stbi_write_png((assets / "textures" / "crate.png").c_str(), 2, 2, 4, pixels, 8);
    testing_support::writeFile(assets / "textures" / "broken.png", "not a picture");
    const std::string crate = testing_support::readFile(assets / "textures" / "crate.png");
    // The last 20 bytes are the 12-byte end chunk and 8 bytes of the chunk before it. That pixel
    // data chunk then declares more bytes than the file holds.
    testing_support::writeFile(assets / "textures" / "cut.png", crate.substr(0, crate.size() - 20));
    testing_support::writeFile(assets / "textures" / "huge.png", withDeclaredSize(crate, 16384, 16384));
    // The file outside is a perfectly good picture, so a refusal of the link to it can only be
    // about where it lies.
    testing_support::writeFile(elsewhere / "secret.png", crate);
    std::filesystem::create_symlink(elsewhere / "secret.png", assets / "textures" / "linked.png");
    ::mkfifo((assets / "textures" / "pipe.png").c_str(), 0600);
    // The content source is set last, once the files it offers exist.
    engine.setContent(std::make_unique<Folder>(assets.path()));
  }

  // Building and attaching are one step for the tests: a scene without faults goes live in the
  // engine, while one with any fault is discarded whole. The faults are copied out because the
  // builder ends with this call.
  std::vector<ContentFault> faultsOf(const std::string& json) {
    SceneBuilder builder(
        engine, "scene.json", [](const std::string&) { return nullptr; }, [](const std::string&) { return true; });
    const auto roots = builder.buildScene(nlohmann::json::parse(json));
    std::vector<ContentFault> faults = builder.faults();
    if (faults.empty()) engine.attach(roots);
    else builder.discard();
    return faults;
  }

  TempFolder assets;
  TempFolder elsewhere;
};

TEST_F(TexturedTest, ATexturedRendererHasABatchOfItsOwnAndTheFileIsReadOnce) {
  // This does more than check: with no faults, the call has also attached the three objects that
  // the frames below draw.
  ASSERT_EQ(faultsOf(R"({"objects": [
    {"name": "Crate A", "position": [-1, 0, 10], "components": [{"type": "MeshFilter", "mesh": "Box"},
      {"type": "MeshRenderer", "texture": "crate.png"}]},
    {"name": "Crate B", "position": [1, 0, 10], "components": [{"type": "MeshFilter", "mesh": "Box"},
      {"type": "MeshRenderer", "texture": "crate.png", "color": [1, 0, 0, 1]}]},
    {"name": "Plain", "position": [0, 2, 10], "components": [{"type": "MeshFilter", "mesh": "Box"},
      {"type": "MeshRenderer"}]}]})")
                .size(),
            0u);
  // This fixture has no render system of its own, so one is added here that reads from the test's
  // folder instead of the shipped assets.
  auto& renders = engine.addSystem(std::make_unique<RenderSystem>(assets.path()));
  frame();
  const FrameDrawList first = renders.buildFrame(engine);
  ASSERT_EQ(first.meshes.size(), 2u);
  const MeshBatch* plain = batchOf(first, builtinMesh("Box"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->instances.size(), 1u);
  // Either batch may come first, so the textured one is picked by having a texture. Both crates
  // belong in it although their colours differ.
  const MeshBatch& textured = first.meshes[0].texture ? first.meshes[0] : first.meshes[1];
  ASSERT_NE(textured.texture, nullptr);
  EXPECT_EQ(textured.instances.size(), 2u);
  EXPECT_EQ(textured.texture->width, 2);
  EXPECT_EQ(textured.texture->channels, 4);
  EXPECT_EQ(textured.texture->pixels,
            (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));

  // The first list is still alive and holds its texture, so a texture read again could not land at
  // the same address and pass for the old one.
  const FrameDrawList second = renders.buildFrame(engine);
  const MeshBatch& again = second.meshes[0].texture ? second.meshes[0] : second.meshes[1];
  EXPECT_EQ(again.texture, textured.texture) << "the same texture, not read again";
}

TEST_F(TexturedTest, ATextureThatCannotBeDrawnIsAContentFault) {
  const std::vector<ContentFault> faults = faultsOf(R"({"objects": [
    {"name": "Missing", "components": [{"type": "MeshRenderer", "texture": "wood.png"}]},
    {"name": "Broken", "components": [{"type": "MeshRenderer", "texture": "broken.png"}]},
    {"name": "Outside", "components": [{"type": "RectTransform"}, {"type": "Image", "texture": "../secret.png"}]},
    {"name": "Fine", "components": [{"type": "RectTransform"}, {"type": "Image", "texture": "crate.png"}]},
    {"name": "Cut", "components": [{"type": "MeshRenderer", "texture": "cut.png"}]},
    {"name": "Huge", "components": [{"type": "MeshRenderer", "texture": "huge.png"}]},
    {"name": "Linked", "components": [{"type": "MeshRenderer", "texture": "linked.png"}]},
    {"name": "Pipe", "components": [{"type": "MeshRenderer", "texture": "pipe.png"}]}]})");
  // Eight objects give seven faults, because "Fine" has none. From there on the indices shift:
  // fault 3 belongs to object 4, "Cut".
  ASSERT_EQ(faults.size(), 7u);
  EXPECT_EQ(faults[0].describe(), "scene.json: /objects/0/components/0/texture: no texture file textures/wood.png");
  EXPECT_EQ(faults[1].pointer, "/objects/1/components/0/texture");
  EXPECT_EQ(faults[1].message,
            "image file '" + (assets / "textures/broken.png").string() + "': not a PNG (it lacks the PNG signature)");
  EXPECT_EQ(faults[2].describe(),
            "scene.json: /objects/2/components/1/texture: texture \"../secret.png\" must be a path inside the textures "
            "folder");
  // Byte 33 is where the chunk after the header starts: 8 bytes of signature, then a header chunk
  // of 4 for length, 4 for type, 13 of data and 4 of checksum.
  EXPECT_EQ(faults[3].message, "image file '" + (assets / "textures/cut.png").string() +
                                   "': a damaged PNG: a chunk at byte 33 runs past the end");
  EXPECT_EQ(faults[4].message, "image file '" + (assets / "textures/huge.png").string() +
                                   "': 16384x16384 pixels, more than the 4096x4096 a texture may have");
  EXPECT_EQ(faults[5].message, "texture \"linked.png\" must be a file inside the textures folder");
  // An ordinary open of a FIFO for reading waits for a writer, and none ever comes here. The kind
  // of file has to be noticed without such a wait, or the test would hang.
  EXPECT_EQ(faults[6].message, "image file '" + (assets / "textures/pipe.png").string() +
                                   "': cannot be read: not a regular file (a FIFO)");
  TextureCache cache(assets / "textures");
  EXPECT_EQ(cache.get("linked.png"), nullptr) << "the game does not draw what the check refuses";
  // The good picture loads from the same cache, so the null above comes from the link and not from
  // a wrong folder.
  EXPECT_NE(cache.get("crate.png"), nullptr);
}

}  // namespace
}  // namespace topple::render
