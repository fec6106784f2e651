#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace topple {
class SceneObject;
}

namespace topple::animation {

// A value of a component that curves may drive, named in files "<name>.<channel>" (or "<name>"
// for a single value). The folder that owns the component registers it (an
// AnimatedComponentRegistration in its .cpp), so the animator knows no component of a higher
// folder: the UI registers "image.color", "image.fillAmount" and "text.color".
struct AnimatedComponentValue {
  std::string_view name;       // "image.color"
  std::string_view channels;   // one letter per channel in index order ("rgba"); "" for one value
  std::string_view component;  // the component's name, for "has no Image"
  bool (*present)(const SceneObject& target);
  // Sets one channel; does nothing when the target lacks the component.
  void (*write)(SceneObject& target, int channel, float value);
};

struct AnimatedComponentRegistration {
  explicit AnimatedComponentRegistration(AnimatedComponentValue value);
};

// A property that a curve drives, parsed from its name in files:
//   "active"                               the object's own active flag (values >= 0.5: active)
//   "position.x|y|z"                       local position
//   "rotation.x|y|z"                       local Euler angles, degrees
//   "scale.x|y|z"                          local scale
//   a registered component value           for example "image.color.r|g|b|a", "text.color.a"
struct AnimatedProperty {
  enum class Kind { Active, Position, Rotation, Scale, Component };

  Kind kind = Kind::Active;
  int channel = 0;                                    // x, y, z or r, g, b, a as 0..3
  const AnimatedComponentValue* component = nullptr;  // for Kind::Component

  // nullopt for a name that is none of the above.
  static std::optional<AnimatedProperty> parse(std::string_view name);
  // The names parse accepts, for messages.
  static std::string knownNames();
};

}  // namespace topple::animation
