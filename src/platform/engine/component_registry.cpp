/*
 * Keeps one table of component types, found by file name or by C++ type, created on first use so
 * that static initialisers in other files can register in whatever order they run.
 */
#include "platform/engine/component_registry.h"

#include <stdexcept>

namespace topple {

const ComponentType::OperationInfo* ComponentType::operation(std::string_view name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

ComponentType& ComponentRegistry::insert(std::type_index key, std::unique_ptr<ComponentType> type) {
  if (byName_.count(type->name()) != 0) throw std::logic_error("component type registered twice: " + type->name());
  ComponentType& stored = *type;
  // Points into the object byType_ owns; moving the unique_ptr leaves that address valid.
  byName_[stored.name()] = &stored;
  byType_[key] = std::move(type);
  return stored;
}

}  // namespace topple
