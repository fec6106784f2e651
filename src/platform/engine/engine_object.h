#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/engine/object_registry.h"

namespace topple {

// Common base of scene objects and components: the identity that handles refer to.
class EngineObject {
 public:
  EngineObject() : id_(ObjectRegistry::instance().add(this)) {}
  // A copy is a new object with its own identity.
  EngineObject(const EngineObject&) : EngineObject() {}
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() { ObjectRegistry::instance().remove(id_); }

  ObjectRegistry::Id registryId() const { return id_; }

 private:
  ObjectRegistry::Id id_;
};

// A generation-checked handle to a scene object or component. It tests false once the object's
// destruction has taken effect, so components keep these across frames instead of pointers.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->registryId() : ObjectRegistry::Id{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The object, or nullptr once it is gone.
  T* get() const { return static_cast<T*>(ObjectRegistry::instance().find(id_)); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { id_ = {}; }

  // Handles are equal when they name the same object, gone or not: two stale handles to
  // different objects differ, and a stale handle is not the empty one.
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  ObjectRegistry::Id id_;
};

}  // namespace topple
