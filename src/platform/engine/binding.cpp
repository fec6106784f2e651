/*
 * Looks up the component and operation a binding names afresh on each use, keeping no result
 * between calls. Calling and problem reporting share resolve, which checks type, operation, target
 * and component in that order and stops at the first failure. Both then demand that the argument's
 * index in OpArg equals the operation's, so they agree on what can run.
 */
#include "platform/engine/binding.h"

#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"

namespace topple {
namespace {

struct Resolved {
  Component* component = nullptr;
  const ComponentType::OperationInfo* operation = nullptr;
  std::string problem;  // empty when both were found
};

const ComponentType* findType(const std::string& name) { return ComponentRegistry::instance().find(name); }

Component* firstComponentOfType(const SceneObject& object, const ComponentType& type) {
  // Matches the type record by address, so a component registered as a derived class is passed
  // over.
  for (Component* c : object.getComponents<Component>())
    if (&c->type() == &type) return c;
  return nullptr;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

Resolved resolve(const Binding& binding) {
  const ComponentType* type = findType(binding.component);
  if (type == nullptr) return {nullptr, nullptr, "no component type named " + quoted(binding.component)};
  const auto* operation = type->operation(binding.operation);
  if (operation == nullptr)
    return {nullptr, nullptr, binding.component + " has no operation " + quoted(binding.operation)};
  const SceneObject* target = binding.target.get();
  // The operation is still returned here, so a non-null operation does not mean the binding
  // resolved.
  if (target == nullptr) return {nullptr, operation, "the target object is missing"};
  Component* component = firstComponentOfType(*target, *type);
  if (component == nullptr)
    return {nullptr, operation, "the target " + quoted(target->path()) + " has no " + binding.component};
  return {component, operation, {}};
}

}  // namespace

void Binding::call() const {
  if (const std::optional<OpArg> arg = argument.value()) call(*arg);
}

void Binding::call(const OpArg& arg) const {
  const Resolved r = resolve(*this);
  // A component is set only together with its operation, so testing it first guards the
  // dereference. Arguments are not converted: an int (index 2) for a float operation (index 3) is
  // dropped.
  if (r.component == nullptr || r.operation->argIndex != arg.index()) return;
  r.operation->call(*r.component, arg);
}

const ComponentType::OperationInfo* Binding::operationInfo() const {
  const ComponentType* type = findType(component);
  return type ? type->operation(operation) : nullptr;
}

std::optional<std::string> Binding::problem() const {
  const std::optional<OpArg> arg = argument.value();
  if (!arg) return "unknown argument kind " + quoted(argument.kind) + " (none, bool, int, float or string)";
  return problemWith(arg->index());
}

std::optional<std::string> Binding::problemWith(std::size_t argIndex) const {
  const Resolved r = resolve(*this);
  // Must come first: operation may be null when a problem is set.
  if (!r.problem.empty()) return r.problem;
  if (r.operation->argIndex != argIndex)
    return component + "." + operation + " takes " + std::string(opArgKindName(r.operation->argIndex)) +
           ", the binding passes " + std::string(opArgKindName(argIndex));
  return std::nullopt;
}

void Binding::visitFields(FieldVisitor& v) {
  v("target", target);
  v("component", component);
  v("operation", operation);
  v("argument", argument);
}

}  // namespace topple
