// How the interface reaches the frame: order, fill, tints, toggles' graphics, text placement and
// what animators change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/draw2d/font_atlas.h"
#include "platform/engine/scene_builder.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_painter.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_test_fixture.h"

namespace topple::ui {
namespace {

const std::filesystem::path assets = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";

// The rectangles of a painted interface, in painting order: one per quad.
struct PaintedQuad {
  ScreenRect rect;
  // The largest texture coordinate among the vertices, which tells how far into the texture the
  // quad reaches.
  glm::vec2 uvMax{0.0f};
  glm::vec4 color{0.0f};
  bool text = false;
};

class CanvasPainterTest : public UiTest {
 protected:
  // Paints into fresh batches and folds the vertices back into quads. Six vertices, two triangles,
  // make one quad, so a batch of 12 gives two entries. Batches and vertices are walked in order,
  // which keeps the painting order.
  std::vector<PaintedQuad> paint() {
    std::vector<render::UiBatch> batches;
    UiPainter painter(batches, font());
    canvasPainter.paint(events, painter);
    std::vector<PaintedQuad> quads;
    for (const render::UiBatch& batch : batches)
      for (std::size_t i = 0; i + 6 <= batch.vertices.size(); i += 6) {
        const auto first = batch.vertices.begin() + static_cast<std::ptrdiff_t>(i);
        // The rectangle starts as a single point and grows over the six vertices, while the colour
        // is taken from the first vertex alone. A batch with a texture counts as text, which holds
        // as long as the images in these tests are given a colour and no texture.
        PaintedQuad q{{first->position, first->position}, first->uv, first->color, batch.texture != nullptr};
        for (auto v = first; v != first + 6; ++v) {
          q.rect.min = glm::min(q.rect.min, v->position);
          q.rect.max = glm::max(q.rect.max, v->position);
          q.uvMax = glm::max(q.uvMax, v->uv);
        }
        quads.push_back(q);
      }
    return quads;
  }
  static std::vector<glm::vec4> colorsOf(const std::vector<PaintedQuad>& quads) {
    std::vector<glm::vec4> colors;
    for (const PaintedQuad& q : quads) colors.push_back(q.color);
    return colors;
  }
  // The text's quads only, and the box around them.
  static ScreenRect inkOf(const std::vector<PaintedQuad>& quads) {
    // Starts inside out, so that the first text quad sets both corners. Without any text quad the
    // box stays inside out.
    ScreenRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const PaintedQuad& q : quads)
      if (q.text) {
        ink.min = glm::min(ink.min, q.rect.min);
        ink.max = glm::max(ink.max, q.rect.max);
      }
    return ink;
  }
  Image* imageAt(const std::string& name, SceneObject* parent, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    auto* image = addElement<Image>(name, parent, position, size);
    image->setColor(color);
    return image;
  }
  static const FontAtlas& font() {
    // Static, so the font is loaded at the first use and then shared by every later call.
    static const FontAtlas atlas(assets / "fonts" / "DejaVuSans-Bold.ttf");
    return atlas;
  }

  // Must stay above canvasPainter, which is constructed from it: members are built in the order
  // they are declared.
  render::TextureCache textures{assets / "textures"};
  CanvasPainter canvasPainter{textures};
};

// Each element in a test gets a colour of its own, so a list of colours reads as the list of
// elements in painting order.
const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1}, magenta{1, 0, 1, 1},
    cyan{0, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};

