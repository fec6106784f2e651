/*
 * Keeps the angles last written per object and returns them while they still convert to its
 * current rotation.
 */
#include "platform/animation/euler_memory.h"

#include "platform/engine/scene_object.h"

namespace topple::animation {

glm::vec3 EulerMemory::anglesOf(const SceneObject& object) const {
  for (const Entry& e : entries_)
    if (e.object.get() == &object && object.localRotation() == eulerDegrees(e.angles)) return e.angles;
  return object.localEulerAngles();
}

void EulerMemory::write(SceneObject& object, glm::vec3 angles) {
  object.setLocalEulerAngles(angles);
  // Entries of destroyed objects go too, and the object's old entry makes way for the new.
  std::erase_if(entries_, [&object](const Entry& e) { return !e.object || e.object.get() == &object; });
  entries_.push_back({&object, angles});
}

}  // namespace topple::animation
