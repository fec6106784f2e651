#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

namespace topple {

class Rigidbody;
class SceneObject;
struct Contact;

// What the course obstacles share: scripted moves of local positions, the tag test of the
// other party of a contact, and handing a box over to the physics engine.

// `from` moved straight towards `to` by at most `maxDistance`, landing exactly on it.
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float maxDistance);

// One frame of a back-and-forth sweep: `running` advances by `speed` per second and turns at
// each bound, where it stops exactly and `speed` changes sign.
void sweepBetween(float& running, std::int32_t& speed, float low, float high, float frameTime);

// The tag of the contact's other party; a party already gone has none and matches nothing.
bool otherIsTagged(const Contact& contact, std::string_view tag);
// Anything but "Untagged" (a bullet, a tagged box or floor) stops the falling obstacles.
bool otherCarriesATag(const Contact& contact);

void unfreezeRotation(Rigidbody* body);
// The box's mesh collider turns solid and its body falls and turns freely from the next step.
void dropToPhysics(SceneObject& box);

}  // namespace topple