TEST_F(CanvasPainterTest, CanvasesAndElementsArePaintedInTheReverseOfTheHitOrder) {
  SceneObject* top = engine.createObject("Top");  // made first, sorted last
  top->addComponent<Canvas>()->setSortOrder(5);
  SceneObject* under = engine.createObject("Under");
  under->addComponent<Canvas>()->setSortOrder(-1);
  Image* a = imageAt("A", canvasObject, {0, 0}, {300, 300}, red);
  imageAt("A1", &a->object(), {0, 0}, {200, 200}, green);
  imageAt("B", canvasObject, {0, 0}, {100, 100}, blue);
  // An inactive object and a disabled image must both leave no quad, so grey is missing from the
  // expected colours.
  imageAt("Hidden", canvasObject, {0, 0}, {100, 100}, grey)->object().setActive(false);
  imageAt("Switched off", canvasObject, {0, 0}, {100, 100}, grey)->setEnabled(false);
  // Although it hangs under A, the nested canvas is painted apart from its parent's elements: its
  // yellow image comes after B, not straight after A1.
  SceneObject* nested = engine.createObject("Nested", &a->object());
  nested->addComponent<Canvas>();
  imageAt("N1", nested, {0, 0}, {50, 50}, yellow);
  imageAt("T", top, {0, 0}, {20, 20}, magenta);
  imageAt("U", under, {0, 0}, {720, 1280}, cyan);

  EXPECT_EQ(colorsOf(paint()), (std::vector<glm::vec4>{cyan, red, green, blue, yellow, magenta}));

  // What is painted last at a point is what a tap there reaches.
  for (SceneObject* o :
       {&a->object(), a->object().child(0), canvasObject->child(1), nested->child(0), top->child(0), under->child(0)})
    o->addComponent<Button>();
  // All six elements are centred on this point, so only the order among them decides which one is
  // hit.
  const glm::vec2 centre = screenPoint({0, 0});
  EXPECT_EQ(&events.hit(centre)->object(), top->child(0));
  // Switching off the top canvas takes away its picture and its hits together, so the nested
  // canvas's image becomes the answer to both questions.
  top->getComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(colorsOf(paint()).back(), yellow);
  EXPECT_EQ(&events.hit(centre)->object(), nested->child(0));
}

TEST_F(CanvasPainterTest, TheFillAmountShowsTheImageFromItsLeftEdge) {
  Image* bar = imageAt("Bar", canvasObject, {0, 0}, {200, 40}, red);
  bar->setFillAmount(0.25f);
  std::vector<PaintedQuad> quads = paint();
  ASSERT_EQ(quads.size(), 1u);
  // The bar is 200 wide around x 360, so it starts at 260, and a quarter of it is 50, which ends
  // it at 310. Its height of 40 around y 640 is left whole.
  EXPECT_EQ(quads[0].rect.min, glm::vec2(260, 620));
  EXPECT_EQ(quads[0].rect.max, glm::vec2(310, 660));
  EXPECT_EQ(quads[0].uvMax, glm::vec2(0.25f, 1.0f)) << "the texture is cut, not squeezed";

  // An empty bar must add no quad at all, not one of zero width.
  bar->setFillAmount(0.0f);
  EXPECT_TRUE(paint().empty());
}

TEST_F(CanvasPainterTest, ButtonsTintTheirImageByStateAndTogglesShowTheirGraphicWhileOn) {
  Image* image = imageAt("Go", canvasObject, {0, 0}, {200, 100}, {1, 0.5f, 1, 1});
  auto* go = image->object().addComponent<Button>();
  // In order, the tints for normal, pressed and not interactable. They multiply the image's own
  // colour: pressed gives 1 * 0.5, 0.5 * 0.5, 1 * 0.5, that is 0.5, 0.25, 0.5. The image's green
  // of 0.5 tells multiplying apart from replacing.
  go->tints() = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 0.25f}};
  EXPECT_EQ(paint()[0].color, glm::vec4(1, 0.5f, 1, 1));
  events.press(screenPoint({0, 0}));
  EXPECT_EQ(paint()[0].color, glm::vec4(0.5f, 0.25f, 0.5f, 1)) << "pressed";
  events.release(screenPoint({300, 0}));
  EXPECT_EQ(paint()[0].color, glm::vec4(1, 0.5f, 1, 1)) << "released off the button";
  go->setInteractable(false);
  EXPECT_EQ(paint()[0].color, glm::vec4(1, 0.5f, 1, 0.25f)) << "not interactable";
  engine.destroy(&image->object());
  // Destroyed objects go at the end of a frame, so one is run, with no time passing, to clear the
  // button before the toggle's colours are compared.
  engine.runFrame(0.0f);

  auto* toggle = addElement<Toggle>("Sound", canvasObject, {0, 0}, {100, 100});
  toggle->object().addComponent<Image>()->setColor(grey);
  Image* check = imageAt("Check", &toggle->object(), {0, 0}, {60, 60}, green);
  // Tick sits inside the graphic and must vanish with it, while Label is only its neighbour under
  // the toggle and stays painted.
  imageAt("Tick", &check->object(), {0, 0}, {30, 30}, blue);
  imageAt("Label", &toggle->object(), {0, 0}, {90, 20}, red);
  toggle->setGraphic(&check->object());
  EXPECT_EQ(colorsOf(paint()), (std::vector<glm::vec4>{grey, red}))
      << "off: the graphic and what it holds are left out";
  toggle->click();
  EXPECT_EQ(colorsOf(paint()), (std::vector<glm::vec4>{grey, green, blue, red}));
  EXPECT_TRUE(check->object().activeSelf()) << "drawing alone hides it";
}

