#pragma once

#include <array>

namespace topple::render {

// One program's GLSL, written once for GL 3.3 core and GLSL ES 3.00: the backend puts the
// flavour's version line (and ES's default precision) in front of each stage.
struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

extern const ShaderSource skyShader;
extern const ShaderSource shadowShader;
extern const ShaderSource meshShader;
extern const ShaderSource particleShader;
extern const ShaderSource uiShader;

inline const std::array<const ShaderSource*, 5> allShaders{&skyShader, &shadowShader, &meshShader, &particleShader,
                                                           &uiShader};

}  // namespace topple::render
