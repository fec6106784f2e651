/*
 * Runs shortestText and readNumber beside std::to_chars and std::from_chars on the same input and
 * compares what comes out. For text the demands are an exact round trip and no more digits than
 * the library; for numbers they are the same error, stopping place and value. The bitCast cases
 * check known bit patterns.
 */
#include "platform/base/std_compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace topple::compat {
namespace {

// Only the characters up to result.ptr belong to the number, so the string is built from that
// range and needs no terminating zero.
std::string shortest(float value) {
  char text[32];
  const auto result = shortestText(text, text + sizeof text, value);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(text, result.ptr);
}

// The fallbacks stand in for the library's float conversions where it has none (the web build),
// so they are held to what the library does here.
TEST(StdCompat, ShortestTextReadsBackAsTheSameFloatInNoMoreDigitsThanTheLibrary) {
  // Among these are the largest float, the smallest normal one and, as 1e-45f, the smallest
  // subnormal.
  for (float value : {0.3f, 0.1f + 0.2f, -1.5f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 123456789.0f, 0.0f}) {
    const std::string text = shortest(value);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    char library[32];
    const auto end = std::to_chars(library, library + sizeof library, value).ptr;
    // Only the digits 1 to 9 before the exponent count, so 100 and 1e+02 both score 1 and the
    // choice of notation does not matter.
    std::size_t libraryDigits = 0, ourDigits = 0;
    for (const char* p = library; p != end && *p != 'e'; ++p) libraryDigits += *p >= '1' && *p <= '9';
    for (char c : text.substr(0, text.find('e'))) ourDigits += c >= '1' && c <= '9';
    EXPECT_LE(ourDigits, libraryDigits) << text << " against " << std::string(library, end);
  }
  EXPECT_EQ(shortest(0.3f), "0.3");
}

TEST(StdCompat, ShortestTextReportsTooSmallABuffer) {
  // Three characters cannot hold the digits 1, 2 and 3 together with a point or an exponent.
  char text[3];
  EXPECT_EQ(shortestText(text, text + sizeof text, 0.123f).ec, std::errc::value_too_large);
}

TEST(StdCompat, ReadNumberStopsAndFailsWhereTheLibraryDoes) {
  for (std::string_view text :
       {"1.5", "-0.25e3", ".5", "5.", "1e",  "1e+",       "2x",  "0x10",  " 1",     "+1",
        "",    "-",       ".",  "e5", "inf", "-Infinity", "nan", "1e999", "1e-999", "12.5e-1junk"}) {
    double ours = 7, library = 7;
    const auto a = readNumber(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), library);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    // After a failure there is no value to compare, and NaN is unequal even to itself.
    if (b.ec == std::errc() && !std::isnan(library)) {
      EXPECT_EQ(ours, library) << '"' << text << '"';
    }
  }
  float value = 0;
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the range must be
  // checked for the type asked for.
  const std::string_view big = "1e39";
  EXPECT_EQ(readNumber(big.data(), big.data() + big.size(), value).ec, std::errc::result_out_of_range);
}

TEST(StdCompat, BitCastKeepsTheBits) {
  EXPECT_EQ(bitCast<std::uint32_t>(1.0f), 0x3f800000u);
  EXPECT_EQ(bitCast<float>(bitCast<std::uint32_t>(-0.0f)), -0.0f);
  // -0.0f == 0.0f holds, so the comparison above would miss a lost sign; signbit sees it.
  EXPECT_TRUE(std::signbit(bitCast<float>(0x80000000u)));
}

}  // namespace
}  // namespace topple::compat
