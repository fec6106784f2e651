#pragma once

#include <glm/glm.hpp>

namespace topple::render {

// The virtual screen every layout is computed in, portrait. Its width is always 720; its height
// follows the shape of the window (screenForWindow), 1280 on the reference 9:16 shape.
inline constexpr float virtualScreenWidth = 720.0f;
inline constexpr float virtualScreenHeight = 1280.0f;  // on the reference shape

// The tallest and the widest portrait shapes the screen follows, width over height: 9:21 and
// 3:4. A window beyond them shows the nearest of the two, with bars at the sides (taller
// windows also at the top and bottom); a landscape window shows the reference 9:16.
inline constexpr float tallestScreenAspect = 9.0f / 21.0f;
inline constexpr float widestScreenAspect = 3.0f / 4.0f;

// Edges of a window that the system's own things cover (a notch, rounded corners, the home bar).
struct ScreenInsets {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
};

// The screen the layout and the camera use: its size in virtual pixels and, within it, the safe
// area, the part clear of the insets (virtual pixels, y down from the top edge).
struct VirtualScreen {
  glm::vec2 size{virtualScreenWidth, virtualScreenHeight};
  glm::vec2 safeMin{0.0f};
  glm::vec2 safeMax{virtualScreenWidth, virtualScreenHeight};

  // The screen of a shape (width over height) with no insets.
  static VirtualScreen ofAspect(float aspect);
};

// The shape a window of `pixels` shows, as above.
float screenAspectFor(glm::ivec2 pixels);
// The screen a window of `pixels` shows, `insets` (window pixels) taken off its safe area where
// they reach into the screen rather than into the bars.
VirtualScreen screenForWindow(glm::ivec2 pixels, const ScreenInsets& insets = {});

}  // namespace topple::render
