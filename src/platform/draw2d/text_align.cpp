/*
 * Converts alignments to and from their spelling in files, and splits an enumerator's value into a
 * column and a row to find how far along a rectangle a text sits.
 */
#include "platform/draw2d/text_align.h"

#include <array>
#include <utility>

namespace topple::ui {
namespace {

// In enumerator order, because textAlignName indexes the table by the enumerator's value.
constexpr std::array<std::pair<std::string_view, TextAlign>, 9> names = {{
    {"UpperLeft", TextAlign::UpperLeft},
    {"UpperCenter", TextAlign::UpperCenter},
    {"UpperRight", TextAlign::UpperRight},
    {"MiddleLeft", TextAlign::MiddleLeft},
    {"MiddleCenter", TextAlign::MiddleCenter},
    {"MiddleRight", TextAlign::MiddleRight},
    {"LowerLeft", TextAlign::LowerLeft},
    {"LowerCenter", TextAlign::LowerCenter},
    {"LowerRight", TextAlign::LowerRight},
}};

// The enumerators run row by row, three to a row.
int column(TextAlign align) { return static_cast<int>(align) % 3; }
// LowerCenter is 7: row 7 / 3 = 2 and column 7 % 3 = 1, which gives a vertical place of 1 and a
// horizontal one of 0.5.
int row(TextAlign align) { return static_cast<int>(align) / 3; }

}  // namespace

// The match is exact and case-sensitive: "upperleft" gives nullopt.
std::optional<TextAlign> parseTextAlign(std::string_view name) {
  for (const auto& [text, align] : names)
    if (text == name) return align;
  return std::nullopt;
}

std::string_view textAlignName(TextAlign align) { return names[static_cast<std::size_t>(align)].first; }

std::string_view textAlignNames() {
  return "UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, "
         "LowerRight";
}

float horizontalPlace(TextAlign align) { return 0.5f * static_cast<float>(column(align)); }

float verticalPlace(TextAlign align) { return 0.5f * static_cast<float>(row(align)); }

}  // namespace topple::ui
