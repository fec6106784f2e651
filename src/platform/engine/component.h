#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/content_error.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/hooks.h"

namespace topple {

class Collider;
class ComponentType;
class Engine;
class FieldVisitor;
class SceneObject;
class Task;
struct Contact;

// Base of every component. Hooks are the engine's moments; a type overrides the ones it needs
// and is called only for those. Fields that scene files set are exposed through visitFields.
class Component : public EngineObject {
 public:
  Component() = default;
  // Copies carry the fields of the derived type but none of the engine's bookkeeping: a copy
  // belongs to no object until the engine attaches it.
  Component(const Component& other) : EngineObject(other), enabled_(other.enabled_) {}
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Engine& engine() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a resumable task owned by this component; its first step runs at once.
  void startTask(Task task);

  virtual void visitFields(FieldVisitor&) {}
  // What in the fields read from a file cannot work although every value has the right type
  // (an unknown mesh name, a binding to an operation that does not exist). Each fault's pointer
  // is relative to the component; the loader adds the file and the component's place in it.
  virtual std::vector<ContentFault> contentFaults() const { return {}; }

  // Put on its object (added, staged from a file or copied with a clone), before any other
  // moment and whether or not the object is active: object() and engine() hold from here on.
  virtual void onAttach() {}
  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onContactBegin(const Contact&) {}
  virtual void onContactEnd(const Contact&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onBecameInvisible() {}
  virtual void onAppPause(bool /*paused*/) {}
  virtual void onAppFocus(bool /*focused*/) {}
  virtual void onAppQuit() {}
  virtual void onDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;  // onCreate has run
  bool started_ = false;  // onStart has run
  bool live_ = false;     // counted as enabled in an active hierarchy (onEnable ran)
  bool destroyQueued_ = false;
  int hookSlot_[3] = {-1, -1, -1};  // positions in the engine's per-frame dispatch lists
};

// Which hooks T overrides, decided at compile time: taking the address of a hook that T merely
// inherits yields a pointer to Component's member.
template <class T>
constexpr HookMask hookMaskOf() {
  HookMask m = 0;
  auto mark = [&m](bool overridden, Hook h) {
    if (overridden) m |= static_cast<HookMask>(h);
  };
  mark(!std::is_same_v<decltype(&T::onCreate), decltype(&Component::onCreate)>, Hook::Create);
  mark(!std::is_same_v<decltype(&T::onStart), decltype(&Component::onStart)>, Hook::Start);
  mark(!std::is_same_v<decltype(&T::onFrame), decltype(&Component::onFrame)>, Hook::Frame);
  mark(!std::is_same_v<decltype(&T::onLateFrame), decltype(&Component::onLateFrame)>, Hook::LateFrame);
  mark(!std::is_same_v<decltype(&T::onPhysicsStep), decltype(&Component::onPhysicsStep)>, Hook::PhysicsStep);
  mark(!std::is_same_v<decltype(&T::onEnable), decltype(&Component::onEnable)>, Hook::Enable);
  mark(!std::is_same_v<decltype(&T::onDisable), decltype(&Component::onDisable)>, Hook::Disable);
  mark(!std::is_same_v<decltype(&T::onContactBegin), decltype(&Component::onContactBegin)>, Hook::ContactBegin);
  mark(!std::is_same_v<decltype(&T::onContactEnd), decltype(&Component::onContactEnd)>, Hook::ContactEnd);
  mark(!std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Component::onTriggerEnter)>, Hook::TriggerEnter);
  mark(!std::is_same_v<decltype(&T::onBecameInvisible), decltype(&Component::onBecameInvisible)>,
       Hook::BecameInvisible);
  mark(!std::is_same_v<decltype(&T::onAppPause), decltype(&Component::onAppPause)>, Hook::AppPause);
  mark(!std::is_same_v<decltype(&T::onAppFocus), decltype(&Component::onAppFocus)>, Hook::AppFocus);
  mark(!std::is_same_v<decltype(&T::onAppQuit), decltype(&Component::onAppQuit)>, Hook::AppQuit);
  mark(!std::is_same_v<decltype(&T::onDestroy), decltype(&Component::onDestroy)>, Hook::Destroy);
  return m;
}

}  // namespace topple
