#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/mesh.h"
#include "platform/render/texture_data.h"

namespace topple::render {

// What one frame shows, apart from how it is drawn: the RenderSystem builds it from the scene
// and hands it to a backend (GL, or none when headless). Everything here is plain data.

// One drawn copy of a mesh: where (world matrix, interpolated for drawing) and its colour.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
};

// Every visible instance of one (mesh, material) pair: one instanced draw call in colour.
// The material is the texture (none: colour only); colour varies per instance.
struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  std::uint64_t meshStamp = 0;  // MeshFilter::meshStamp(): backends keep GPU buffers per stamp
  std::shared_ptr<const TextureData> texture;
  std::vector<MeshInstance> instances;
  // Which faces: those without a material of their own (null), or those with this one, whose
  // texture is then the batch's. The mesh holds it for as long as the stamp stands.
  const Material* faceMaterial = nullptr;
};

// A camera-facing square in world space.
struct ParticleQuad {
  glm::vec3 position{0.0f};
  float size = 0.1f;  // metres across
  glm::vec4 color{1.0f};
};

// The scene's light and sky. Defaults give a bright day when a scene sets nothing.
struct Lighting {
  glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.4f, 1.0f, -0.5f));  // unit, world space
  glm::vec3 lightColor{1.0f, 0.97f, 0.9f};
  glm::vec3 ambient{0.45f, 0.5f, 0.6f};
  glm::vec3 skyTop{0.35f, 0.6f, 0.95f};
  glm::vec3 skyHorizon{0.85f, 0.92f, 1.0f};
  float fogStart = 60.0f;  // metres from the camera; fog blends towards skyHorizon
  float fogEnd = 250.0f;
  // Half the side of the square around the camera's focus that the shadow map covers.
  float shadowExtent = 40.0f;
};

// A vertex of the interface, in virtual-screen pixels (720 wide, y down from the top).
struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// Triangles of the interface sharing one texture (none: flat colour; a 1-channel texture is
// coverage, a glyph atlas, multiplied into the colour's alpha). Batches are drawn in order,
// over the 3D view, without depth.
struct UiBatch {
  std::shared_ptr<const TextureData> texture;
  std::vector<UiVertex> vertices;  // three per triangle
};

struct FrameDrawList {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  bool hasCamera = false;  // without a camera only the sky and the interface are drawn
  Lighting lighting;
  std::vector<MeshBatch> meshes;
  std::vector<ParticleQuad> particles;
  std::vector<UiBatch> ui;
};

}  // namespace topple::render
