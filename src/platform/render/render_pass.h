#pragma once

#include <array>
#include <cstddef>

namespace topple::render {

// The passes of a drawn frame, in the order they run; figures (draw calls, GPU time) are kept per
// pass, indexed by these.
enum class RenderPass : std::size_t { Shadow, Sky, Meshes, Particles, Interface, Resolve };
inline constexpr std::size_t renderPassCount = 6;
inline constexpr std::array<const char*, renderPassCount> renderPassNames{"shadow",    "sky",       "meshes",
                                                                          "particles", "interface", "resolve"};

template <class T>
using PerPass = std::array<T, renderPassCount>;

}  // namespace topple::render
