#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine_system.h"

namespace topple {

namespace ui {
class UiPainter;
}

// The "+1" that rises and fades where the catch zone counts a box (gold) or a diamond (blue):
// painted over the canvases where the main camera sees the point at which the box went over the
// edge, then rising with the seconds. The catch zone lies far under the course, where the floor
// would hide the landing, so the point is the landing's lifted to the top of the active level's
// floor (the object tagged "Floor"; the landing itself without one). Figures that pop together
// stand side by side. Drawn only, on unscaled time, so one that pops at a crash, which freezes
// play, still goes.
class CatchPopups : public EngineSystem {
 public:
  static constexpr float lifetime = 0.8f;     // seconds
  static constexpr float rise = 110.0f;       // virtual-screen pixels over its life
  static constexpr float textHeight = 60.0f;  // virtual-screen pixels
  static constexpr float besideGap = 80.0f;   // virtual-screen pixels between figures popping together
  static constexpr glm::vec4 coinColor{1.0f, 0.84f, 0.25f, 1.0f};
  static constexpr glm::vec4 diamondColor{0.45f, 0.85f, 1.0f, 1.0f};

  // A "+1" from now for what landed at `landing`, when the engine has this system.
  static void show(Engine& engine, glm::vec3 landing, glm::vec4 color);

  // A "+1" as it is drawn now: where (virtual-screen pixels, y down), in which colour (alpha
  // falling over the second half of its life).
  struct Shown {
    glm::vec2 screenPoint;
    glm::vec4 color;
  };
  // Those in front of the main camera; none without one.
  std::vector<Shown> shown(const Engine& engine) const;
  void paint(const Engine& engine, ui::UiPainter& painter) const;

  // Lets go of the finished ones, whether or not anything draws.
  void animate(Engine& engine) override;
  void sceneCleared(Engine&) override { popups_.clear(); }

 private:
  struct Popup {
    glm::vec3 worldPoint;
    glm::vec4 color;
    double startedAt;
    float beside;  // pixels to the right of the point
  };

  void add(const Engine& engine, glm::vec3 landing, glm::vec4 color);

  std::vector<Popup> popups_;
};

}  // namespace topple
