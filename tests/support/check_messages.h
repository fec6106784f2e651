#pragma once

#include <string>
#include <utility>
#include <vector>

namespace topple::testing_support {

// The messages a content check gives, in the order it gives them: `check` runs the check with
// the function it hands each message to.
template <class Check>
std::vector<std::string> messagesOf(const Check& check) {
  std::vector<std::string> messages;
  check([&messages](std::string message) { messages.push_back(std::move(message)); });
  return messages;
}

}  // namespace topple::testing_support
