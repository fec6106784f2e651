/*
 * Drives the simulated ad network by hand, without an engine or a real clock. Each kind of advert
 * has its own slot, which goes from empty to loading, ready, showing and back to empty; a failed
 * load goes straight back to empty. advance() moves time and finishes what is due, and
 * deliverEvents() then hands the resulting events to the handlers, so the tests call them in that
 * order and compare event lines and slot states.
 */
#include "platform/ads/simulated_ad_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace topple::ads {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = SimulatedAdNetwork::State;

// A network whose handlers write "interstitial:AdClosed"-style lines, in the order delivered.
class SimulatedAdNetworkTest : public ::testing::Test {
 protected:
  // The handlers write into the fixture's list through `this`. A second call replaces the network,
  // and the reference returned by the first then dangles.
  SimulatedAdNetwork& make(SimulationSettings settings) {
    network = std::make_unique<SimulatedAdNetwork>(settings);
    network->addInterstitialEventHandler(
        [this](const std::string& name, const std::string&) { heard.push_back("interstitial:" + name); });
    network->addRewardedVideoEventHandler(
        [this](const std::string& name, const std::string&) { heard.push_back("video:" + name); });
    return *network;
  }
  // The list is cleared first, so the result holds just what was delivered in this step.
  std::vector<std::string> advanceAndDeliver(double seconds) {
    heard.clear();
    network->advance(seconds);
    network->deliverEvents();
    return heard;
  }

  std::unique_ptr<SimulatedAdNetwork> network;
  std::vector<std::string> heard;
};

TEST_F(SimulatedAdNetworkTest, ALoadIsReadyOnceItsDelayHasPassedAndReportsNothing) {
  SimulatedAdNetwork& ads = make({.loadDelaySeconds = 1.0, .failureRate = 0.0});
  ads.loadInterstitial("unit-i");
  EXPECT_EQ(ads.state(AdKind::Interstitial), State::Loading);
  EXPECT_EQ(ads.unitId(AdKind::Interstitial), "unit-i");
  EXPECT_EQ(ads.state(AdKind::RewardedVideo), State::Empty);
  // 0.75 s of the 1 s delay leaves the load pending, and 0.25 s more ends it exactly on time. Both
  // fractions are exact in binary, so their sum is exactly 1.
  EXPECT_THAT(advanceAndDeliver(0.75), IsEmpty());
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_THAT(advanceAndDeliver(0.25), IsEmpty());
  EXPECT_TRUE(ads.isInterstitialReady());
  EXPECT_FALSE(ads.isRewardedVideoReady());
}

TEST_F(SimulatedAdNetworkTest, RequestsTheSlotCannotTakeDoNothing) {
  SimulatedAdNetwork& ads = make({.loadDelaySeconds = 1.0, .showSeconds = 5.0});
  ads.showRewardedVideo();
  EXPECT_EQ(ads.state(AdKind::RewardedVideo), State::Empty) << "nothing to show";
  ads.loadRewardedVideo("first");
  ads.showRewardedVideo();
  ads.loadRewardedVideo("second");
  EXPECT_EQ(ads.state(AdKind::RewardedVideo), State::Loading) << "not ready yet, so not shown";
  EXPECT_THAT(advanceAndDeliver(1.0), IsEmpty());
  ads.loadRewardedVideo("third");
  EXPECT_EQ(ads.unitId(AdKind::RewardedVideo), "first") << "loads while loading or ready are ignored";
  ads.showRewardedVideo();
  ads.loadRewardedVideo("fourth");
  // Asked for while already showing: this must neither restart the 5 s nor lead to a second
  // report.
  ads.showRewardedVideo();
  EXPECT_EQ(ads.state(AdKind::RewardedVideo), State::Showing);
  EXPECT_EQ(ads.unitId(AdKind::RewardedVideo), "first");
  EXPECT_THAT(advanceAndDeliver(5.0), ElementsAre("video:AdRewarded", "video:AdClosed")) << "one show, one report";
}

TEST_F(SimulatedAdNetworkTest, AShownAdvertHoldsTheScreenThenReportsRewardedOnlyForVideos) {
  SimulatedAdNetwork& ads = make({.loadDelaySeconds = 0.0, .showSeconds = 2.0});
  ads.loadInterstitial("i");
  ads.loadRewardedVideo("v");
  advanceAndDeliver(0.0);
  ads.showRewardedVideo();
  EXPECT_FALSE(ads.isRewardedVideoReady());
  EXPECT_THAT(advanceAndDeliver(1.5), IsEmpty());
  EXPECT_EQ(ads.state(AdKind::RewardedVideo), State::Showing);
  EXPECT_THAT(advanceAndDeliver(0.5), ElementsAre("video:AdRewarded", "video:AdClosed"));
  EXPECT_EQ(ads.state(AdKind::RewardedVideo), State::Empty);
  EXPECT_EQ(ads.unitId(AdKind::RewardedVideo), "");

  // The interstitial stayed ready all through the video's 2 s, as the two slots do not disturb
  // each other.
  ads.showInterstitial();
  EXPECT_THAT(advanceAndDeliver(2.0), ElementsAre("interstitial:AdClosed"));
  EXPECT_EQ(ads.state(AdKind::Interstitial), State::Empty);
}

TEST_F(SimulatedAdNetworkTest, WithoutShowTimeTheReportComesOnTheNextAdvance) {
  SimulatedAdNetwork& ads = make({});
  ads.loadRewardedVideo("v");
  advanceAndDeliver(0.0);
  ads.showRewardedVideo();
  // Delivers without advancing. With a show time of zero the advert could be over at once, yet the
  // show must leave no event waiting, so the handlers do not run before a later advance.
  ads.deliverEvents();
  EXPECT_THAT(heard, IsEmpty()) << "nothing is reported from inside the show";
  EXPECT_THAT(advanceAndDeliver(0.0), ElementsAre("video:AdRewarded", "video:AdClosed"));
}

