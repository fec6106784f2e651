/*
 * Converts between the kind-and-fields form that files use and the OpArg variant that operations
 * take. The variant's index links the two: of turns it into a kind name, and value picks the
 * alternative back from that name.
 */
#include "platform/engine/binding_argument.h"

#include <array>

#include "platform/engine/field_visitor.h"

namespace topple {
namespace {
// The order must follow OpArg's alternatives. A name left out would still compile, leaving an
// empty string at the end.
constexpr std::array<std::string_view, std::variant_size_v<OpArg>> kindNames = {"none", "bool", "int", "float",
                                                                                "string"};
}  // namespace

std::string_view opArgKindName(std::size_t index) { return index < kindNames.size() ? kindNames[index] : "?"; }

BindingArgument BindingArgument::of(const OpArg& value) {
  BindingArgument argument;
  argument.kind = opArgKindName(value.index());
  // An OpArg holding monostate matches no branch, leaving kind "none" and default fields.
  if (const auto* b = std::get_if<bool>(&value)) argument.boolValue = *b;
  else if (const auto* i = std::get_if<std::int32_t>(&value)) argument.intValue = *i;
  else if (const auto* f = std::get_if<float>(&value)) argument.floatValue = *f;
  else if (const auto* s = std::get_if<std::string>(&value)) argument.stringValue = *s;
  return argument;
}

std::optional<OpArg> BindingArgument::value() const {
  if (kind == "none") return OpArg{};
  if (kind == "bool") return OpArg{boolValue};
  if (kind == "int") return OpArg{intValue};
  if (kind == "float") return OpArg{floatValue};
  if (kind == "string") return OpArg{stringValue};
  return std::nullopt;
}

void BindingArgument::visitFields(FieldVisitor& v) {
  v("kind", kind);
  v("bool", boolValue);
  v("int", intValue);
  v("float", floatValue);
  v("string", stringValue);
}

}  // namespace topple
