// The advert overlay's logic, without a window: it takes the touches while an advert shows and
// closes adverts through its own button.
#include "platform/ads/ad_overlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/draw2d/screen_layers.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_test_fixture.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/interface_drawing.h"
#include "platform/ui/rect_transform.h"

namespace topple::ads {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Inside the overlay's close button, on the middle line of a screen 720 wide; the other point lies
// clear of it.
constexpr glm::vec2 onClose{360.0f, 1000.0f};
constexpr glm::vec2 elsewhere{100.0f, 100.0f};

// Half-second frames; adverts hold the screen for two seconds (four frames) and load at once.
// The game's interface is one button over the lower half of the screen, where the close button
// shows, so any touch there that reached the interface would click it; the interface keeps such a
// touch from the game, so the game's touches go to the upper half.
class AdOverlayTest : public ::testing::Test {
 protected:
  AdOverlayTest() {
    auto source = std::make_unique<input::QueuedSource>();
    fingers = &source->frames;
    input = &engine.addSystem(std::make_unique<input::Input>(std::move(source)));
    engine.addSystem(std::make_unique<ui::EventSystem>());
    service = &engine.addSystem(std::make_unique<AdService>(
        AdSettings{{}, {.loadDelaySeconds = 0.0, .showSeconds = 0.0, .screenShowSeconds = 2.0}}));
    network().showOnScreen();
    overlay = &engine.addSystem(std::make_unique<AdOverlay>(network()));
    input->setCapture(overlay);

    network().addInterstitialEventHandler([this](const std::string& e, const std::string&) {
      heard.push_back(std::to_string(engine.time().frameCount) + " interstitial:" + e);
    });
    network().addRewardedVideoEventHandler([this](const std::string& e, const std::string&) {
      heard.push_back(std::to_string(engine.time().frameCount) + " video:" + e);
    });
    SceneObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    SceneObject* button = engine.createObject("LowerHalf", canvas);
    button->setLocalPosition({0.0f, -320.0f, 0.0f});
    button->addComponent<ui::RectTransform>()->setSize({720, 640});
    interfaceButton = button->addComponent<ui::Button>();
    interfaceButton->clicked().addListener([this] { ++clicks; });
  }

  SimulatedAdNetwork& network() { return service->network(); }
  // Puts a finger down from frame `first` to `last`, both included. The input sees it lifted in
  // the following frame, so a tap in frame 6 ends in frame 7. Frames count from 1, and the touches
  // must be entered before their frame runs.
  void down(std::int64_t first, std::int64_t last, int finger, glm::vec2 at) {
    for (std::int64_t f = first; f <= last; ++f) (*fingers)[f].fingers.push_back({finger, at});
  }
  // What the game saw of the touches in each of the next `count` frames.
  std::vector<std::string> run(int count) {
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      engine.runFrame(0.5f);
      seen.push_back(input::describeTouches(*input));
    }
    return seen;
  }

  Engine engine;
  std::map<std::int64_t, input::FrameInput>* fingers = nullptr;
  input::Input* input = nullptr;
  AdService* service = nullptr;
  AdOverlay* overlay = nullptr;
  std::vector<std::string> heard;
  int clicks = 0;
  ui::Button* interfaceButton = nullptr;
};

// The game under the advert: the frames whose per-frame work ran, and the app's pause moments.
class PlayWatcher : public Component {
 public:
  std::vector<std::int64_t> playedFrames;
  std::vector<std::string> pauses;
  void onFrame() override { playedFrames.push_back(engine().time().frameCount); }
  void onAppPause(bool paused) override {
    pauses.push_back(std::to_string(engine().time().frameCount) + (paused ? " paused" : " resumed"));
  }
};
const auto registration = ComponentRegistration<PlayWatcher>("AdOverlayTestPlayWatcher");

TEST_F(AdOverlayTest, AnInterstitialTakesEveryTouchAndClosesOnATapOnceItsTimeIsOver) {
  network().loadInterstitial("i");
  down(1, 2, 0, elsewhere);
  EXPECT_THAT(run(1), ElementsAre("0 Began (100,100) d(0,0)"));
  // Shown between frames 1 and 2 while finger 0 is still down, so its touch has to be cancelled
  // for the game rather than left hanging.
  network().showInterstitial();
  EXPECT_EQ(overlay->showing(), AdKind::Interstitial);
  EXPECT_EQ(overlay->secondsLeft(), 2);
  EXPECT_FALSE(overlay->closeOffered());

  down(3, 3, 1, onClose);    // a tap on the button's place before it is offered
  down(6, 6, 2, onClose);    // the tap that closes it
  down(6, 8, 3, elsewhere);  // held through the close
  down(9, 9, 4, elsewhere);
  // These are frames 2 to 9. The advert closes in frame 7 when finger 2 lifts, yet finger 3,
  // pressed under the advert, stays hidden until it is gone; finger 4 is the first new touch the
  // game sees.
  EXPECT_THAT(run(8), ElementsAre("0 Canceled (100,100) d(0,0)", "", "", "", "", "", "", "4 Began (100,100) d(0,0)"));
  EXPECT_THAT(heard, ElementsAre("7 interstitial:AdClosed"));
  EXPECT_EQ(overlay->showing(), std::nullopt);
  EXPECT_EQ(clicks, 0) << "the interface under the advert heard nothing";
}