// The place an alignment should give the text, as shares of the room left over. With 280 to spare
// across, 0.5 leaves 140 on the left and 1 leaves all 280 there.
struct AlignCase {
  TextAlign align;
  float across;  // 0 left, 0.5 centre, 1 right
  float down;    // 0 top, 0.5 middle, 1 bottom
};

TEST_F(CanvasPainterTest, TextSitsInItsRectangleAsItsAlignmentSays) {
  constexpr float size = 40.0f;
  auto* label = addElement<Text>("Level", canvasObject, {0, 0}, {400, 200});
  label->setText("HELLO");
  label->setFontSize(static_cast<std::int32_t>(size));
  label->setColor(red);
  const ScreenRect area = label->object().getComponent<RectTransform>()->screenRect();
  EXPECT_EQ(label->alignment(), TextAlign::MiddleCenter) << "centred unless told otherwise";
  const AlignCase cases[] = {
      {TextAlign::UpperLeft, 0, 0},     {TextAlign::UpperCenter, 0.5f, 0},     {TextAlign::UpperRight, 1, 0},
      {TextAlign::MiddleLeft, 0, 0.5f}, {TextAlign::MiddleCenter, 0.5f, 0.5f}, {TextAlign::MiddleRight, 1, 0.5f},
      {TextAlign::LowerLeft, 0, 1},     {TextAlign::LowerCenter, 0.5f, 1},     {TextAlign::LowerRight, 1, 1},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(std::string(textAlignName(c.align)));
    label->setAlignment(c.align);
    const std::vector<PaintedQuad> quads = paint();
    // One quad for each letter of HELLO.
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_TRUE(std::all_of(quads.begin(), quads.end(), [](const PaintedQuad& q) { return q.color == red; }));
    const ScreenRect ink = inkOf(quads);
    // For size 40 this expects 25.2, give or take 4.
    EXPECT_NEAR(ink.size().y, 0.63f * size, 0.1f * size) << "capitals are about two thirds of the line";
    // The ink lies within a tenth of the size of where the alignment puts it.
    const float slackX = area.size().x - ink.size().x;
    EXPECT_NEAR(ink.min.x - area.min.x, slackX * c.across, 0.1f * size);
    const float slackY = area.size().y - ink.size().y;
    // With ink 25.2 high in an area of 200 the spare height is 174.8, so the middle row should
    // start near 87.4. The allowance is 10 here against 4 across, because the line is placed by
    // its ascent and descent and not by the ink of its capitals.
    EXPECT_NEAR(ink.min.y - area.min.y, slackY * c.down, 0.25f * size) << "with the line's ascent and descent";
  }

  label->setAlignment(TextAlign::UpperLeft);
  label->setText("HE\nHE");
  const std::vector<PaintedQuad> lines = paint();
  ASSERT_EQ(lines.size(), 4u);
  // The line break draws nothing, so quads 0 and 1 are the first line and 2 and 3 the second.
  // Comparing one H with the other cancels the letter's own offset and leaves just the line
  // spacing.
  EXPECT_NEAR(lines[2].rect.min.y - lines[0].rect.min.y, font().lineSpacing(size), 0.01f);
  EXPECT_EQ(lines[2].rect.min.x, lines[0].rect.min.x);

  label->object().setLocalScale({2, 2, 1});
  label->setText("HE");
  EXPECT_NEAR(inkOf(paint()).size().y, 2 * 0.63f * size, 0.2f * size) << "the element's scale scales the text";
}

