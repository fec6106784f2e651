#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/render/ray.h"

namespace topple {

class Rigidbody;
class SceneObject;
class ShooterController;
struct RaycastHit;

namespace input {
class Input;
struct Touch;
}  // namespace input

// The player's gun, on the object tagged "gamemanager". In tap mode each new touch fires one
// bullet toward the touched point; in aim mode (bsl's aim_ads) a row of markers under the muzzle
// shows the line of fire, a horizontal drag turns it within about 45 degrees of the course and
// a held finger fires along it again and again. Every attempted shot pulls the shooter body
// back toward the camera for a moment (recoil).
//
// The pre-level screen lies above the gun and registers at its creation what the gun reads of
// it: whether aim mode is granted, and the selected shooter kind. Without it the gun is in tap
// mode and loads no shot stats.
class Fire : public Component {
 public:
  struct Selection {
    std::function<bool()> aimMode;
    std::function<std::int32_t()> kind;
  };
  void follow(Selection selection) { selection_ = std::move(selection); }

  // The parked bullet template of the selected kind; every shot clones it.
  Ref<SceneObject> FIRE;
  // The shooter body of the selected kind, carrying its ShooterController.
  Ref<SceneObject> FIRE_POINT;
  // The bullet fired last.
  Ref<Rigidbody> rb;
  // Shot timer: grows by one physics step length per rendered frame.
  float t = 0.0f;
  // Degrees between the current aim direction and this object's right axis.
  float angle = 0.0f;
  Ref<ShooterController> forRecoil;
  float recoilForce = 0.2f;
  // A recoil kick is waiting to be undone.
  bool tekGiris = false;
  float speed = 0.0f;
  float speed_range = 0.0f;
  Ref<SceneObject> TrajectoryPointPrefeb;
  std::int32_t numOfTrajectoryPoints = 10;
  // The muzzle's world position when the rig was built.
  glm::vec3 ss{0.0f};
  Ref<SceneObject> temp_aim;
  render::Ray ray{glm::vec3(0.0f), glm::vec3(0.0f)};
  Ref<SceneObject> aim_btn;

  // Builds the aiming rig under the muzzle, replacing any earlier one; only in aim mode and while
  // no level is in play.
  void aim();
  // Reads the selected kind's shot speed and the shortest time between shots from its boost file.
  void speed_speedrange();

  void visitFields(FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  // Aiming
  void makeMarker(SceneObject& rig, int index);
  void clampToCone(SceneObject& rig, bool inPlay);

  // Firing
  bool triggerHeld(const input::Input& input) const;
  void shiftLead(float distance);
  void shoot(SceneObject& muzzle, SceneObject& bullet);
  void makeLaterBulletsPassThrough();

  // Shared
  bool aimMode() const;
  const input::Input* touches() const;
  // Casts `ray` through the touch's screen point; nothing without a main camera or physics.
  std::optional<RaycastHit> castThrough(const input::Touch& touch);
  // Unsigned, in degrees, to this object's right axis.
  float angleToRight(glm::vec3 direction) const;

  Selection selection_;
};

}  // namespace topple
