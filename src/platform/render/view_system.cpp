/*
 * Answers from lists kept in enabling order, so the earliest candidate wins and disabling it
 * promotes the next one.
 */
#include "platform/render/view_system.h"

#include "platform/render/camera.h"
#include "platform/render/directional_light.h"

namespace topple::render {

Camera* ViewSystem::mainCamera() const {
  for (Camera* camera : cameras_)
    if (camera->isMain()) return camera;
  return nullptr;
}

DirectionalLight* ViewSystem::mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }

}  // namespace topple::render