TEST_F(CanvasPainterTest, ALabelsDrawnScaleGrowsItsTextAboutItsRectanglesCentreWhateverItsAlignment) {
  auto* label = addElement<Text>("Coins", canvasObject, {100, 100}, {300, 80});
  label->setText("128");
  label->setFontSize(40);
  const ScreenRect area = label->object().getComponent<RectTransform>()->screenRect();
  // UpperLeft is the telling case. Centred text would look right even if it grew about its own
  // middle, whereas text in the corner has to move away from the rectangle's centre as well.
  for (TextAlign align : {TextAlign::MiddleCenter, TextAlign::UpperLeft}) {
    SCOPED_TRACE(std::string(textAlignName(align)));
    label->setAlignment(align);
    // The round before left the scale at 1.5, so it is put back before the plain size is measured.
    label->setDrawnScale(1.0f);
    const ScreenRect own = inkOf(paint());
    label->setDrawnScale(1.5f);
    const ScreenRect pulsed = inkOf(paint());
    EXPECT_NEAR(pulsed.size().x, 1.5f * own.size().x, 1.0f);
    EXPECT_NEAR(pulsed.size().y, 1.5f * own.size().y, 1.0f);
    // Each ink edge moves away from the rectangle's centre by half as much again.
    EXPECT_NEAR(pulsed.min.x - area.centre().x, 1.5f * (own.min.x - area.centre().x), 1.0f);
    EXPECT_NEAR(pulsed.min.y - area.centre().y, 1.5f * (own.min.y - area.centre().y), 1.0f);
  }
  // The drawn scale changes the painted vertices only; the rectangle that layout works with keeps
  // its corner.
  EXPECT_EQ(label->object().getComponent<RectTransform>()->screenRect().max, area.max) << "its layout stays";
}

TEST_F(CanvasPainterTest, AlignmentsAreReadFromFilesAndUnknownOnesAreFaults) {
  SceneBuilder builder(
      engine, "hud.json", [](const std::string&) { return nullptr; }, [](const std::string&) { return true; });
  builder.buildScene(nlohmann::json::parse(R"({"objects": [
    {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text", "alignment": "UpperRight"}]},
    {"name": "Bad", "components": [{"type": "RectTransform"}, {"type": "Text", "alignment": "Centre"}]}]})"));
  // A single fault means UpperRight was accepted. The path counts from zero, so
  // /objects/1/components/1 is the Text of "Bad".
  ASSERT_EQ(builder.faults().size(), 1u);
  EXPECT_EQ(builder.faults()[0].describe(),
            "hud.json: /objects/1/components/1/alignment: unknown alignment \"Centre\": one of UpperLeft, UpperCenter, "
            "UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight");
  builder.discard();
}

TEST_F(CanvasPainterTest, AnAnimatorsColourAndActiveChangesReachThePaintedVertices) {
  // The clip moves on through this system while frames run, so it has to be in place before the
  // first runFrame below.
  engine.addSystem(std::make_unique<animation::AnimationSystem>());
  SceneBuilder builder(
      engine, "hud.json", [](const std::string&) { return nullptr; }, [](const std::string&) { return true; });
  const auto roots = builder.buildScene(nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Fade", "components": [{"type": "RectTransform", "size": [720, 1280]},
        {"type": "Image", "color": [0, 0, 0, 0]},
        {"type": "Text", "text": "GO", "color": [0, 0, 0, 1]},
        {"type": "Animator", "clips": [{"name": "FadeOut", "trigger": "FadeOut", "duration": 1,
          "curves": [{"property": "image.color.a", "keys": [[0, 0], [0.5, 1], [1, 0]]},
                     {"property": "text.color.r", "keys": [[0, 0], [1, 1]]},
                     {"property": "active", "keys": [[0, 1], [0.6, 1], [0.7, 0]]}]}]}]}]}]})"));
  ASSERT_TRUE(builder.faults().empty()) << builder.faults()[0].describe();
  engine.attach(roots);
  EXPECT_EQ(paint().size(), 2u) << "the transparent fade adds nothing; the label's two glyphs do";

  roots[0]->child(0)->getComponent<animation::Animator>()->setTrigger("FadeOut");
  // At 0.25 s the alpha is halfway between its keys at 0 and 0.5, and the red is a quarter of the
  // way along its one second. The image now shows, which makes three quads with the two letters.
  engine.runFrame(0.25f);
  std::vector<PaintedQuad> quads = paint();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 0, 0.5f)) << "halfway up to opaque";
  EXPECT_EQ(quads[1].color, glm::vec4(0.25f, 0, 0, 1)) << "the text's red a quarter of the way";
  engine.runFrame(0.25f);
  quads = paint();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 0, 1));
  // At 0.75 s the alpha curve alone would still give 0.5, but the "active" curve has been 0 since
  // 0.7. That switches off the whole object, so the label goes too.
  engine.runFrame(0.25f);
  EXPECT_TRUE(paint().empty()) << "switched off by the clip";
}

}  // namespace
}  // namespace topple::ui
