#pragma once

namespace topple {

class Engine;

// A part of the platform that takes a turn in the frame (physics, input, animation, drawing).
// The engine calls each system at its place in the frame order; all of them are optional.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  virtual void readInput(Engine&) {}
  // Before each physics step's component work; stepPhysics follows it once that work is done.
  virtual void beginPhysicsStep(Engine&) {}
  virtual void stepPhysics(Engine&, float /*stepLength*/) {}
  virtual void animate(Engine&) {}
  virtual void updateVisibility(Engine&) {}
  virtual void draw(Engine&) {}
  // The open scene's objects are all gone; drop whatever refers to them.
  virtual void sceneCleared(Engine&) {}
};

}  // namespace topple
