#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component_registry.h"

namespace topple {
class FieldVisitor;

// The one argument a binding passes to its operation, as a scene file writes it:
//   {"kind": "int", "int": 3}     {"kind": "string", "string": "coin"}     absent: no argument
// Only the field named by the kind is read; the others keep their defaults.
struct BindingArgument {
  std::string kind = "none";  // "none", "bool", "int", "float" or "string"
  bool boolValue = false;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;

  static BindingArgument of(const OpArg& value);
  // The value to pass, or nullopt when the kind is none of the five.
  std::optional<OpArg> value() const;

  void visitFields(FieldVisitor& v);
};

// The file name of the kind held at this index of OpArg: "none", "bool", "int", "float", "string".
std::string_view opArgKindName(std::size_t index);

}  // namespace topple
