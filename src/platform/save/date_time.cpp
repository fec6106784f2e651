/*
 * Supplies local wall-clock time and converts it to and from the fixed text form used in saves.
 * The clock is either the one set by setLocalClock or the device's. Parsing checks the shape, then
 * the digits, then the ranges, and yields nullopt at the first of these that fails.
 */
#include "platform/save/date_time.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>

namespace topple::save {
namespace {

using namespace std::chrono;

// Every sum of days, hours and minutes is counted in 64-bit seconds: std::chrono::minutes may be
// 32 bits (a 32-bit libc++ target), too few for minutes since 1970 from the year 6053 on.
using Seconds = duration<std::int64_t>;
static_assert(std::numeric_limits<Seconds::rep>::digits >= 63);

// Reads exactly `count` decimal digits at `pos`.
std::optional<int> readDigits(std::string_view text, std::size_t pos, std::size_t count) {
  // Checked before reading, so a text that is too short gives nullopt.
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Indexes up to 16 without a check; the caller must have made sure of 19 characters.
bool hasSeparators(std::string_view text) {
  return text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' && text[16] == ':';
}

// The part after the seconds: nothing, or '.' and one to six digits.
std::optional<microseconds> parseFraction(std::string_view rest) {
  if (rest.empty()) return microseconds{0};
  if (rest[0] != '.' || rest.size() < 2 || rest.size() > 7) return std::nullopt;
  auto digits = readDigits(rest, 1, rest.size() - 1);
  if (!digits) return std::nullopt;
  int value = *digits;
  // Pads to microseconds: ".12" is read as 12 and becomes 120000.
  for (std::size_t n = rest.size() - 1; n < 6; ++n) value *= 10;
  return microseconds{value};
}

// Created on first use, so it is ready even for calls made while other globals are being set up.
// It starts empty, which means the device's clock.
LocalClock& chosenClock() {
  static LocalClock clock;
  return clock;
}

DateTime deviceNow() {
  auto now = system_clock::now();
  std::time_t nowSeconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&nowSeconds, &local);
  // tm_gmtoff is the zone's distance east of UTC in seconds at this moment, summer time included;
  // adding it turns UTC into local time.
  auto sinceEpoch = floor<microseconds>(now.time_since_epoch()) + Seconds{local.tm_gmtoff};
  return DateTime{sinceEpoch};
}

}  // namespace

DateTime localNow() { return chosenClock() ? chosenClock()() : deviceNow(); }

void setLocalClock(LocalClock clock) { chosenClock() = std::move(clock); }

std::string formatDateTime(DateTime time) {
  // floor rounds down for times before 1970 as well: one microsecond before the epoch is
  // 1969-12-31 at 23:59:59.999999, where truncation would give a negative time of day.
  auto day = floor<days>(time);
  year_month_day date{day};
  hh_mm_ss clock{time - day};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06lld", int{date.year()}, unsigned{date.month()},
                unsigned{date.day()}, static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                static_cast<long long>(clock.subseconds().count()));
  return text;
}

std::optional<DateTime> parseDateTime(std::string_view text) {
  if (text.size() < 19 || !hasSeparators(text)) return std::nullopt;
  auto yearDigits = readDigits(text, 0, 4);
  auto monthDigits = readDigits(text, 5, 2);
  auto dayDigits = readDigits(text, 8, 2);
  auto hourDigits = readDigits(text, 11, 2);
  auto minuteDigits = readDigits(text, 14, 2);
  auto secondDigits = readDigits(text, 17, 2);
  auto fraction = parseFraction(text.substr(19));
  if (!yearDigits || !monthDigits || !dayDigits || !hourDigits || !minuteDigits || !secondDigits || !fraction)
    return std::nullopt;
  year_month_day date{year{*yearDigits}, month(static_cast<unsigned>(*monthDigits)),
                      day(static_cast<unsigned>(*dayDigits))};
  // ok() refuses days the calendar lacks, such as 30 February. Leap seconds, written as 60, are
  // refused as well.
  if (!date.ok() || *hourDigits > 23 || *minuteDigits > 59 || *secondDigits > 59) return std::nullopt;
  const Seconds sinceMidnight{std::int64_t{*hourDigits} * 3600 + std::int64_t{*minuteDigits} * 60 + *secondDigits};
  // The day is turned into 64-bit seconds before anything is added, so the sum does not pass
  // through a narrower type.
  return local_time<Seconds>{local_days{date}} + sinceMidnight + *fraction;
}

}  // namespace topple::save
