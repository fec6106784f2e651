#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace topple::save {

// What the device's clock shows, with no zone: daily rewards follow the player's wall clock, so
// a change of zone or of the clock itself moves them on purpose.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

// The local time now, from the device's clock unless another clock was set.
DateTime localNow();
// The clock localNow reads from then on; an empty one gives the device's clock back. Tests set
// their own so that waits of hours take no real time.
using LocalClock = std::function<DateTime()>;
void setLocalClock(LocalClock clock);

// ISO-8601 without zone and with six fraction digits, e.g. "2026-12-23T07:54:00.123456".
// Only years 0000 to 9999 have this form.
std::string formatDateTime(DateTime time);

// Accepts exactly the form above; the fraction may be left out or have one to six digits.
std::optional<DateTime> parseDateTime(std::string_view text);

}  // namespace topple::save
