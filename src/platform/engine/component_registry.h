#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>

#include "platform/engine/component.h"

namespace topple {

// The argument a button or animation event passes to an operation, as written in a scene file.
using OpArg = std::variant<std::monostate, bool, std::int32_t, float, std::string>;

// What the engine knows of one component type: its name in files, how to make and copy one,
// which hooks it implements and the operations that scene bindings call by name.
class ComponentType {
 public:
  using Operation = std::function<void(Component&, const OpArg&)>;
  struct OperationInfo {
    Operation call;
    std::size_t argIndex;  // index into OpArg of the argument it takes (0: none)
  };

  const std::string& name() const { return name_; }
  HookMask hooks() const { return hooks_; }
  bool implements(Hook hook) const { return has(hooks_, hook); }
  std::unique_ptr<Component> create() const { return create_(); }
  std::unique_ptr<Component> copy(const Component& original) const { return copy_(original); }
  const OperationInfo* operation(std::string_view name) const;
  const std::map<std::string, OperationInfo, std::less<>>& operations() const { return operations_; }

 private:
  friend class ComponentRegistry;
  template <class T>
  friend class ComponentRegistration;

  std::string name_;
  HookMask hooks_ = 0;
  std::function<std::unique_ptr<Component>()> create_;
  std::function<std::unique_ptr<Component>(const Component&)> copy_;
  std::map<std::string, OperationInfo, std::less<>> operations_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  // The type registered under this name in files, or nullptr.
  const ComponentType* find(std::string_view name) const;
  // The type of T; a type that was never registered by name (one made in a test) is registered
  // under its compiler name on first use, made unique: classes in different files' anonymous
  // namespaces may share one.
  template <class T>
  const ComponentType& typeFor() {
    auto it = byType_.find(std::type_index(typeid(T)));
    if (it != byType_.end()) return *it->second;
    std::string name = typeid(T).name();
    for (int n = 2; byName_.count(name) != 0; ++n) name = std::string(typeid(T).name()) + "#" + std::to_string(n);
    return add<T>(std::move(name));
  }

  // T's name in files, without registering it (T may be an abstract base such as a collider).
  template <class T>
  std::string nameOf() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it != byType_.end() ? it->second->name() : typeid(T).name();
  }

  template <class T>
  ComponentType& add(std::string name) {
    auto type = std::make_unique<ComponentType>();
    type->name_ = std::move(name);
    type->hooks_ = hookMaskOf<T>();
    type->create_ = [] { return std::make_unique<T>(); };
    type->copy_ = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
    return insert(std::type_index(typeid(T)), std::move(type));
  }

 private:
  ComponentType& insert(std::type_index key, std::unique_ptr<ComponentType> type);

  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType_;
  std::map<std::string, ComponentType*, std::less<>> byName_;
};

namespace detail {
template <class A>
constexpr std::size_t opArgIndex() {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, bool>) return 1;
  else if constexpr (std::is_same_v<Plain, std::int32_t>) return 2;
  else if constexpr (std::is_same_v<Plain, float>) return 3;
  else {
    static_assert(std::is_same_v<Plain, std::string>, "operations take bool, int, float or string");
    return 4;
  }
}
}  // namespace detail

// Registers T under its file name; chain .operation(...) for each operation that buttons and
// animation events may call. Used from a static initialiser in the component's own .cpp file.
template <class T>
class ComponentRegistration {
 public:
  explicit ComponentRegistration(std::string name) : type_(&ComponentRegistry::instance().add<T>(std::move(name))) {}

  ComponentRegistration& operation(std::string name, void (T::*method)()) {
    type_->operations_[std::move(name)] = {[method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); }, 0};
    return *this;
  }
  template <class A>
  ComponentRegistration& operation(std::string name, void (T::*method)(A)) {
    using Plain = std::remove_cvref_t<A>;
    constexpr std::size_t index = detail::opArgIndex<A>();
    type_->operations_[std::move(name)] = {[method](Component& c, const OpArg& arg) {
                                             const Plain* value = std::get_if<index>(&arg);
                                             (static_cast<T&>(c).*method)(value ? *value : Plain{});
                                           },
                                           index};
    return *this;
  }

 private:
  ComponentType* type_;
};

}  // namespace topple
