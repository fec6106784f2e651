#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_object.h"

namespace topple {
class SceneObject;
}

namespace topple::render {

// The poses objects are drawn in. Physics runs in fixed steps and frames fall between them, so an
// object that a step moved (a body, the camera its controller advances) is drawn between its
// poses after the last two steps, by how far game time has run into the next step; an object
// moved outside a step (per-frame work, a reset, a teleport) is drawn where it is, and its
// history starts again there. Moves are told apart by SceneObject::transformVersion(), which
// grows when an object or an ancestor moves. The objects themselves are never changed: game
// logic keeps reading the real poses.
//
// Only objects that have been drawn are followed; a history is dropped once its object is gone.
class PoseHistory {
 public:
  // Before a physics step's work: whatever moved since the last step moved outside one.
  void beginStep();
  // After the step's work and the physics world's step: whatever moved since beginStep moved in
  // the step.
  void endStep();
  // The world matrix to draw the object with, `stepFraction` (0..1) of the way from its pose
  // before the last step to its pose after it when that step moved it; its pose now otherwise.
  glm::mat4 drawnMatrix(const SceneObject& object, float stepFraction);
  void clear();

 private:
  struct Entry {
    ObjectRegistry::Id object;
    std::uint64_t version = 0;  // the object's transform version when `current` was taken
    glm::mat4 previous{1.0f};   // before the last step that moved it
    glm::mat4 current{1.0f};
    bool movedInLastStep = false;
  };

  static const SceneObject* find(const Entry& entry);
  Entry& entryFor(const SceneObject& object);
  static void restartAt(Entry& entry, const SceneObject& object);
  void dropEntry(std::size_t index);

  std::vector<Entry> entries_;
  // By registry slot of the object: 1 + its entry's index, 0 for none. Slots are dense and
  // reused, so this stays small and lookups need no hashing.
  std::vector<std::uint32_t> entryBySlot_;
};

}  // namespace topple::render
