#pragma once

namespace topple::render {

// The virtual screen every layout is computed in, portrait; the window scales it to its size.
inline constexpr float virtualScreenWidth = 720.0f;
inline constexpr float virtualScreenHeight = 1280.0f;

}  // namespace topple::render
