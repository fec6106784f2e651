#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

class ComponentType;
class Engine;

// An object of the scene: a name, a tag, an active flag, a place in the hierarchy, a transform
// and its components. Objects are created and destroyed only through the Engine, which owns
// them. Positions are in a left-handed frame: +X right, +Y up, +Z forward along the course.
class SceneObject : public EngineObject {
 public:
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;

  Engine& engine() const { return *engine_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);

  // Own flag, and whether the object and all its ancestors are active in the open scene.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // A template held by the resources: never active, never found by searches.
  bool isAsset() const { return asset_; }

  SceneObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr when the index is out of range.
  SceneObject* child(int index) const;
  const std::vector<SceneObject*>& children() const { return children_; }
  // The direct child with this name, or a path of names separated by '/'.
  SceneObject* find(std::string_view path) const;
  // Names from the root down, separated by '/'.
  std::string path() const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // Re-parents (nullptr makes a root object), keeping the world placement when asked.
  void setParent(SceneObject* parent, bool keepWorldPlacement = true);
  bool isDescendantOf(const SceneObject& ancestor) const;

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;
  void setLocalPosition(glm::vec3 position);
  void setLocalRotation(glm::quat rotation);
  void setLocalEulerAngles(glm::vec3 degrees);
  void setLocalScale(glm::vec3 scale);

  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(glm::vec3 position);
  void setRotation(glm::quat rotation);
  glm::mat4 localToWorld() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  // Turns the object about one of its own axes (local space), in degrees.
  void rotateLocal(glm::vec3 axis, float degrees);
  // Grows whenever this object's world placement may have changed (its own or an ancestor's).
  std::uint64_t transformVersion() const { return transformVersion_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) found.push_back(t);
    return found;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (SceneObject* c : children_)
      if (auto* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* addComponent();
  Component* addComponent(const ComponentType& type);

 private:
  friend class Engine;
  SceneObject(Engine& engine, std::string name);

  Component* attachComponent(std::unique_ptr<Component> component, const ComponentType& type);
  void updateActiveInHierarchy(std::vector<SceneObject*>& changed);
  void markTransformChanged();

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inScene_ = false;  // attached to the open scene (not staged, not an asset)
  bool asset_ = false;
  bool destroyQueued_ = false;
  bool dying_ = false;  // its tree's destroy moments are running: it stays inactive and in place
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t transformVersion_ = 0;
  std::size_t ownerSlot_ = 0;  // index in the engine's table of owned objects
  std::size_t tagSlot_ = 0;    // index in the tag index bucket
  bool tagIndexed_ = false;
};

// Rotation from Euler angles in degrees, applied about z, then x, then y.
glm::quat eulerDegrees(glm::vec3 degrees);
// The inverse of eulerDegrees, each angle in [0, 360).
glm::vec3 toEulerDegrees(glm::quat rotation);

// The object at a path of names ("Canvas/HUD/Coins") from the first of `roots` with the path's
// first name that holds the rest; nullptr when none does.
SceneObject* findAtPath(const std::vector<SceneObject*>& roots, std::string_view path);

}  // namespace topple

#include "platform/engine/component_registry.h"

namespace topple {

template <class T>
T* SceneObject::addComponent() {
  return static_cast<T*>(attachComponent(std::make_unique<T>(), ComponentRegistry::instance().typeFor<T>()));
}

}  // namespace topple
