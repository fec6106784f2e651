#pragma once

#include <optional>
#include <string_view>

namespace topple::animation {

// A property that a curve drives, parsed from its name in files:
//   "active"                               the object's own active flag (values >= 0.5: active)
//   "position.x|y|z"                       local position
//   "rotation.x|y|z"                       local Euler angles, degrees
//   "scale.x|y|z"                          local scale
//   "image.color.r|g|b|a", "image.fillAmount"   the object's ui::Image
//   "text.color.r|g|b|a"                   the object's ui::Text
struct AnimatedProperty {
  enum class Kind { Active, Position, Rotation, Scale, ImageColor, ImageFillAmount, TextColor };

  Kind kind = Kind::Active;
  int channel = 0;  // x, y, z or r, g, b, a as 0..3

  // nullopt for a name that is none of the above.
  static std::optional<AnimatedProperty> parse(std::string_view name);
  // The names parse accepts, for messages.
  static std::string_view knownNames();
};

}  // namespace topple::animation
