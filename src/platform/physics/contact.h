#pragma once

#include <glm/glm.hpp>

namespace topple {

class Collider;
class SceneObject;

// One side's view of a contact, handed to onContactBegin and onContactEnd. The pointers are valid
// only during the call; a party that is already gone (its collider destroyed or disabled, its
// object destroyed) reads as nullptr.
struct Contact {
  // The object that carries the other body's Rigidbody, else the other collider's own object.
  SceneObject* other = nullptr;
  Collider* otherCollider = nullptr;
  Collider* thisCollider = nullptr;
  // Where the bodies first touched and the surface normal there, pointing from the other collider
  // towards this one. Zero for an end.
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  // This body's velocity minus the other's at the contact point, as they met (before the solver
  // resolved the impact). Zero for an end.
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace topple
