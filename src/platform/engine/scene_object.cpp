/*
 * Keeps a scene tree consistent while objects are moved, re-parented, switched on or off and given
 * components. Each object stores only local position, rotation and scale; world values are
 * computed by walking up the parents on every call, and the world setters convert back to local
 * ones. A change of activity is first written through the subtree, then reported to the engine as
 * one list, parents before children. An object without a parent uses the engine's roots_ as its
 * sibling list.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace topple {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string tag) {
  if (tag == tag_) return;
  // Removal runs while tag_ still holds the old tag, insertion once it holds the new one.
  engine_->unindexTag(*this);
  tag_ = std::move(tag);
  engine_->indexTag(*this);
}

void SceneObject::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  std::vector<SceneObject*> changed;
  // The list stays empty when an inactive ancestor already decides the outcome, and the engine
  // then hears nothing.
  updateActiveInHierarchy(changed);
  if (changed.empty()) return;
  if (active) engine_->onHierarchyActivated(changed);
  else engine_->onHierarchyDeactivated(changed);
}

void SceneObject::updateActiveInHierarchy(std::vector<SceneObject*>& changed) {
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  const bool active = inScene_ && activeSelf_ && parentActive && !dying_;
  // Descendants depend on their ancestors only through this flag, so an unchanged result ends the
  // walk. With A > B > C and B switched off itself, activating A records A alone.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  changed.push_back(this);
  for (SceneObject* c : children_) c->updateActiveInHierarchy(changed);
}

SceneObject* SceneObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Takes the first child that matches each name and does not backtrack: with two children named A,
// "A/B" fails if only the second holds B. An empty path returns this object.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto it = std::find_if(current->children_.begin(), current->children_.end(),
                           [name](const SceneObject* c) { return c->name_ == name; });
    if (it == current->children_.end()) return nullptr;
    current = *it;
  }
  return const_cast<SceneObject*>(current);
}

SceneObject* findAtPath(const std::vector<SceneObject*>& roots, std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (SceneObject* root : roots) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (SceneObject* found = root->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

int SceneObject::siblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  // An object missing from the list, such as a parentless one outside the scene, reads 0 just like
  // a first sibling.
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void SceneObject::setSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // Clamped after the removal, when size() is the end position: among four siblings an index of 9
  // becomes 3, the last place.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p != nullptr; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

namespace {
// The scales multiplied up the chain: exact for uniform scales; a non-uniform scale under a
// rotation has no exact local equivalent anyway.
glm::vec3 chainScale(const SceneObject* object) {
  glm::vec3 scale(1.0f);
  for (; object != nullptr; object = object->parent()) scale *= object->localScale();
  return scale;
}
}  // namespace

void SceneObject::setParent(SceneObject* parent, bool keepWorldPlacement) {
  // Hanging an object under itself or a descendant would close a loop, and the walks up parent_
  // would not end.
  if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
  // Leaving a tree whose destroy moments run would outlive them; joining it would skip them.
  if (dying_ || (parent && parent->dying_)) {
    log::warning("cannot re-parent " + path() + " while a tree being destroyed is involved");
    return;
  }
  // Read before parent_ changes, because all three values are computed through the parent chain.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = chainScale(this);

  auto& oldSiblings = parent_ ? parent_->children_ : engine_->roots_;
  std::erase(oldSiblings, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else if (inScene_) engine_->roots_.push_back(this);

  if (keepWorldPlacement) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const glm::vec3 parentScale = chainScale(parent_);
    // A world scale of 2 under a chain scaled by 4 gives a local 0.5. Where the chain's scale is 0
    // the axis keeps its local value, as there is nothing to divide by.
    for (int axis = 0; axis < 3; ++axis)
      if (parentScale[axis] != 0.0f) localScale_[axis] = worldScale[axis] / parentScale[axis];
  }
  // Needed even when no setter ran above: the same local values can mean another world placement
  // under the new parent.
  markTransformChanged();

  std::vector<SceneObject*> changed;
  updateActiveInHierarchy(changed);
  if (changed.empty()) return;
  // Every object in the list switched the same way as this one, so its flag picks the call.
  if (activeInHierarchy_) engine_->onHierarchyActivated(changed);
  else engine_->onHierarchyDeactivated(changed);
}

glm::vec3 SceneObject::localEulerAngles() const { return toEulerDegrees(localRotation_); }

void SceneObject::setLocalPosition(glm::vec3 position) {
  localPosition_ = position;
  markTransformChanged();
}

void SceneObject::setLocalRotation(glm::quat rotation) {
  // Normalizing on each write keeps rounding errors from building up over repeated turns such as
  // rotateLocal's.
  localRotation_ = glm::normalize(rotation);
  markTransformChanged();
}

void SceneObject::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(eulerDegrees(degrees)); }

void SceneObject::setLocalScale(glm::vec3 scale) {
  localScale_ = scale;
  markTransformChanged();
}

glm::mat4 SceneObject::localToWorld() const {
  // The rightmost factor acts first: scale, then rotation, then translation, and after them the
  // parent's matrix.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 SceneObject::position() const {
  return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void SceneObject::setPosition(glm::vec3 position) {
  setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(position, 1.0f)) : position);
}

void SceneObject::setRotation(glm::quat rotation) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void SceneObject::rotateLocal(glm::vec3 axis, float degrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would use the
  // parent's. The axis may have any length except zero.
  setLocalRotation(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

void SceneObject::markTransformChanged() {
  ++transformVersion_;
  // Stored values of a child do not change when an ancestor moves, so the version has to grow
  // through the whole subtree, at a cost that rises with its size.
  for (SceneObject* c : children_) c->markTransformChanged();
}

Component* SceneObject::addComponent(const ComponentType& type) { return attachComponent(type.create(), type); }

Component* SceneObject::attachComponent(std::unique_ptr<Component> component, const ComponentType& type) {
  Component* c = component.get();
  // Both back pointers are set before onAttach runs, so the hook can already reach its object and
  // type.
  c->object_ = this;
  c->type_ = &type;
  components_.push_back(std::move(component));
  c->onAttach();
  if (activeInHierarchy_) {
    engine_->createComponent(*c);
    engine_->enableComponent(*c);
  }
  return c;
}

glm::quat eulerDegrees(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // toEulerDegrees takes its matrix terms from this exact product order, so the two must change
  // together.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must read as 0 to keep
  // the range half open. Otherwise -90 gives 270 and 725 gives 5.
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

glm::vec3 toEulerDegrees(glm::quat rotation) {
  // For R = Ry * Rx * Rz: r12 = -sin x, r02 / r22 give y, r10 / r11 give z (glm is column-major,
  // so r_ij is m[j][i]).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // Rounding can push the sine just past 1, where asin would return NaN.
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX), y, z;
  // Within about 0.26 degrees of vertical the cosine of x nears 0, and with it both arguments of
  // each atan2 below, so they no longer fix an angle.
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: z folds into y
    // With z taken as 0 the first matrix column is (cos y, 0, -sin y), which gives y alone.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace topple
