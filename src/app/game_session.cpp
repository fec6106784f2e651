#include "app/game_session.h"

#include <stdexcept>
#include <system_error>

#include "app/content_check.h"
#include "core/counter_pulse.h"
#include "course/camera_shake.h"
#include "course/catch_popups.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ad_settings.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/draw2d/screen_layers.h"
#include "platform/engine/asset_library.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"
#include "platform/render/visibility_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/interface_drawing.h"
#include "shooting/strike_flash.h"

namespace topple::app {
namespace {

// After the interface: the "+1"s paint over the canvases and under what the app lays over them
// (the advert overlay).
void addHitFeel(Engine& engine) {
  engine.addSystem(std::make_unique<CameraShake>());
  engine.addSystem(std::make_unique<StrikeFlash>());
  engine.addSystem(std::make_unique<CounterPulse>());
  auto& popups = engine.addSystem(std::make_unique<CatchPopups>());
  engine.system<ui::ScreenLayers>()->addLayer(
      [&engine, &popups](ui::UiPainter& painter) { popups.paint(engine, painter); });
}

}  // namespace

GameSession::GameSession(SessionOptions options) {
  auto library = std::make_unique<AssetLibrary>(options.assetsDir);
  if (auto faults = checkContent(*library); !faults.empty()) throw ContentError(std::move(faults));
  // Throws ads::AdSettingsError naming the file or variable, which stops the run like bad content.
  ads::AdSettings adSettings = ads::loadAdSettings(options.assetsDir / "ads.json");

  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (error || !std::filesystem::is_directory(options.dataDir))
    throw std::runtime_error("cannot use the data folder " + options.dataDir.string() + ": " + error.message());

  audio::SoundBank sounds = audio::SoundBank::load(options.assetsDir / "sounds");

  engine_ = std::make_unique<Engine>(EngineSettings{options.dataDir, options.seed});
  // Systems take their turns in the order they are added: input before the UI it feeds.
  if (!options.input) options.input = std::make_unique<input::ScriptedInput>();
  auto& input = engine_->addSystem(std::make_unique<input::Input>(std::move(options.input)));
  engine_->addSystem(std::make_unique<ui::EventSystem>());
  // Advert events reach the game in the input phase, after this frame's clicks.
  auto& adverts = engine_->addSystem(std::make_unique<ads::AdService>(std::move(adSettings)));
  if (options.advertsOnScreen) {
    adverts.network().showOnScreen();
    input.setCapture(&engine_->addSystem(std::make_unique<ads::AdOverlay>(adverts.network())));
  }
  engine_->addSystem(std::make_unique<PhysicsWorld>());
  engine_->addSystem(std::make_unique<animation::AnimationSystem>());
  engine_->addSystem(std::make_unique<render::VisibilitySystem>());
  // After the physics world: its turn after each step sees the poses the world wrote back.
  engine_->addSystem(std::make_unique<render::RenderSystem>(options.assetsDir));
  ui::addInterfaceDrawing(*engine_, options.assetsDir);
  if (options.hitFeel) addHitFeel(*engine_);
  addSound(std::move(sounds), options);
  engine_->setContent(std::move(library));
  engine_->openScene(0);
}

void GameSession::addSound(audio::SoundBank sounds, const SessionOptions& options) {
  audio::AudioOutputs outputs;
  if (options.soundDevice) outputs.device = audio::AudioDevice::open();
  if (options.soundRecording) outputs.recording = std::make_unique<audio::WavWriter>(*options.soundRecording);
  // Its own seed from the run's: the same run gives the same pitches, and the game's random
  // numbers are never drawn for sound.
  engine_->addSystem(std::make_unique<audio::AudioSystem>(std::move(sounds), std::move(outputs), options.seed));
}

void GameSession::quit() {
  engine_->quit();
  if (auto problem = engine_->system<audio::AudioSystem>()->finishRecording()) throw std::runtime_error(*problem);
}

void GameSession::runFrames(std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) engine_->runFrame(frameTime);
}

}  // namespace topple::app
