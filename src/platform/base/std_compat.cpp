/*
 * Converts between floats and text where the library's charconv lacks it. Reading first measures
 * the number's prefix by from_chars' rules in numberEnd, and only that prefix is copied and handed
 * to strtod or strtof, so their wider grammar never applies. Writing tries growing precisions
 * until the text reads back as the same value.
 */
#include "platform/base/std_compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace topple::compat {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipDigits(const char* p, const char* last) {
  while (p != last && isDigit(*p)) ++p;
  return p;
}

bool startsWithWord(const char* p, const char* last, const char* word) {
  const std::size_t length = std::strlen(word);
  if (static_cast<std::size_t>(last - p) < length) return false;
  // Setting bit 0x20 lowers an ASCII capital, so "INF" matches "inf"; word must be given in lower
  // case.
  for (std::size_t i = 0; i < length; ++i)
    if ((p[i] | 0x20) != word[i]) return false;
  return true;
}

// The end of the longest prefix in from_chars' general format, or `first` when there is none.
const char* numberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (startsWithWord(p, last, "infinity")) return p + 8;
  if (startsWithWord(p, last, "inf") || startsWithWord(p, last, "nan")) return p + 3;
  const char* mantissa = p;
  p = skipDigits(p, last);
  bool digits = p != mantissa;
  if (p != last && *p == '.') {
    const char* fraction = p + 1;
    const char* end = skipDigits(fraction, last);
    // "5." and ".5" take the dot in; a lone "." has digits on neither side and is no number.
    if (digits || end != fraction) p = end;
    digits = digits || end != fraction;
  }
  if (!digits) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    const char* end = skipDigits(exponent, last);
    // An exponent without digits stays outside the number: "2e+" ends after the 2.
    if (end != exponent) p = end;
  }
  return p;
}

template <class Number>
std::from_chars_result readAs(const char* first, const char* last, Number& value,
                              Number (*parse)(const char*, char**)) {
  const char* end = numberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // The parser needs a terminating null, which the caller's range need not have.
  const std::string text(first, end);
  errno = 0;
  const Number parsed = parse(text.c_str(), nullptr);
  // ERANGE may also come with a tiny but nonzero result, which is kept. On either error value
  // stays untouched.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result shortestText(char* first, char* last, float value) {
  char text[32];
  int length = 0;
  for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    // NaN equals nothing, itself included, so it leaves the loop by its own test.
    if (std::isnan(value) || std::strtof(text, nullptr) == value) break;
  }
  if (length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

std::from_chars_result readNumber(const char* first, const char* last, double& value) {
  return readAs<double>(first, last, value, std::strtod);
}

std::from_chars_result readNumber(const char* first, const char* last, float& value) {
  return readAs<float>(first, last, value, std::strtof);
}

}  // namespace topple::compat
