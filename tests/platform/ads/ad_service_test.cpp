/*
 * Runs an ad service as a system inside a whole engine and records when its events reach their
 * handlers, with play time frozen. The handlers and a per-frame component share one list, so the
 * length the component reads each frame shows whether delivery came before its turn.
 */
#include "platform/ads/ad_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace topple::ads {
namespace {

using ::testing::ElementsAre;

// File-wide because the engine makes HeardCounter itself, so the test cannot hand it a list; the
// test clears it first.
std::vector<std::string> heard;

// Notes in its per-frame work how many events had been heard by then.
class HeardCounter : public Component {
 public:
  std::vector<std::size_t> seenPerFrame;
  void onFrame() override { seenPerFrame.push_back(heard.size()); }
};
const auto registration = ComponentRegistration<HeardCounter>("AdServiceTestHeardCounter");

TEST(AdServiceTest, EventsArriveInTheInputPhaseInOrderOnRealTimeWhilePlayIsFrozen) {
  heard.clear();
  Engine engine;
  AdService& service =
      engine.addSystem(std::make_unique<AdService>(AdSettings{{}, {.loadDelaySeconds = 0.5, .failureRate = 1.0}}));
  std::shared_ptr<AdClient> client = service.sharedInstance();
  ASSERT_EQ(client.get(), &service.network());
  client->addInterstitialEventHandler([&](const std::string& name, const std::string&) {
    heard.push_back("interstitial:" + name);
    client->loadInterstitial("i");
  });
  client->addRewardedVideoEventHandler(
      [&](const std::string& name, const std::string&) { heard.push_back("video:" + name); });
  auto* counter = engine.createObject("Counter")->addComponent<HeardCounter>();
  engine.time().timeScale = 0.0f;

  client->loadRewardedVideo("v");
  engine.runFrame(0.25f);
  // Requested one frame after the video, so with a 0.5 s delay the video fails in frame 2 and this
  // one in frame 3.
  client->loadInterstitial("i");
  engine.runFrame(0.25f);
  EXPECT_THAT(heard, ElementsAre("video:AdLoadFailed"));
  engine.runFrame(0.25f);
  EXPECT_THAT(heard, ElementsAre("video:AdLoadFailed", "interstitial:AdLoadFailed"));
  EXPECT_THAT(counter->seenPerFrame, ElementsAre(0u, 1u, 2u)) << "delivered before the frame's per-frame work";
  EXPECT_EQ(service.network().state(AdKind::Interstitial), SimulatedAdNetwork::State::Loading)
      << "the handler's load is under way";
}

}  // namespace
}  // namespace topple::ads
