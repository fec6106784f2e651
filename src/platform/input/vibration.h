#pragma once

namespace topple::input {

// A short buzz of the phone, where the browser offers one (navigator.vibrate); nothing in a
// native build or while vibration is off. Presentation only.
void vibrate(int milliseconds);

// Off by the player's choice (the game ties it to the sound switch); on at start.
void setVibrationOn(bool on);
bool vibrationOn();

}  // namespace topple::input
