#include "flow/game_audio.h"

#include "core/game_sounds.h"
#include "core/save_load_cache.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/input/vibration.h"
#include "platform/ui/event_system.h"
#include "platform/ui/toggle.h"

namespace topple {
namespace {

const auto registration = ComponentRegistration<GameAudio>("GameAudio")
                              .operation("SoundToggled", &GameAudio::SoundToggled)
                              .operation("MusicToggled", &GameAudio::MusicToggled);

}  // namespace

void GameAudio::visitFields(FieldVisitor& v) {
  v("music", music);
  v("sound_switch", sound_switch);
  v("music_switch", music_switch);
}

void GameAudio::onCreate() {
  settings_ = loadSettings(engine().persistentDataPath());
  apply();
  engine().ensureSystem<audio::AudioSystem>().playMusic(music);
  showOnSwitches();
  if (auto* events = engine().system<ui::EventSystem>())
    clickListener_ = events->clicks().add([this] { sounds::play(engine(), sounds::click); });
}

void GameAudio::onDestroy() {
  if (auto* events = engine().system<ui::EventSystem>()) events->clicks().remove(clickListener_);
}

void GameAudio::SoundToggled(bool on) { change(settings_.sound, on); }

void GameAudio::MusicToggled(bool on) { change(settings_.music, on); }

void GameAudio::change(bool& choice, bool on) {
  if (on == choice) return;
  choice = on;
  keep();
}

void GameAudio::apply() {
  auto& audio = engine().ensureSystem<audio::AudioSystem>();
  audio.setSoundOn(settings_.sound);
  audio.setMusicOn(settings_.music);
  input::setVibrationOn(settings_.sound);
}

// The switches show the saved choice; each one's change comes back here as equal to it and is
// not saved again.
void GameAudio::showOnSwitches() {
  if (ui::Toggle* sound = sound_switch.get()) sound->setIsOn(settings_.sound);
  if (ui::Toggle* musicSwitch = music_switch.get()) musicSwitch->setIsOn(settings_.music);
}

void GameAudio::keep() {
  apply();
  saveSettings(engine().persistentDataPath(), settings_);
  // A sync moment like a purchase: the browser page stores the data folder, settings included, at
  // once rather than when the page is next hidden.
  SaveLoadCache::syncAll();
}

}  // namespace topple
