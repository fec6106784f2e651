// The game in a phone's browser: the same window run, its frames on the browser's animation
// frames, its save files in the browser's persistent storage. Built by `make web` only.
#include <SDL.h>
#include <emscripten.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/autoplayer.h"
#include "app/window_run.h"
#include "core/game_manager.h"
#include "core/save_load_cache.h"
#include "core/scene_contract.h"
#include "core/settings.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_service.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace topple::app {
namespace {

constexpr const char* saveDir = "/save";

// The save folder written through to the browser's storage (web/saves.js), starting at once.
void storeSaves() { EM_ASM(Module.storeSaves(UTF8ToString($0)), saveDir); }

// Device pixels per CSS pixel the canvas draws at most (web/pixel_ratio.js): 2 at high quality,
// 1 at low, where a phone's own ratio of 3 or more would cost fill it cannot spare.
int pixelRatioCap(const Settings& settings) { return settings.quality >= 1 ? 2 : 1; }

// A fired bullet: a clone of the gun's bullet template, itself a clone of the shooter's.
bool isFlyingBullet(const SceneObject& root) {
  static const std::string firedSuffix = std::string(contract::cloneSuffix) + contract::cloneSuffix;
  return root.tag() == contract::tag::bullet && root.name().ends_with(firedSuffix);
}

nlohmann::json jsonOf(glm::vec2 v) { return {v.x, v.y}; }
nlohmann::json jsonOf(glm::vec3 v) { return {v.x, v.y, v.z}; }

// The level label: its text, its rectangle on the virtual screen and its colour.
nlohmann::json levelLabel(const GameManager& manager) {
  const SceneObject* label = manager.level_text.get();
  if (label == nullptr) return nullptr;
  const auto* text = label->getComponent<ui::Text>();
  const ui::ScreenRect rect = label->getComponent<ui::RectTransform>()->screenRect();
  return {{"text", text->text()},
          {"min", jsonOf(rect.min)},
          {"max", jsonOf(rect.max)},
          {"color", jsonOf(glm::vec3(text->color()))}};
}

nlohmann::json jsonOf(const ui::ScreenRect& rect) { return {{"min", jsonOf(rect.min)}, {"max", jsonOf(rect.max)}}; }

// The screen the game lays out on (virtual pixels), its safe area, and the rectangles of the
// controls the player needs at its edges.
nlohmann::json layout(Engine& engine) {
  const render::VirtualScreen& screen = render::ScreenSystem::of(engine);
  nlohmann::json state = {{"size", jsonOf(screen.size)},
                          {"safe", jsonOf(ui::ScreenRect{screen.safeMin, screen.safeMax})}};
  const std::vector<SceneObject*> roots = engine.roots();
  for (const auto& [name, path] : {std::pair{"go", "Canvas/BeforeStart/PreLevel/Go"},
                                   {"aim", "Canvas/AimButton"},
                                   {"coins", "Canvas/HUD/CoinCounter"},
                                   {"level", "Canvas/HUD/LevelText"},
                                   {"rewardCoin", "Canvas/BeforeStart/PreLevel/RewardCoin"},
                                   {"rewardDiamond", "Canvas/BeforeStart/PreLevel/RewardDiamond"}})
    if (const SceneObject* element = findAtPath(roots, path))
      state[name] = jsonOf(element->getComponent<ui::RectTransform>()->screenRect());
  return state;
}

// The page's safe-area insets, in CSS pixels: SDL's window coordinates on the canvas.
// One measure a frame gives all four sides: the page's style is computed once, not once a side.
render::ScreenInsets pageInsets() {
  float sides[4];  // top, right, bottom, left
  EM_ASM({ HEAPF32.set(Module.safeAreaInsets(), $0 >> 2); }, sides);
  return {sides[0], sides[1], sides[2], sides[3]};
}

// Points on the front faces of the first level's crates, left and right of their number, with
// the colour their texture's frame has there, as the native screenshot test finds them.
nlohmann::json cratePoints(Engine& engine) {
  nlohmann::json points = nlohmann::json::array();
  const render::Camera* camera = render::Camera::main(engine);
  const SceneObject* boxes = contract::activeLevelBoxes(engine);
  if (camera == nullptr || boxes == nullptr) return points;
  for (SceneObject* box : boxes->children()) {
    if (!contract::isBoxTag(box->tag())) continue;
    const auto* renderer = box->getComponent<render::MeshRenderer>();
    const render::TextureData texture = render::readImageFile("/assets/textures/" + renderer->texture());
    const std::size_t at = (static_cast<std::size_t>(texture.height / 2) * static_cast<std::size_t>(texture.width) +
                            static_cast<std::size_t>(texture.width * 0.15f)) *
                           static_cast<std::size_t>(texture.channels);
    const glm::vec3 frame = glm::vec3(texture.pixels[at], texture.pixels[at + 1], texture.pixels[at + 2]) / 255.0f *
                            glm::vec3(renderer->color());
    for (float across : {-0.35f, 0.35f}) {
      const glm::vec2 point(camera->worldToScreenPoint(box->position() + glm::vec3(across, 0.0f, -0.5f)));
      points.push_back({{"at", jsonOf(point)}, {"color", jsonOf(frame)}});
    }
  }
  return points;
}

// Counts of the touches and of the real mouse presses the game was given, apart: the browser
// turns an unhandled tap into mouse events, which the game would also take as a touch.
struct PointerCounts {
  int fingers = 0;
  int mouseButtons = 0;
};

class BrowserGame {
 public:
  explicit BrowserGame(bool autoplay) {
    // Every sync moment (the pause on hiding the page, the quit on leaving it) writes the save
    // files; their copy in the browser's storage follows.
    SaveLoadCache::whenSynced(storeSaves);
    WindowRunOptions options;
    options.session.assetsDir = "/assets";
    options.session.dataDir = saveDir;
    options.session.advertsOnScreen = true;
    options.session.soundDevice = true;
    if (autoplay) {
      auto player = std::make_unique<Autoplayer>(1, std::cout, Autoplayer::Videos::Never);
      autoplayer_ = player.get();
      options.session.input = std::move(player);
    }
    options.window.flavour = render::GlFlavour::Es30;
    // Before the window: SDL sizes the canvas by the ratio as it creates it.
    EM_ASM(Module.pixelRatioCap = $0, pixelRatioCap(loadSettings(saveDir)));
    run_ = std::make_unique<WindowRun>(std::move(options));
    if (autoplayer_ != nullptr) autoplayer_->watch(run_->engine());
    SDL_AddEventWatch(watchEvents, this);
    // What the start-up changed in the stored files (a corrupt one set aside) is kept as natively.
    storeSaves();
  }

