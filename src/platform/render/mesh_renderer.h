#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "platform/engine/component.h"
#include "platform/mesh/mesh.h"

namespace topple::render {

class MeshFilter;
class VisibilitySystem;

// Draws the mesh of its object's MeshFilter in one colour (until materials exist). While enabled
// on an active object it is known to the engine's VisibilitySystem, which the app adds before
// the first scene opens, and which decides each frame whether the main camera sees it.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  // A copy takes the colour, not what the original knows of its visibility or its filter.
  MeshRenderer(const MeshRenderer& other) : Component(other), color_(other.color_) {}

  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 color) { color_ = color; }

  // The axis-aligned world box around the mesh as the object places it; nullopt without a mesh.
  // Kept until the object moves or the mesh changes.
  std::optional<Bounds> worldBounds() const;
  // Whether the main camera saw it at the last visibility update. False while disabled, and
  // after being enabled until the next update.
  bool isVisible() const { return visible_; }

  void visitFields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class VisibilitySystem;
  static constexpr std::size_t notRegistered = static_cast<std::size_t>(-1);

  MeshFilter* filter() const;

  glm::vec4 color_{1.0f};
  bool visible_ = false;
  std::size_t visibilitySlot_ = notRegistered;  // index in the VisibilitySystem's list
  mutable Ref<MeshFilter> filter_;
  mutable std::optional<Bounds> worldBounds_;
  mutable std::uint64_t boundsMeshStamp_ = 0;
  mutable std::uint64_t boundsTransformVersion_ = 0;
};

}  // namespace topple::render
