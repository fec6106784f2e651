/*
 * Names the shots by shooter kind and passes each sound, with its gain, to the engine's audio
 * system.
 */
#include "core/game_sounds.h"

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace topple::sounds {

std::string shot(int kind) { return "shot_" + std::to_string(kind); }

void play(Engine& engine, std::string_view sound, float gain) {
  engine.ensureSystem<audio::AudioSystem>().play(sound, gain);
}

}  // namespace topple::sounds