  void turn() {
    const double now = emscripten_get_now();
    const float step = autoplayer_ != nullptr ? GameSession::frameTime : static_cast<float>((now - last_) / 1000.0);
    run_->setSafeAreaInsets(pageInsets());
    if (!autoplayPaused_ && run_->runTurn(last_ == 0 ? GameSession::frameTime : step)) {
      ++frames_;
      workMs_ += emscripten_get_now() - now;
    }
    last_ = now;
    if (run_->quitRequested()) run_->finish();
  }

  // Leaving the page is the app's quit; the browser gives no later turn.
  void leave() { run_->finish(); }

  nlohmann::json probe() {
    int bullets = 0;
    for (const SceneObject* root : run_->engine().roots())
      if (isFlyingBullet(*root)) ++bullets;
    nlohmann::json state = {{"frames", frames_},
                            {"workMs", workMs_},
                            {"gameTime", run_->engine().time().time},
                            {"advert", advertShowing()},
                            {"videoReady", run_->engine().system<ads::AdService>()->network().isRewardedVideoReady()},
                            {"stage", run_->engine().activeSceneIndex()},
                            {"fingers", pointers_.fingers},
                            {"mouseButtons", pointers_.mouseButtons},
                            {"bulletsFlying", bullets},
                            {"finishedLevels", autoplayer_ != nullptr ? autoplayer_->finishedLevels() : 0},
                            {"layout", layout(run_->engine())}};
    if (const GameManager* manager = GameManager::singleton.get()) {
      state["inPlay"] = manager->GameStarted && !manager->GameEnded;
      state["coins"] = manager->main_coin;
      state["levelLabel"] = levelLabel(*manager);
      state["crates"] = cratePoints(run_->engine());
    }
    return state;
  }

