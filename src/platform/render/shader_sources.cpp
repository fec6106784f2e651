/*
 * Keeps the GLSL text of the drawing passes as vertex and fragment pairs: sky, shadow map, meshes,
 * particles and interface. The mesh pair samples the depth that the shadow pair draws, so the
 * shadow pass must come first and use the same lightViewProjection. Within a pair the out and in
 * names must match, and code that feeds a shader depends on its attribute locations and uniform
 * names. The sources have no #version line, so one must be put in front of them before they are
 * compiled.
 */
#include "platform/render/shader_sources.h"

namespace topple::render {

// A triangle that covers the screen; each pixel looks up the sky along its own view ray, so the
// horizon sits where the fog turns meshes into skyHorizon.
const char skyVertexSource[] = R"(
out vec2 ndc;
void main() {
  ndc = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The view ray runs between the pixel's points on the near and far planes, each divided by its w
// to undo the perspective. The colour climbs quickly above the horizon: at height 0.5 the mix is 1
// - 0.125 = 0.875 of the way to skyTop. Rays that point down are clamped to 0 and show plain
// skyHorizon.
const char skyFragmentSource[] = R"(
in vec2 ndc;
uniform mat4 inverseViewProjection;
uniform vec3 skyTop;
uniform vec3 skyHorizon;
out vec4 fragColor;
void main() {
  vec4 near = inverseViewProjection * vec4(ndc, -1.0, 1.0);
  vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
  float height = clamp(ray.y, 0.0, 1.0);
  fragColor = vec4(mix(skyHorizon, skyTop, 1.0 - pow(1.0 - height, 3.0)), 1.0);
}
)";

// The casters' corners come in world space, all meshes in one buffer.
const char shadowVertexSource[] = R"(
layout(location = 0) in vec3 position;
uniform mat4 lightViewProjection;
void main() {
  gl_Position = lightViewProjection * vec4(position, 1.0);
}
)";

// Empty because the pass needs depth alone, which the rasterizer writes without a colour output.
const char shadowFragmentSource[] = R"(
void main() {
}
)";

// A mat4 attribute takes four locations, here 3 to 6, which is why the colour sits at 7. The
// cofactor matrix differs from the inverse transpose only by a factor, which normalize removes: a
// scale of (2, 1, 1) gives (1, 2, 2), in the same proportions as (0.5, 1, 1).
const char meshVertexSource[] = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat4 model;
layout(location = 7) in vec4 color;
uniform mat4 viewProjection;
uniform mat4 lightViewProjection;
// World distance a point moves along its normal before it is looked up in the shadow map: a
// surface then never shadows itself, at any slope, without lifting shadows off their casters.
uniform float shadowNormalOffset;
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoord;
out vec4 tint;
out vec4 lightSpace;
void main() {
  vec4 world = model * vec4(position, 1.0);
  // The cofactor matrix carries normals through any scale; cheaper than an inverse.
  mat3 m = mat3(model);
  mat3 normalMatrix = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  worldNormal = normalize(normalMatrix * normal);
  worldPosition = world.xyz;
  texCoord = uv;
  tint = color;
  lightSpace = lightViewProjection * vec4(world.xyz + worldNormal * shadowNormalOffset, 1.0);
  gl_Position = viewProjection * world;
}
)";

const char meshFragmentSource[] = R"(
precision highp sampler2DShadow;
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoord;
in vec4 tint;
in vec4 lightSpace;
uniform sampler2D albedo;
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;
uniform vec3 towardsLight;
uniform vec3 lightColor;
uniform vec3 ambient;
uniform vec3 skyHorizon;
uniform vec3 cameraPosition;
uniform float fogStart;
uniform float fogEnd;
out vec4 fragColor;

// 1 in the open, 0 in full shadow. Four bilinear comparisons soften the edge over two texels;
// towards the border of the map the shadow fades out instead of stopping at a line.
float sunlight() {
  vec3 p = lightSpace.xyz / lightSpace.w * 0.5 + 0.5;
  vec2 fromCentre = abs(p.xy - 0.5) * 2.0;
  float edge = max(fromCentre.x, fromCentre.y);
  if (edge >= 1.0 || p.z >= 1.0) return 1.0;
  float lit = 0.0;
  lit += texture(shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * shadowTexel, p.z));
  lit += texture(shadowMap, vec3(p.xy + vec2(0.5, -0.5) * shadowTexel, p.z));
  lit += texture(shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * shadowTexel, p.z));
  lit += texture(shadowMap, vec3(p.xy + vec2(0.5, 0.5) * shadowTexel, p.z));
  return mix(lit * 0.25, 1.0, smoothstep(0.85, 1.0, edge));
}

// Sun and ambient together exceed 1 on faces towards the sun; a soft shoulder above 0.8 keeps
// those faces bright and their hue, where clipping would flatten them to white.
vec3 shoulder(vec3 c) {
  return mix(c, 0.8 + 0.2 * (1.0 - exp((0.8 - c) * 5.0)), step(0.8, c));
}

void main() {
  vec3 n = normalize(worldNormal);
  vec4 base = texture(albedo, texCoord) * tint;
  float facing = max(dot(n, towardsLight), 0.0);
  float direct = facing > 0.0 ? facing * sunlight() : 0.0;
  // Ambient light comes mostly from the sky: faces turned down get less of it, which keeps the
  // sides of a box apart from its top even where the sun reaches neither.
  float skyward = 0.85 + 0.15 * n.y;
  vec3 lit = base.rgb * (ambient * skyward + lightColor * direct);
  float fog = clamp((distance(worldPosition, cameraPosition) - fogStart) / max(fogEnd - fogStart, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(shoulder(lit), skyHorizon, fog), 1.0);
}
)";

// Builds a square that faces the camera from the vertex number alone: 0 to 3 give the corners
// (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5) and (0.5, 0.5), the order of a four-vertex triangle
// strip. With unit camera axes, the w of centreAndSize is the full side length, not the half.
const char particleVertexSource[] = R"(
layout(location = 0) in vec4 centreAndSize;
layout(location = 1) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 cameraRight;
uniform vec3 cameraUp;
out vec4 tint;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) - 0.5;
  vec3 world = centreAndSize.xyz + (cameraRight * corner.x + cameraUp * corner.y) * centreAndSize.w;
  tint = color;
  gl_Position = viewProjection * vec4(world, 1.0);
}
)";

// Alpha passes through unchanged, so fading a particle depends on the blending set for the pass.
const char particleFragmentSource[] = R"(
in vec4 tint;
out vec4 fragColor;
void main() {
  fragColor = tint;
}
)";

// Virtual-screen pixels, y down, to clip space. A coverage texture reaches the shader as
// (1, 1, 1, coverage), widened so on upload, so one line serves flat, coverage and RGBA batches.
const char uiVertexSource[] = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screenSize;
out vec2 texCoord;
out vec4 tint;
void main() {
  texCoord = uv;
  tint = color;
  gl_Position = vec4(2.0 * position.x / screenSize.x - 1.0, 1.0 - 2.0 * position.y / screenSize.y, 0.0, 1.0);
}
)";

// With a coverage texture the tint gives the colour and the coverage scales its alpha: 0.5 under a
// tint alpha of 0.8 comes out as 0.4.
const char uiFragmentSource[] = R"(
in vec2 texCoord;
in vec4 tint;
uniform sampler2D image;
out vec4 fragColor;
void main() {
  fragColor = texture(image, texCoord) * tint;
}
)";

}  // namespace topple::render