// 'R' for a load that became ready, 'F' for one that failed, over `loads` loads one after another.
std::string loadOutcomes(SimulationSettings settings, int loads) {
  SimulatedAdNetwork ads(settings);
  std::string outcomes;
  for (int i = 0; i < loads; ++i) {
    ads.loadInterstitial("i");
    ads.advance(settings.loadDelaySeconds);
    outcomes += ads.isInterstitialReady() ? 'R' : 'F';
    // After a failed load this does nothing. After a good one, the show and the advance below
    // empty the slot, without which the next load would be ignored.
    ads.showInterstitial();
    ads.advance(settings.showSeconds);
  }
  return outcomes;
}

TEST_F(SimulatedAdNetworkTest, LoadsFailAtTheSetRateAsTheSeedDecides) {
  EXPECT_EQ(loadOutcomes({.loadDelaySeconds = 1.0, .failureRate = 0.0}, 50), std::string(50, 'R'));
  EXPECT_EQ(loadOutcomes({.loadDelaySeconds = 1.0, .failureRate = 1.0}, 50), std::string(50, 'F'));

  const std::string seven = loadOutcomes({.failureRate = 0.3, .seed = 7}, 400);
  // About 400 x 0.3 = 120 failures are expected, and the limits leave 40 on either side, over four
  // standard deviations of about 9. The seed is fixed, so the count does not vary between runs.
  const auto failures = std::count(seven.begin(), seven.end(), 'F');
  EXPECT_GT(failures, 80);
  EXPECT_LT(failures, 160);
  EXPECT_EQ(loadOutcomes({.failureRate = 0.3, .seed = 7}, 400), seven);
  EXPECT_NE(loadOutcomes({.failureRate = 0.3, .seed = 8}, 400), seven);
}

TEST_F(SimulatedAdNetworkTest, AFailedLoadReportsAndEmptiesTheSlotForTheNextLoad) {
  SimulatedAdNetwork& ads = make({.loadDelaySeconds = 1.0, .failureRate = 1.0});
  ads.loadInterstitial("i");
  EXPECT_THAT(advanceAndDeliver(1.0), ElementsAre("interstitial:AdLoadFailed"));
  EXPECT_EQ(ads.state(AdKind::Interstitial), State::Empty);
  ads.loadInterstitial("again");
  EXPECT_EQ(ads.unitId(AdKind::Interstitial), "again");
}

TEST_F(SimulatedAdNetworkTest, WithinOneAdvanceWhatFinishedSoonerIsReportedFirst) {
  SimulatedAdNetwork& ads = make({.loadDelaySeconds = 1.0, .failureRate = 1.0});
  ads.loadRewardedVideo("v");
  advanceAndDeliver(0.5);
  // At this point the video has 0.5 s left and the interstitial 1 s, so the 3 s advance finishes
  // both. The order reported must follow those times.
  ads.loadInterstitial("i");
  EXPECT_THAT(advanceAndDeliver(3.0), ElementsAre("video:AdLoadFailed", "interstitial:AdLoadFailed"));
}

TEST_F(SimulatedAdNetworkTest, OnAScreenTheViewerClosesAnInterstitialAndMayCutAVideoShort) {
  SimulatedAdNetwork& ads = make({.showSeconds = 0.0, .screenShowSeconds = 3.0});
  ads.showOnScreen();
  ads.loadInterstitial("i");
  ads.loadRewardedVideo("v");
  advanceAndDeliver(0.0);

  ads.showInterstitial();
  EXPECT_EQ(ads.showRemaining(AdKind::Interstitial), 3.0) << "the screen's show time";
  EXPECT_THAT(advanceAndDeliver(2.0), IsEmpty());
  EXPECT_EQ(ads.showRemaining(AdKind::Interstitial), 1.0);
  // One second is left, so this is ignored and not kept for later: the advert is still up after 5
  // s more, and the remaining time stops at 0 rather than going to -4.
  ads.close(AdKind::Interstitial);
  EXPECT_THAT(advanceAndDeliver(0.0), IsEmpty()) << "not closable before its time";
  EXPECT_THAT(advanceAndDeliver(5.0), IsEmpty()) << "it stays up after its time";
  EXPECT_EQ(ads.state(AdKind::Interstitial), State::Showing);
  EXPECT_EQ(ads.showRemaining(AdKind::Interstitial), 0.0);
  ads.close(AdKind::Interstitial);
  EXPECT_THAT(advanceAndDeliver(0.0), ElementsAre("interstitial:AdClosed"));
  EXPECT_EQ(ads.state(AdKind::Interstitial), State::Empty);

  ads.showRewardedVideo();
  advanceAndDeliver(1.0);
  // A video may be closed before its time, here after 1 s of 3, which costs the reward.
  ads.close(AdKind::RewardedVideo);
  EXPECT_THAT(advanceAndDeliver(0.0), ElementsAre("video:AdClosed")) << "closed early: no reward";
  EXPECT_EQ(ads.state(AdKind::RewardedVideo), State::Empty);

  ads.loadRewardedVideo("v");
  advanceAndDeliver(0.0);
  ads.showRewardedVideo();
  // Unlike the interstitial, a video that has run its time ends without close().
  EXPECT_THAT(advanceAndDeliver(3.0), ElementsAre("video:AdRewarded", "video:AdClosed")) << "watched to the end";
  ads.close(AdKind::RewardedVideo);
  EXPECT_THAT(advanceAndDeliver(0.0), IsEmpty()) << "nothing is showing";
}

}  // namespace
}  // namespace topple::ads
