// Pictures of the real game, drawn offscreen as `topple run --headless --screenshot` draws them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "app/autoplayer.h"
#include "app/window_run.h"
#include "core/game_manager.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

// A fixed step, not a measured one, so frame counts convert straight to play time: 60 * 30 frames
// are 30 seconds.
constexpr float frameTime = 1.0f / 60.0f;

// Reads one pixel as red, green and blue from 0 to 1. Rows are stored one after another at four
// bytes a pixel, so (10, 2) in a picture 720 wide starts at byte (2 * 720 + 10) * 4 = 5800.
// Fractions are cut off and nothing checks the range: the point must lie inside the picture.
glm::vec3 pixelAt(const render::TextureData& picture, glm::vec2 point) {
  const std::size_t at = (static_cast<std::size_t>(point.y) * static_cast<std::size_t>(picture.width) +
                          static_cast<std::size_t>(point.x)) *
                         4;
  return glm::vec3(picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]) / 255.0f;
}

// Hue in degrees, from 0 up to but not including 360. The strongest channel picks the base (red 0,
// green 120, blue 240) and the other two shift it by up to 60 either way.
float hueOf(glm::vec3 c) {
  const float high = glm::max(c.r, glm::max(c.g, c.b)), low = glm::min(c.r, glm::min(c.g, c.b));
  // A grey has no hue, and its span of zero would be divided by below.
  if (high == low) return 0.0f;
  const float span = high - low;
  const float sixth = high == c.r   ? (c.g - c.b) / span
                      : high == c.g ? 2.0f + (c.b - c.r) / span
                                    : 4.0f + (c.r - c.g) / span;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5, so -30 degrees, which the
  // added turn makes 330.
  return std::fmod(sixth * 60.0f + 360.0f, 360.0f);
}

// The material's colour in light or shade: its hue, neither black nor brighter than itself.
bool isLitShadeOf(glm::vec3 pixel, glm::vec3 material) {
  const float hueGap = std::abs(hueOf(pixel) - hueOf(material));
  // Compares the strongest channels, so the material must not be black.
  const float brightness =
      glm::max(pixel.r, glm::max(pixel.g, pixel.b)) / glm::max(material.r, glm::max(material.g, material.b));
  // Hue is a circle: 355 and 10 differ by 345 one way but by 15 the other, and the shorter way
  // counts.
  return std::min(hueGap, 360.0f - hueGap) < 20.0f && brightness > 0.2f && brightness < 1.05f;
}

// The pixels of the rectangle within `tolerance` of `color` in every channel, as a mask.
std::vector<bool> pixelsNear(const render::TextureData& picture, const ui::ScreenRect& rect, glm::vec3 color,
                             float tolerance = 0.1f) {
  // Filled row by row, with the right and bottom edges left out. Masks taken over the same
  // rectangle therefore match index for index, which the coin counter's test relies on.
  std::vector<bool> mask;
  for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
    for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x)
      mask.push_back(glm::all(glm::lessThan(glm::abs(pixelAt(picture, {x, y}) - color), glm::vec3(tolerance))));
  return mask;
}

int count(const std::vector<bool>& mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), true)); }

// Goes down one level for each name, taking the first child so called, and gives null as soon as a
// name is not found.
SceneObject* descendant(SceneObject* object, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const auto& children = object->children();
    auto it = std::find_if(children.begin(), children.end(), [name](SceneObject* c) { return c->name() == name; });
    if (it == children.end()) return nullptr;
    object = *it;
  }
  return object;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  // Set before open() creates the window, because SDL reads the variable when its video starts.
  ScreenshotTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  ~ScreenshotTest() override {
    // Ends the run while the driver setting and the data folder it was given are both still there.
    run.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  void open(std::unique_ptr<input::InputSource> input = nullptr) {
    app::WindowRunOptions options;
    options.session.assetsDir = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";
    options.session.dataDir = data.path();
    options.session.seed = 3;
    options.session.input = std::move(input);
    options.window.offscreen = true;
    options.window.size = windowSize;
    run = std::make_unique<app::WindowRun>(std::move(options));
  }
  Engine& engine() { return run->engine(); }
  SceneObject* canvas() { return engine().findWithTag("Canvas"); }

  glm::ivec2 windowSize{720, 1280};
  testing_support::TempFolder data;
  std::unique_ptr<app::WindowRun> run;
};

// The pixels of one row of the picture that are the bars' black.
int blackPixelsInRow(const render::TextureData& picture, int row) {
  int black = 0;
  for (int x = 0; x < picture.width; ++x)
    if (pixelAt(picture, {x, row}) == glm::vec3(0.0f)) ++black;
  return black;
}

