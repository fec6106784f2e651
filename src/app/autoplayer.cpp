#include "app/autoplayer.h"

#include "core/game_manager.h"
#include "core/scene_contract.h"
#include "core/scene_helpers.h"
#include "core/tab_to_start.h"
#include "flow/before_start_level_screen_controller.h"
#include "platform/ads/ad_overlay.h"
#include "platform/draw2d/screen_rect.h"
#include "platform/engine/engine.h"
#include "platform/render/screen_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace topple::app {
namespace {

// A spot on the tap-to-start screen clear of the buttons that lie over it.
constexpr glm::vec2 startSpot{360.0f, 300.0f};

const GameManager* manager() { return GameManager::singleton.get(); }
SceneObject* go() { return manager() ? manager()->button_go.get() : nullptr; }
SceneObject* restart() { return manager() ? manager()->restrt_text.get() : nullptr; }
SceneObject* keepGoing() { return manager() ? manager()->button_keep_goin.get() : nullptr; }
SceneObject* levelLabel() { return manager() ? manager()->level_text.get() : nullptr; }
SceneObject* coinLabel() { return manager() ? manager()->coin_text.get() : nullptr; }

int parseInt(std::string_view text) { return readDecimal(text).value_or(0); }

std::string textOf(SceneObject* object) {
  auto* text = object ? object->getComponent<ui::Text>() : nullptr;
  return text ? text->text() : std::string();
}

std::optional<glm::vec2> centreOf(SceneObject* element) {
  auto* rect = element ? element->getComponent<ui::RectTransform>() : nullptr;
  if (rect == nullptr) return std::nullopt;
  return rect->screenRect().centre();
}

}  // namespace

Autoplayer::Autoplayer(std::uint64_t seed, std::ostream& report, Videos videos, Shots shots)
    : random_(seed), report_(report), videos_(videos), shots_(shots) {}

input::FrameInput Autoplayer::next(std::int64_t frame) {
  input::FrameInput input;
  // A tap is one frame down and one up, so never touch in two frames running.
  if (fingerWasDown_) {
    fingerWasDown_ = false;
    return input;
  }
  if (engine_ == nullptr) return input;
  if (auto spot = decide(frame)) {
    input.fingers.push_back({0, *spot});
    fingerWasDown_ = true;
  }
  return input;
}

SceneObject* Autoplayer::visible(SceneObject* object) {
  return object && object->activeInHierarchy() ? object : nullptr;
}

SceneObject* Autoplayer::tapToStartScreen() const {
  const SceneObject* holder = engine_->findWithTag(contract::tag::beforeStart);
  const auto* screen = holder ? holder->getComponent<BeforeStartLevelScreenController>() : nullptr;
  const TabToStart* tapScreen = screen ? screen->tts.get() : nullptr;
  return tapScreen ? &tapScreen->object() : nullptr;
}

int Autoplayer::shownLevel() const {
  const std::string text = textOf(levelLabel());  // "LEVEL n", counting from 1
  return text.size() > 6 ? parseInt(std::string_view(text).substr(6)) - 1 : 0;
}

int Autoplayer::shownCoins() const { return parseInt(textOf(coinLabel())); }

const ads::AdOverlay* Autoplayer::advertOnScreen() const {
  const auto* overlay = engine_->system<ads::AdOverlay>();
  return overlay != nullptr && overlay->showing() ? overlay : nullptr;
}

std::optional<glm::vec2> Autoplayer::underAdvert(const ads::AdOverlay& overlay) {
  // Closing a rewarded video forfeits its reward: that one is watched to its end.
  if (overlay.showing() == ads::AdKind::Interstitial && overlay.closeOffered())
    return ads::AdOverlay::closeButton.centre();
  return std::nullopt;
}

