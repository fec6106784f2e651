/*
 * Translates property names from animation files into AnimatedProperty values, and lists the
 * accepted names for messages. A name is tried as "active", then against the fixed transform
 * families, then against a shared list that registrations fill. A parsed component property points
 * into that list; entries are never removed, so the pointer holds. Only values registered before
 * the call are found.
 */
#include "platform/animation/animated_property.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace topple::animation {
namespace {

struct ChannelFamily {
  std::string_view prefix;
  std::string_view channels;  // one letter per channel, in index order
  AnimatedProperty::Kind kind;
};

constexpr std::array<ChannelFamily, 3> families = {{
    {"position.", "xyz", AnimatedProperty::Kind::Position},
    {"rotation.", "xyz", AnimatedProperty::Kind::Rotation},
    {"scale.", "xyz", AnimatedProperty::Kind::Scale},
}};

// By name, so that messages list them in one order whatever order the registrations ran in.
// Each kept on the heap: a parsed property points at its entry.
std::vector<std::unique_ptr<const AnimatedComponentValue>>& componentValues() {
  // Built on first use, so a registration running during static initialisation in another source
  // file finds it ready.
  static std::vector<std::unique_ptr<const AnimatedComponentValue>> values;
  return values;
}

// Exactly one letter must follow the prefix: "position.y" gives 1, while "position." and
// "position.xy" give nullopt.
std::optional<int> channelOf(std::string_view name, std::string_view prefix, std::string_view channels) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + 1) return std::nullopt;
  const std::size_t channel = channels.find(name.back());
  if (channel == std::string_view::npos) return std::nullopt;
  return static_cast<int>(channel);
}

// "position." with "xyz" becomes "position.x|y|z".
std::string channelNames(std::string_view prefix, std::string_view channels) {
  std::string names(prefix);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    if (i > 0) names += '|';
    names += channels[i];
  }
  return names;
}

}  // namespace

AnimatedComponentRegistration::AnimatedComponentRegistration(AnimatedComponentValue value) {
  auto& values = componentValues();
  // Inserting before the first greater name keeps the list sorted. The entry holds views, so the
  // text they point at must outlive it.
  const auto at = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v->name > value.name; });
  values.insert(at, std::make_unique<const AnimatedComponentValue>(value));
}

std::optional<AnimatedProperty> AnimatedProperty::parse(std::string_view name) {
  if (name == "active") return AnimatedProperty{Kind::Active, 0};
  for (const ChannelFamily& family : families)
    if (const auto channel = channelOf(name, family.prefix, family.channels))
      return AnimatedProperty{family.kind, *channel};
  for (const auto& value : componentValues()) {
    if (value->channels.empty() && name == value->name) return AnimatedProperty{Kind::Component, 0, value.get()};
    if (value->channels.empty() || !name.starts_with(value->name)) continue;
    // For "image.color.a" the rest is ".a", which in "rgba" is channel 3. A name that merely
    // begins alike fails in channelOf and the search goes on.
    const std::string_view rest = name.substr(value->name.size());
    if (const auto channel = channelOf(rest, ".", value->channels))
      return AnimatedProperty{Kind::Component, *channel, value.get()};
  }
  return std::nullopt;
}

std::string AnimatedProperty::knownNames() {
  std::string names = "active";
  for (const ChannelFamily& family : families) names += ", " + channelNames(family.prefix, family.channels);
  for (const auto& value : componentValues())
    names += ", " + (value->channels.empty() ? std::string(value->name)
                                             : channelNames(std::string(value->name) + ".", value->channels));
  return names;
}

}  // namespace topple::animation
