/*
 * Turns mesh batches into instanced draws. prepare finds or builds the vertex array of each
 * batch's mesh, gives the batch a range in one shared instance buffer and uploads the instances;
 * draw points the instance inputs at that range and issues the call; endFrame drops meshes long
 * unused and advances the frame counter. They must run in that order each frame, as the draw list
 * holds pointers into the caller's batches and the mesh cache.
 */
#include "platform/render/gl_mesh_batches.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/render/mesh_geometry.h"

namespace topple::render {
namespace {

// Instances go to the GPU as they lie in the batch, without a copy.
static_assert(sizeof(MeshInstance) == 20 * sizeof(float) && offsetof(MeshInstance, color) == 16 * sizeof(float));
// Position 3, normal 3 and texture coordinate 2 floats, with no padding, as build describes them
// to GL.
static_assert(sizeof(MeshVertex) == 8 * sizeof(float));

constexpr GLuint positionInput = 0, normalInput = 1, uvInput = 2, modelInput = 3, colorInput = 7;

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Selects a batch's first instance by byte offset, as the draw call used has no parameter for it.
// An instance takes 80 bytes, so for first instance 10 the matrix columns start at 800, 816, 832
// and 848 and the colour at 864. The batch's vertex array and the instance buffer must be bound.
void pointInstancesAt(std::size_t firstInstance) {
  const std::size_t base = firstInstance * sizeof(MeshInstance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(modelInput + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          byteOffset(base + column * sizeof(glm::vec4)));
  glVertexAttribPointer(colorInput, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        byteOffset(base + offsetof(MeshInstance, color)));
}

}  // namespace

GlMeshBatches::GpuMesh GlMeshBatches::build(const Mesh& mesh, const Material* faceMaterial) {
  const std::vector<MeshVertex> vertices = flatShadedTriangles(mesh, faceMaterial);
  GpuMesh gpu{VertexArrayName::create(), BufferName::create(), static_cast<GLsizei>(vertices.size()), 0};
  glBindVertexArray(gpu.vertexArray.id());
  // glVertexAttribPointer records the buffer bound at the time of the call, so this comes before
  // the inputs are described.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(positionInput);
  glVertexAttribPointer(positionInput, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        byteOffset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(normalInput);
  glVertexAttribPointer(normalInput, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        byteOffset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(uvInput);
  glVertexAttribPointer(uvInput, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, uv)));
  // The instance inputs' layout is fixed here; where they point is set per draw.
  for (GLuint input = modelInput; input <= colorInput; ++input) {
    glEnableVertexAttribArray(input);
    // Advances the input once per instance instead of once per vertex.
    glVertexAttribDivisor(input, 1);
  }
  glBindVertexArray(0);
  return gpu;
}

const GlMeshBatches::GpuMesh& GlMeshBatches::meshFor(const MeshBatch& batch) {
  const auto key = std::make_pair(batch.meshStamp, batch.faceMaterial);
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    // Nothing is stored under stamp 0, so such a batch misses the cache every time and is refused
    // here.
    if (batch.meshStamp == 0) throw std::invalid_argument("mesh batch of '" + batch.mesh->name + "' has no mesh stamp");
    it = meshes_.emplace(key, build(*batch.mesh, batch.faceMaterial)).first;
  }
  it->second.lastUsedFrame = frame_;
  return it->second;
}

void GlMeshBatches::prepare(const std::vector<MeshBatch>& batches) {
  draws_.clear();
  std::size_t instances = 0;
  for (const MeshBatch& batch : batches) {
    if (batch.mesh == nullptr || batch.instances.empty()) continue;
    const GpuMesh& mesh = meshFor(batch);
    // A mesh without triangles stays in the cache, which spares rebuilding it each frame, but gets
    // no draw.
    if (mesh.vertexCount == 0) continue;
    // The mesh pointer survives later insertions because std::map does not move its elements.
    // Batches of 3, 5 and 2 instances start at 0, 3 and 8.
    draws_.push_back({&batch, &mesh, instances});
    instances += batch.instances.size();
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  // Growing by half again keeps a course whose boxes come and go from reallocating every frame.
  if (instances > instanceCapacity_) instanceCapacity_ = instances + instances / 2;
  // Passing no data gives the buffer fresh storage, so the driver need not wait for draws still
  // reading the last frame's instances. At 100 instances the capacity becomes 150 and holds until
  // a frame needs more.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
               GL_STREAM_DRAW);
  for (const Draw& draw : draws_)
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(draw.firstInstance * sizeof(MeshInstance)),
                    static_cast<GLsizeiptr>(draw.batch->instances.size() * sizeof(MeshInstance)),
                    draw.batch->instances.data());
}

void GlMeshBatches::draw(std::size_t i) const {
  const Draw& d = draws_[i];
  glBindVertexArray(d.mesh->vertexArray.id());
  // The array buffer binding is not part of the vertex array, so it has to be set again before the
  // pointers.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  pointInstancesAt(d.firstInstance);
  glDrawArraysInstanced(GL_TRIANGLES, 0, d.mesh->vertexCount, static_cast<GLsizei>(d.batch->instances.size()));
}

void GlMeshBatches::endFrame() {
  // A mesh last drawn in frame 10 is freed at the end of frame 310.
  std::erase_if(meshes_, [this](const auto& item) { return frame_ - item.second.lastUsedFrame >= framesKept; });
  ++frame_;
}

}  // namespace topple::render
