/*
 * Drops boxes into a catch zone and checks what a landing does: it pays coins or diamonds by tag,
 * updates labels, removes the object with a burst, pops a plus one, and checks whether the level
 * is cleared. dropAndLand moves an object to the drop point and runs frames until an effect shows,
 * so the checks after it see the state at the end of the landing frame. Objects that may be
 * destroyed are held in a Ref, which turns false when they go. A frame lasts 0.02 s, so the frame
 * counts below are durations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/scene_helpers.h"
#include "course/boxes_.h"
#include "course/catch_popups.h"
#include "course/check_fall_boxes.h"
#include "course/course_test_fixture.h"
#include "platform/animation/particle_emitter.h"
#include "platform/draw2d/font_atlas.h"
#include "platform/draw2d/ui_painter.h"
#include "platform/ui/text.h"

namespace topple::coursetest {
namespace {

// A catch zone in front of the camera, 4 below a drop point, with two burst templates.
class CatchZoneTest : public CourseTest {
 protected:
  CatchZoneTest() {
    SceneObject* zoneObject = engine.createObject("CatchZone");
    zoneObject->setPosition({0.0f, -4.0f, 12.0f});
    zoneObject->setLocalScale({10.0f, 1.0f, 10.0f});
    // As a trigger the zone reports objects without stopping them, which is why one that is not
    // removed falls on through.
    zoneObject->addComponent<BoxCollider>()->setTrigger(true);
    zone = zoneObject->addComponent<CheckFallBoxes>();
    zone->par = {burstTemplate("Sparks"), burstTemplate("Stars")};
    zone->coin_text = gm().coin_text;
    zone->root_coin_text = gm().root_coin_text;
    zone->diamond_text = gm().diamond_text;
    zone->root_diamond_text = gm().root_diamond_text;
    zone->finish_line = finishLine;
  }

  // Parked far off to the side, where the bursts it lends are not mistaken for it.
  SceneObject* burstTemplate(const std::string& name) {
    SceneObject* o = engine.createObject(name);
    o->setPosition({500.0f, 0.0f, 0.0f});
    o->addComponent<animation::ParticleEmitter>()->settings().emissionCount = 7;
    return o;
  }

  // Drops an object from above the zone and runs frames until the frame in which it lands (a
  // landing pays, removes the object or lets it fall on through).
  void dropAndLand(SceneObject* o) {
    o->setPosition(dropPoint);
    const Ref<SceneObject> falling = o;
    const int coinsBefore = gm().main_coin;
    const int diamondsBefore = gm().main_diamond;
    bool landed = false;
    for (int i = 0; i < 100 && !landed; ++i) {
      engine.runFrame(step);
      // The dead reference is tested first, so the position is not read from a destroyed object.
      // The totals cover a payment; the height of -4, the zone's own centre, covers objects that
      // neither pay nor vanish.
      landed = !falling || gm().main_coin != coinsBefore || gm().main_diamond != diamondsBefore ||
               falling.get()->position().y < -4.0f;
    }
    // An ASSERT in a helper returns from the helper alone: the test is marked failed, but its
    // remaining lines still run.
    ASSERT_TRUE(landed) << "never reached the catch zone";
  }

  std::string label(const Ref<SceneObject>& o) { return o.get()->getComponent<ui::Text>()->text(); }

  // Bursts are recognised by the ending that copies of a template carry in their name, so a cloned
  // object of another kind at the root would be counted too.
  std::vector<SceneObject*> bursts() {
    std::vector<SceneObject*> found;
    for (SceneObject* root : engine.roots())
      if (root->name().ends_with("(Clone)")) found.push_back(root);
    return found;
  }

  static constexpr glm::vec3 dropPoint{0.0f, 0.0f, 12.0f};
  CheckFallBoxes* zone = nullptr;
};

TEST_F(CatchZoneTest, ALandingPaysByTagIntoBothLabelsAndVanishesInABurst) {
  struct Case {
    std::string tag;
    std::string coins;
    std::string diamonds;
    std::vector<std::string> pieces;
  };
  // A dash means that label must stay untouched. Totals start at 3 coins and 2 diamonds, so a
  // payment shows 4 or 3. The tag is split at the underscore, and Death_ gives a second, empty
  // piece and still pays.
  const std::vector<Case> cases = {
      {"Death_10", "4", "-", {"Death", "10"}},
      {"Diamond", "-", "3", {"Diamond"}},
      {"Death_", "4", "-", {"Death", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    gm().main_coin = 3;
    gm().main_diamond = 2;
    for (const auto* text : {&zone->coin_text, &zone->root_coin_text, &zone->diamond_text, &zone->root_diamond_text})
      setLabel(*text, "-");
    Ref<SceneObject> landing = box(c.tag, {0.0f, 50.0f, 12.0f}, boxContainer());
    frames(1);  // seen by the camera before it falls
    dropAndLand(landing.get());
    EXPECT_EQ(gm().main_coin, c.coins == "-" ? 3 : 4);
    EXPECT_EQ(gm().main_diamond, c.diamonds == "-" ? 2 : 3);
    EXPECT_EQ(label(zone->coin_text), c.coins);
    EXPECT_EQ(label(zone->root_coin_text), c.coins);
    EXPECT_EQ(label(zone->diamond_text), c.diamonds);
    EXPECT_EQ(label(zone->root_diamond_text), c.diamonds);
    EXPECT_EQ(zone->lale, c.pieces);
    EXPECT_FALSE(landing) << "gone at the end of the landing frame";

    const std::vector<SceneObject*> shown = bursts();
    ASSERT_EQ(shown.size(), 1u);
    auto* emitter = shown.front()->getComponent<animation::ParticleEmitter>();
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_EQ(emitter->particleCount(), 7u);
    EXPECT_NEAR(shown.front()->position().z, dropPoint.z, 0.01f) << "where the box fell";
    EXPECT_LT(shown.front()->position().y, -3.0f);
    Ref<SceneObject> burst = shown.front();
    // 45 frames are 0.9 s and 10 more make 1.1 s, on both sides of the burst's one second.
    frames(45);
    EXPECT_TRUE(burst) << "a burst lasts a second";
    frames(10);
    EXPECT_FALSE(burst);
  }
}

TEST_F(CatchZoneTest, WhatPaysShowsAPlusOneWhereItLandedThatRisesFadesAndGoes) {
  auto& popups = engine.addSystem(std::make_unique<CatchPopups>());
  const render::Camera* camera = render::Camera::main(engine);
  struct Case {
    std::string tag;
    glm::vec4 color;
  };
  for (const Case& c : {Case{"Death_10", CatchPopups::coinColor}, Case{"Diamond", CatchPopups::diamondColor}}) {
    SCOPED_TRACE(c.tag);
    Ref<SceneObject> landing = box(c.tag, {0.0f, 50.0f, 12.0f}, boxContainer());
    frames(1);
    dropAndLand(landing.get());
    ASSERT_EQ(bursts().size(), 1u);
    // The burst stands where the box was counted.
    const glm::vec2 landed(camera->worldToScreenPoint(bursts().front()->position()));
    std::vector<CatchPopups::Shown> shown = popups.shown(engine);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].screenPoint.x, landed.x, 0.01f);
    EXPECT_NEAR(shown[0].screenPoint.y, landed.y, 0.01f);
    EXPECT_EQ(shown[0].color, c.color);

    frames(30);  // 0.6 of its 0.8 s
    shown = popups.shown(engine);
    ASSERT_EQ(shown.size(), 1u);
    // 0.6 of 0.8 s is three quarters of the way, hence 0.75 of the rise. The fade covers the
    // second half, from 0.4 to 0.8 s, so at 0.6 s it is half done and alpha is 0.5.
    EXPECT_NEAR(shown[0].screenPoint.y, landed.y - CatchPopups::rise * 0.75f, 1.0f) << "risen";
    EXPECT_NEAR(shown[0].screenPoint.x, landed.x, 0.01f);
    EXPECT_NEAR(shown[0].color.a, 0.5f, 0.01f) << "fading over the second half";
    // Brings the time to 41 frames, 0.82 s, just past the 0.8 s.
    frames(11);
    EXPECT_TRUE(popups.shown(engine).empty()) << "gone after its time";
    frames(19);  // the burst goes too
  }

  Ref<SceneObject> unseen = box("Untagged", {0.0f, 50.0f, 12.0f});
  unseen.get()->getComponent<render::MeshRenderer>()->setEnabled(false);
  dropAndLand(unseen.get());
  EXPECT_TRUE(popups.shown(engine).empty()) << "what pays nothing shows nothing";
}

TEST_F(CatchZoneTest, PlusOnesStandOverTheFloorsTopAndThoseThatPopTogetherStandSideBySide) {
  auto& popups = engine.addSystem(std::make_unique<CatchPopups>());
  const render::Camera* camera = render::Camera::main(engine);
  SceneObject* floor = engine.createObject("Floor");
  floor->setTag("Floor");
  // Centred at -0.5 and 1 high, the floor has its top at y 0, the height used for both edge points
  // below. It gets no collider, so the boxes fall through it into the zone.
  floor->setPosition({0.0f, -0.5f, 12.0f});
  floor->setLocalScale({8.0f, 1.0f, 20.0f});
  floor->addComponent<render::MeshFilter>()->setMesh(builtinMesh("Box"));
  floor->addComponent<render::MeshRenderer>();
  const Ref<SceneObject> left = box("Death_10", {-2.0f, 0.0f, 12.0f});
  const Ref<SceneObject> right = box("Death_10", {2.0f, 0.0f, 12.0f});
  for (int i = 0; i < 100 && (left || right); ++i) frames(1);
  ASSERT_FALSE(left || right) << "both were counted";
  const std::vector<CatchPopups::Shown> shown = popups.shown(engine);
  ASSERT_EQ(shown.size(), 2u);
  const glm::vec2 leftEdge(camera->worldToScreenPoint({-2.0f, 0.0f, 12.0f}));
  const glm::vec2 rightEdge(camera->worldToScreenPoint({2.0f, 0.0f, 12.0f}));
  EXPECT_NEAR(shown[0].screenPoint.x, leftEdge.x, 1.0f);
  EXPECT_NEAR(shown[1].screenPoint.x, rightEdge.x + CatchPopups::besideGap, 1.0f);
  // Both have risen alike from the floor's top since they popped in the same frame.
  EXPECT_NEAR(shown[0].screenPoint.y, shown[1].screenPoint.y, 0.5f);
  // Screen y grows downwards, so a smaller value is higher; the figure has risen, but by less than
  // 5 so soon after popping.
  EXPECT_LE(shown[0].screenPoint.y, leftEdge.y);
  EXPECT_GT(shown[0].screenPoint.y, leftEdge.y - 5.0f);

  // Painted: each figure's gold ink is centred on its point (a shadow lies under it).
  const ui::FontAtlas font(std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets" / "fonts" / "DejaVuSans-Bold.ttf");
  std::vector<render::UiBatch> batches;
  ui::UiPainter painter(batches, font);
  popups.paint(engine, painter);
  ASSERT_EQ(batches.size(), 1u) << "one glyph texture";
  for (const CatchPopups::Shown& s : shown) {
    // The corners start inside out, so if no vertex matches, low stays above high and the ASSERT
    // below reports it. The colour filter drops the shadow, and the distance limit keeps the other
    // figure's ink out.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const render::UiVertex& v : batches[0].vertices)
      if (v.color == CatchPopups::coinColor && glm::distance(v.position, s.screenPoint) < CatchPopups::textHeight) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
      }
    ASSERT_LT(low.x, high.x) << "no gold ink near " << s.screenPoint.x;
    EXPECT_NEAR((low.x + high.x) / 2, s.screenPoint.x, 3.0f);
    EXPECT_NEAR((low.y + high.y) / 2, s.screenPoint.y, 0.2f * CatchPopups::textHeight);
  }
}

TEST_F(CatchZoneTest, TotalsAtTheLargestSavedValueStayThere) {
  // Adding 1 to this value would overflow a signed int, so the payment must stop at the top while
  // the box still goes.
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  gm().main_coin = most;
  gm().main_diamond = most;
  for (const char* tag : {"Death_10", "Diamond"}) {
    Ref<SceneObject> landing = box(tag, {0.0f, 50.0f, 12.0f}, boxContainer());
    frames(1);
    dropAndLand(landing.get());
    EXPECT_FALSE(landing) << tag << " was paid for";
  }
  EXPECT_EQ(gm().main_coin, most);
  EXPECT_EQ(gm().main_diamond, most);
  EXPECT_EQ(label(zone->root_coin_text), "2147483647");
}

TEST_F(CatchZoneTest, EveryBurstTemplateIsPicked) {
  std::vector<std::string> picked;
  // Twelve landings are enough to see both: if the pick is an even chance between two templates,
  // twelve alike come up about once in 2048 runs.
  for (int i = 0; i < 12; ++i) {
    dropAndLand(box("Death_5", dropPoint));
    for (SceneObject* burst : bursts()) picked.push_back(burst->name());
    // Waits 1.2 s, past a burst's life, so the next pass does not list this burst again.
    frames(60);
  }
  EXPECT_NE(std::find(picked.begin(), picked.end(), "Sparks(Clone)"), picked.end());
  EXPECT_NE(std::find(picked.begin(), picked.end(), "Stars(Clone)"), picked.end());
}

TEST_F(CatchZoneTest, AnUnseenObjectOfAnotherTagIsNeitherCountedNorRemovedButTheCheckStillRuns) {
  SceneObject* crate = box("Untagged", dropPoint);
  crate->getComponent<render::MeshRenderer>()->setEnabled(false);
  dropAndLand(crate);
  frames(1);
  Ref<SceneObject> kept = crate;
  EXPECT_TRUE(kept);
  EXPECT_EQ(gm().main_coin, 0);
  EXPECT_EQ(gm().main_diamond, 0);
  EXPECT_TRUE(bursts().empty());
  EXPECT_TRUE(finishLineReleased()) << "the level's container was empty";
}

TEST_F(CatchZoneTest, AnUnseenBoxPaysAndGoesWithoutABurst) {
  SceneObject* crate = box("Death_10", dropPoint);
  crate->getComponent<render::MeshRenderer>()->setEnabled(false);
  Ref<SceneObject> landing = crate;
  dropAndLand(crate);
  EXPECT_EQ(gm().main_coin, 1);
  EXPECT_FALSE(landing);
  EXPECT_TRUE(bursts().empty());
}

TEST_F(CatchZoneTest, TheLastBoxStillCountsInItsOwnFrameAndTheNextLandingReleasesTheFinishLine) {
  Ref<SceneObject> lastBox = box("Death_10", {0.0f, 50.0f, 12.0f}, boxContainer());
  std::vector<Ref<SceneObject>> bullets = {bullet({-20.0f, 5.0f, 0.0f}), bullet({20.0f, 5.0f, 0.0f})};
  dropAndLand(lastBox.get());
  EXPECT_FALSE(lastBox);
  EXPECT_EQ(boxContainer()->childCount(), 0);
  // The check counts the children while the landed box is still among them. The box goes at the
  // end of the frame, so childCount is 0 by now although the check saw 1.
  EXPECT_FALSE(finishLineReleased()) << "the box was destroyed in the frame of the check";
  for (const auto& b : bullets) EXPECT_FALSE(b.get()->getComponent<MeshCollider>()->isTrigger());

  // What lands need not pay: the check runs again for this untagged object and finds the container
  // empty, which also turns the bullets' colliders into triggers.
  dropAndLand(box("Untagged", dropPoint));
  EXPECT_TRUE(finishLineReleased());
  for (const auto& b : bullets) EXPECT_TRUE(b.get()->getComponent<MeshCollider>()->isTrigger());
  const float before = finishLine->position().y;
  frames(10);
  EXPECT_LT(finishLine->position().y, before - 0.1f) << "the released line falls as a solid body";
}

TEST_F(CatchZoneTest, AStrayBoxDoesNotClearALevelThatStillHasBoxes) {
  // Without gravity and far from the zone, this box stays in the level's container for the whole
  // test.
  box("Death_10", {0.0f, 0.5f, 60.0f}, boxContainer())->getComponent<Rigidbody>()->setUseGravity(false);
  dropAndLand(box("Death_10", dropPoint));
  // A second landing is needed because a first one can miss a clear that it causes itself, as in
  // the test above.
  dropAndLand(box("Death_10", dropPoint));
  EXPECT_EQ(gm().main_coin, 2);
  EXPECT_FALSE(finishLineReleased());
}

// Notes the frame in which its object is first struck.
class StrikeRecorder : public Component {
 public:
  void onContactBegin(const Contact&) override { struck = true; }
  bool struck = false;
};

TEST_F(CatchZoneTest, AFireProjectileThatStrikesABoxGoesAThirdOfASecondLater) {
  // The untagged shot is the control: it strikes in the same way but must stay, so the removal
  // depends on the tag.
  for (const std::string tag : {"fire", "Untagged"}) {
    SCOPED_TRACE(tag);
    SceneObject* target = box("Death_10", {0.0f, 0.5f, 40.0f});
    target->getComponent<Rigidbody>()->setUseGravity(false);
    target->addComponent<Boxes_>();
    auto* recorder = target->addComponent<StrikeRecorder>();
    SceneObject* shot = box(tag, {0.0f, 0.5f, 39.5f});  // overlapping: they meet at once
    shot->getComponent<Rigidbody>()->setUseGravity(false);
    Ref<SceneObject> projectile = shot;
    for (int i = 0; i < 5 && !recorder->struck; ++i) frames(1);
    ASSERT_TRUE(recorder->struck);
    frames(14);
    EXPECT_TRUE(projectile) << "still there 0.28 s after the strike";
    // Two more frames make 0.32 s after the frame of the strike, so the checks place the removal
    // between 0.28 and 0.32 s.
    frames(2);
    EXPECT_EQ(static_cast<bool>(projectile), tag != "fire");
    engine.destroy(target);
    engine.destroy(projectile.get());  // gone already when it was a fire projectile
    frames(1);
  }
}

}  // namespace
}  // namespace topple::coursetest
