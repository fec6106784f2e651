#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/mesh/mesh.h"

namespace topple::render {

class MeshFilter;
class VisibilitySystem;

// Draws the mesh of its object's MeshFilter in its material: a colour, and optionally a texture
// the colour tints. While enabled on an active object it is known to the engine's
// VisibilitySystem, which the app adds before the first scene opens, and which decides each frame
// whether the main camera sees it.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  // A copy takes the material, not what the original knows of its visibility or its filter.
  MeshRenderer(const MeshRenderer& other) : Component(other), color_(other.color_), texture_(other.texture_) {}

  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 color) { color_ = color; }
  // A PNG file below the content's textures folder ("crate.png"); empty for colour only.
  const std::string& texture() const { return texture_; }
  void setTexture(std::string texture) { texture_ = std::move(texture); }

  // Drawn only, for short effects (a flash, a pop): a factor on the colour the instance is drawn
  // in (above 1 brightens; the texture is multiplied by it) and a scale about the object's origin
  // on top of its own. Neither is in a file or a copy, and visibility does not see the scale.
  glm::vec4 drawnTint() const { return drawnTint_; }
  void setDrawnTint(glm::vec4 tint) { drawnTint_ = tint; }
  float drawnScale() const { return drawnScale_; }
  void setDrawnScale(float scale) { drawnScale_ = scale; }

  // The filter on the same object, nullptr when there is none.
  MeshFilter* meshFilter() const;

  // The axis-aligned world box around the mesh as the object places it; nullopt without a mesh.
  // Kept until the object moves or the mesh changes.
  std::optional<Bounds> worldBounds() const;
  // Whether the main camera saw it at the last visibility update. False while disabled, and
  // after being enabled until the next update.
  bool isVisible() const { return visible_; }

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class VisibilitySystem;
  static constexpr std::size_t notRegistered = static_cast<std::size_t>(-1);

  glm::vec4 color_{1.0f};
  std::string texture_;
  bool visible_ = false;
  glm::vec4 drawnTint_{1.0f};
  float drawnScale_ = 1.0f;
  std::size_t visibilitySlot_ = notRegistered;  // index in the VisibilitySystem's list
  mutable Ref<MeshFilter> filter_;
  mutable std::optional<Bounds> worldBounds_;
  mutable std::uint64_t boundsMeshStamp_ = 0;
  mutable std::uint64_t boundsTransformVersion_ = 0;
};

}  // namespace topple::render
