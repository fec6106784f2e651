#pragma once

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace topple {

// One fault in a content file: which file, where in it (a JSON pointer) and what is wrong.
struct ContentFault {
  std::string file;
  std::string pointer;
  std::string message;

  // "file: /pointer: message"
  std::string describe() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message; }
  friend bool operator==(const ContentFault&, const ContentFault&) = default;
  // An order, so that faults seen before are found in a set rather than by a walk along the list.
  // Written out: the web build's standard library has no three-way comparison of strings.
  friend bool operator<(const ContentFault& a, const ContentFault& b) {
    return std::tie(a.file, a.pointer, a.message) < std::tie(b.file, b.pointer, b.message);
  }
};

// Thrown when content cannot be used; carries every fault found, not just the first.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(std::vector<ContentFault> faults)
      : std::runtime_error(join(faults)), faults_(std::move(faults)) {}
  explicit ContentError(ContentFault fault) : ContentError(std::vector<ContentFault>{std::move(fault)}) {}

  const std::vector<ContentFault>& faults() const { return faults_; }

 private:
  static std::string join(const std::vector<ContentFault>& faults) {
    std::string text;
    for (const auto& f : faults) text += (text.empty() ? "" : "\n") + f.describe();
    return text;
  }
  std::vector<ContentFault> faults_;
};

}  // namespace topple
