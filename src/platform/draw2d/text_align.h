#pragma once

#include <optional>
#include <string_view>

namespace topple::ui {

// Where a text sits in its rectangle.
enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Files name an alignment as its enumerator is spelled ("UpperLeft" ... "LowerRight").
std::optional<TextAlign> parseTextAlign(std::string_view name);
std::string_view textAlignName(TextAlign align);
// Every name, comma-separated, for messages.
std::string_view textAlignNames();

// 0, 0.5 or 1: how far along its rectangle's width (horizontal) or height (vertical) a text's
// block sits.
float horizontalPlace(TextAlign align);
float verticalPlace(TextAlign align);

}  // namespace topple::ui