TEST_F(ScreenshotTest, TheFirstFrameShowsTheBoxesLitInTheirColoursAndTheLevelLabel) {
  open();
  const render::TextureData first = run->runCapturedFrame(frameTime);
  ASSERT_EQ(first.width, 720);
  ASSERT_EQ(first.height, 1280);

  // Each crate's colour is its texture's; a point on its front face, left and right of the
  // number in the middle, shows the texture's frame (a fifth of the way in from its edge).
  const render::Camera* camera = render::Camera::main(engine());
  SceneObject* boxes = engine().findWithTag("activelevel")->child(0);
  std::vector<glm::vec2> boxPoints;
  for (SceneObject* box : boxes->children()) {
    if (!box->tag().starts_with("Death")) continue;
    const auto* renderer = box->getComponent<render::MeshRenderer>();
    const render::TextureData texture =
        render::readImageFile(std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets" / "textures" / renderer->texture());
    // The expected colour is the texture's texel multiplied by the renderer's own tint.
    const glm::vec3 frame =
        pixelAt(texture, {texture.width * 0.15f, texture.height * 0.5f}) * glm::vec3(renderer->color());
    for (float across : {-0.35f, 0.35f}) {
      // The camera looks along +z, so -0.5 in z moves from the box's centre to its near face. The
      // offset is in world axes and fits only boxes that are not turned.
      const glm::vec2 point(camera->worldToScreenPoint(box->position() + glm::vec3(across, 0.0f, -0.5f)));
      const glm::vec3 seen = pixelAt(first, point);
      EXPECT_TRUE(isLitShadeOf(seen, frame)) << box->name() << " at (" << point.x << ", " << point.y << ") looks ("
                                             << seen.r << ", " << seen.g << ", " << seen.b << ")";
      boxPoints.push_back(point);
    }
  }
  // Two points a box, so at least three boxes were looked at; with none, the loop above would pass
  // without checking anything.
  ASSERT_GE(boxPoints.size(), 6u) << "the first level's crates";

  // "LEVEL 1" on the screen: its text's pixels go when the text does (the play screen and the
  // pre-level screen each have the label, in the same place).
  SceneObject* level = descendant(canvas(), {"HUD", "LevelText"});
  SceneObject* preLevel = descendant(canvas(), {"BeforeStart", "PreLevel", "LevelText2"});
  ASSERT_TRUE(level && preLevel);
  const glm::vec3 textColor(level->getComponent<ui::Text>()->color());
  ASSERT_EQ(level->getComponent<ui::Text>()->text(), "LEVEL 1");
  const ui::ScreenRect labelRect = level->getComponent<ui::RectTransform>()->screenRect();
  const int textPixels = count(pixelsNear(first, labelRect, textColor));
  level->getComponent<ui::Text>()->setText("");
  preLevel->getComponent<ui::Text>()->setText("");
  // Also the baseline for the picture without boxes, so that the label's removal does not count as
  // a difference there.
  const render::TextureData unlabelled = run->runCapturedFrame(frameTime);
  EXPECT_GT(textPixels, 500);
  // With 600 text pixels at first, fewer than 30 may remain.
  EXPECT_LT(count(pixelsNear(unlabelled, labelRect, textColor)), textPixels / 20);

  boxes->setActive(false);
  const render::TextureData noBoxes = run->runCapturedFrame(frameTime);
  for (glm::vec2 point : boxPoints)
    EXPECT_GT(glm::length(pixelAt(noBoxes, point) - pixelAt(unlabelled, point)), 0.1f)
        << "without the boxes, (" << point.x << ", " << point.y << ") shows what lies behind them";
}

// A 19.5:9 phone with a notch and a home bar: the picture reaches every edge, and what the
// player needs stays clear of the insets, in the picture as in the layout.
TEST_F(ScreenshotTest, ATallPhoneIsFilledAndItsControlsKeepClearOfTheInsets) {
  windowSize = {390, 844};
  open();
  run->setSafeAreaInsets({47, 0, 34, 0});
  const render::TextureData picture = run->runCapturedFrame(frameTime);
  ASSERT_EQ(glm::ivec2(picture.width, picture.height), windowSize);
  for (int row : {0, 1, picture.height - 2, picture.height - 1})
    EXPECT_EQ(blackPixelsInRow(picture, row), 0) << "row " << row << " is a bar";

  const float perPixel = 720.0f / 390.0f;  // virtual pixels per window pixel
  struct Case {
    std::initializer_list<const char*> path;
    bool top;
  };
  for (const Case& c : {Case{{"HUD", "CoinCounter"}, true}, Case{{"BeforeStart", "PreLevel", "LevelText2"}, true},
                        Case{{"BeforeStart", "PreLevel", "Go"}, false}, Case{{"AimButton"}, false},
                        Case{{"BeforeStart", "PreLevel", "RewardCoin"}, false}}) {
    SceneObject* element = descendant(canvas(), c.path);
    ASSERT_NE(element, nullptr) << *std::prev(c.path.end());
    const ui::ScreenRect rect = element->getComponent<ui::RectTransform>()->screenRect();
    if (c.top) {
      EXPECT_GE(rect.min.y / perPixel, 47.0f) << element->path();
    } else {
      EXPECT_LE(rect.max.y / perPixel, 844.0f - 34.0f) << element->path();
      EXPECT_GT(rect.max.y / perPixel, 844.0f - 34.0f - 120.0f) << element->path() << " sits at the bottom";
    }
  }
  // The go button is drawn where its rectangle says: green at its centre, on the phone's pixels.
  const ui::ScreenRect go =
      descendant(canvas(), {"BeforeStart", "PreLevel", "Go"})->getComponent<ui::RectTransform>()->screenRect();
  const glm::vec3 face = pixelAt(picture, glm::vec2(go.centre().x, go.min.y + 0.2f * go.size().y) / perPixel);
  EXPECT_GT(face.g, face.r + 0.2f) << "(" << face.r << ", " << face.g << ", " << face.b << ")";
}

TEST_F(ScreenshotTest, OnceTheAutoplayerKnocksABoxOffTheCoinCounterShowsIt) {
  std::ostringstream report;
  auto player = std::make_unique<app::Autoplayer>(3, report);
  app::Autoplayer* autoplayer = player.get();
  open(std::move(player));
  autoplayer->watch(engine());

  SceneObject* counter = descendant(canvas(), {"HUD", "CoinCounter"});
  ASSERT_NE(counter, nullptr);
  const ui::ScreenRect rect = counter->getComponent<ui::RectTransform>()->screenRect();
  const glm::vec3 textColor(counter->getComponent<ui::Text>()->color());
  auto coins = [] { return GameManager::singleton ? GameManager::singleton.get()->main_coin : -1; };

  // The counter's text as drawn in the first frame of play, and in the frame after the first coin:
  // only those two frames are read back, the others are drawn and shown as a window shows them.
  std::vector<bool> before, after;
  bool coinCounted = false;
  for (int frame = 0; frame < 60 * 30 && after.empty(); ++frame) {
    const bool playing = GameManager::singleton && !GameManager::singleton.get()->GameEnded;
    const bool checked = playing && (before.empty() || coinCounted);
    if (!checked) {
      run->runFrame(frameTime);
    } else {
      const render::TextureData picture = run->runCapturedFrame(frameTime);
      (coinCounted ? after : before) = pixelsNear(picture, rect, textColor);
    }
    coinCounted = coinCounted || (!before.empty() && coins() > 0);
  }
  ASSERT_FALSE(after.empty()) << "a box fell within half a minute";
  ASSERT_FALSE(before.empty());
  // A shot may knock more than one box off the floor's end at once.
  EXPECT_GE(coins(), 1);
  EXPECT_EQ(counter->getComponent<ui::Text>()->text(), std::to_string(coins()));
  EXPECT_GT(count(before), 100) << "the 0 is drawn";
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  EXPECT_GT(changed, 50) << "the 0 became the new count";
}

TEST(ScreenshotCommandTest, TheSameRunGivesTheSamePixelsAtTheSizeAsked) {
  testing_support::TempFolder scratch;
  std::vector<render::TextureData> pictures;
  for (const char* name : {"first.png", "second.png"}) {
    testing_support::TempFolder data;
    const auto file = scratch / name;
    const auto run = testing_support::runTopple(
        "run --headless --frames 90 --tap 5:210:1075 --tap 40:360:316 "
        "--window 540x960 --data-dir " +
            data.path().string() + " --screenshot " + file.string(),
        scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    pictures.push_back(render::readImageFile(file));
  }
  EXPECT_EQ(pictures[0].width, 540);
  EXPECT_EQ(pictures[0].height, 960);
  EXPECT_TRUE(pictures[0].pixels == pictures[1].pixels);
}

// `topple run --headless --window 390x844 --screenshot`: the course and the sky reach the top
// and bottom edges, where the fixed 9:16 screen had bars of 75 pixels.
TEST(ScreenshotCommandTest, APhoneShapedWindowHasNoBarsAboveOrBelow) {
  testing_support::TempFolder scratch;
  testing_support::TempFolder data;
  const auto file = scratch / "phone.png";
  const auto run = testing_support::runTopple("run --headless --frames 30 --window 390x844 --data-dir " +
                                                  data.path().string() + " --screenshot " + file.string(),
                                              scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const render::TextureData picture = render::readImageFile(file);
  ASSERT_EQ(glm::ivec2(picture.width, picture.height), glm::ivec2(390, 844));
  for (int row : {0, 37, 806, 843}) EXPECT_EQ(blackPixelsInRow(picture, row), 0) << "row " << row;
}

}  // namespace
}  // namespace topple
