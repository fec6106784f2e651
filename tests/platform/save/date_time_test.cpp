/*
 * Checks the text form of save times in both directions and the clock that supplies them.
 * Formatting writes six fraction digits and parsing returns nullopt for text outside the form, so
 * the tests compare exact strings and microseconds. The clock tests change process-wide state, the
 * TZ variable and the clock function, and undo it before they end.
 */
#include "platform/save/date_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

namespace topple::save {
namespace {

using namespace std::chrono;

DateTime at(year_month_day date, microseconds sinceMidnight) { return local_days{date} + sinceMidnight; }

TEST(SaveDateTimeTest, FormatsAndParsesTheIsoForm) {
  struct Case {
    DateTime time;
    const char* text;
  };
  // Noon on 1969-12-31 is 12 hours before the epoch, a negative count; rounding it to days toward
  // zero instead of down would give 1970-01-01.
  const Case cases[] = {
      {at(2026y / 12 / 23, 7h + 54min + 123456us), "2026-12-23T07:54:00.123456"},
      {at(2024y / 2 / 29, 23h + 59min + 59s + 999999us), "2024-02-29T23:59:59.999999"},
      {at(year{0} / 1 / 1, 0us), "0000-01-01T00:00:00.000000"},
      {at(year{9999} / 12 / 31, 1us), "9999-12-31T00:00:00.000001"},
      {at(1969y / 12 / 31, 12h), "1969-12-31T12:00:00.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatDateTime(c.time), c.text);
    EXPECT_EQ(parseDateTime(c.text), c.time);
  }
}

TEST(SaveDateTimeTest, FractionIsOptionalAndScaledByItsDigits) {
  EXPECT_EQ(parseDateTime("2026-12-23T07:54:00"), at(2026y / 12 / 23, 7h + 54min));
  EXPECT_EQ(parseDateTime("2026-12-23T07:54:00.5"), at(2026y / 12 / 23, 7h + 54min + 500000us));
  EXPECT_EQ(parseDateTime("2026-12-23T07:54:00.012"), at(2026y / 12 / 23, 7h + 54min + 12000us));
}

TEST(SaveDateTimeTest, RejectsAnythingElse) {
  // The fields "-026" and "-4" have the right width, so they catch a number parser that takes a
  // sign where a digit belongs.
  const char* const texts[] = {
      "",
      "2026-12-23",
      "2026-12-23 07:54:00",
      "2026-12-23T07:54",
      "2026-13-01T00:00:00",
      "2026-00-01T00:00:00",
      "2026-12-00T00:00:00",
      "2026-02-29T00:00:00",
      "2026-04-31T00:00:00",
      "2026-12-23T24:00:00",
      "2026-12-23T07:60:00",
      "2026-12-23T07:54:60",
      "2026-12-23T07:54:00.",
      "2026-12-23T07:54:00.1234567",
      "2026-12-23T07:54:00Z",
      "2026-12-23T07:54:00+01:00",
      "2026-12-23T07:54:00.12345x",
      "2026-1-23T07:54:00",
      "+2026-12-23T07:54:00",
      "-026-12-23T07:54:00",
      "2026-12-23T07:-4:00",
      "20261223T075400",
  };
  for (const char* text : texts) EXPECT_EQ(parseDateTime(text), std::nullopt) << text;
}

// A fixed zone east of UTC tells a sign error in the offset from a missing one.
TEST(SaveDateTimeTest, LocalNowIsUtcPlusTheZoneOffset) {
  const char* previous = getenv("TZ");
  std::string saved = previous ? previous : "";
  // POSIX zone strings count west as positive, so -05:30 puts local time 5 h 30 min ahead of UTC.
  // tzset makes the C library read the variable again.
  setenv("TZ", "XYZ-05:30", 1);
  tzset();
  // UTC is read first, so time passing between the two reads adds to the offset; the upper limit
  // leaves a minute for it.
  auto utc = floor<microseconds>(system_clock::now()).time_since_epoch();
  auto local = localNow().time_since_epoch();
  if (previous) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  auto offset = local - utc;
  EXPECT_GE(offset, 5h + 30min);
  EXPECT_LT(offset, 5h + 31min);
}

TEST(SaveDateTimeTest, LocalNowReadsASetClockUntilTheDevicesIsGivenBack) {
  const DateTime fixed = parseDateTime("2030-01-02T03:04:05").value();
  setLocalClock([fixed] { return fixed; });
  EXPECT_EQ(localNow(), fixed);
  // An empty function gives the device's clock back; without this call later tests in the process
  // would still read 2030.
  setLocalClock({});
  EXPECT_NE(localNow(), fixed);
}

}  // namespace
}  // namespace topple::save
