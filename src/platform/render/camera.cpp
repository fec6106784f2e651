#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/render/screen_system.h"
#include "platform/render/view_system.h"

namespace topple::render {
namespace {

const ComponentRegistration<Camera> registration("Camera");

// Half the view's height one unit ahead, for a vertical field of view that holds on the
// reference 9:16 screen. A taller screen keeps the reference width and sees more above and
// below; a wider one keeps the reference height and sees more at the sides: the reference view
// is always all there.
float halfViewHeight(float fieldOfView, const VirtualScreen& screen) {
  return std::tan(glm::radians(fieldOfView) * 0.5f) * std::max(1.0f, screen.size.y / virtualScreenHeight);
}

float aspectOf(const VirtualScreen& screen) { return screen.size.x / screen.size.y; }

}  // namespace

Camera* Camera::main(const Engine& engine) {
  const ViewSystem* view = engine.system<ViewSystem>();
  return view != nullptr ? view->mainCamera() : nullptr;
}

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
  const VirtualScreen& screen = ScreenSystem::of(engine());
  const float fieldOfView = 2.0f * std::atan(halfViewHeight(fieldOfView_, screen));
  return glm::perspectiveLH_NO(fieldOfView, aspectOf(screen), nearClip_, farClip_);
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
  const VirtualScreen& screen = ScreenSystem::of(engine());
  const float halfHeight = halfViewHeight(fieldOfView_, screen);
  // The point on the view plane one unit ahead of the camera.
  const glm::vec3 onViewPlane{(2.0f * screenPoint.x / screen.size.x - 1.0f) * halfHeight * aspectOf(screen),
                              (1.0f - 2.0f * screenPoint.y / screen.size.y) * halfHeight, 1.0f};
  return {object().position(), glm::normalize(object().rotation() * onViewPlane)};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 worldPoint) const {
  const glm::vec4 view = viewMatrix() * glm::vec4(worldPoint, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const glm::vec2 size = ScreenSystem::of(engine()).size;
  return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, view.z};
}

void Camera::setDrawnOffset(glm::vec3 shift, glm::quat turn) {
  drawnShift_ = shift;
  drawnTurn_ = turn;
}

glm::mat4 Camera::drawnOffset() const {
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
