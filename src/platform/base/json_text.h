#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace topple {

// Nesting deeper than this is refused: real content nests about 15 levels, and the readers and
// the scene builder walk documents recursively.
inline constexpr int maxJsonDepth = 100;

// Text that is not JSON, or JSON no reader takes (too deep, a number beyond a double). The
// message names the place ("at line 3, column 7: ...") without nlohmann's exception tag.
class JsonTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a whole document, refusing nesting beyond maxJsonDepth; every failure is a
// JsonTextError.
template <typename Json = nlohmann::json>
Json parseJsonText(std::string_view text) {
  struct TooDeep {};
  auto depthGuard = [](int depth, nlohmann::json::parse_event_t event, const Json&) {
    if (depth >= maxJsonDepth &&
        (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start))
      throw TooDeep{};
    return true;
  };
  try {
    return Json::parse(text, depthGuard);
  } catch (const TooDeep&) {
    throw JsonTextError("nested deeper than " + std::to_string(maxJsonDepth) + " levels");
  } catch (const nlohmann::json::exception& error) {
    const std::string message = error.what();
    const auto tagEnd = message.find("] ");
    throw JsonTextError(tagEnd == std::string::npos ? message : message.substr(tagEnd + 2));
  }
}

// A value as messages quote it: its text cut to about `longest` characters, without writing out
// a large value whole.
template <typename Json>
std::string jsonPreview(const Json& value, std::size_t longest = 40) {
  std::string text;
  if (value.is_array() || value.is_object()) {
    text = value.is_array() ? "[" : "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end() && text.size() <= longest; ++it, first = false) {
      if (!first) text += ",";
      if (value.is_object()) text += Json(it.key()).dump() + ":";
      text += jsonPreview(*it, longest - std::min(longest, text.size()) + 1);
    }
    if (text.size() <= longest) text += value.is_array() ? "]" : "}";
  } else {
    text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  if (text.size() > longest) text = text.substr(0, longest) + "...";
  return text;
}

}  // namespace topple
