#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/gl_program.h"

namespace topple::render {

// The sun's depth map: every mesh batch's triangles seen from the light (shadowViewProjection),
// depth only, in a square depth texture that the colour pass compares against. The casters are
// put into one buffer in world space, so the map takes one draw call however many meshes and
// textures the scene has; and the map is kept from frame to frame while its size, the light's
// view box and every caster's pose stay as they were (a still scene, a paused game).
class GlShadowPass {
 public:
  explicit GlShadowPass(GlFlavour flavour);

  // Brings the map up to date for `frame` at `mapSize` texels a side and returns its draw calls:
  // none when the map was kept. Leaves the map's framebuffer bound.
  int render(const FrameDrawList& frame, int mapSize);
  const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
  GLuint depthTexture() const { return depthTexture_.id(); }
  int mapSize() const { return mapSize_; }

 private:
  // Where each batch's instances stood, to tell whether any caster moved.
  struct CasterPoses {
    std::vector<std::pair<std::uint64_t, const Material*>> meshes;
    std::vector<std::size_t> counts;
    std::vector<glm::mat4> models;
    bool operator==(const CasterPoses&) const = default;
  };

  void resize(int mapSize);
  void takeCasterPoses(const FrameDrawList& frame, CasterPoses& out) const;
  void uploadCasters(const FrameDrawList& frame);
  const std::vector<glm::vec3>& cornersOf(const MeshBatch& batch);
  void drawMap();

  GlProgram<shadowShader> program_;
  TextureName depthTexture_ = TextureName::create();
  FramebufferName framebuffer_ = FramebufferName::create();
  VertexArrayName vertexArray_ = VertexArrayName::create();
  BufferName casterBuffer_ = BufferName::create();
  GLsizei casterVertices_ = 0;
  int mapSize_ = 0;
  bool drawn_ = false;
  glm::mat4 lightViewProjection_{1.0f};
  CasterPoses poses_, framePoses_;
  // Each mesh's triangle corners (three per triangle, the faces of the batch's material), per
  // mesh stamp and face material; only the meshes of the last upload are kept.
  std::map<std::pair<std::uint64_t, const Material*>, std::vector<glm::vec3>> corners_, spareCorners_;
  std::vector<glm::vec3> worldCorners_;
};

}  // namespace topple::render
