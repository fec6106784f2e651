#pragma once

#include <string>
#include <string_view>

namespace topple {

class Engine;

// The game's sounds by their file stems under assets/sounds/ (written by scripts/make-sounds).
// Sound is presentation: playing one changes nothing the game reads.
namespace sounds {

inline constexpr std::string_view crateHit = "crate_hit";
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view diamond = "diamond";
inline constexpr std::string_view damage = "damage";
inline constexpr std::string_view crash = "crash";
inline constexpr std::string_view keepGoing = "continue";
inline constexpr std::string_view finishLine = "finish_line";
inline constexpr std::string_view levelComplete = "level_complete";
inline constexpr std::string_view click = "click";
inline constexpr std::string_view purchase = "purchase";
inline constexpr std::string_view reward = "reward";
inline constexpr std::string_view advertOpen = "advert_open";
inline constexpr std::string_view advertClose = "advert_close";

// The shot of a shooter kind (0 prism, 1 circle, 2 cube): "shot_0" to "shot_2".
std::string shot(int kind);

void play(Engine& engine, std::string_view sound, float gain = 1.0f);

}  // namespace sounds
}  // namespace topple
