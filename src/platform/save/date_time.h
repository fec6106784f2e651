#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace topple::save {

// What the device's clock shows, with no zone: daily rewards follow the player's wall clock, so
// a change of zone or of the clock itself moves them on purpose.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

DateTime localNow();

// ISO-8601 without zone and with six fraction digits, e.g. "2026-12-23T07:54:00.123456".
// Only years 0000 to 9999 have this form.
std::string formatDateTime(DateTime time);

// Accepts exactly the form above; the fraction may be left out or have one to six digits.
std::optional<DateTime> parseDateTime(std::string_view text);

}  // namespace topple::save
