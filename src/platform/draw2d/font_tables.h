#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topple::ui {

// What the atlas asks of a font: the characters it draws, and those it kerns pairwise.
struct FontUse {
  std::vector<char32_t> drawn;
  std::vector<char32_t> kerned;
};

// Why stb_truetype may not be given these bytes for this use, or nullopt when it may. The
// library trusts every offset and count in a font, so this follows each read it makes for the
// use (the table directory; head, hhea, maxp, hmtx; the cmap lookups of every character; the
// loca entries and glyf outlines of every glyph, compound ones through their parts; the kern or
// GPOS pair lookups) and refuses any that would leave its table, as well as outlines it does not
// read (CFF, collections, compound parts placed by point numbers), cycles among compound
// glyphs, and glyph boxes turned inside out (the atlas packs each glyph by its box). Says what is wrong, e.g. "the
// table glyf runs past the end of the file".
std::optional<std::string> fontTablesProblem(std::string_view font, const FontUse& use);

}  // namespace topple::ui
