#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/render/ray.h"

namespace topple::render {

// A perspective view from its object's world position along the object's forward (+Z), +Y up.
// It always fills the whole virtual screen (720x1280, portrait); screen points are pixels with
// y from the top edge, as touches arrive. The object's scale does not affect the view.
class Camera : public Component {
 public:
  // The main camera: among the enabled cameras on active objects whose isMain flag is set, the
  // one that became enabled first. nullptr when there is none. Cameras join the engine's
  // ViewSystem as they are enabled and leave it when disabled, so this is cheap every frame.
  static Camera* main(const Engine& engine);

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClip() const { return nearClip_; }
  float farClip() const { return farClip_; }
  void setClipPlanes(float nearClip, float farClip);
  bool isMain() const { return isMain_; }
  void setMain(bool isMain) { isMain_ = isMain; }

  // World to view space, left-handed: the view looks along +Z with +X to the right.
  glm::mat4 viewMatrix() const;
  // View to clip space, depth from -w (near) to w (far).
  glm::mat4 projectionMatrix() const;

  // The ray from the camera's position through a screen point.
  Ray screenPointToRay(glm::vec2 screenPoint) const;
  // x and y: the screen point a world point appears at; z: its depth along the view (negative
  // behind the camera, where x and y are mirrored and mean nothing).
  glm::vec3 worldToScreenPoint(glm::vec3 worldPoint) const;

  // A shift and turn, in the camera's own axes, that the picture is seen from on top of the
  // object's pose (a shake). Drawn only: the view the game reads (rays, projections, visibility)
  // and the object's transform stay as the game set them, and no file holds it.
  void setDrawnOffset(glm::vec3 shift, glm::quat turn);
  // The offset as a matrix to apply after the object's pose; the identity when none is set.
  glm::mat4 drawnOffset() const;

  void visitFields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float nearClip_ = 0.3f;
  float farClip_ = 1000.0f;
  bool isMain_ = true;
  glm::vec3 drawnShift_{0.0f};
  glm::quat drawnTurn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace topple::render