std::optional<glm::vec2> Autoplayer::decide(std::int64_t frame) {
  if (const ads::AdOverlay* overlay = advertOnScreen()) return underAdvert(*overlay);
  // A new stage's scene means the level before it was finished (its coins as last seen).
  if (engine_->activeSceneIndex() != openScene_) {
    if (run_ && run_->played && openScene_ >= 0) finishLevel(frame);
    // A stage loaded at start-up, before any tap: the level shown on the first screen was not played.
    run_.reset();
    openScene_ = engine_->activeSceneIndex();
  }
  coinsSeen_ = shownCoins();
  if (visible(restart())) return afterCrash(frame);
  if (SceneObject* shownGo = visible(go())) return onPreLevel(frame, *shownGo);
  if (visible(tapToStartScreen())) return onTapToStart(frame);
  inCrash_ = false;
  pressedRestart_ = false;
  return inPlay(frame);
}

std::optional<glm::vec2> Autoplayer::onPreLevel(std::int64_t frame, SceneObject& go) {
  beginRun(frame);
  return centreOf(&go);
}

void Autoplayer::beginRun(std::int64_t frame) {
  if (!run_) run_ = LevelRun{openScene_, shownLevel(), frame, 0, 0};
  // The label may still show the first level in the frames before the saved one is set up.
  if (!run_->played) run_->level = shownLevel();
}

std::optional<glm::vec2> Autoplayer::onTapToStart(std::int64_t frame) {
  // Back at the tap-to-start screen after playing: finished, unless a restart brought it back.
  if (run_ && run_->played && !crashedSinceStart_) finishLevel(frame);
  beginRun(frame);
  crashedSinceStart_ = false;
  return startSpot;
}

std::optional<glm::vec2> Autoplayer::afterCrash(std::int64_t frame) {
  if (!inCrash_) {
    inCrash_ = true;
    triedKeepGoing_ = false;
    if (run_) {
      ++run_->crashes;
      report_ << "crash stage=" << run_->stage << " level=" << run_->level << " seconds=" << secondsSinceStart(frame)
              << "\n";
    }
  }
  if (pressedRestart_) return std::nullopt;  // waiting for the screen to change
  // Sometimes watch the video to go on; when none is ready the button only asks for one, and
  // the next look finds the crash controls still up and restarts.
  if (!triedKeepGoing_ && videos_ == Videos::Sometimes) {
    triedKeepGoing_ = true;
    SceneObject* shownKeepGoing = visible(keepGoing());
    if (shownKeepGoing && random_.range(0, 2) == 0) return centreOf(shownKeepGoing);
  }
  pressedRestart_ = true;
  crashedSinceStart_ = true;
  return centreOf(visible(restart()));
}

std::optional<glm::vec2> Autoplayer::inPlay(std::int64_t frame) {
  if (run_) run_->played = true;
  if (shots_ == Shots::Never) return std::nullopt;
  // It watches every frame, to see how the boxes move, and shoots every so often.
  const auto shot = aim_.nextShot(*engine_, frame);
  if (!run_ || !shot || frame - lastShotFrame_ < framesBetweenShots) return std::nullopt;
  lastShotFrame_ = frame;
  ++run_->shots;
  // A finger lands a little off the spot it aims for, on the screen still.
  const glm::vec2 off(random_.range(-aimSpread, aimSpread), random_.range(-aimSpread, aimSpread));
  return glm::clamp(*shot + off, glm::vec2(0.0f), render::ScreenSystem::of(*engine_).size - 1.0f);
}

double Autoplayer::secondsSinceStart(std::int64_t frame) const {
  return static_cast<double>(frame - run_->startFrame) / 60.0;
}

void Autoplayer::finishLevel(std::int64_t frame) {
  report_ << "level stage=" << run_->stage << " level=" << run_->level << " seconds=" << secondsSinceStart(frame)
          << " shots=" << run_->shots << " coins=" << coinsSeen_ << " crashes=" << run_->crashes << "\n";
  ++finishedLevels_;
  run_.reset();
}

}  // namespace topple::app
