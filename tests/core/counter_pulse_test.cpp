// The in-play counters swell and come back when their number changes, in drawing only.
#include "core/counter_pulse.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/ui/text.h"
#include "support/game_scene.h"

namespace topple {
namespace {

class CounterPulseTest : public testing_support::GameSceneTest {
 protected:
  CounterPulseTest() {
    // The system is added before the scene opens, so the frame below lets it see the start-up
    // numbers as its first ones.
    engine.addSystem(std::make_unique<CounterPulse>());
    open({.gun = false, .course = false, .shooterTemplates = false});
    frames(1);  // start-up shows the totals
  }
  static ui::Text& label(const Ref<SceneObject>& o) { return *o.get()->getComponent<ui::Text>(); }
  ui::Text& coins() { return label(manager().coin_text); }
  ui::Text& diamonds() { return label(manager().diamond_text); }
  // The largest drawn scale from the change on, and the frames until it is back to 1.
  std::pair<float, int> pulseOf(ui::Text& text) {
    float largest = 1.0f;
    int count = 0;
    // A scale of 1 means both not yet begun and finished, so the loop goes on until some larger
    // scale was seen and then stops at the return to 1. A counter that does not pulse ends at the
    // cap with {1, 60}.
    for (; count < 60 && (largest == 1.0f || text.drawnScale() != 1.0f); ++count) {
      frames(1);
      largest = std::max(largest, text.drawnScale());
    }
    return {largest, count};
  }
};

TEST_F(CounterPulseTest, EachCounterPulsesWhenItsNumberChangesAndComesBackToItsSize) {
  EXPECT_EQ(coins().drawnScale(), 1.0f) << "the number shown at start-up is no change";
  for (ui::Text* counter : {&coins(), &diamonds()}) {
    SCOPED_TRACE(counter->object().name());
    ui::Text* other = counter == &coins() ? &diamonds() : &coins();
    // Appending a digit makes the text differ whatever it was, for example "0" becomes "01".
    counter->setText(counter->text() + "1");
    const auto [largest, count] = pulseOf(*counter);
    EXPECT_NEAR(largest, CounterPulse::largest, 0.02f);
    // The time is counted in whole frames, so it may miss the duration by up to one step.
    EXPECT_NEAR(count * step, CounterPulse::duration, step + 1e-4f);
    EXPECT_EQ(counter->drawnScale(), 1.0f);
    EXPECT_EQ(other->drawnScale(), 1.0f) << "the other counter did not change";
  }
  frames(5);
  EXPECT_EQ(coins().drawnScale(), 1.0f) << "an unchanged number does not pulse";
}

TEST_F(CounterPulseTest, ALabelSeenForTheFirstTimeShowsItsNumberWithoutAPulse) {
  SceneObject* fresh = engine.createObject("Other coins");
  fresh->addComponent<ui::Text>()->setText("999");
  // Pointing the manager at a new object gives the pulse a label with no earlier number to compare
  // with.
  manager().coin_text = fresh;
  frames(3);
  EXPECT_EQ(label(fresh).drawnScale(), 1.0f);
  label(fresh).setText("1000");
  // Five frames are few enough to catch the pulse before it ends.
  frames(5);
  EXPECT_GT(label(fresh).drawnScale(), 1.0f) << "its changes pulse from then on";
}

}  // namespace
}  // namespace topple