 private:
  // The advert on the screen, "interstitial" or "rewarded video", or null.
  nlohmann::json advertShowing() const {
    const std::optional<ads::AdKind> kind = run_->engine().system<ads::AdOverlay>()->showing();
    if (!kind) return nullptr;
    return *kind == ads::AdKind::Interstitial ? "interstitial" : "rewarded video";
  }

  static int watchEvents(void* self, SDL_Event* event) {
    auto& game = *static_cast<BrowserGame*>(self);
    if (event->type == SDL_FINGERDOWN) ++game.pointers_.fingers;
    if (event->type == SDL_MOUSEBUTTONDOWN && event->button.which != SDL_TOUCH_MOUSEID) ++game.pointers_.mouseButtons;
    if (event->type == SDL_APP_TERMINATING) game.leave();
    if (event->type == SDL_WINDOWEVENT && game.autoplayer_ != nullptr) game.answerVisibility(event->window.event);
    return 1;
  }

  // The window's events reach the game through its input, which the autoplayer replaces; its page
  // is paused and resumed here instead.
  void answerVisibility(Uint8 change) {
    if (change != SDL_WINDOWEVENT_HIDDEN && change != SDL_WINDOWEVENT_SHOWN) return;
    autoplayPaused_ = change == SDL_WINDOWEVENT_HIDDEN;
    run_->engine().appPause(autoplayPaused_);
  }

  std::unique_ptr<WindowRun> run_;
  bool autoplayPaused_ = false;
  Autoplayer* autoplayer_ = nullptr;
  PointerCounts pointers_;
  double last_ = 0;
  std::int64_t frames_ = 0;
  double workMs_ = 0;  // the frames' own time: the game and its GL calls, not the browser's compositing
};

std::unique_ptr<BrowserGame> game;

}  // namespace
}  // namespace topple::app

extern "C" {

// Called by the page once the stored save files are back in the save folder. Returns 0 when the
// game cannot start (no WebGL2, say), having put the reason on the page.
EMSCRIPTEN_KEEPALIVE int topple_start(int autoplay) {
  using topple::app::game;
  try {
    game = std::make_unique<topple::app::BrowserGame>(autoplay != 0);
  } catch (const std::exception& error) {
    const std::string message = std::string("Topple cannot start: ") + error.what();
    std::cerr << message << "\n";
    EM_ASM(Module.showStatus(UTF8ToString($0)), message.c_str());
    return 0;
  }
  emscripten_set_main_loop([] { game->turn(); }, 0, 0);
  return 1;
}

// The save files synced and written through now: the page calls it when it is hidden or left,
// as the game's frames (and with them its own pause) stop with a hidden page.
EMSCRIPTEN_KEEPALIVE void topple_sync_saves() {
  if (topple::app::game) topple::SaveLoadCache::syncAll();
}

// The game's state for the browser test, as JSON.
EMSCRIPTEN_KEEPALIVE const char* topple_probe() {
  static std::string text;
  text = topple::app::game ? topple::app::game->probe().dump() : "{}";
  return text.c_str();
}
}

int main() {
  std::error_code error;
  std::filesystem::create_directories(topple::app::saveDir, error);
  EM_ASM(Module.loadSaves(UTF8ToString($0)), topple::app::saveDir);
  return 0;
}
