#pragma once

#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/engine_system.h"

namespace topple {

namespace render {
class MeshRenderer;
}

// A crate that a bullet strikes flashes: for a tenth of a second or so it is drawn brighter and
// a little larger, both falling back to its own look (render::MeshRenderer's drawn tint and
// scale). Drawn only, on unscaled time, so a flash at the crash that freezes play still ends.
class StrikeFlash : public EngineSystem {
 public:
  static constexpr float duration = 0.12f;  // seconds
  static constexpr float brightest = 2.2f;  // colour factor at the strike
  static constexpr float largest = 1.12f;   // drawn scale at the strike

  // Flashes the renderer from now (again, if it is flashing), when the engine has this system.
  static void flash(Engine& engine, render::MeshRenderer& renderer);

  void animate(Engine& engine) override;
  void sceneCleared(Engine&) override { flashes_.clear(); }

 private:
  struct Flash {
    Ref<render::MeshRenderer> renderer;
    double startedAt = 0.0;
  };

  void start(Engine& engine, render::MeshRenderer& renderer);

  std::vector<Flash> flashes_;
};

}  // namespace topple
