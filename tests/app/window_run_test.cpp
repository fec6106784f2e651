// The game in a window (SDL's offscreen driver), played through events pushed into SDL as a
// mouse and a window manager would send them.
#include "app/window_run.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/ads/ad_overlay.h"
#include "platform/engine/scene_dump.h"
#include "shooting/fire.h"
#include "support/temp_folder.h"
#include "support/topple_command.h"

namespace topple {
namespace {

using testing_support::readFile;
using testing_support::runTopple;
using testing_support::TempFolder;

// Screen points of the first level's pre-level screen and course (a 720x1280 window is the
// virtual screen itself).
// The go button's lower edge, below where an advert's close button shows.
constexpr glm::vec2 goButton{210.0f, 1110.0f};
// Read as window pixels. The events carry whole numbers, so these points keep no fraction that the
// cast to int would cut off.
constexpr glm::vec2 aimButton{560.0f, 1075.0f};
constexpr glm::vec2 middleBox{360.0f, 316.0f};
// At this step 60 frames make one second, which is how the tests below count out the length of a
// video.
constexpr float frameTime = 1.0f / 60.0f;

// Events pushed by the helpers only wait in SDL's queue, and nothing in the game changes until
// frames() runs the loop. A test therefore opens the run, pushes input, runs frames and only then
// looks at the result.
class WindowRunTest : public ::testing::Test {
 protected:
  // SDL reads the driver's name when its video starts, so it is set before open() can create a
  // window.
  WindowRunTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  ~WindowRunTest() override {
    // The window goes while the driver variable is still set. The variables are then cleared so
    // that the next test in this process starts from the defaults.
    run.reset();
    for (const char* v :
         {"SDL_VIDEODRIVER", "TOPPLE_AD_LOAD_DELAY", "TOPPLE_AD_FAILURE_RATE", "TOPPLE_AD_SCREEN_SHOW_SECONDS"})
      unsetenv(v);
  }

  // The advert variables have to be set before this call. The returned reference lasts until the
  // next open() or reset of `run`, since each call replaces the run.
  app::WindowRun& open(std::optional<std::filesystem::path> recording = std::nullopt) {
    app::WindowRunOptions options;
    options.session.assetsDir = std::filesystem::path(TOPPLE_SOURCE_DIR) / "assets";
    options.session.dataDir = data.path();
    // With adverts drawn on the screen, a shown video covers the game and takes its clicks, which
    // the advert tests rely on.
    options.session.advertsOnScreen = true;
    options.window.offscreen = true;
    options.window.size = {720, 1280};
    options.recording = std::move(recording);
    run = std::make_unique<app::WindowRun>(std::move(options));
    return *run;
  }
  void frames(int count, float step = frameTime) {
    for (int i = 0; i < count; ++i) run->runFrame(step);
  }

  // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
  // number on error. A failed ASSERT leaves only this function, so the caller goes on and the test
  // is still marked as failed.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void mouseButton(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    push(e);
  }
  static void mouseMotion(glm::vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The held button is part of the motion event itself, which makes it a drag and not a mere
    // hover.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(at.y);
    push(e);
  }
  static void windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    push(e);
  }
  // Pressed and released between two frames, as a quick click is.
  void click(glm::vec2 at) {
    // Both events are in the queue before the first of the two frames, so press and release can be
    // handled in the same frame.
    mouseButton(SDL_MOUSEBUTTONDOWN, at);
    mouseButton(SDL_MOUSEBUTTONUP, at);
    frames(2);
  }
  // Pressed, moved over `steps` frames, held still a moment, released.
  void drag(glm::vec2 from, glm::vec2 to, int steps) {
    mouseButton(SDL_MOUSEBUTTONDOWN, from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      // Each point is worked out from the start, so cutting to whole pixels does not add up. From
      // x 300 to 450 in 20 steps the points are 307.5, sent as 307, then 315, and so on, with the
      // last exactly 450.
      mouseMotion(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      frames(1);
    }
    frames(5);
    mouseButton(SDL_MOUSEBUTTONUP, to);
    frames(1);
  }

  // A missing manager counts as not in play, and so does the pre-level screen, where GameEnded is
  // still set.
  static bool inPlay() {
    const GameManager* manager = GameManager::singleton.get();
    return manager != nullptr && !manager->GameEnded;
  }
  // Looks only at root objects and wants the clone suffix twice, so a bullet object that was
  // cloned just once is not counted.
  int bulletsFlying() const {
    int count = 0;
    for (const SceneObject* root : run->engine().roots())
      if (root->tag() == "ShooterBullet" && root->name().ends_with("(Clone)(Clone)")) ++count;
    return count;
  }
  Fire& gun() const { return *run->engine().findWithTag("gamemanager")->getComponent<Fire>(); }

  // The saves go here, while recordings and dumps go to `scratch`. `run` is declared after both
  // folders, so it is destroyed before they are.
  TempFolder data;
  TempFolder scratch;
  std::unique_ptr<app::WindowRun> run;
};

TEST_F(WindowRunTest, AClickOnGoStartsTheLevelAndAClickOnABoxFiresABullet) {
  open();
  frames(5);
  EXPECT_FALSE(inPlay());
  click(goButton);
  EXPECT_TRUE(inPlay()) << "the mouse is a finger: its click reached the go button";
  EXPECT_EQ(bulletsFlying(), 0);
  frames(10);
  click(middleBox);
  EXPECT_EQ(bulletsFlying(), 1);
}

TEST_F(WindowRunTest, AVideoOnTheScreenGrantsAimModeAndADragTurnsTheAim) {
  // No delay and no failures make a video ready within the first three frames. It then stays up
  // for one second, which the 60 frames below, with the two of the click before them, outlast.
  setenv("TOPPLE_AD_LOAD_DELAY", "0", 1);
  setenv("TOPPLE_AD_FAILURE_RATE", "0", 1);
  setenv("TOPPLE_AD_SCREEN_SHOW_SECONDS", "1", 1);
  open();
  frames(3);
  click(aimButton);
  const auto* overlay = run->engine().system<ads::AdOverlay>();
  ASSERT_EQ(overlay->showing(), ads::AdKind::RewardedVideo);
  click(goButton);
  EXPECT_FALSE(inPlay()) << "the advert took the click";
  frames(60);
  EXPECT_EQ(overlay->showing(), std::nullopt);
  ASSERT_TRUE(gun().temp_aim) << "the video's reward: aim mode and its rig";

  // The same click that the advert swallowed now starts the level, which shows that the earlier
  // one failed because of the advert and not because of its position.
  click(goButton);
  ASSERT_TRUE(inPlay());
  const glm::vec3 before = gun().temp_aim.get()->forward();
  drag({300.0f, 640.0f}, {450.0f, 640.0f}, 20);
  const glm::vec3 after = gun().temp_aim.get()->forward();
  // atan2(x, z) is the heading around the vertical axis, so any change of pitch stays out of the
  // result. The tolerance of 0.05 degrees is half a pixel of the drag.
  const float turned = glm::degrees(std::atan2(after.x, after.z) - std::atan2(before.x, before.z));
  EXPECT_NEAR(turned, 15.0f, 0.05f) << "150 pixels at 0.1 degrees a pixel";
}

TEST_F(WindowRunTest, AnAdvertOnTheScreenPausesTheGameUnderItAsAMinimisedWindowWould) {
  setenv("TOPPLE_AD_LOAD_DELAY", "0", 1);
  setenv("TOPPLE_AD_FAILURE_RATE", "0", 1);
  setenv("TOPPLE_AD_SCREEN_SHOW_SECONDS", "1", 1);
  const auto main = data / "main.kvs";
  open();
  frames(3);
  ASSERT_FALSE(std::filesystem::exists(main));
  click(aimButton);
  ASSERT_EQ(run->engine().system<ads::AdOverlay>()->showing(), ads::AdKind::RewardedVideo);
  EXPECT_TRUE(std::filesystem::exists(main)) << "the advert paused the app, which synced the saves";
  // Taken after the click's own frames, when the pause already holds. The comparison below is
  // exact because a paused clock must not move at all.
  const double gameClock = run->engine().time().time;
  frames(30);
  EXPECT_EQ(run->engine().time().time, gameClock) << "half a second of the video";
  // With the 30 before, 70 frames pass for a video of 60, so the last few run the game again and
  // move its clock.
  frames(40);
  EXPECT_EQ(run->engine().system<ads::AdOverlay>()->showing(), std::nullopt);
  EXPECT_GT(run->engine().time().time, gameClock) << "the game goes on once the video is over";
}

TEST_F(WindowRunTest, MinimisingTheWindowAndClosingItSyncTheSaves) {
  const auto main = data / "main.kvs";
  open();
  frames(3);
  EXPECT_FALSE(std::filesystem::exists(main)) << "the first run's defaults wait in the cache";
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  frames(1);
  EXPECT_TRUE(std::filesystem::exists(main)) << "a pause syncs";

  // Removing the file means that its return can only come from a later sync, not from the pause
  // above.
  std::filesystem::remove(main);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  frames(1);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  frames(1);
  EXPECT_TRUE(run->quitRequested());
  // Closing the window only raises the quit request; the write waits for finish().
  EXPECT_FALSE(std::filesystem::exists(main));
  run->finish();
  EXPECT_TRUE(std::filesystem::exists(main)) << "the quit moment syncs before anything is torn down";
  EXPECT_NE(readFile(main).find("current_level"), std::string::npos);
}

TEST_F(WindowRunTest, ARecordedSessionReplaysHeadlessToTheSameDump) {
  const auto recording = scratch / "session.txt";
  open(recording);
  // An uneven clock, as a real one is.
  for (int i = 0; i < 30; ++i) run->runFrame(i % 3 == 0 ? 1.0f / 30 : 1.0f / 144);
  click(goButton);
  for (int shot = 0; shot < 3; ++shot) {
    frames(25, 1.0f / 90);
    // The three shots land at x 300, 360 and 420, as the offset is -60, 0 and 60.
    click(middleBox + glm::vec2(60.0f * static_cast<float>(shot - 1), 0.0f));
  }
  frames(40, 1.0f / 120);
  EXPECT_GT(bulletsFlying(), 0) << "the session fired";
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  frames(1);
  run->finish();
  // The dump is taken after finish() and before the reset, which destroys the engine it reads.
  const nlohmann::json played = dumpScene(run->engine());
  run.reset();

  // An empty folder gives the replay the same start as the recorded session, which had no saves
  // either.
  TempFolder replayData;
  const auto dumpFile = scratch / "replayed.json";
  const auto replay = runTopple("run --headless --data-dir " + replayData.path().string() + " --input " +
                                    recording.string() + " --dump " + dumpFile.string(),
                                scratch);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  // Both sides are compared as parsed JSON, so the layout of the dump file does not matter.
  EXPECT_EQ(nlohmann::json::parse(readFile(dumpFile)), played);
}

void pushWindowEvent(SDL_WindowEventID event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

// The window's events as a player makes them, on a clock that moves only when play looks at it:
// minimised at 0.1 s, restored at 1.1 s, closed 0.2 s after that.
class ScriptedWindowClock {
 public:
  double operator()() {
    // A frame's worth of time passes between two looks, more while the window waits minimised.
    now_ += minimised_ ? 0.25 : 1.0 / 60.0;
    // Each event goes out at the first look at or past its time, and its flag keeps it from going
    // out twice. Once minimised, the clock moves 0.25 s a look, so it takes at least four looks to
    // reach 1.1 s.
    if (!minimisedOnce_ && now_ >= 0.1) send(SDL_WINDOWEVENT_MINIMIZED, minimisedOnce_, true);
    if (!restoredOnce_ && now_ >= 1.1) send(SDL_WINDOWEVENT_RESTORED, restoredOnce_, false);
    // restoredAt is 0 until the restore is sent, so without the restoredOnce_ check the close
    // would go out at the first look past 0.2 s.
    if (restoredOnce_ && !closedOnce_ && now_ >= restoredAt + 0.2) send(SDL_WINDOWEVENT_CLOSE, closedOnce_, false);
    return now_;
  }
  double minimisedAt = 0.0;
  double restoredAt = 0.0;
  double now() const { return now_; }

 private:
  void send(SDL_WindowEventID event, bool& sent, bool minimised) {
    pushWindowEvent(event);
    sent = true;
    minimised_ = minimised;
    (minimised ? minimisedAt : restoredAt) = now_;
  }

  double now_ = 0.0;
  bool minimised_ = false;
  bool minimisedOnce_ = false, restoredOnce_ = false, closedOnce_ = false;
};

TEST_F(WindowRunTest, PlayRunsOnItsClockWithoutTheTimeItWasMinimisedUntilTheWindowCloses) {
  open();
  frames(3);
  const double before = run->engine().time().unscaledTime;
  const std::int64_t framesBefore = run->engine().time().frameCount;
  ScriptedWindowClock clock;
  // Passed by reference so that play advances this very object, whose times are read below; a copy
  // would leave them at 0.
  run->play(std::nullopt, std::ref(clock));

  EXPECT_TRUE(run->quitRequested());
  // Every frame's step is the clock's time since the last frame, except across the time away
  // (known to within one look at the clock while minimised, and the frame that saw it go).
  const double played = run->engine().time().unscaledTime - before;
  const double away = clock.restoredAt - clock.minimisedAt;
  EXPECT_GT(away, 0.9);
  EXPECT_NEAR(played, clock.now() - away, 0.25 + 2.0 / 60.0);
  // About 6 frames fit before the window is minimised at 0.1 s and 12 into the 0.2 s after its
  // return, so more than 15 needs play on both sides.
  EXPECT_GT(run->engine().time().frameCount - framesBefore, 15);
}

}  // namespace
}  // namespace topple
