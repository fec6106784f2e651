#pragma once

#include <vector>

#include "platform/engine/engine_system.h"

namespace topple::render {

class Camera;
class DirectionalLight;

// The engine's enabled cameras and directional lights on active objects, in the order they
// became enabled: where the frame is seen from and what lights it, found without a walk of the
// scene. The first camera or light to be enabled adds it (Engine::ensureSystem); cameras and
// lights join it when enabled and leave it when disabled.
class ViewSystem : public EngineSystem {
 public:
  // Among the cameras whose isMain flag is set, the first; nullptr when there is none.
  Camera* mainCamera() const;
  // The first light; nullptr when there is none.
  DirectionalLight* mainLight() const;

  void add(Camera& camera) { cameras_.push_back(&camera); }
  void remove(const Camera& camera) { std::erase(cameras_, &camera); }
  void add(DirectionalLight& light) { lights_.push_back(&light); }
  void remove(const DirectionalLight& light) { std::erase(lights_, &light); }

 private:
  std::vector<Camera*> cameras_;
  std::vector<DirectionalLight*> lights_;
};

}  // namespace topple::render
