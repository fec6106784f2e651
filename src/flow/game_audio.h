#pragma once

#include <string>

#include "core/settings.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/ui/listener_list.h"

namespace topple {

namespace ui {
class Toggle;
}

// The stage's sound as the player set it: reads settings.kvs when the scene opens, turns the
// effects (and the phone's vibration with them) and the music on or off, starts the stage's music
// loop, shows the choices on the two switches of the pre-level screen and saves a change at once.
// Every click of the interface sounds through it.
class GameAudio : public Component {
 public:
  // The stem of this stage's music loop under assets/sounds/.
  std::string music;
  Ref<ui::Toggle> sound_switch;
  Ref<ui::Toggle> music_switch;

  // The switches' operations: the new value of each.
  void SoundToggled(bool on);
  void MusicToggled(bool on);

  void visitFields(FieldVisitor& v) override;
  void onCreate() override;
  void onDestroy() override;

 private:
  // A switch's new value: saved when it differs from the choice.
  void change(bool& choice, bool on);
  void apply();
  void showOnSwitches();
  void keep();

  Settings settings_;
  ui::ListenerId clickListener_ = 0;
};

}  // namespace topple
