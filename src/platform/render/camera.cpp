/*
 * Turns an object's pose and the lens fields into view and projection matrices, and converts
 * between screen pixels and world space. Both conversions rest on the same field of view and
 * aspect, so a point along a screen point's ray projects back to that screen point. The drawn
 * offset is kept out of these and handed out separately.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/render/view_system.h"
#include "platform/render/virtual_screen.h"

namespace topple::render {
namespace {

const ComponentRegistration<Camera> registration("Camera");

constexpr float aspect = render::virtualScreenWidth / render::virtualScreenHeight;

}  // namespace

Camera* Camera::main(const Engine& engine) {
  const ViewSystem* view = engine.system<ViewSystem>();
  return view != nullptr ? view->mainCamera() : nullptr;
}

// Stored unchecked: the projection needs 0 < nearClip < farClip.
void Camera::setClipPlanes(float nearClip, float farClip) {
  nearClip_ = nearClip;
  farClip_ = farClip;
}

glm::mat4 Camera::viewMatrix() const {
  const SceneObject& o = object();
  const glm::vec3 eye = o.position();
  return glm::lookAtLH(eye, eye + o.forward(), o.up());
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, nearClip_, farClip_);
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
  // Half the view's height at distance one. At 60 degrees it is about 0.577, and 0.325 across at
  // aspect 0.5625, so the top right corner (720, 0) gives (0.325, 0.577, 1) before rotation.
  const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // The point on the view plane one unit ahead of the camera.
  const glm::vec3 onViewPlane{(2.0f * screenPoint.x / render::virtualScreenWidth - 1.0f) * halfHeight * aspect,
                              (1.0f - 2.0f * screenPoint.y / render::virtualScreenHeight) * halfHeight, 1.0f};
  return {object().position(), glm::normalize(object().rotation() * onViewPlane)};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 worldPoint) const {
  const glm::vec4 view = viewMatrix() * glm::vec4(worldPoint, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // In this projection clip.w equals view.z, so x and y are finite only for points off the
  // camera's own plane.
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Flips y: ndc 1 is pixel row 0 and ndc -1 is the bottom edge.
  return {(ndc.x + 1.0f) * 0.5f * render::virtualScreenWidth, (1.0f - ndc.y) * 0.5f * render::virtualScreenHeight,
          view.z};
}

void Camera::setDrawnOffset(glm::vec3 shift, glm::quat turn) {
  drawnShift_ = shift;
  drawnTurn_ = turn;
}

glm::mat4 Camera::drawnOffset() const {
  // The turn applies first, so it does not swing the shift around.
  return glm::translate(glm::mat4(1.0f), drawnShift_) * glm::mat4_cast(drawnTurn_);
}

void Camera::visitFields(FieldVisitor& v) {
  v("fieldOfView", fieldOfView_);
  v("nearClip", nearClip_);
  v("farClip", farClip_);
  v("isMain", isMain_);
}

void Camera::onEnable() { engine().ensureSystem<ViewSystem>().add(*this); }

void Camera::onDisable() { engine().ensureSystem<ViewSystem>().remove(*this); }

}  // namespace topple::render
