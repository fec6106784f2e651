#pragma once

#include <array>
#include <span>

namespace topple::render {

// One program's GLSL, written once for GL 3.3 core and GLSL ES 3.00: the backend puts the
// flavour's version line (and ES's default precision) in front of each stage. `uniforms` names
// every uniform the stages declare; a program looks their locations up once, when it is built.
struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
  std::span<const char* const> uniforms = {};
};

extern const char skyVertexSource[], skyFragmentSource[];
extern const char shadowVertexSource[], shadowFragmentSource[];
extern const char meshVertexSource[], meshFragmentSource[];
extern const char particleVertexSource[], particleFragmentSource[];
extern const char uiVertexSource[], uiFragmentSource[];

inline constexpr const char* skyUniforms[] = {"inverseViewProjection", "skyTop", "skyHorizon"};
inline constexpr const char* shadowUniforms[] = {"lightViewProjection"};
inline constexpr const char* meshUniforms[] = {"viewProjection", "lightViewProjection", "shadowNormalOffset",
                                               "albedo",         "shadowMap",           "shadowTexel",
                                               "towardsLight",   "lightColor",          "ambient",
                                               "cameraPosition", "skyHorizon",          "fogStart",
                                               "fogEnd"};
inline constexpr const char* particleUniforms[] = {"viewProjection", "cameraRight", "cameraUp"};
inline constexpr const char* uiUniforms[] = {"image", "screenSize"};

inline constexpr ShaderSource skyShader{"sky", skyVertexSource, skyFragmentSource, skyUniforms};
inline constexpr ShaderSource shadowShader{"shadow", shadowVertexSource, shadowFragmentSource, shadowUniforms};
inline constexpr ShaderSource meshShader{"mesh", meshVertexSource, meshFragmentSource, meshUniforms};
inline constexpr ShaderSource particleShader{"particle", particleVertexSource, particleFragmentSource,
                                             particleUniforms};
inline constexpr ShaderSource uiShader{"ui", uiVertexSource, uiFragmentSource, uiUniforms};

inline constexpr std::array<const ShaderSource*, 5> allShaders{&skyShader, &shadowShader, &meshShader, &particleShader,
                                                               &uiShader};

}  // namespace topple::render
