#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/engine/binding_argument.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_object.h"

namespace topple {
class FieldVisitor;
class SceneObject;

// A persistent listener written in a scene file: calls an operation, by name through the
// component registry, on the first component of a type on a target object.
//   {"target": <reference to an object>, "component": "LevelChanger", "operation": "ButtonGo",
//    "argument": {"kind": "int", "int": 0}}
// A binding that cannot run (target gone, no such component, unknown operation, an argument of
// the wrong kind) does nothing when called; problemWith says why, for the content checks.
struct Binding {
  Ref<SceneObject> target;
  std::string component;  // the component type's name in files
  std::string operation;
  BindingArgument argument;

  // Calls the operation with its own argument, or with `arg`, when the binding resolves and the
  // operation takes an argument of that kind.
  void call() const;
  void call(const OpArg& arg) const;
  // The operation named, when the component type and the operation exist (the target aside).
  const ComponentType::OperationInfo* operationInfo() const;
  // Why call() would do nothing, or call with an argument of the kind at `argIndex` of OpArg;
  // nullopt when it would run.
  std::optional<std::string> problem() const;
  std::optional<std::string> problemWith(std::size_t argIndex) const;

  void visitFields(FieldVisitor& v);
};

}  // namespace topple
