/*
 * Turns a curve's property name into a kind and a channel index by exact match. Two whole names
 * are compared directly; the others go through a table that pairs a prefix with one letter per
 * channel.
 */
#include "platform/animation/animated_property.h"

#include <array>

namespace topple::animation {
namespace {

struct ChannelFamily {
  std::string_view prefix;
  std::string_view channels;  // one letter per channel, in index order
  AnimatedProperty::Kind kind;
};

constexpr std::array<ChannelFamily, 5> families = {{
    {"position.", "xyz", AnimatedProperty::Kind::Position},
    {"rotation.", "xyz", AnimatedProperty::Kind::Rotation},
    {"scale.", "xyz", AnimatedProperty::Kind::Scale},
    {"image.color.", "rgba", AnimatedProperty::Kind::ImageColor},
    {"text.color.", "rgba", AnimatedProperty::Kind::TextColor},
}};

}  // namespace

std::optional<AnimatedProperty> AnimatedProperty::parse(std::string_view name) {
  if (name == "active") return AnimatedProperty{Kind::Active, 0};
  if (name == "image.fillAmount") return AnimatedProperty{Kind::ImageFillAmount, 0};
  // "image.color.a" is the prefix "image.color." plus one letter, and 'a' sits at index 3 of
  // "rgba", giving ImageColor, channel 3. "position.w" passes the length test but finds no
  // channel, so it ends as nullopt.
  for (const ChannelFamily& family : families) {
    if (!name.starts_with(family.prefix) || name.size() != family.prefix.size() + 1) continue;
    const std::size_t channel = family.channels.find(name.back());
    if (channel != std::string_view::npos) return AnimatedProperty{family.kind, static_cast<int>(channel)};
  }
  return std::nullopt;
}

std::string_view AnimatedProperty::knownNames() {
  return "active, position.x|y|z, rotation.x|y|z, scale.x|y|z, image.color.r|g|b|a, image.fillAmount, "
         "text.color.r|g|b|a";
}

}  // namespace topple::animation
