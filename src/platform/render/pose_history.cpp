/*
 * Follows drawn objects through an array of entries, each holding two poses and the transform
 * version of the later one. beginStep and endStep must bracket every physics step: the first
 * absorbs moves made outside it, so that any version change the second finds belongs to the step.
 * drawnMatrix starts an entry on first use and blends its two poses only when the last step moved
 * the object.
 */
#include "platform/render/pose_history.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/scene_object.h"

namespace topple::render {
namespace {

// The columns are normalized because quat_cast expects a pure rotation, without scale.
glm::quat rotationOf(const glm::mat4& m) {
  return glm::quat_cast(
      glm::mat3(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])), glm::normalize(glm::vec3(m[2]))));
}

// Position along a straight line, rotation along the shorter arc; the scale (and any shear from
// the parents) is the later pose's, turned with the rotation. At 1 this is exactly `to`.
glm::mat4 between(const glm::mat4& from, const glm::mat4& to, float t) {
  const glm::quat rotationTo = rotationOf(to);
  const glm::quat rotation = glm::slerp(rotationOf(from), rotationTo, t);
  // Undoing the later rotation leaves its scale and shear for the blended one to turn. From 0 to
  // 90 degrees at t = 0.5, `to` is turned back by 90 and forward by 45.
  const glm::mat3 linear = glm::mat3_cast(rotation) * glm::mat3_cast(glm::inverse(rotationTo)) * glm::mat3(to);
  glm::mat4 m(linear);
  m[3] = glm::vec4(glm::mix(glm::vec3(from[3]), glm::vec3(to[3]), t), 1.0f);
  return m;
}

}  // namespace

void PoseHistory::beginStep() {
  for (std::size_t i = 0; i < entries_.size();) {
    Entry& e = entries_[i];
    const SceneObject* object = find(e);
    if (object == nullptr) {
      // The last entry moves into this place, so i stays put to visit it next.
      dropEntry(i);
      continue;
    }
    if (object->transformVersion() != e.version) restartAt(e, *object);
    ++i;
  }
}

void PoseHistory::endStep() {
  for (Entry& e : entries_) {
    const SceneObject* object = find(e);
    e.movedInLastStep = object != nullptr && object->transformVersion() != e.version;
    if (!e.movedInLastStep) continue;
    // `current` is the pose at the step's start, since beginStep refreshed it if it was out of
    // date.
    e.previous = e.current;
    e.current = object->localToWorld();
    e.version = object->transformVersion();
  }
}

glm::mat4 PoseHistory::drawnMatrix(const SceneObject& object, float stepFraction) {
  Entry& e = entryFor(object);
  // A move after the step ends the blend, or a teleported object would be drawn partway along its
  // jump.
  if (object.transformVersion() != e.version) restartAt(e, object);
  if (!e.movedInLastStep) return e.current;
  return between(e.previous, e.current, stepFraction);
}

void PoseHistory::clear() {
  entries_.clear();
  entryBySlot_.clear();
}

const SceneObject* PoseHistory::find(const Entry& entry) {
  return static_cast<const SceneObject*>(ObjectRegistry::instance().find(entry.object));
}

// The reference holds only until an entry is added or dropped.
PoseHistory::Entry& PoseHistory::entryFor(const SceneObject& object) {
  const ObjectRegistry::Id id = object.registryId();
  if (id.slot >= entryBySlot_.size()) entryBySlot_.resize(id.slot + 1, 0);
  if (const std::uint32_t index = entryBySlot_[id.slot]; index != 0) {
    Entry& e = entries_[index - 1];
    // Otherwise the slot's earlier object is gone and this is a new one in its place.
    if (e.object != id) {
      e.object = id;
      restartAt(e, object);
    }
    return e;
  }
  Entry& e = entries_.emplace_back();
  e.object = id;
  restartAt(e, object);
  entryBySlot_[id.slot] = static_cast<std::uint32_t>(entries_.size());
  return e;
}

void PoseHistory::restartAt(Entry& entry, const SceneObject& object) {
  entry.version = object.transformVersion();
  entry.current = object.localToWorld();
  entry.previous = entry.current;
  entry.movedInLastStep = false;
}

void PoseHistory::dropEntry(std::size_t index) {
  entryBySlot_[entries_[index].object.slot] = 0;
  // The last entry fills the gap and its slot must follow: dropping index 1 of 4 moves entry 3
  // there and stores 2.
  if (index + 1 != entries_.size()) {
    entries_[index] = entries_.back();
    entryBySlot_[entries_[index].object.slot] = static_cast<std::uint32_t>(index + 1);
  }
  entries_.pop_back();
}

}  // namespace topple::render
