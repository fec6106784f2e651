#pragma once

#include <stdexcept>
#include <string>

namespace topple::input {

// A scripted input that cannot be used. The message says where ("file:line" or the command-line
// option and its argument) and what is wrong.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace topple::input
