#pragma once

#include <string>

#include <glm/glm.hpp>

namespace topple {

class FieldVisitor;

// What a face of a mesh is drawn with: a colour, and optionally a texture the colour tints.
// Content names materials; game code may read meaning into the name.
struct Material {
  std::string name;
  // A PNG file below the content's textures folder; empty for colour only.
  std::string texture;
  glm::vec4 color{1.0f};

  void visitFields(FieldVisitor& v);
  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace topple
