#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl_name.h"

namespace topple::render {

// The frame's mesh batches on the GPU: each mesh's triangles built once per mesh stamp, and all
// the frame's instances (model matrix and colour) in one buffer, uploaded once and drawn from by
// the colour pass (the shadow pass takes the batches' triangles in world space). Vertex inputs:
// 0 position, 1 normal, 2 texture coordinate, 3..6 the model matrix's columns, 7 the colour.
class GlMeshBatches {
 public:
  // Takes in this frame's batches; `batches` must outlive the draws. Throws
  // std::invalid_argument for a batch with a mesh but no stamp.
  void prepare(const std::vector<MeshBatch>& batches);
  std::size_t count() const { return draws_.size(); }
  const MeshBatch& batch(std::size_t i) const { return *draws_[i].batch; }
  // One instanced draw call of batch `i` with the program in use.
  void draw(std::size_t i) const;
  // Frees meshes that no frame has drawn for a while.
  void endFrame();

 private:
  struct GpuMesh {
    VertexArrayName vertexArray;
    BufferName vertexBuffer;
    GLsizei vertexCount = 0;
    std::uint64_t lastUsedFrame = 0;
  };
  struct Draw {
    const MeshBatch* batch;
    const GpuMesh* mesh;
    std::size_t firstInstance;
  };
  static constexpr std::uint64_t framesKept = 300;

  const GpuMesh& meshFor(const MeshBatch& batch);
  static GpuMesh build(const Mesh& mesh, const Material* faceMaterial);

  // Per mesh stamp and face material (MeshBatch::faceMaterial).
  std::map<std::pair<std::uint64_t, const Material*>, GpuMesh> meshes_;
  std::vector<Draw> draws_;
  BufferName instanceBuffer_ = BufferName::create();
  std::size_t instanceCapacity_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace topple::render
