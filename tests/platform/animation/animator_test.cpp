/*
 * Plays clips built in code and checks, frame by frame, which events fire, what the curves write
 * and how an animator reacts to being triggered, disabled, copied or destroyed. The tests give an
 * object some clips, start one, and run frames whose lengths add up to known clip times, so the
 * expected values can be worked out by hand: a position going from 0 to 100 in 1 s is 25 after
 * 0.25 s. The engine's frame count runs on through a test, and the probe stamps it on each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation_test_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace topple::animation {
namespace {

using AnimatorTest = AnimationTest;

// One clip with a single event. The event is due in the first frame whose end reaches its time: at
// 0.3 s with frames of 0.25 s that is frame 2, which ends at 0.5. Rows run past the end of
// one-shot clips, so a second call there would show: the first row lasts 12 x 0.125 = 1.5 s.
struct EventCase {
  const char* name;
  float duration;
  bool loop;
  float eventTime;
  float frameLength;
  int frames;
  std::vector<std::string> calls;  // "Mark@<frame>", in order
};

// Frame lengths are binary fractions, so the times the frames reach are exact.
const EventCase eventCases[] = {
    {"at its time and not before", 1.0f, false, 0.5f, 0.125f, 12, {"Mark@4"}},
    {"in the frame that jumps over it", 1.0f, false, 0.3f, 0.25f, 8, {"Mark@2"}},
    {"at the start, on the first advance", 1.0f, false, 0.0f, 0.25f, 8, {"Mark@1"}},
    {"exactly at the end", 1.0f, false, 1.0f, 0.25f, 8, {"Mark@4"}},
    {"at the end, reached by a frame that overshoots it", 1.0f, false, 1.0f, 0.3125f, 8, {"Mark@4"}},
    {"once per pass of a loop", 0.5f, true, 0.25f, 0.125f, 8, {"Mark@2", "Mark@6"}},
    {"once for each pass a long frame crosses",
     0.0625f,
     true,
     0.03125f,
     0.25f,
     1,
     {"Mark@1", "Mark@1", "Mark@1", "Mark@1"}},
    {"at the end of a loop, then at the end of the next pass", 0.5f, true, 0.5f, 0.25f, 4, {"Mark@2", "Mark@4"}},
};

TEST_F(AnimatorTest, EventsFireOncePerPassInTheFrameThatReachesThem) {
  for (const EventCase& c : eventCases) {
    SCOPED_TRACE(c.name);
    Animator* animator = animated(c.name, {clip("go", c.duration, c.loop, {}, {event(c.eventTime, "Mark")})});
    // Rows share one engine, so calls are turned into frames counted from the row's start: with 12
    // frames gone before, "Mark@14" becomes "Mark@2".
    const std::int64_t before = engine.time().frameCount;
    animator->setTrigger("go");
    frames(c.frames, c.frameLength);
    std::vector<std::string> relative;
    for (const std::string& call : probeOf(animator).calls) {
      const std::int64_t frame = std::stoll(call.substr(call.find('@') + 1)) - before;
      relative.push_back(call.substr(0, call.find('@') + 1) + std::to_string(frame));
    }
    EXPECT_EQ(relative, c.calls);
    engine.destroy(&animator->object());
  }
}

TEST_F(AnimatorTest, EventsOfOneFrameFireInTimeOrderWithTheirArguments) {
  // Listed out of time order. The frames end at 0.3125, 0.625 and 0.9375, so the second one
  // reaches both events at 0.5. Of those, Count is given a text where it takes an int: it must not
  // reach the probe, nor stop Mark.
  Animator* animator = animated("Hud", {clip("go", 1.0f, false, {},
                                             {event(0.75f, "Say", std::string("late")), event(0.25f, "Count", 7),
                                              event(0.5f, "Count", std::string("wrong kind")), event(0.5f, "Mark")})});
  animator->setTrigger("go");
  frames(1, 0.3125f);
  frames(1, 0.3125f);
  frames(1, 0.3125f);
  EXPECT_EQ(probeOf(animator).calls, (std::vector<std::string>{"Count 7@1", "Mark@2", "Say late@3"}));
}

TEST_F(AnimatorTest, TriggerStartsItsClipFromTheStart) {
  Animator* animator = animated(
      "Panel", {clip("show", 1.0f, false, {curve("", "position.x", {{0, 0}, {1, 100}})}, {event(0, "Count", 1)}),
                clip("hide", 1.0f, false, {curve("", "position.x", {{0, -50}, {1, -150}})})});
  SceneObject& panel = animator->object();

  animator->setTrigger("show");
  frames(2, 0.25f);
  EXPECT_FLOAT_EQ(panel.localPosition().x, 50.0f);

  // A trigger that no clip has changes nothing: the clip goes on to 0.75 s, so x is 75.
  animator->setTrigger("nothing has this trigger");
  frames(1, 0.25f);
  EXPECT_EQ(animator->currentClip()->name, "show");
  EXPECT_FLOAT_EQ(panel.localPosition().x, 75.0f);

  animator->setTrigger("show");  // the playing clip starts over, its start event again
  // Reset by the call itself, not by the next frame.
  EXPECT_EQ(animator->clipTime(), 0.0f);
  frames(1, 0.25f);
  EXPECT_FLOAT_EQ(panel.localPosition().x, 25.0f);
  EXPECT_EQ(probeOf(animator).calls.size(), 2u);

  animator->setTrigger("hide");
  frames(1, 0.25f);
  EXPECT_EQ(animator->currentClip()->name, "hide");
  EXPECT_FLOAT_EQ(panel.localPosition().x, -75.0f);

  animator->play("show");
  frames(1, 0.125f);
  EXPECT_FLOAT_EQ(panel.localPosition().x, 12.5f);
}

// One clip driving every kind of property; each row is the state at a time into the clip.
TEST_F(AnimatorTest, CurvesInterpolateBetweenKeysAndHoldOutsideThem) {
  Animator* animator = animated(
      "Fade",
      {clip("fade", 1.0f, false,
            {curve("", "image.color.a", {{0, 0}, {1, 1}}), curve("", "image.fillAmount", {{0.5f, 1}, {1, 0}}),
             curve("Label", "text.color.r", {{0, 0.2f}, {1, 0.6f}}), curve("Label/Icon", "active", {{0, 1}, {0.5f, 0}}),
             curve("", "position.y", {{0, 0}, {1, 10}}), curve("", "scale.z", {{0, 1}, {1, 3}})})});
  SceneObject& fade = animator->object();
  // Image, label and icon are added after the clip, so its paths and components cannot be resolved
  // when the clip is added, only later.
  auto* image = fade.addComponent<ui::Image>();
  SceneObject* label = engine.createObject("Label", &fade);
  auto* text = label->addComponent<ui::Text>();
  SceneObject* icon = engine.createObject("Icon", label);
  animator->setTrigger("fade");

  struct Row {
    float time, alpha, fill, red;
    bool iconActive;
    float y, scaleZ;
  };
  // Between keys the values are linear: at 0.25 s red is 0.2 + 0.25 x 0.4 = 0.3. The fill stays 1
  // until its first key at 0.5 and is halfway to 0 at 0.75. The active curve gives 0.5 at 0.25 s,
  // which still counts as on, and 0.25 at 0.375 s, which counts as off.
  const Row rows[] = {
      {0.125f, 0.125f, 1.0f, 0.25f, true, 1.25f, 1.25f},  // before the fill's first key: its value
      {0.25f, 0.25f, 1.0f, 0.3f, true, 2.5f, 1.5f},       // the flag at 0.5: still active
      {0.375f, 0.375f, 1.0f, 0.35f, false, 3.75f, 1.75f}, {0.5f, 0.5f, 1.0f, 0.4f, false, 5.0f, 2.0f},
      {0.75f, 0.75f, 0.5f, 0.5f, false, 7.5f, 2.5f},      {1.0f, 1.0f, 0.0f, 0.6f, false, 10.0f, 3.0f},
  };
  float now = 0.0f;
  for (const Row& row : rows) {
    // Rows hold times into the clip, so the frame covers the difference from the last row; the
    // times must rise.
    frames(1, row.time - now);
    now = row.time;
    SCOPED_TRACE("at " + std::to_string(row.time));
    EXPECT_FLOAT_EQ(image->color().a, row.alpha);
    EXPECT_EQ(glm::vec3(image->color()), glm::vec3(1.0f));  // channels without a curve are left alone
    EXPECT_FLOAT_EQ(image->fillAmount(), row.fill);
    EXPECT_FLOAT_EQ(text->color().r, row.red);
    EXPECT_EQ(text->color().a, 1.0f);
    EXPECT_EQ(icon->activeSelf(), row.iconActive);
    EXPECT_FLOAT_EQ(fade.localPosition().y, row.y);
    EXPECT_FLOAT_EQ(fade.localScale().z, row.scaleZ);
  }

  // Ended: holds its last values, and no longer writes them over what code sets.
  image->setColor(glm::vec4(0.5f));
  frames(3, 0.25f);
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_EQ(image->color(), glm::vec4(0.5f));
  EXPECT_FLOAT_EQ(fade.localPosition().y, 10.0f);
}

// One angle past 90 degrees: decomposing the rotation again would give (180 - x, 180, 180), and
// writing the next x into that triple would turn the object the wrong way.
TEST_F(AnimatorTest, OneRotationAngleMovesAloneAcrossNinetyDegrees) {
  Animator* animator = animated("Lid", {clip("open", 1.0f, false, {curve("", "rotation.x", {{0, 0}, {1, 180}})})});
  SceneObject& lid = animator->object();
  // The 30 degrees about y have no curve and must survive each write of x.
  lid.setLocalEulerAngles({0, 30, 0});
  animator->setTrigger("open");
  for (float x : {45.0f, 90.0f, 135.0f, 180.0f}) {
    frames(1, 0.25f);
    const glm::quat expected = eulerDegrees({x, 30, 0});
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(lid.localRotation(), expected)), 1.0f, 1e-5f) << "x = " << x;
  }
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsWhereItIs) {
  Animator* animator = animated(
      "Panel", {clip("slide", 1.0f, false, {curve("", "position.x", {{0, 0}, {1, 100}})}, {event(0.5f, "Mark")})});
  animator->setTrigger("slide");
  frames(1, 0.25f);
  animator->setEnabled(false);
  EXPECT_EQ(system.animatorCount(), 0u);
  // This second would have ended the slide; instead it resumes below from 0.25 s and reaches the
  // event at 0.5.
  frames(4, 0.25f);
  EXPECT_EQ(animator->clipTime(), 0.25f);
  EXPECT_FLOAT_EQ(animator->object().localPosition().x, 25.0f);
  EXPECT_TRUE(probeOf(animator).calls.empty());

  animator->setEnabled(true);
  frames(1, 0.25f);
  EXPECT_FLOAT_EQ(animator->object().localPosition().x, 50.0f);
  EXPECT_EQ(probeOf(animator).calls.size(), 1u);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesGameTimeAnimatorsOnly) {
  const auto slide = [] {
    return clip("slide", 1.0f, false, {curve("", "position.x", {{0, 0}, {1, 100}})}, {event(0.5f, "Mark")});
  };
  Animator* scaled = animated("World", {slide()});
  Animator* unscaled = animated("Menu", {slide()});
  unscaled->setUnscaledTime(true);
  scaled->setTrigger("slide");
  unscaled->setTrigger("slide");
  frames(1, 0.25f);

  engine.time().timeScale = 0.0f;
  // Both clips stand at 0.25 s when time is frozen. The unscaled one goes on to 0.75 and passes
  // its event, while the other stays and later continues to 0.5, without catching up.
  frames(2, 0.25f);
  EXPECT_FLOAT_EQ(scaled->object().localPosition().x, 25.0f);
  EXPECT_TRUE(probeOf(scaled).calls.empty());
  EXPECT_FLOAT_EQ(unscaled->object().localPosition().x, 75.0f);
  EXPECT_EQ(probeOf(unscaled).calls.size(), 1u);

  engine.time().timeScale = 1.0f;
  frames(1, 0.25f);
  EXPECT_FLOAT_EQ(scaled->object().localPosition().x, 50.0f);
}

// The destruction takes effect at the end of the frame: the frame's later events still run.
TEST_F(AnimatorTest, HandlerThatDestroysTheAnimatorsObjectIsSafe) {
  Animator* animator =
      animated("CrashScreen", {clip("crash", 1.0f, true, {curve("", "image.color.a", {{0, 0}, {1, 1}})},
                                    {event(0.25f, "Mark"), event(0.5f, "Count", 2)})});
  animator->object().addComponent<ui::Image>();
  AnimationProbe& probe = probeOf(animator);
  std::vector<std::string> calls;  // the probe's own list goes with its object
  probe.react = [&calls, &probe] {
    calls.push_back(probe.calls.back());
    probe.engine().destroy(&probe.object());
  };
  // Reads as false once the object is gone, where a plain pointer would dangle.
  const Ref<SceneObject> screen(&animator->object());
  animator->setTrigger("crash");

  // Ends at 0.3125 s, past Mark but before Count, so the object is gone before Count is due in the
  // next frame.
  frames(1, 0.3125f);
  frames(1, 0.3125f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Mark@1"}));
  EXPECT_FALSE(screen);
  EXPECT_EQ(system.animatorCount(), 0u);
  // Carries on with the object gone. Five frames have now run, so the next one is frame 6.
  frames(3, 0.3125f);

  Animator* other =
      animated("Other", {clip("crash", 1.0f, false, {}, {event(0.125f, "Mark"), event(0.25f, "Count", 2)})});
  AnimationProbe& otherProbe = probeOf(other);
  calls.clear();
  otherProbe.react = [&calls, &otherProbe] {
    calls.push_back(otherProbe.calls.back());
    otherProbe.engine().destroy(&otherProbe.object());
  };
  other->setTrigger("crash");
  // This frame reaches both events. The object is still there for Count, whose reaction asks for
  // the destruction a second time.
  frames(1, 0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Mark@6", "Count 2@6"}));
}

TEST_F(AnimatorTest, HandlersMayStartClipsAndDisableAnimatorsLaterInTheTurn) {
  Animator* first = animated("First", {clip("go", 1.0f, false, {}, {event(0.25f, "Mark"), event(0.5f, "Count", 1)}),
                                       clip("next", 1.0f, false, {curve("", "position.x", {{0, 5}, {1, 5}})})});
  Animator* second = animated("Second", {clip("go", 1.0f, false, {curve("", "position.x", {{0, 0}, {1, 100}})})});
  // Relies on First having its turn before Second: Second is disabled before it has advanced, so
  // its clip time stays 0.
  probeOf(first).react = [first, second] {
    first->setTrigger("next");
    second->setEnabled(false);
  };
  first->setTrigger("go");
  second->setTrigger("go");

  frames(1, 0.5f);  // reaches both events; the first starts "next", so the second never fires
  EXPECT_EQ(probeOf(first).calls, (std::vector<std::string>{"Mark@1"}));
  EXPECT_EQ(second->clipTime(), 0.0f);

  frames(1, 0.25f);
  EXPECT_EQ(first->currentClip()->name, "next");
  EXPECT_EQ(first->object().localPosition().x, 5.0f);
}

TEST_F(AnimatorTest, CloneHasTheClipsButPlaysNothingUntilTriggered) {
  Animator* original = animated(
      "Coin", {clip("spin", 1.0f, true, {curve("", "rotation.y", {{0, 0}, {1, 360}})}, {event(0.5f, "Mark")})});
  original->setTrigger("spin");
  frames(1, 0.25f);

  auto* copy = engine.instantiate(original->object())->getComponent<Animator>();
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(copy->clips().size(), 1u);
  EXPECT_EQ(system.animatorCount(), 2u);

  copy->setTrigger("spin");
  // Takes the copy to 0.5 s and the original, a frame ahead, to 0.75 s, so each passes its event
  // once. Were the copy's event sent to the original's probe, the counts would be 0 and 2.
  frames(2, 0.25f);
  EXPECT_EQ(probeOf(copy).calls.size(), 1u);  // the event runs on the copy's own object
  EXPECT_EQ(probeOf(original).calls.size(), 1u);
}

}  // namespace
}  // namespace topple::animation
