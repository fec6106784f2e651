#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace topple::audio {

// What is wrong with a file's Ogg framing, or nothing: every byte must belong to a whole page
// whose checksum matches. The Vorbis decoder trusts what it is given and can crash on a damaged
// stream, so a file is checked whole before it sees any of it.
std::optional<std::string> oggFramingProblem(std::string_view bytes);

// The checksum a whole page should carry (its own four checksum bytes count as zero).
std::uint32_t oggPageChecksum(std::string_view page);

}  // namespace topple::audio