TEST_F(AdOverlayTest, TheCloseButtonIsOfferedOnceTheCountdownEnds) {
  network().loadInterstitial("i");
  run(1);
  network().showInterstitial();
  std::vector<std::pair<int, bool>> countdown;
  for (int i = 0; i < 5; ++i) {
    run(1);
    countdown.emplace_back(overlay->secondsLeft(), overlay->closeOffered());
  }
  // The seconds are rounded up: after each half-second frame 1.5, 1.0, 0.5 and 0 are left, read as
  // 2, 1, 1 and 0. The button therefore appears together with the 0 and never beside a number
  // still counting.
  EXPECT_THAT(countdown, ElementsAre(std::pair{2, false}, std::pair{1, false}, std::pair{1, false}, std::pair{0, true},
                                     std::pair{0, true}));
  EXPECT_THAT(heard, IsEmpty()) << "an interstitial waits for the viewer";
}

TEST_F(AdOverlayTest, ARewardedVideoClosedEarlyReportsOnlyClosedAndOneWatchedToTheEndIsRewarded) {
  network().loadRewardedVideo("v");
  run(1);
  network().showRewardedVideo();
  // Unlike an interstitial, a rewarded video can be closed from the start, at the price of the
  // reward.
  EXPECT_TRUE(overlay->closeOffered());
  down(3, 3, 0, onClose);
  run(3);
  // The tap of frame 3 lifts in frame 4, before the two seconds are over, so no reward is
  // reported.
  EXPECT_THAT(heard, ElementsAre("4 video:AdClosed"));

  heard.clear();
  network().loadRewardedVideo("v");
  run(1);
  network().showRewardedVideo();
  // Neither this tap nor the press that slides off the button may close the video: a close counts
  // only when the finger goes down and lifts on the button.
  down(6, 6, 1, onClose + glm::vec2(0.0f, 200.0f));  // a tap beside the button
  down(7, 7, 0, onClose);
  down(8, 8, 0, elsewhere);  // pressed on the button, lifted off it
  run(5);
  // The video is shown after frame 5 and its four frames end with frame 9. It then closes by
  // itself, with the reward reported before the close.
  EXPECT_THAT(heard, ElementsAre("9 video:AdRewarded", "9 video:AdClosed"));
  EXPECT_EQ(clicks, 0);
}

TEST_F(AdOverlayTest, PlayStandsStillFromTheFrameAnAdvertComesUpInToTheFrameItLeavesIn) {
  auto* game = engine.createObject("Game")->addComponent<PlayWatcher>();
  interfaceButton->clicked().addListener([this] { network().showInterstitial(); });
  network().loadInterstitial("i");
  down(2, 2, 0, onClose);  // no advert yet: clicks the interface on its release in frame 3, which shows one
  down(8, 8, 1, onClose);  // its two seconds are over in frame 7: closed in frame 9
  run(2);
  const double clockBefore = engine.time().time;
  run(6);
  EXPECT_EQ(overlay->showing(), AdKind::Interstitial);
  EXPECT_EQ(engine.time().time, clockBefore) << "the game's clock stood still";
  run(2);
  EXPECT_THAT(heard, ElementsAre("9 interstitial:AdClosed"));
  EXPECT_THAT(game->playedFrames, ElementsAre(1, 2, 9, 10)) << "the advert's time ran on real time meanwhile";
  EXPECT_THAT(game->pauses, ElementsAre("3 paused", "9 resumed"));
  EXPECT_NEAR(engine.time().time, clockBefore + 2.0 * Time::maximumDeltaTime, 1e-6) << "two frames of play";
}

TEST_F(AdOverlayTest, WithoutAnAdvertTouchesPassUntouched) {
  down(1, 2, 0, elsewhere);
  down(4, 4, 0, onClose);
  EXPECT_THAT(run(5), ElementsAre("0 Began (100,100) d(0,0)", "0 Stationary (100,100) d(0,0)",
                                  "0 Ended (100,100) d(0,0)", "", ""));
  EXPECT_EQ(clicks, 1) << "the tap on the interface's button";
}

// The interface's vertices that cover the whole screen in one colour, as the overlay's backdrop does.
int fullScreenQuads(const render::FrameDrawList& frame) {
  int quads = 0;
  for (const render::UiBatch& batch : frame.ui)
    for (std::size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
      // Takes the bounding box of one triangle. Either half of a rectangle cut along its diagonal
      // spans the whole rectangle, so one backdrop counts twice; the tests just compare counts
      // with each other.
      glm::vec2 low = batch.vertices[i].position, high = low;
      for (std::size_t k = i; k < i + 3; ++k) {
        low = glm::min(low, batch.vertices[k].position);
        high = glm::max(high, batch.vertices[k].position);
      }
      if (low == glm::vec2(0.0f) && high == glm::vec2(720.0f, 1280.0f) && batch.vertices[i].color.a == 1.0f) ++quads;
    }
  return quads;
}

TEST_F(AdOverlayTest, ItPaintsOverTheInterfaceOnlyWhileAnAdvertShows) {
  auto& drawing =
      engine.addSystem(std::make_unique<render::RenderSystem>(std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets"));
  ui::addInterfaceDrawing(engine, std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets")
      .addLayer([this](ui::UiPainter& painter) { overlay->paint(painter); });
  const int interfaceOwn = fullScreenQuads(drawing.buildFrame(engine));
  network().loadInterstitial("i");
  run(1);
  network().showInterstitial();
  const render::FrameDrawList up = drawing.buildFrame(engine);
  EXPECT_GT(fullScreenQuads(up), interfaceOwn) << "an opaque backdrop over everything";
  const render::UiBatch& last = up.ui.back();
  EXPECT_NE(last.texture, nullptr) << "its text comes last, over the backdrop";
  run(5);
  network().close(AdKind::Interstitial);
  run(1);
  EXPECT_EQ(fullScreenQuads(drawing.buildFrame(engine)), interfaceOwn);
}

}  // namespace
}  // namespace topple::ads
