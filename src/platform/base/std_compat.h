#pragma once

// The few standard-library pieces the code uses that the web build's library (libc++ 13) lacks:
// float text conversion, bit_cast and the coroutine header. Elsewhere they are the standard's own.

#include <charconv>
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace topple::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace topple::coro
#else
#include <experimental/coroutine>
namespace topple::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace topple::coro
#endif

namespace topple::compat {

// Without the library's float conversions: the shortest "%g" text that reads back as the same
// value, and a reader of from_chars' general format (no leading blank or '+') through strtod.
std::to_chars_result shortestText(char* first, char* last, float value);
std::from_chars_result readNumber(const char* first, const char* last, double& value);
std::from_chars_result readNumber(const char* first, const char* last, float& value);

inline std::to_chars_result toChars(char* first, char* last, float value) {
#if __cpp_lib_to_chars
  return std::to_chars(first, last, value);
#else
  return shortestText(first, last, value);
#endif
}

template <class Number>
std::from_chars_result fromChars(const char* first, const char* last, Number& value) {
#if !__cpp_lib_to_chars
  if constexpr (std::is_floating_point_v<Number>) return readNumber(first, last, value);
  else
#endif
    return std::from_chars(first, last, value);
}

template <class To, class From>
To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace topple::compat
