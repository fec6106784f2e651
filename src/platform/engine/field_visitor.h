#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_object.h"

namespace topple {

class Component;
class SceneObject;

// A type-erased view of one reference field (a Ref to a scene object or to a component type).
class RefField {
 public:
  virtual ~RefField() = default;
  // The referenced object or component, nullptr when empty or gone.
  virtual EngineObject* target() const = 0;
  // The scene object behind the target: itself, or the component's object.
  virtual SceneObject* targetObject() const = 0;
  // Points the field at `object` (for a component field: at its first component of the field's
  // type). Returns false, leaving the field unchanged, when the object has no such component.
  virtual bool assignObject(SceneObject* object) = 0;
  // Points the field at exactly this object or component; false when the type does not fit.
  virtual bool assignExact(EngineObject* target) = 0;
  // What the field refers to, for messages: "object" or a component type's file name.
  virtual std::string typeName() const = 0;
};

// One visitor serves loading a component's fields from files, dumping them, and remapping the
// references of a cloned tree. A component lists its fields in visitFields:
//   void visitFields(FieldVisitor& v) override { v("speed", speed); v("go", go); }
// Lists (std::vector) and records (structs with their own visitFields) nest.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void visit(std::string_view name, bool& value) = 0;
  virtual void visit(std::string_view name, std::int32_t& value) = 0;
  virtual void visit(std::string_view name, float& value) = 0;
  virtual void visit(std::string_view name, double& value) = 0;
  virtual void visit(std::string_view name, std::string& value) = 0;
  virtual void visit(std::string_view name, glm::vec2& value) = 0;
  virtual void visit(std::string_view name, glm::vec3& value) = 0;
  virtual void visit(std::string_view name, glm::vec4& value) = 0;
  virtual void visit(std::string_view name, RefField& value) = 0;
  // A list field: `size` holds the list's current size; a reader sets it to the size in the
  // file. Returns false to skip the list (a reader whose file does not set it).
  virtual bool enterList(std::string_view name, std::size_t& size) = 0;
  virtual void leaveList() = 0;
  virtual bool enterRecord(std::string_view name) = 0;
  virtual void leaveRecord() = 0;

  template <class T>
  void operator()(std::string_view name, T& value);
};

template <class T>
class RefFieldOf final : public RefField {
 public:
  explicit RefFieldOf(Ref<T>& ref) : ref_(ref) {}
  EngineObject* target() const override { return ref_.get(); }
  SceneObject* targetObject() const override;
  bool assignObject(SceneObject* object) override;
  bool assignExact(EngineObject* target) override;
  std::string typeName() const override;

 private:
  Ref<T>& ref_;
};

template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) {
  t.visitFields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
  if constexpr (IsRef<T>::value) {
    RefFieldOf adapter(value);
    visit(name, adapter);
  } else if constexpr (IsVector<T>::value) {
    static_assert(!std::is_same_v<T, std::vector<bool>>, "use std::vector<int> for flags");
    std::size_t size = value.size();
    if (!enterList(name, size)) return;
    value.resize(size);
    for (auto& element : value) (*this)("", element);
    leaveList();
  } else if constexpr (FieldRecord<T>) {
    if (!enterRecord(name)) return;
    value.visitFields(*this);
    leaveRecord();
  } else {
    visit(name, value);
  }
}

}  // namespace topple

#include "platform/engine/scene_object.h"

namespace topple {

template <class T>
SceneObject* RefFieldOf<T>::targetObject() const {
  T* t = ref_.get();
  if (t == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) return t;
  else return &t->object();
}

template <class T>
bool RefFieldOf<T>::assignObject(SceneObject* object) {
  if (object == nullptr) {
    ref_.reset();
    return true;
  }
  if constexpr (std::is_same_v<T, SceneObject>) {
    ref_ = object;
    return true;
  } else {
    T* component = object->getComponent<T>();
    if (component == nullptr) return false;
    ref_ = component;
    return true;
  }
}

template <class T>
bool RefFieldOf<T>::assignExact(EngineObject* target) {
  if (target == nullptr) {
    ref_.reset();
    return true;
  }
  T* typed = dynamic_cast<T*>(target);
  if (typed == nullptr) return false;
  ref_ = typed;
  return true;
}

template <class T>
std::string RefFieldOf<T>::typeName() const {
  if constexpr (std::is_same_v<T, SceneObject>) return "object";
  else return ComponentRegistry::instance().nameOf<T>();
}

}  // namespace topple
