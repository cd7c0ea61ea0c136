// The OpenGL 3.3 core renderer: lit meshes and models from the showing camera (materials, textures, skinning,
// one shadow-casting light, point and spot lights, fog), particles and debug lines, world labels, then the UI.
//
// A frame: one walk over the world collects what is drawn; a shadow pass (when a light casts shadows); the
// opaque meshes nearest first (so the software rasteriser shades each pixel about once); blended ones farthest
// first; then the 2D batch. Text is laid out once per change of text, size or box, not per frame.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Font.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Label.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPieces.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/OcclusionGrid.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::platform {

namespace {

constexpr int kMaxJoints = 64;
constexpr int kMaxPointLights = 8;
constexpr int kShadowSize = 2048;
constexpr float kOccluderSize = 2.0f;      // metres across its box: a surface drawn to the depth first...
constexpr GLsizei kOccluderIndices = 256;  // ...when it has few triangles: a wall, a floor, a door's leaf (2.3 m
                                           // across, and what hides a room behind its shut door); not a sofa or a
                                           // frame
// A part of a model that spreads wider than twice this (the house's window frames, its outer walls) is drawn
// in pieces of a grid this many metres across, so what is out of view is not sent.
constexpr float kPieceSize = 4.0f;
constexpr uint32_t kMinPieceIndices = 192;  // fewer are joined with the next piece: a draw costs more
// A figure's shadow is drawn from a copy of its mesh with the vertices within this many metres of each other on
// the same bone merged: about four texels of the house's shadow map. The soft shadow's blur and the floor's grain
// hide the difference (a figure's shadow on itself moves by a pixel here and there), and the copy sends a third
// of the figure's indices.
constexpr float kShadowMeshCell = 0.06f;
constexpr int kOcclusionCell = 8;  // pixels: the grid of what the walls hide
// The window's picture is handed to the software rasteriser's threads this many indices at a time (a flush):
// they shade the first part while the rest is sent, and a picture sent in one go of much more than this costs
// the drawing thread more for each index (a cutscene view of 40,000 took 2 ms less of its time when flushed
// once on the way).
constexpr uint64_t kIndicesPerFlush = 16000;

// ---- shaders

// Lit meshes. Attributes a mesh does not have read their constant values: no texture coordinates, white, no
// skinning weights.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uJoints[64];
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
#ifdef SHADOW
// Where the point lies in the light's map, nudged off its surface by one and a half texels: worked out per
// vertex (it varies linearly, and per pixel it was a good part of a lit pixel's cost).
uniform mat4 uShadowMatrix;
uniform vec4 uShadow;  // unused, strength, texel size in metres, soft
out vec4 vShadow;
#endif
invariant gl_Position;  // the same depth as the depth-only pass gives, so the lit pass meets it exactly
void main() {
#ifdef SKIN
  mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
              aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
  vec4 world = skin * vec4(aPos, 1.0);
  vec3 normal = mat3(skin) * aNormal;
#else
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 normal = uNormalMat * aNormal;
#endif
  gl_Position = uViewProj * world;
  vWorld = world.xyz;
  vNormal = normal;
#ifdef SHADOW
  vShadow = uShadowMatrix * vec4(world.xyz + normal * (uShadow.z * 1.5 / max(length(normal), 1e-4)), 1.0);
#endif
  vColor = aColor;
  vUv = aUv;
})";

// Each feature is compiled in or out (the software rasteriser would run both sides of a branch), so a plain
// greybox wall costs what it always did.
const char* kLitFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform sampler2D uBaseTex;
uniform sampler2D uNormalTex;
uniform vec4 uUvTransform;  // tiling, offset
uniform float uNormalScale;
uniform float uAlphaCutoff;
uniform vec3 uSpecular;  // strength, shininess, metallic
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uPointCount;
uniform vec4 uPointPos[8];    // position, range
uniform vec4 uPointColor[8];  // colour times intensity
uniform vec4 uPointSpot[8];   // direction, cosine of the half angle (-2 for a point light)
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;  // unused, strength, texel size in metres, soft
uniform int uShadowFromSpot;  // 0: the sun casts the shadows; i + 1: point light i (a spot)
uniform vec4 uFog;  // mode (1 linear, 2 exp, 3 exp2), start or density, end
uniform vec3 uFogColor;
out vec4 frag;

#ifdef SHADOW
in vec4 vShadow;
float Shadow() {
  vec4 s = vShadow;
  s.xyz /= s.w;
  s.xyz = s.xyz * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
#ifdef SOFT
  float t = 1.0 / 2048.0;
  float lit = 0.25 * (texture(uShadowMap, s.xyz + vec3(-t, -t, 0.0)) + texture(uShadowMap, s.xyz + vec3(t, -t, 0.0)) +
                      texture(uShadowMap, s.xyz + vec3(-t, t, 0.0)) + texture(uShadowMap, s.xyz + vec3(t, t, 0.0)));
#else
  float lit = texture(uShadowMap, s.xyz);
#endif
  return mix(1.0, lit, uShadow.y);
}
#endif

void main() {
  float len = length(vNormal);
  vec3 n = len > 0.0001 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  vec4 base = uBaseColor;
#ifdef VCOLOR
  base *= vColor;
#endif
#if defined(TEX) || defined(NORMALMAP)
#ifdef WORLDUV
  vec3 a = abs(n);
  vec2 uv = a.y > max(a.x, a.z) ? vWorld.xz : (a.x > a.z ? vec2(vWorld.z, -vWorld.y) : vec2(vWorld.x, -vWorld.y));
#else
  vec2 uv = vUv;
#endif
  uv = uv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef TEX
  base *= texture(uBaseTex, uv);
#endif
#ifdef MASK
  if (base.a < uAlphaCutoff) discard;
#endif
#ifdef UNLIT
  vec3 color = base.rgb + uEmissive;
#else
#ifdef NORMALMAP
  // A tangent frame from the screen derivatives, so meshes need no tangents of their own.
  vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 t = dp2 * duv1.y - dp1 * duv2.y;
  vec3 b = dp1 * duv2.x - dp2 * duv1.x;
  float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
  vec3 m = texture(uNormalTex, uv).xyz * 2.0 - 1.0;
  m.xy *= uNormalScale;
  n = normalize(mat3(t * scale, b * scale, n) * m);
#endif
  vec3 diffuseColor = base.rgb * (1.0 - uSpecular.z * 0.8);
  float sun = max(dot(n, -uLightDir), 0.0);
  float shade = 1.0;
#ifdef SHADOW
  if (uShadowFromSpot == 0 && sun > 0.0) shade = Shadow();
#endif
  vec3 light = uAmbient * diffuseColor + diffuseColor * sun * uLightColor * shade;
#if defined(SPEC) || defined(POINTS)
  vec3 view = normalize(uCameraPos - vWorld);
  vec3 specColor = mix(vec3(1.0), base.rgb, uSpecular.z);
#endif
#ifdef SPEC
  vec3 h = normalize(view - uLightDir);
  light += specColor * (pow(max(dot(n, h), 0.0), uSpecular.y) * uSpecular.x * step(0.0001, sun)) * uLightColor * shade;
#endif
#ifdef POINTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    vec3 l = d / max(dist, 0.0001);
    float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    fall *= fall;
    if (uPointSpot[i].w > -1.5) fall *= smoothstep(uPointSpot[i].w, uPointSpot[i].w + 0.05, dot(-l, uPointSpot[i].xyz));
#ifdef SHADOW
    if (uShadowFromSpot == i + 1) fall *= Shadow();
#endif
    float nl = max(dot(n, l), 0.0);
    light += diffuseColor * nl * uPointColor[i].rgb * fall;
#ifdef SPEC
    vec3 hp = normalize(view + l);
    light += specColor * (pow(max(dot(n, hp), 0.0), uSpecular.y) * uSpecular.x * step(0.0001, nl)) * uPointColor[i].rgb * fall;
#endif
  }
#endif
  vec3 color = light + uEmissive;
#endif
#ifdef FOG
  float dist = length(uCameraPos - vWorld);
  float f = uFog.x < 1.5 ? clamp((dist - uFog.y) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0)
          : uFog.x < 2.5 ? 1.0 - exp(-uFog.y * dist)
                         : 1.0 - exp(-(uFog.y * dist) * (uFog.y * dist));
  color = mix(color, uFogColor, f);
#endif
  frag = vec4(color, base.a);
})";

// Depth only, for the shadow map.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uJoints[64];
invariant gl_Position;
void main() {
#ifdef SKIN
  mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
              aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
  vec4 world = skin * vec4(aPos, 1.0);
#else
  vec4 world = uModel * vec4(aPos, 1.0);
#endif
  gl_Position = uViewProj * world;
})";

const char* kDepthFs = R"(
out vec4 frag;
void main() { frag = vec4(1.0); })";

// World-space lines and particles in their own colours.
const char* kUnlitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vColor = aColor;
})";

const char* kUnlitFs = R"(
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; })";

// The 2D batch. The font atlas holds distance fields, so glyphs stay sharp at every size; its solid texels
// read as deep inside, so plain rects sample it too.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEdge;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out float vEdge;
void main() {
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vEdge = aEdge;
})";

const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vEdge;
uniform sampler2D uTex;
uniform int uRgba;
out vec4 frag;
void main() {
  if (uRgba == 1) {  // a picture: its colour times the tint
    frag = vColor * texture(uTex, vUv);
    return;
  }
  if (vEdge < 0.0) {  // a solid shape (a panel, a bar, a fade over the screen): its colour, and nothing to read
    frag = vColor;
    return;
  }
  // The font atlas: a distance field in its red channel. A glyph is drawn where the field is above its edge
  // (the outline's value; lower for the rim of an outlined text, which is drawn under the glyphs).
  float d = texture(uTex, vUv).r;
  float w = max(fwidth(d) * 0.7, 1e-4);
  frag = vec4(vColor.rgb, vColor.a * clamp((d - vEdge) / w + 0.5, 0.0, 1.0));
})";

GLuint Compile(GLenum type, const std::string& source) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Renderer: shader does not compile: {}", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, const char* defines = "") {
  const std::string head = std::string("#version 330 core\n") + defines;
  GLuint v = Compile(GL_VERTEX_SHADER, head + vs), f = Compile(GL_FRAGMENT_SHADER, head + fs);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("Renderer: shader program does not link");
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A lit program and where its uniforms are.
enum Feature : uint32_t {
  kSkin = 1,
  kMask = 2,
  kTex = 4,
  kWorldUv = 8,
  kNormalMap = 16,
  kUnlit = 32,
  kShadow = 64,
  kSoft = 128,
  kPoints = 256,
  kFog = 512,
  kSpec = 1024,
  kVColor = 2048,
};

std::string Defines(uint32_t f) {
  static const std::pair<uint32_t, const char*> kNames[] = {
      {kSkin, "SKIN"},           {kMask, "MASK"},   {kTex, "TEX"},       {kWorldUv, "WORLDUV"},
      {kNormalMap, "NORMALMAP"}, {kUnlit, "UNLIT"}, {kShadow, "SHADOW"}, {kSoft, "SOFT"},
      {kPoints, "POINTS"},       {kFog, "FOG"},     {kSpec, "SPEC"},     {kVColor, "VCOLOR"}};
  std::string out;
  for (const auto& [bit, name] : kNames) {
    if (f & bit) out += std::string("#define ") + name + " 1\n";
  }
  return out;
}

struct LitProgram {
  GLuint id = 0;
  uint64_t frame = 0;  // the frame whose uniforms it holds
  GLint model, viewProj, normalMat, joints, baseColor, emissive, baseTex, normalTex, uvTransform, normalScale,
      alphaCutoff, specular, lightDir, lightColor, ambient, cameraPos, pointCount, pointPos, pointColor, pointSpot,
      shadowMap, shadowMatrix, shadow, shadowFromSpot, fog, fogColor;
  bool Init(const char* defines) {
    id = Link(kLitVs, kLitFs, defines);
    if (!id) return false;
    auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
    model = u("uModel");
    viewProj = u("uViewProj");
    normalMat = u("uNormalMat");
    joints = u("uJoints");
    baseColor = u("uBaseColor");
    emissive = u("uEmissive");
    baseTex = u("uBaseTex");
    normalTex = u("uNormalTex");
    uvTransform = u("uUvTransform");
    normalScale = u("uNormalScale");
    alphaCutoff = u("uAlphaCutoff");
    specular = u("uSpecular");
    lightDir = u("uLightDir");
    lightColor = u("uLightColor");
    ambient = u("uAmbient");
    cameraPos = u("uCameraPos");
    pointCount = u("uPointCount");
    pointPos = u("uPointPos");
    pointColor = u("uPointColor");
    pointSpot = u("uPointSpot");
    shadowMap = u("uShadowMap");
    shadowMatrix = u("uShadowMatrix");
    shadow = u("uShadow");
    shadowFromSpot = u("uShadowFromSpot");
    fog = u("uFog");
    fogColor = u("uFogColor");
    return true;
  }
};

// ---- GPU-side data

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Color color;
};

struct ModelVertex {
  Vec3 position;
  Vec3 normal;
  Color color;
  Vec2 uv;
  Vec4 joints;
  Vec4 weights;
};

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
  float edge;  // the distance field's value on the edge drawn (the glyphs' outline, or further out for a rim)
};

// A glyph's own outline in the atlas (and what plain rects, on the solid texels, are always inside of).
constexpr float kGlyphEdge = Font::kOnEdge / 255.0f;
// The edge a solid shape is drawn with: it reads nothing from the atlas (the atlas's solid texel gives the
// same colour, after a texture read and a filter per pixel, which a fade over the whole screen pays for).
constexpr float kSolidEdge = -1.0f;

// The rim drawn round a text's glyphs; none at width 0.
struct TextOutline {
  Color color = Color::Black();
  float pixels = 0;
};

// A MeshFilter's mesh on the GPU. Vertex-painted meshes that are not static are checked for new colours every
// frame.
struct GpuMesh {
  std::weak_ptr<Mesh> source;
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  size_t vertexCount = 0;
  uint64_t colorHash = 0;
  uint64_t revision = 0;  // the mesh's revision when it was uploaded: a mesh rebuilt in place is uploaded again
  Vec3 boundsMin{0}, boundsMax{0};
};

// A model's mesh on the GPU (shared by every renderer that draws it).
struct GpuModelMesh {
  std::weak_ptr<const ModelMesh> source;
  GLuint vao = 0, vbo = 0, ebo = 0;
  // Each submesh's pieces with their own boxes (a house's walls are one mesh whose submeshes are its rooms'
  // papers; the window frames of every room are one submesh, cut by a grid), so a part out of view is culled
  // and the parts sort nearest first on their own; and how far its blend shapes can move a vertex.
  std::vector<std::vector<mesh_pieces::Piece>> submeshPieces;
  // A skinned mesh's coarse copy, which its shadow is drawn from: its own buffers, a run per submesh.
  GLuint shadowVao = 0, shadowVbo = 0, shadowEbo = 0;
  std::vector<mesh_pieces::Piece> shadowRanges;
  std::vector<uint32_t> indices;  // as uploaded (pieces reordered): the walls' triangles, for what they hide
  // Per piece of each submesh: the normal all its vertices share (it is flat), or zero.
  std::vector<std::vector<Vec3>> pieceFacing;
  // Whether each submesh is a closed surface wound one way round (every edge met once in each direction):
  // its back faces are then always behind its front faces and can be left out.
  std::vector<bool> submeshClosed;
  // A skinned mesh's box round what each joint moves, for the box its pose is drawn in.
  std::vector<mesh_pieces::JointBox> jointBoxes;
  float blendReach = 0;
};

// The centre and half size of the box a box (local bounds lo..hi) takes under a transform.
void TransformedBox(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& centre, Vec3& extent) {
  centre = Vec3(m * Vec4((lo + hi) * 0.5f, 1));
  const Vec3 half = (hi - lo) * 0.5f;
  const glm::mat3 r(m);
  extent = {std::abs(r[0].x) * half.x + std::abs(r[1].x) * half.y + std::abs(r[2].x) * half.z,
            std::abs(r[0].y) * half.x + std::abs(r[1].y) * half.y + std::abs(r[2].y) * half.z,
            std::abs(r[0].z) * half.x + std::abs(r[1].z) * half.y + std::abs(r[2].z) * half.z};
}

// The box a box takes under a transform.
void WorldBox(const Mat4& m, Vec3 lo, Vec3 hi, Vec3& outLo, Vec3& outHi) {
  Vec3 centre, extent;
  TransformedBox(m, lo, hi, centre, extent);
  outLo = centre - extent;
  outHi = centre + extent;
}

// How far `p` is from the box (0 inside it).
float DistanceToBox(Vec3 p, Vec3 lo, Vec3 hi) { return glm::length(glm::clamp(p, lo, hi) - p); }

// How far the farthest point of a box lies from p.
float FarthestDistance(Vec3 p, Vec3 lo, Vec3 hi) { return glm::length(glm::max(glm::abs(p - lo), glm::abs(p - hi))); }

// A skinned mesh with blend shapes in use: its own vertices, blended on the CPU when the weights change.
struct BlendedMesh {
  std::weak_ptr<const ModelMesh> source;
  std::vector<float> weights;
  GpuModelMesh gpu;
  uint64_t lastFrame = 0;
};

struct IdHash {
  size_t operator()(ObjectId id) const noexcept { return (uint64_t{id.generation} << 32) ^ id.index; }
};

struct GpuTexture {
  std::weak_ptr<const Texture> source;
  GLuint id = 0;
};

uint64_t HashColors(const Mesh& m) {
  uint64_t h = 1469598103934665603ULL;
  const auto* bytes = reinterpret_cast<const uint8_t*>(m.colors.data());
  const size_t n = m.colors.size() * sizeof(Color);
  for (size_t i = 0; i < n; i += 4) {
    uint32_t word;
    std::memcpy(&word, bytes + i, 4);
    h = (h ^ word) * 1099511628211ULL;
  }
  return h;
}

Color Mul(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

bool IsRoundSprite(const std::string& sprite) {
  for (const char* word : {"circle", "Circle", "knob", "Knob", "round", "Round", "dot", "Dot"}) {
    if (sprite.find(word) != std::string::npos) return true;
  }
  return false;
}

// The six planes of a view-projection, for culling boxes.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  // Whether a world box may be seen.
  bool SeesBox(Vec3 lo, Vec3 hi) const { return Sees(Mat4(1), lo, hi); }
  // Whether a box (local bounds under `model`) may be seen.
  bool Sees(const Mat4& model, Vec3 lo, Vec3 hi) const {
    Vec3 centre, extent;
    TransformedBox(model, lo, hi, centre, extent);
    for (const Vec4& p : planes) {
      const float d = p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w;
      const float reach = std::abs(p.x) * extent.x + std::abs(p.y) * extent.y + std::abs(p.z) * extent.z;
      if (d + reach < 0) return false;
    }
    return true;
  }
};

// One draw of the frame.
struct DrawItem {
  GLuint vao = 0;
  GLsizei indexCount = 0;
  size_t firstIndex = 0;
  Mat4 model{1};
  const Material* material = nullptr;
  Color tint = Color::White();  // a MeshFilter's colour
  bool vertexColors = true;
  int joints = -1;  // offset into the frame's joint matrices; -1 unskinned
  int jointCount = 0;
  bool castShadows = true;
  bool receiveShadows = true;
  bool blended = false;
  bool masked = false;
  bool legacy = false;    // a MeshFilter without a renderer: lit as it always was
  bool hasUvs = false;    // false: textures tile by world position
  bool oneSided = false;  // a one-sided material on a closed surface: its back faces are not drawn
  bool moving = false;    // bent by bones, or moved lately: drawn into the shadows every frame, not kept
  uint64_t revision = 0;  // a MeshFilter's mesh rebuilt in place casts a new shadow
  float distance = 0;
  Vec3 lo{0}, hi{0};  // the world box it is drawn in
  Vec3 facing{0};     // the normal every vertex shares, in the mesh's space (a piece of a flat wall); or zero
  // The triangles as drawn, of a still mesh (for what it hides when it is a wall); null for a figure.
  const std::vector<Vec3>* positions = nullptr;
  const std::vector<uint32_t>* indices = nullptr;
};

// One text laid out: glyph quads relative to its box's origin, line by line, kept while the text, its size
// and its box width stay the same.
struct TextLayout {
  std::string text;
  float pixelSize = 0;
  float width = 0;
  float height = 0;
  int anchor = 0;
  struct Line {
    float top;     // relative to the box's bottom
    float bottom;  // relative to the box's bottom
    std::vector<Font::Quad> quads;
  };
  std::vector<Line> lines;
  Vec2 caret{0, 0};
  uint64_t lastFrame = 0;
};

class GlRenderer final : public Renderer {
 public:
  bool Init() {
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = device ? device : "";
    softwareRasteriser_ = name.find("llvmpipe") != std::string_view::npos ||
                          name.find("softpipe") != std::string_view::npos ||
                          name.find("swrast") != std::string_view::npos;
    // Only what every frame needs is built now (the greybox house's meshes and the UI); the rest the first time
    // something uses it, so the first frame comes sooner.
    if (!Lit(kVColor)) return false;
    uiProgram_ = Link(kUiVs, kUiFs);
    if (!uiProgram_) return false;
    font_ = Font::Load(Font::kDefaultPath);
    if (!font_) return false;
    const Font* font = font_.get();
    ui::Text::SetMeasureFunction(
        [font](std::string_view text, int size) { return font->Measure(text, static_cast<float>(size)); });
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, edge));

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    SetMeshAttributes();
    glBindVertexArray(0);

    // A white texel for materials without a texture, and the shadow map.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return glGetError() == GL_NO_ERROR;
  }

  ~GlRenderer() override {
    if (stats_.frames > 0) {
      const double n = static_cast<double>(stats_.frames);
      Log::Info(
          "Renderer: {} frames; a frame {:.0f} lit draws ({:.0f} triangles, {:.0f} program changes), {:.0f} depth "
          "draws; the still shadows drawn {} times; indices sent a frame: {:.0f} lit, {:.0f} to the camera's depth "
          "first, {:.0f} to the shadows; {:.0f} draws a frame hidden by walls",
          stats_.frames, stats_.draws / n, stats_.triangles / n, stats_.programChanges / n, stats_.depthDraws / n,
          stats_.stillShadowDraws, static_cast<double>(stats_.litIndices) / n,
          static_cast<double>(stats_.prepassIndices) / n, static_cast<double>(stats_.shadowIndices) / n,
          static_cast<double>(stats_.hidden) / n);
    }
    ui::Text::SetMeasureFunction(nullptr);
    for (auto& [key, m] : meshes_) Free(m);
    for (auto& [key, m] : modelMeshes_) Free(m);
    for (auto& [key, m] : blended_) Free(m.gpu);
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteTextures(1, &atlas_);
    glDeleteTextures(1, &white_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (stillMap_) glDeleteTextures(1, &stillMap_);
    if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
    for (auto& [key, p] : lit_) glDeleteProgram(p.id);
    if (depthProgram_) glDeleteProgram(depthProgram_);
    if (depthSkinProgram_) glDeleteProgram(depthSkinProgram_);
    if (unlitProgram_) glDeleteProgram(unlitProgram_);
    glDeleteProgram(uiProgram_);
  }

  const char* name() const override { return "opengl"; }

  FrameRecord lastFrame() const override { return record_; }

  void Prepare(World& world, int width, int height, const FrameOptions& options) override {
    width_ = width;
    height_ = height;
    ++frame_;
    ++stats_.frames;
    record_ = {};
    frameStart_ = stats_;
    frameOptions_ = options;
    jointPool_.clear();
    frameJoints_.clear();
    frameCamera_ = Camera::Rendering(world);
    Collect(world, frameCamera_);
    frameShadows_ = false;
    if (frameCamera_) {
      SortView(*frameCamera_);
      frameShadows_ = PrepareShadows(*frameCamera_);
    }
    // The UI is laid out first: where an opaque panel or bar will cover the screen, the scene is not shaded.
    ui_.clear();
    uiRuns_.clear();
    coveredRects_.clear();
    UseTexture(atlas_, false);
    if (frameCamera_) AddLabels(*frameCamera_);
    AddCanvases(world);
  }

  void Submit(World& world) override {
    const Camera* camera = frameCamera_;
    if (camera && frameShadows_) {
      DrawShadowMap();
      // On the software rasteriser the scene waits here for its shadows to be done: left to it, the first draw
      // that reads the map after a swap waits longer (about a millisecond more, measured) for the clear and the
      // depth laid down before it as well. A GPU orders its passes itself, and the drawing thread goes on.
      if (softwareRasteriser_) glFinish();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    const Color clear = camera ? camera->clearColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (camera) {
      HideCovered();
      DrawScene(world, *camera, frameShadows_);
      DrawParticles(*camera);
      if (frameOptions_.gizmos) DrawGizmos(world, *camera);
    }
    FlushUi();
    glFlush();  // the rest of the picture to the rasteriser now, while the next frame is worked out
    if (frame_ % 600 == 0) CollectDead();
    const Stats& before = frameStart_;
    record_.litIndices = stats_.litIndices - before.litIndices;
    record_.prepassIndices = stats_.prepassIndices - before.prepassIndices;
    record_.shadowIndices = stats_.shadowIndices - before.shadowIndices;
    record_.litDraws = static_cast<int>(stats_.draws - before.draws);
    record_.stillShadowsDrawn = stats_.stillShadowDraws != before.stillShadowDraws;
    if (camera) {
      const Vec3 eye = camera->transform().position();
      record_.cameraJump = frame_ > 1 ? glm::length(eye - lastEye_) : 0.0f;
      lastEye_ = eye;
    }
  }

  bool WritePng(const std::string& path, int width, int height) override {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return WriteRgbaPng(path, width, height, pixels, /*bottomUp=*/true);
  }

 private:
  // ---- what the frame draws, in one walk over the world

  void Collect(World& world, const Camera* camera) {
    filters_.clear();
    renderers_.clear();
    labels_.clear();
    particles_.clear();
    lights_.clear();
    const uint32_t mask = camera ? camera->cullingMask : 0xffffffffu;
    world.VisitObjects(false, [&](SceneObject& o) {
      const bool seen = (mask & (1u << (o.layer() & 31))) != 0;
      bool hasRenderer = false;
      MeshFilter* filter = nullptr;
      for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (comp->IsDestroying()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(comp)) {
          hasRenderer = true;
          if (seen && r->isActiveAndEnabled()) renderers_.push_back(r);
        } else if (auto* f = dynamic_cast<MeshFilter*>(comp)) {
          if (!filter) filter = f;
        } else if (auto* l = dynamic_cast<Label*>(comp)) {
          if (l->IsShown()) labels_.push_back(l);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(comp)) {
          if (seen && p->isActiveAndEnabled() && !p->particles().empty()) particles_.push_back(p);
        } else if (auto* li = dynamic_cast<Light*>(comp)) {
          if (li->isActiveAndEnabled()) lights_.push_back(li);
        }
      }
      if (filter && !hasRenderer && seen) filters_.push_back(filter);
      return false;
    });
  }

  // ---- GPU uploads

  static void SetMeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, color));
  }

  // A vertex array with its vertex and index buffers, left bound (and its vertex buffer too) for the attributes.
  static void NewIndexedArrays(GLuint& vao, GLuint& vbo, GLuint& ebo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
  }

  static void SetModelAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), (void*)offsetof(ModelVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), (void*)offsetof(ModelVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), (void*)offsetof(ModelVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), (void*)offsetof(ModelVertex, uv));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), (void*)offsetof(ModelVertex, joints));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), (void*)offsetof(ModelVertex, weights));
  }

  static void Free(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
  }
  static void Free(GpuModelMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
    if (m.shadowVao) {
      glDeleteBuffers(1, &m.shadowVbo);
      glDeleteBuffers(1, &m.shadowEbo);
      glDeleteVertexArrays(1, &m.shadowVao);
    }
  }

  void CollectDead() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        Free(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = modelMeshes_.begin(); it != modelMeshes_.end();) {
      if (it->second.source.expired()) {
        Free(it->second);
        it = modelMeshes_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = blended_.begin(); it != blended_.end();) {
      if (it->second.source.expired() || it->second.lastFrame + 600 < frame_) {
        Free(it->second.gpu);
        it = blended_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(motion_, [&](const auto& m) { return m.second.lastFrame + 600 < frame_; });
    for (auto it = layouts_.begin(); it != layouts_.end();) {
      if (it->second.lastFrame + 600 < frame_) {
        it = layouts_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Upload(GpuMesh& g, const Mesh& m) {
    ++record_.meshesUploaded;
    std::vector<MeshVertex> vertices(m.vertices.size());
    Mesh withNormals;
    const std::vector<Vec3>* normals = &m.normals;
    if (m.normals.size() != m.vertices.size()) {
      withNormals.vertices = m.vertices;
      withNormals.indices = m.indices;
      withNormals.RecalculateNormals();
      normals = &withNormals.normals;
    }
    const bool colored = m.colors.size() == m.vertices.size();
    // Some generated solids come with their normals pointing inwards; lit that way their dark side faces the
    // light. A mesh whose normals point inwards on the whole is lit as if they pointed out.
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    const Vec3 centre = (lo + hi) * 0.5f;
    float outward = 0;
    for (size_t i = 0; i < vertices.size() && i < normals->size(); ++i)
      outward += glm::dot((*normals)[i], m.vertices[i] - centre);
    const float flip = outward < 0 ? -1.0f : 1.0f;
    for (size_t i = 0; i < vertices.size(); ++i) {
      vertices[i] = {m.vertices[i], i < normals->size() ? (*normals)[i] * flip : Vec3{0, 1, 0},
                     colored ? m.colors[i] : Color::White()};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    g.vertexCount = m.vertices.size();
    g.colorHash = colored ? HashColors(m) : 0;
    g.revision = m.revision;
    g.boundsMin = lo;
    g.boundsMax = hi;
  }

  GpuMesh* Prepare(const std::shared_ptr<Mesh>& mesh, bool isStatic) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.source.lock() != mesh) {
      Free(it->second);  // the address was reused by a new mesh
      meshes_.erase(it);
      it = meshes_.end();
    }
    if (it == meshes_.end()) {
      GpuMesh g;
      g.source = mesh;
      NewIndexedArrays(g.vao, g.vbo, g.ebo);
      SetMeshAttributes();
      Upload(g, *mesh);
      return &meshes_.emplace(mesh.get(), g).first->second;
    }
    GpuMesh& g = it->second;
    const bool changedShape =
        g.vertexCount != mesh->vertices.size() || g.indexCount != static_cast<GLsizei>(mesh->indices.size());
    const bool changedColors = !isStatic && !mesh->colors.empty() && HashColors(*mesh) != g.colorHash;
    if (changedShape || changedColors || mesh->revision != g.revision) Upload(g, *mesh);
    return &g;
  }

  void UploadModel(GpuModelMesh& g, const ModelMesh& m, const std::vector<Vec3>* positions = nullptr,
                   const std::vector<Vec3>* normals = nullptr, const std::vector<uint32_t>* indices = nullptr) {
    ++record_.meshesUploaded;
    std::vector<ModelVertex> v(m.positions.size());
    for (size_t i = 0; i < v.size(); ++i) {
      v[i].position = positions ? (*positions)[i] : m.positions[i];
      v[i].normal = normals ? (*normals)[i] : m.normals[i];
      v[i].color = i < m.colors.size() ? m.colors[i] : Color::White();
      v[i].uv = i < m.uvs.size() ? m.uvs[i] : Vec2{0, 0};
      if (i < m.joints.size()) {
        v[i].joints = {m.joints[i].j[0], m.joints[i].j[1], m.joints[i].j[2], m.joints[i].j[3]};
        v[i].weights = m.weights[i];
      } else {
        v[i].joints = Vec4(0);
        v[i].weights = {1, 0, 0, 0};
      }
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(ModelVertex)), v.data(),
                 positions ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    const std::vector<uint32_t>& idx = indices ? *indices : m.indices;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }

  // The coarse copy of a skinned mesh its shadow is drawn from: positions, joints and weights only, in the
  // model's vertex layout (the depth programs read nothing else).
  void UploadShadowMesh(GpuModelMesh& g, const ModelMesh& m) {
    ++record_.meshesUploaded;
    const mesh_pieces::CoarseMesh coarse = mesh_pieces::Coarsen(m, kShadowMeshCell);
    std::vector<ModelVertex> v(coarse.positions.size());
    for (size_t i = 0; i < v.size(); ++i) {
      v[i].position = coarse.positions[i];
      v[i].normal = Vec3{0, 1, 0};
      v[i].color = Color::White();
      v[i].uv = Vec2{0, 0};
      const JointIndices& j = coarse.joints[i];
      v[i].joints = {j.j[0], j.j[1], j.j[2], j.j[3]};
      v[i].weights = coarse.weights[i];
    }
    NewIndexedArrays(g.shadowVao, g.shadowVbo, g.shadowEbo);
    SetModelAttributes();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(ModelVertex)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.shadowEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(coarse.indices.size() * sizeof(uint32_t)),
                 coarse.indices.data(), GL_STATIC_DRAW);
    g.shadowRanges = coarse.ranges;
  }

  // The coarse copy, made the first time a shadow is drawn from it.
  bool EnsureShadowMesh(GpuModelMesh& g, const ModelMesh& m) {
    if (!g.shadowVao) UploadShadowMesh(g, m);
    return g.shadowRanges.size() == m.submeshes.size();
  }

  static void MakeModelBuffers(GpuModelMesh& g) {
    NewIndexedArrays(g.vao, g.vbo, g.ebo);
    SetModelAttributes();
  }

  GpuModelMesh* PrepareModel(const std::shared_ptr<const ModelMesh>& mesh) {
    auto it = modelMeshes_.find(mesh.get());
    if (it != modelMeshes_.end() && it->second.source.lock() != mesh) {
      Free(it->second);
      modelMeshes_.erase(it);
      it = modelMeshes_.end();
    }
    if (it != modelMeshes_.end()) return &it->second;
    GpuModelMesh g;
    g.source = mesh;
    MakeModelBuffers(g);
    // A still mesh's wide submeshes are cut into pieces (their triangles reordered within the submesh, so
    // each piece is one run); a figure's stay whole, as its bones move them all.
    std::vector<uint32_t> indices = mesh->indices;
    for (const ModelMesh::Submesh& sub : mesh->submeshes) {
      std::vector<mesh_pieces::Piece> whole =
          mesh_pieces::SplitIntoCells(mesh->positions, indices, sub.firstIndex, sub.indexCount, 0);
      const Vec3 size = whole.front().hi - whole.front().lo;
      const bool wide = std::max({size.x, size.y, size.z}) > 2 * kPieceSize;
      const bool still = !mesh->skinned() && mesh->blendShapes.empty();
      g.submeshPieces.push_back(wide && still
                                    ? mesh_pieces::SplitIntoCells(mesh->positions, indices, sub.firstIndex,
                                                                  sub.indexCount, kPieceSize, kMinPieceIndices)
                                    : std::move(whole));
      g.submeshClosed.push_back(mesh->SubmeshClosed(g.submeshClosed.size()));
      std::vector<Vec3>& facing = g.pieceFacing.emplace_back();
      for (const mesh_pieces::Piece& piece : g.submeshPieces.back())
        facing.push_back(mesh_pieces::SharedNormal(*mesh, indices, piece));
    }
    UploadModel(g, *mesh, nullptr, nullptr, &indices);
    g.indices = std::move(indices);
    g.jointBoxes = mesh_pieces::JointBoxes(*mesh);
    for (const BlendShape& shape : mesh->blendShapes) {
      float most = 0;
      for (const Vec3& d : shape.positions) most = std::max(most, glm::length(d));
      g.blendReach += most;
    }
    return &modelMeshes_.emplace(mesh.get(), g).first->second;
  }

  // The renderer's own blended copy when any blend shape weighs, else the shared mesh.
  GpuModelMesh* PrepareSkinned(SkinnedMeshRenderer& r, const std::shared_ptr<const ModelMesh>& mesh) {
    bool any = false;
    std::vector<float> weights(mesh->blendShapes.size());
    for (size_t s = 0; s < weights.size(); ++s) {
      weights[s] = r.GetBlendShapeWeight(static_cast<int>(s));
      any = any || weights[s] != 0;
    }
    if (!any) return PrepareModel(mesh);
    BlendedMesh& b = blended_[r.Id()];
    b.lastFrame = frame_;
    if (b.source.lock() != mesh || !b.gpu.vao) {
      if (b.gpu.vao) Free(b.gpu);
      b = BlendedMesh{};
      b.source = mesh;
      b.lastFrame = frame_;
      MakeModelBuffers(b.gpu);
    } else if (b.weights == weights) {
      return &b.gpu;
    }
    b.weights = weights;
    std::vector<Vec3> positions = mesh->positions, normals = mesh->normals;
    for (size_t s = 0; s < weights.size(); ++s) {
      if (weights[s] == 0) continue;
      const BlendShape& shape = mesh->blendShapes[s];
      for (size_t v = 0; v < positions.size(); ++v) positions[v] += shape.positions[v] * weights[s];
      if (!shape.normals.empty()) {
        for (size_t v = 0; v < normals.size(); ++v) normals[v] += shape.normals[v] * weights[s];
      }
    }
    UploadModel(b.gpu, *mesh, &positions, &normals);
    return &b.gpu;
  }

  // A texture on the GPU, mipmapped; decoded the first time it is drawn. Zero when it cannot be decoded.
  GLuint PrepareTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.source.lock() == texture) return it->second.id;
    if (it != textures_.end()) {
      glDeleteTextures(1, &it->second.id);
      textures_.erase(it);
    }
    GpuTexture g;
    g.source = texture;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (texture->Decode(rgba, w, h)) {
      ++record_.texturesUploaded;
      glGenTextures(1, &g.id);
      glBindTexture(GL_TEXTURE_2D, g.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // The smaller levels are made here rather than by glGenerateMipmap, which the software rasteriser runs
      // as a draw per level (most of a first frame's time went there); the filter is the same.
      int level = 0;
      std::vector<uint8_t> smaller;
      for (;;) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (w == 1 && h == 1) break;
        HalveRgba(rgba, w, h, smaller);
        rgba.swap(smaller);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++level;
      }
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      const GLint wrap = texture->clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    } else {
      Log::Warn("Renderer: texture \"{}\" cannot be decoded; drawn without it", texture->name);
    }
    textures_.emplace(texture.get(), g);
    return g.id;
  }

  // The next mipmap level of an RGBA picture (each side halved, rounded down, at least 1): each texel the
  // bilinear sample of the level above at its centre, as the GPU's mipmap generation takes it, so an even side
  // averages two texels and an odd one weighs three.
  static void HalveRgba(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst) {
    const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
    dst.assign(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4, 0);
    const auto axis = [](int d, int size, int dsize, int& i0, int& i1, float& f) {
      const float u = (static_cast<float>(d) + 0.5f) * static_cast<float>(size) / static_cast<float>(dsize) - 0.5f;
      const float fl = std::floor(u);
      f = u - fl;
      i0 = std::clamp(static_cast<int>(fl), 0, size - 1);
      i1 = std::clamp(static_cast<int>(fl) + 1, 0, size - 1);
    };
    for (int y = 0; y < dh; ++y) {
      int y0, y1;
      float fy;
      axis(y, h, dh, y0, y1, fy);
      for (int x = 0; x < dw; ++x) {
        int x0, x1;
        float fx;
        axis(x, w, dw, x0, x1, fx);
        const auto at = [&](int xx, int yy, int c) {
          return static_cast<float>(
              src[(static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)) * 4 +
                  static_cast<size_t>(c)]);
        };
        for (int c = 0; c < 4; ++c) {
          const float top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
          const float bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
          const float v = top * (1 - fy) + bottom * fy;
          dst[(static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)) * 4 +
              static_cast<size_t>(c)] = static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
        }
      }
    }
  }

  // ---- the frame's draw list

  // What is drawn within `frustum` (everything when null), each with its world box; seen from `eye` for the
  // nearest-first order. For the shadows only the casters, each marked moving or still.
  void BuildDrawList(Vec3 eye, const Frustum* frustum, bool casters, std::vector<DrawItem>& items) {
    items.clear();
    const auto seen = [&](Vec3 lo, Vec3 hi) { return !frustum || frustum->SeesBox(lo, hi); };
    const auto place = [&](DrawItem& d, ObjectId id, bool bent) {
      d.distance = DistanceToBox(eye, d.lo, d.hi) + 0.001f * glm::length((d.lo + d.hi) * 0.5f - eye);
      if (casters) d.moving = bent || Moved(id, d.model);
    };
    for (MeshFilter* f : filters_) {
      if (!f->visible || !f->mesh || f->mesh->indices.empty() || !f->isActiveAndEnabled()) continue;
      if (casters && f->color.a < 0.999f) continue;
      GpuMesh* g = Prepare(f->mesh, f->isStatic);
      DrawItem d;
      d.model = f->transform().localToWorldMatrix();
      WorldBox(d.model, g->boundsMin, g->boundsMax, d.lo, d.hi);
      if (!seen(d.lo, d.hi)) continue;
      d.vao = g->vao;
      d.indexCount = g->indexCount;
      d.revision = g->revision;
      d.positions = &f->mesh->vertices;
      d.indices = &f->mesh->indices;
      d.material = &legacyMaterial_;
      d.tint = f->color;
      d.legacy = true;
      d.blended = f->color.a < 0.999f;
      place(d, f->Id(), false);
      items.push_back(d);
    }
    for (MeshRenderer* r : renderers_) {
      if (casters && !r->castShadows) continue;
      auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
      std::shared_ptr<const ModelMesh> mesh = r->sharedMeshPtr();
      const Mat4& m = r->transform().localToWorldMatrix();
      if (mesh && !mesh->indices.empty()) {
        GpuModelMesh* shared = PrepareModel(mesh);
        GLuint vao = shared->vao;
        int joints = -1, jointCount = 0;
        Vec3 lo{0}, hi{0};
        if (skinned && mesh->skinned()) {
          if (!Joints(*skinned, joints, jointCount)) continue;
          vao = PrepareSkinned(*skinned, mesh)->vao;
          // Each vertex lies among where its bones take it, so inside the boxes its bones take their vertices'
          // boxes to. A shadow's coarse copy puts a vertex at most a cell away from one its first joint moves.
          const Vec3 reach(shared->blendReach + (casters ? kShadowMeshCell : 0.0f));
          lo = Vec3(std::numeric_limits<float>::max());
          hi = -lo;
          for (int j = 0; j < jointCount; ++j) {
            const bool own = static_cast<size_t>(j) < shared->jointBoxes.size();
            if (own && shared->jointBoxes[static_cast<size_t>(j)].empty) continue;
            const Vec3 boxLo = own ? shared->jointBoxes[static_cast<size_t>(j)].lo : mesh->boundsMin;
            const Vec3 boxHi = own ? shared->jointBoxes[static_cast<size_t>(j)].hi : mesh->boundsMax;
            Vec3 a, b;
            WorldBox(jointPool_[static_cast<size_t>(joints + j)], boxLo - reach, boxHi + reach, a, b);
            lo = glm::min(lo, a);
            hi = glm::max(hi, b);
          }
          if (lo.x > hi.x) continue;  // no joint moves a vertex: nothing to draw
          if (!seen(lo, hi)) continue;
        } else if (skinned) {
          vao = PrepareSkinned(*skinned, mesh)->vao;
        }
        // The shadow of a figure, or of anything else on the move (a pickup spinning), comes from its coarse
        // copy; what stands still keeps its whole mesh in the still shadows, drawn once.
        const bool coarse =
            casters && (joints >= 0 || skinned || Moved(r->Id(), m)) && EnsureShadowMesh(*shared, *mesh);
        for (size_t s = 0; s < mesh->submeshes.size(); ++s) {
          const ModelMesh::Submesh& sub = mesh->submeshes[s];
          if (sub.indexCount == 0) continue;
          const Material* material = r->MaterialFor(s).get();
          const bool blended = material->alphaMode == MaterialAlpha::Blend || material->baseColor.a < 0.999f;
          // What takes no light throws no shadow: the sky round the level, a lamp's glowing shade.
          if (casters && (blended || material->unlit)) continue;
          const std::vector<mesh_pieces::Piece>& pieces = shared->submeshPieces[s];
          for (size_t k = 0; k < (joints >= 0 || coarse ? 1 : pieces.size()); ++k) {
            DrawItem d;
            d.model = m;
            if (joints >= 0) {
              d.lo = lo;
              d.hi = hi;
            } else {
              const Vec3 reach(shared->blendReach);
              const mesh_pieces::Piece& box = coarse ? shared->shadowRanges[s] : pieces[k];
              WorldBox(m, box.lo - reach, box.hi + reach, d.lo, d.hi);
              if (!seen(d.lo, d.hi)) continue;
            }
            d.material = material;
            d.blended = blended;
            // The run drawn: the piece, the whole submesh of a figure, or its run in the coarse copy.
            mesh_pieces::Piece run = pieces[k];
            if (joints >= 0) run = {sub.firstIndex, sub.indexCount};
            if (coarse) run = shared->shadowRanges[s];
            if (run.indexCount == 0) continue;
            d.vao = coarse ? shared->shadowVao : vao;
            d.indexCount = static_cast<GLsizei>(run.indexCount);
            d.firstIndex = run.firstIndex;
            d.joints = joints;
            d.jointCount = jointCount;
            d.castShadows = r->castShadows;
            d.receiveShadows = r->receiveShadows;
            d.masked = d.material->alphaMode == MaterialAlpha::Mask;
            d.vertexColors = d.material->vertexColors;
            d.hasUvs = !mesh->uvs.empty();
            if (joints < 0 && !coarse && k < shared->pieceFacing[s].size()) d.facing = shared->pieceFacing[s][k];
            d.oneSided = !d.material->doubleSided && shared->submeshClosed[s];
            if (!skinned) {
              d.positions = &mesh->positions;
              d.indices = &shared->indices;
            }
            place(d, r->Id(), joints >= 0 || skinned);
            items.push_back(d);
          }
        }
      } else if (!r->model) {
        MeshFilter* f = r->GetComponent<MeshFilter>();
        if (!f || !f->visible || !f->mesh || f->mesh->indices.empty()) continue;
        GpuMesh* g = Prepare(f->mesh, f->isStatic);
        DrawItem d;
        d.model = m;
        WorldBox(m, g->boundsMin, g->boundsMax, d.lo, d.hi);
        if (!seen(d.lo, d.hi)) continue;
        d.material = r->MaterialFor(0).get();
        d.blended = d.material->alphaMode == MaterialAlpha::Blend || f->color.a < 0.999f;
        if (casters && (d.blended || d.material->unlit)) continue;
        d.vao = g->vao;
        d.indexCount = g->indexCount;
        d.revision = g->revision;
        d.positions = &f->mesh->vertices;
        d.indices = &f->mesh->indices;
        d.tint = f->color;
        d.castShadows = r->castShadows;
        d.receiveShadows = r->receiveShadows;
        d.masked = d.material->alphaMode == MaterialAlpha::Mask;
        d.vertexColors = d.material->vertexColors;
        place(d, r->Id(), false);
        items.push_back(d);
      }
    }
  }

  // A skinned renderer's joint matrices, worked out once a frame however many lists draw it.
  bool Joints(SkinnedMeshRenderer& r, int& offset, int& count) {
    auto [it, fresh] = frameJoints_.try_emplace(&r, -1, 0);
    if (fresh) {
      std::vector<Mat4>& scratch = jointScratch_;
      r.JointMatrices(scratch);
      if (!scratch.empty() && scratch.size() <= static_cast<size_t>(kMaxJoints)) {
        it->second = {static_cast<int>(jointPool_.size()), static_cast<int>(scratch.size())};
        jointPool_.insert(jointPool_.end(), scratch.begin(), scratch.end());
      }
    }
    offset = it->second.first;
    count = it->second.second;
    return offset >= 0;
  }

  // Whether a caster stands somewhere else than it stood a short while ago (its world matrix, compared).
  bool Moved(ObjectId id, const Mat4& model) {
    constexpr uint64_t kStillFrames = 30;  // half a second still, and it is kept in the still shadows again
    Motion& m = motion_[id];
    if (m.lastFrame != 0 && m.model != model) m.movedFrame = frame_;
    m.model = model;
    m.lastFrame = frame_;
    return m.movedFrame != 0 && frame_ - m.movedFrame < kStillFrames;
  }

  // ---- shadows

  // Two depth maps from the light: the still casters' (drawn again only when one of them, the light or the
  // region changes), and the one the frame reads: a copy of it with the moving casters (the people bent by
  // their bones, a door swinging) drawn over, where they stand now and where they stood the frame before.
  // 16-bit depth is plenty over the few tens of metres a light's region spans.
  bool EnsureShadowMap() {
    if (shadowFbo_) return shadowOk_;
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
      GLuint& tex = i == 0 ? shadowMap_ : stillMap_;
      GLuint& fbo = i == 0 ? shadowFbo_ : stillFbo_;
      glGenTextures(1, &tex);
      glBindTexture(GL_TEXTURE_2D, tex);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_SHORT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glGenFramebuffers(1, &fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
      ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Log::Warn("Renderer: no shadow map on this device; drawn without shadows");
    shadowOk_ = ok;
    return ok;
  }

  // The light's view of the casters. A directional light covers the still casters' whole extent when it is no
  // more than twice its shadow distance across (a house: fixed, so the still map is kept while the camera
  // walks about), else a square of that size round the camera, moved in steps of half its shadow distance.
  void ShadowMatrix(const Light& light, const Camera& camera) {
    const Vec3 dir = light.direction();
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Quat facing = math::LookRotation(dir, up);
    if (light.type != LightType::Directional) {
      const Mat4 view = camera_math::View(light.transform().position(), facing);
      shadowMatrix_ =
          camera_math::Perspective(std::clamp(light.spotAngle, 1.0f, 170.0f), 1, 0.1f, std::max(light.range, 0.2f)) *
          view;
      shadowTexel_ = 0.02f;
      return;
    }
    const Mat4 toLight = camera_math::View(Vec3(0), facing);
    Vec3 lo(std::numeric_limits<float>::max()), hi = -lo;
    for (const DrawItem& d : items_) {
      if (d.moving) continue;  // the region stays put while the people walk about in it
      Vec3 a, b;
      WorldBox(toLight, d.lo, d.hi, a, b);
      lo = glm::min(lo, a);
      hi = glm::max(hi, b);
    }
    if (lo.x > hi.x) lo = hi = Vec3(0);
    const float reach = std::max(light.shadowDistance, 1.0f);
    float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f + 1;  // a metre round it, for the people at its edge
    Vec2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    if (half > reach) {
      half = reach;
      const Vec3 eye = Vec3(toLight * Vec4(camera.transform().position(), 1));
      const float step = reach * 0.5f;
      centre = {std::round(eye.x / step) * step, std::round(eye.y / step) * step};
    }
    const Vec3 from = Vec3(glm::mat4_cast(facing) * Vec4(centre.x, centre.y, lo.z - 5, 1));
    shadowMatrix_ = glm::orthoLH_NO(-half, half, -half, half, 0.1f, hi.z - lo.z + 10) * camera_math::View(from, facing);
    shadowTexel_ = 2 * half / kShadowSize;
  }

  // Picks the light that casts the shadows and works out what its map draws: false when no light casts them.
  bool PrepareShadows(const Camera& camera) {
    shadowCaster_ = nullptr;
    for (Light* l : lights_) {
      if (l->shadows == LightShadows::None || l->type == LightType::Point) continue;
      const auto rank = [](const Light& x) {
        return (x.type == LightType::Directional ? 1000.0f : 0.0f) + x.intensity;
      };
      if (!shadowCaster_ || rank(*l) > rank(*shadowCaster_)) shadowCaster_ = l;
    }
    if (!shadowCaster_ || !EnsureShadowMap()) return false;
    if (!DepthProgram(false) || !DepthProgram(true)) return false;
    const Vec3 eye = camera.transform().position();
    BuildDrawList(eye, nullptr, /*casters=*/true, items_);
    ShadowMatrix(*shadowCaster_, camera);
    const Frustum frustum(shadowMatrix_);
    // The still casters in the light's view, and what tells whether their map still holds.
    uint64_t key = 1469598103934665603ULL;
    const auto mix = [&key](const void* data, size_t n) {
      const auto* b = static_cast<const uint8_t*>(data);
      for (size_t i = 0; i < n; ++i) key = (key ^ b[i]) * 1099511628211ULL;
    };
    mix(&shadowMatrix_, sizeof shadowMatrix_);
    std::vector<const DrawItem*>& still = stillItems_;
    std::vector<const DrawItem*>& moving = movingItems_;
    still.clear();
    moving.clear();
    // A moving caster is drawn only when its shadow can fall in the camera's view: the sun throws it along its
    // direction down to a couple of metres below the caster's feet, so the box swept that way holds all of it.
    // (The people in the other rooms and out in the garden cost nothing while their shadows cannot be seen.)
    const Frustum view(viewProj_);
    const Vec3 sun = shadowCaster_->type == LightType::Directional ? shadowCaster_->direction() : Vec3(0);
    // A shadow shows only on what the camera draws and lets take shadows, and only on the part of it where the
    // shadow can fall and the walls do not hide.
    std::vector<std::pair<Vec3, Vec3>>& receivers = receiverBoxes_;
    receivers.clear();
    for (const std::vector<const DrawItem*>* list : {&opaque_, &translucent_}) {
      for (const DrawItem* d : *list) {
        if (d->receiveShadows && !d->material->unlit) receivers.emplace_back(d->lo, d->hi);
      }
    }
    const auto fallsOnSomethingSeen = [&](Vec3 lo, Vec3 hi) {
      if (!view.SeesBox(lo, hi)) return false;
      for (const auto& [rlo, rhi] : receivers) {
        const Vec3 a = glm::max(lo, rlo), b = glm::min(hi, rhi);
        if (glm::all(glm::lessThanEqual(a, b)) && view.SeesBox(a, b) && !occlusion_.Hides(a, b)) return true;
      }
      return false;
    };
    const auto shadowSeen = [&](const DrawItem& d) {
      if (sun.y > -0.05f) return true;  // a spot light, or the sun at the horizon: the shadow may reach anywhere
      const Vec3 reach = sun * ((d.hi.y - d.lo.y + 2.0f) / -sun.y);
      // ...nor while the walls hide all of where it can fall. A low sun throws it far and aslant, so the swept
      // space is taken as a few boxes one after the other along the sun, each tested on its own (one box round
      // all of it would reach through the walls round the room).
      constexpr int kSteps = 4;
      for (int k = 0; k < kSteps; ++k) {
        const Vec3 from = reach * (static_cast<float>(k) / kSteps), to = reach * (static_cast<float>(k + 1) / kSteps);
        const Vec3 lo = d.lo + glm::min(from, to), hi = d.hi + glm::max(from, to);
        if (fallsOnSomethingSeen(lo, hi)) return true;
      }
      return false;
    };
    const DrawItem* last = nullptr;  // a figure's parts share one box, and so one answer
    bool lastSeen = false;
    for (const DrawItem& d : items_) {
      if (!frustum.SeesBox(d.lo, d.hi)) continue;
      if (d.moving) {
        if (!last || last->lo != d.lo || last->hi != d.hi) lastSeen = shadowSeen(d);
        last = &d;
        if (lastSeen) moving.push_back(&d);
        continue;
      }
      still.push_back(&d);
      mix(&d.vao, sizeof d.vao);
      mix(&d.firstIndex, sizeof d.firstIndex);
      mix(&d.indexCount, sizeof d.indexCount);
      mix(&d.revision, sizeof d.revision);
      mix(&d.model, sizeof d.model);
    }
    shadowKey_ = key;
    return true;
  }

  // Draws the casters' depth that PrepareShadows listed.
  void DrawShadowMap() {
    const std::vector<const DrawItem*>& still = stillItems_;
    const std::vector<const DrawItem*>& moving = movingItems_;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glViewport(0, 0, kShadowSize, kShadowSize);
    for (const GLuint program : {depthProgram_, depthSkinProgram_}) {
      glUseProgram(program);
      glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, &shadowMatrix_[0][0]);
    }
    // Where the moving casters are now, in texels of the map (with a margin for the filter and the offsets).
    std::vector<ShadowRect> now;
    for (const DrawItem* d : moving) now.push_back(LightRect(d->lo, d->hi));
    Merge(now);
    if (shadowKey_ != stillKey_) {
      stillKey_ = shadowKey_;
      ++stats_.stillShadowDraws;
      glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawDepth(still, stats_.shadowIndices);
      lastMoving_ = {{0, 0, kShadowSize, kShadowSize}};
    }
    // Back to the still map where the moving ones were and are, then those drawn where they are now.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    std::vector<ShadowRect> restore = lastMoving_;
    restore.insert(restore.end(), now.begin(), now.end());
    Merge(restore);
    for (const ShadowRect& r : restore) {
      glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    DrawDepth(moving, stats_.shadowIndices);
    lastMoving_ = std::move(now);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
  }

  struct ShadowRect {
    int x0, y0, x1, y1;  // texels, x1 and y1 past the end
  };

  // The texels of the map a world box falls on.
  ShadowRect LightRect(Vec3 lo, Vec3 hi) const {
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
    for (int c = 0; c < 8; ++c) {
      const Vec4 p = shadowMatrix_ * Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1);
      if (p.w <= 1e-4f) return {0, 0, kShadowSize, kShadowSize};  // behind a spot light: all of it
      x0 = std::min(x0, p.x / p.w);
      x1 = std::max(x1, p.x / p.w);
      y0 = std::min(y0, p.y / p.w);
      y1 = std::max(y1, p.y / p.w);
    }
    const auto texel = [](float ndc, float grow) {
      return std::clamp(static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * kShadowSize + grow)), 0, kShadowSize);
    };
    return {texel(x0, -3), texel(y0, -3), texel(x1, 4), texel(y1, 4)};
  }

  // Joins overlapping rects (a figure's parts share one), so each texel is copied once.
  static void Merge(std::vector<ShadowRect>& rects) {
    for (bool joined = true; joined;) {
      joined = false;
      for (size_t i = 0; i < rects.size() && !joined; ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
          ShadowRect& a = rects[i];
          const ShadowRect& b = rects[j];
          if (a.x0 > b.x1 || b.x0 > a.x1 || a.y0 > b.y1 || b.y0 > a.y1) continue;
          a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
          rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
          joined = true;
          break;
        }
      }
    }
    std::erase_if(rects, [](const ShadowRect& r) { return r.x1 <= r.x0 || r.y1 <= r.y0; });
  }

  // Depth only, for the shadow maps or the camera's first pass, with the view-projection already set. The parts
  // of one model that follow each other in its index buffer (a figure's skin, clothes and hair) are one draw
  // here, as a depth-only pass does not tell their materials apart. With `faceCulling` the one-sided materials'
  // back faces are left out, as the lit pass leaves them out. `sent` counts the indices, for the log.
  void DrawDepth(const std::vector<const DrawItem*>& items, uint64_t& sent, bool faceCulling = false) {
    GLuint current = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem* d = items[i];
      const bool oneSided = faceCulling && d->oneSided;
      GLsizei count = d->indexCount;
      for (; i + 1 < items.size(); ++i) {
        const DrawItem* next = items[i + 1];
        if (next->vao != d->vao || next->joints != d->joints ||
            next->firstIndex != d->firstIndex + static_cast<size_t>(count) ||
            (d->joints < 0 && next->model != d->model) || (faceCulling && next->oneSided != d->oneSided)) {
          break;
        }
        count += next->indexCount;
      }
      if (faceCulling) SetFaceCulling(oneSided);
      const GLuint program = d->joints >= 0 ? depthSkinProgram_ : depthProgram_;
      if (program != current) {
        glUseProgram(program);
        current = program;
      }
      if (d->joints >= 0) {
        glUniformMatrix4fv(depthJointsLoc_, d->jointCount, GL_FALSE, &jointPool_[static_cast<size_t>(d->joints)][0][0]);
      } else {
        glUniformMatrix4fv(depthModelLoc_, 1, GL_FALSE, &d->model[0][0]);
      }
      glBindVertexArray(d->vao);
      ++stats_.depthDraws;
      sent += static_cast<uint64_t>(count);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(d->firstIndex * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
  }

  // Back faces are skipped where a one-sided material (every model's, as its file says; not the level's painted
  // meshes, whose material assets are two-sided unless they say otherwise) covers a closed surface, so the
  // picture is the same: the software rasteriser then sets up and bins only the faces turned to the camera.
  void SetFaceCulling(bool on) {
    if (on == cullingFaces_) return;
    cullingFaces_ = on;
    if (on) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }

  // ---- the scene

  // The light, fog and shadow uniforms of this frame, computed once (FrameLights) and given to each program the
  // first time the frame uses it.
  void SetFrameUniforms(LitProgram& p) {
    p.frame = frame_;
    const Mat4& viewProj = viewProj_;
    World& world = *frameWorld_;
    const Camera& camera = *frameCamera_;
    const bool shadows = frameShadows_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    const RenderSettings& settings = RenderSettings::Of(world);
    const Color amb = settings.ambientLight;
    const float ai = settings.ambientIntensity;
    glUniform3f(p.ambient, amb.r * ai, amb.g * ai, amb.b * ai);
    Vec3 dir{0, -1, 0};
    Vec3 lightColor{0, 0, 0};
    if (Light* light = MainLight()) {
      dir = light->direction();
      lightColor = Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
    }
    glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(p.lightColor, lightColor.x, lightColor.y, lightColor.z);
    const Vec3 eye = camera.transform().position();
    glUniform3f(p.cameraPos, eye.x, eye.y, eye.z);
    // The nearest point and spot lights.
    std::vector<std::pair<float, Light*>> near;
    for (Light* l : lights_) {
      if (l->type == LightType::Directional || l->intensity <= 0 || l->range <= 0) continue;
      const float d = glm::length(l->transform().position() - eye) - l->range;
      near.emplace_back(d, l);
    }
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (near.size() > static_cast<size_t>(kMaxPointLights)) near.resize(kMaxPointLights);
    Vec4 pos[kMaxPointLights], color[kMaxPointLights], spot[kMaxPointLights];
    int spotShadow = 0;
    for (size_t i = 0; i < near.size(); ++i) {
      const Light& l = *near[i].second;
      pos[i] = Vec4(l.transform().position(), l.range);
      color[i] = Vec4(l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1);
      if (l.type == LightType::Spot) {
        spot[i] = Vec4(l.direction(), std::cos(glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f)));
        if (shadows && &l == shadowCaster_) spotShadow = static_cast<int>(i) + 1;
      } else {
        spot[i] = Vec4(0, 0, 1, -2);
      }
    }
    glUniform1i(p.pointCount, static_cast<int>(near.size()));
    if (!near.empty()) {
      const auto n = static_cast<GLsizei>(near.size());
      glUniform4fv(p.pointPos, n, &pos[0][0]);
      glUniform4fv(p.pointColor, n, &color[0][0]);
      glUniform4fv(p.pointSpot, n, &spot[0][0]);
    }
    // A spot light casts shadows only when it is among the lights drawn.
    const bool on = shadows && (shadowCaster_->type == LightType::Directional || spotShadow > 0);
    glUniform1i(p.shadowFromSpot,
                shadowCaster_ && shadowCaster_->type == LightType::Spot ? (spotShadow ? spotShadow : 99) : 0);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
    glUniform4f(p.shadow, on ? 1.0f : 0.0f, shadowCaster_ ? math::Clamp01(shadowCaster_->shadowStrength) : 0.0f,
                shadowTexel_, shadowCaster_ && shadowCaster_->shadows == LightShadows::Soft ? 1.0f : 0.0f);
    glUniform1i(p.baseTex, 0);
    glUniform1i(p.normalTex, 1);
    glUniform1i(p.shadowMap, 2);
    if (settings.fog) {
      const float mode = settings.fogMode == FogMode::Linear        ? 1.0f
                         : settings.fogMode == FogMode::Exponential ? 2.0f
                                                                    : 3.0f;
      const float a = settings.fogMode == FogMode::Linear ? settings.fogStartDistance : settings.fogDensity;
      glUniform4f(p.fog, mode, a, settings.fogEndDistance, 0);
      glUniform3f(p.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    } else {
      glUniform4f(p.fog, 0, 0, 0, 0);
    }
  }

  Light* MainLight() const {
    Light* best = nullptr;
    for (Light* l : lights_) {
      if (l->type != LightType::Directional) continue;
      if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
  }

  GLuint DepthProgram(bool skinned) {
    GLuint& p = skinned ? depthSkinProgram_ : depthProgram_;
    if (!p) {
      ++record_.programsBuilt;
      p = Link(kDepthVs, kDepthFs, skinned ? "#define SKIN 1\n" : "");
      // What every depth draw sets, looked up once rather than at each draw.
      if (p && skinned) depthJointsLoc_ = glGetUniformLocation(p, "uJoints");
      if (p && !skinned) depthModelLoc_ = glGetUniformLocation(p, "uModel");
    }
    return p;
  }

  GLuint UnlitProgram() {
    if (!unlitProgram_) {
      ++record_.programsBuilt;
      unlitProgram_ = Link(kUnlitVs, kUnlitFs);
    }
    return unlitProgram_;
  }

  LitProgram* Lit(uint32_t features) {
    auto it = lit_.find(features);
    if (it != lit_.end()) return it->second.id ? &it->second : nullptr;
    LitProgram p;
    ++record_.programsBuilt;
    if (!p.Init(Defines(features).c_str())) p.id = 0;
    LitProgram& stored = lit_.emplace(features, p).first->second;
    return stored.id ? &stored : nullptr;
  }

  void Draw(const DrawItem& d) {
    const Material& m = *d.material;
    const GLuint base = PrepareTexture(m.baseColorTexture);
    const GLuint normal = m.unlit ? 0 : PrepareTexture(m.normalTexture);
    uint32_t features = 0;
    if (d.joints >= 0) features |= kSkin;
    if (d.masked) features |= kMask;
    if (base) features |= kTex;
    if (normal) features |= kNormalMap;
    if ((base || normal) && (m.uvMode == MaterialUv::World || !d.hasUvs)) features |= kWorldUv;
    if (d.vertexColors) features |= kVColor;
    if (m.unlit) {
      features |= kUnlit;
    } else {
      // A flat piece turned away from the sun takes none of its light, so neither the sun's shadows nor its
      // highlight (the only one there is without point lights) change anything there.
      const bool turnedAway = !normal && mesh_pieces::TurnedFromLight(d.facing, d.model, frameSunDir_);
      if (frameShadows_ && d.receiveShadows && !(turnedAway && frameSunShadows_)) {
        features |= kShadow | (frameSoft_ ? kSoft : 0u);
      }
      if (framePoints_) features |= kPoints;
      if (m.specular > 0 && !(turnedAway && !framePoints_)) features |= kSpec;
    }
    // Linear fog starts some way off: what lies nearer all over is drawn as it is.
    if (frameFog_ && FarthestDistance(frameEye_, d.lo, d.hi) > frameFogClear_ - 0.01f) features |= kFog;
    LitProgram* found = Lit(features);
    if (!found) return;
    LitProgram& p = *found;
    if (p.id != boundProgram_) {
      glUseProgram(p.id);
      boundProgram_ = p.id;
      ++stats_.programChanges;
    }
    if (p.frame != frame_) SetFrameUniforms(p);
    if (d.joints >= 0) {
      glUniformMatrix4fv(p.joints, d.jointCount, GL_FALSE, &jointPool_[static_cast<size_t>(d.joints)][0][0]);
    } else {
      glUniformMatrix4fv(p.model, 1, GL_FALSE, &d.model[0][0]);
      const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
      glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, &n[0][0]);
    }
    const Color c{m.baseColor.r * d.tint.r, m.baseColor.g * d.tint.g, m.baseColor.b * d.tint.b,
                  m.baseColor.a * d.tint.a};
    glUniform4f(p.baseColor, c.r, c.g, c.b, c.a);
    glUniform3f(p.emissive, m.emissive.r, m.emissive.g, m.emissive.b);
    if (base && base != boundBase_) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, base);
      boundBase_ = base;
    }
    if (normal) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, normal);
      glActiveTexture(GL_TEXTURE0);
    }
    if (features & (kTex | kNormalMap)) glUniform4f(p.uvTransform, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
    if (normal) glUniform1f(p.normalScale, m.normalScale);
    if (d.masked) glUniform1f(p.alphaCutoff, m.alphaCutoff);
    if (features & kSpec) {
      const float rough = math::Clamp01(m.roughness);
      glUniform3f(p.specular, m.specular * (1 - rough * 0.85f), std::exp2(10 * (1 - rough) + 1),
                  math::Clamp01(m.metallic));
    } else {
      glUniform3f(p.specular, 0, 1, math::Clamp01(m.metallic));
    }
    SetFaceCulling(d.oneSided);
    if (d.vao != boundVao_) {
      glBindVertexArray(d.vao);
      boundVao_ = d.vao;
    }
    ++stats_.draws;
    stats_.triangles += static_cast<uint64_t>(d.indexCount / 3);
    stats_.litIndices += static_cast<uint64_t>(d.indexCount);
    glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(d.firstIndex * sizeof(uint32_t)));
  }

  // What the camera sees, in the order it is drawn, and what the walls hide of it (worked out before the
  // shadows, which leave out the moving casters whose shadows the walls hide too).
  void SortView(const Camera& camera) {
    viewProj_ = camera.ProjectionMatrix(static_cast<float>(width_) / height_) * camera.ViewMatrix();
    const Mat4& viewProj = viewProj_;
    const Frustum frustum(viewProj);
    const Vec3 eye = camera.transform().position();
    BuildDrawList(eye, &frustum, /*casters=*/false, viewItems_);
    // Opaque nearest first, then blended farthest first. An unlit surface round the camera (the sky) comes
    // after the other opaque ones: whatever stands in front of it has laid down its depth by then, so only the
    // sky that shows is shaded.
    std::vector<const DrawItem*>& opaque = opaque_;
    std::vector<const DrawItem*>& blended = translucent_;
    opaque.clear();
    blended.clear();
    const auto around = [&eye](const DrawItem& d) {
      return d.material->unlit && glm::all(glm::lessThanEqual(d.lo, eye)) && glm::all(glm::lessThanEqual(eye, d.hi));
    };
    for (DrawItem& d : viewItems_) {
      if (!d.blended && around(d)) d.distance = std::numeric_limits<float>::max();
      (d.blended ? blended : opaque).push_back(&d);
    }
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance < b->distance; });
    std::sort(blended.begin(), blended.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });
    // The big surfaces (floors, walls, ceilings: few triangles over much of the screen) first lay down their
    // depth alone, so that the lit pass shades each of their pixels once, whichever room's wall comes first.
    std::vector<const DrawItem*>& occluders = occluders_;
    occluders.clear();
    for (const DrawItem* d : opaque) {
      if (!d->masked && d->joints < 0 && d->indexCount <= kOccluderIndices &&
          d->distance < std::numeric_limits<float>::max() && glm::length(d->hi - d->lo) > kOccluderSize) {
        occluders.push_back(d);
      }
    }
    // What those surfaces hide (the other rooms, through the walls) is not sent at all.
    occlusion_.Begin(viewProj, width_, height_, kOcclusionCell);
    for (const DrawItem* d : occluders) {
      if (d->positions && d->indices) {
        occlusion_.AddTriangles(d->model, *d->positions, *d->indices, d->firstIndex, static_cast<size_t>(d->indexCount),
                                d->oneSided);
      }
    }
    if (!occlusion_.empty()) {
      const auto hidden = [this](const DrawItem* d) { return occlusion_.Hides(d->lo, d->hi); };
      const size_t before = opaque.size() + blended.size();
      std::erase_if(opaque, hidden);
      std::erase_if(blended, hidden);
      stats_.hidden += before - opaque.size() - blended.size();
    }
  }

  void DrawScene(World& world, const Camera& camera, bool shadows) {
    const Mat4& viewProj = viewProj_;
    const std::vector<const DrawItem*>& opaque = opaque_;
    const std::vector<const DrawItem*>& blended = translucent_;
    const std::vector<const DrawItem*>& occluders = occluders_;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Imported and painted meshes are not always closed: both sides are drawn unless the material is one-sided.
    // The models' triangles are wound for the engine's mirrored frame, so their front faces turn clockwise.
    glDisable(GL_CULL_FACE);
    cullingFaces_ = false;
    glFrontFace(GL_CW);
    glVertexAttrib4f(2, 1, 1, 1, 1);
    glVertexAttrib2f(3, 0, 0);
    glVertexAttrib4f(4, 0, 0, 0, 0);
    glVertexAttrib4f(5, 1, 0, 0, 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_ : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, white_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    boundBase_ = white_;
    boundVao_ = 0;
    boundProgram_ = 0;
    frameWorld_ = &world;
    frameSoft_ = shadows && shadowCaster_ && shadowCaster_->shadows == LightShadows::Soft;
    framePoints_ = false;
    for (Light* l : lights_) framePoints_ = framePoints_ || (l->type != LightType::Directional && l->intensity > 0);
    const RenderSettings& settings = RenderSettings::Of(world);
    frameFog_ = settings.fog;
    frameFogClear_ = settings.fog && settings.fogMode == FogMode::Linear ? settings.fogStartDistance : -1.0f;
    frameEye_ = camera.transform().position();
    // The sun's shadows fall on its own light alone (a spot casting them instead darkens its own).
    const Light* sunLight = MainLight();
    frameSunDir_ = sunLight ? sunLight->direction() : Vec3{0, -1, 0};
    frameSunShadows_ = shadows && shadowCaster_ && shadowCaster_->type == LightType::Directional;
    const uint64_t sceneStart = stats_.prepassIndices + stats_.litIndices;
    if (!occluders.empty() && DepthProgram(false)) {
      glUseProgram(depthProgram_);
      glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      DrawDepth(occluders, stats_.prepassIndices, /*faceCulling=*/true);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDepthFunc(GL_LEQUAL);
    }
    // An opaque surface replaces what is behind it, so it is written without blending (the software
    // rasteriser then neither reads the pixels back nor mixes them); a cut-out one keeps it, as its edges'
    // alpha may fall between the cut-off and one.
    glEnable(GL_BLEND);
    bool blending = true;  // switched only where a cut-out surface follows an opaque one or the other way round
    uint64_t flushedAt = sceneStart;
    for (const DrawItem* d : opaque) {
      if (d->masked != blending) {
        blending = d->masked;
        if (blending) {
          glEnable(GL_BLEND);
        } else {
          glDisable(GL_BLEND);
        }
      }
      Draw(*d);
      if (const uint64_t sent = stats_.prepassIndices + stats_.litIndices; sent - flushedAt >= kIndicesPerFlush) {
        glFlush();
        flushedAt = sent;
      }
    }
    if (!blending) glEnable(GL_BLEND);
    if (!blended.empty()) {
      glDepthMask(GL_FALSE);
      for (const DrawItem* d : blended) Draw(*d);
      glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    boundVao_ = 0;
    SetFaceCulling(false);
  }

  // Every live particle as a small square facing the camera, unlit, in one batch; they are hidden behind walls
  // but do not hide each other.
  void DrawParticles(const Camera& camera) {
    std::vector<MeshVertex>& v = particleVertices_;
    v.clear();
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (ParticleSystem* system : particles_) {
      const Vec3 r = right * (system->startSize * 0.5f), u = up * (system->startSize * 0.5f);
      const Color c = system->startColor;
      for (const Particle& p : system->particles()) {
        const Vec3 a = p.position - r - u, b = p.position + r - u, d = p.position + r + u, e = p.position - r + u;
        v.insert(v.end(), {{a, {0, 1, 0}, c},
                           {b, {0, 1, 0}, c},
                           {d, {0, 1, 0}, c},
                           {a, {0, 1, 0}, c},
                           {d, {0, 1, 0}, c},
                           {e, {0, 1, 0}, c}});
      }
    }
    if (v.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawUnlit(camera, v, GL_TRIANGLES);
    glDepthMask(GL_TRUE);
  }

  void DrawGizmos(World& world, const Camera& camera) {
    Gizmos gizmos;
    gizmos.Collect(world);
    if (gizmos.lines().empty()) return;
    std::vector<MeshVertex> v;
    v.reserve(gizmos.lines().size() * 2);
    for (const auto& l : gizmos.lines()) {
      v.push_back({l.from, {0, 1, 0}, l.color});
      v.push_back({l.to, {0, 1, 0}, l.color});
    }
    glDisable(GL_DEPTH_TEST);  // cones show through walls: that is what they are for
    DrawUnlit(camera, v, GL_LINES);
  }

  // World-space vertices in their own colours, unlit, as one stream draw.
  void DrawUnlit(const Camera& camera, const std::vector<MeshVertex>& v, GLenum mode) {
    if (!UnlitProgram()) return;
    glUseProgram(unlitProgram_);
    const Mat4 viewProj = camera.ProjectionMatrix(static_cast<float>(width_) / height_) * camera.ViewMatrix();
    glUniformMatrix4fv(glGetUniformLocation(unlitProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
    glBindVertexArray(0);
  }

  // ---- 2D: labels and the UI, one batch of textured triangles.

  void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2 uvA, Vec2 uvC, Color color, float edge = kGlyphEdge) {
    const Vec2 uvB{uvC.x, uvA.y}, uvD{uvA.x, uvC.y};
    ui_.insert(ui_.end(), {{a, uvA, color, edge},
                           {b, uvB, color, edge},
                           {c, uvC, color, edge},
                           {a, uvA, color, edge},
                           {c, uvC, color, edge},
                           {d, uvD, color, edge}});
  }

  void SolidRect(Vec2 min, Vec2 max, Color color, float rotationDegrees = 0) {
    const Vec2 s = font_->solidTexel();
    Vec2 p[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    if (rotationDegrees != 0) {
      const Vec2 c = (min + max) * 0.5f;
      const float r = glm::radians(rotationDegrees), cs = std::cos(r), sn = std::sin(r);
      for (Vec2& q : p) {
        const Vec2 d = q - c;
        q = c + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
      }
    }
    Quad(p[0], p[1], p[2], p[3], s, s, color, kSolidEdge);
  }

  // A filled disc, or the part of it a radial fill shows.
  void Disc(Vec2 center, Vec2 radius, Color color, float fill = 1) {
    const Vec2 s = font_->solidTexel();
    const int segments = 32;
    const int shown = static_cast<int>(std::ceil(segments * fill));
    for (int i = 0; i < shown; ++i) {
      const float a0 = 1.5707963f - 6.2831853f * i / segments;
      const float a1 = 1.5707963f - 6.2831853f * std::min(static_cast<float>(i + 1), segments * fill) / segments;
      const Vec2 p0 = center + Vec2{std::cos(a0), std::sin(a0)} * radius;
      const Vec2 p1 = center + Vec2{std::cos(a1), std::sin(a1)} * radius;
      ui_.insert(ui_.end(), {{center, s, color, kSolidEdge}, {p0, s, color, kSolidEdge}, {p1, s, color, kSolidEdge}});
    }
  }

  void DrawImage(const ui::Image& image, const ui::UiElement& e) {
    const Color color = Mul(image.color, e.alpha);
    if (color.a <= 0.001f) return;
    const float fill = image.fillAmount();
    Vec2 min = e.rect.min(), max = e.rect.max();
    if (IsRoundSprite(image.sprite) || image.fillMethod == ui::ImageFillMethod::Radial360) {
      if (image.fillMethod == ui::ImageFillMethod::Radial360 && !IsRoundSprite(image.sprite) && fill >= 1) {
        SolidRect(min, max, color, e.rotationDegrees);
        return;
      }
      Disc(e.rect.center(), e.rect.size() * 0.5f, color,
           image.fillMethod == ui::ImageFillMethod::Radial360 ? fill : 1.0f);
      return;
    }
    if (image.fillMethod == ui::ImageFillMethod::Horizontal) max.x = min.x + (max.x - min.x) * fill;
    if (image.fillMethod == ui::ImageFillMethod::Vertical) max.y = min.y + (max.y - min.y) * fill;
    if (max.x <= min.x || max.y <= min.y) return;
    if (const GLuint picture = SpriteTexture(image.sprite)) {
      UseTexture(picture, true);
      Quad(min, {max.x, min.y}, max, {min.x, max.y}, {0, 1}, {1, 0}, color);
      UseTexture(atlas_, false);
      return;
    }
    if (color.a >= 0.999f && e.rotationDegrees == 0) Covers(min, max);
    SolidRect(min, max, color, e.rotationDegrees);
  }

  // An opaque rect of the UI: the whole pixels it covers are not shaded by the scene below (only big ones: a
  // cutscene's bars, a full-screen panel; a button's worth is not worth the clear).
  void Covers(Vec2 min, Vec2 max) {
    const int x0 = std::max(0, static_cast<int>(std::ceil(min.x))),
              y0 = std::max(0, static_cast<int>(std::ceil(min.y)));
    const int x1 = std::min(width_, static_cast<int>(std::floor(max.x)));
    const int y1 = std::min(height_, static_cast<int>(std::floor(max.y)));
    if (x1 - x0 < 64 || y1 - y0 < 32 || (x1 - x0) * (y1 - y0) < 16384) return;
    if (coveredRects_.size() < 16) coveredRects_.push_back({x0, y0, x1, y1});
  }

  // The covered pixels get the nearest depth there is, so every surface of the scene behind them fails the
  // depth test before it is shaded.
  void HideCovered() {
    if (coveredRects_.empty()) return;
    glEnable(GL_SCISSOR_TEST);
    glClearDepth(0);
    for (const ShadowRect& r : coveredRects_) {
      glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glClearDepth(1);
    glDisable(GL_SCISSOR_TEST);
  }

  // ---- pictures: a sprite that names a PNG in the content folder ("Icons/Pliers") is drawn as that picture.

  GLuint SpriteTexture(const std::string& sprite) {
    if (sprite.empty()) return 0;
    auto it = sprites_.find(sprite);
    if (it != sprites_.end()) return it->second ? PrepareTexture(it->second) : 0;
    std::shared_ptr<Texture> texture;
    std::string error;
    if (auto file = content::ResolveContentName(sprite, "", ".png", error); file && std::filesystem::exists(*file)) {
      texture = Texture::LoadFile(file->string(), error);
      if (texture) {
        texture->clamp = true;
      } else {
        Log::Warn("Renderer: the picture {} does not load: {}", content::DisplayName(*file), error);
      }
    }
    sprites_.emplace(sprite, texture);  // a sprite that names no picture is a shape, and is not looked up again
    return texture ? PrepareTexture(texture) : 0;
  }

  // The UI is one stream of triangles in draw order; it switches texture where a picture comes.
  void UseTexture(GLuint texture, bool rgba) {
    if (!uiRuns_.empty() && uiRuns_.back().texture == texture) return;
    if (!uiRuns_.empty() && uiRuns_.back().first == ui_.size()) {
      uiRuns_.back() = {ui_.size(), texture, rgba};
      return;
    }
    uiRuns_.push_back({ui_.size(), texture, rgba});
  }

  // The layout of a text in a box of this size, made when the text, the size or the box changed.
  const TextLayout& Layout(const void* owner, std::string_view text, float pixelSize, const ui::Rect& rect,
                           ui::TextAnchor anchor) {
    TextLayout& l = layouts_[owner];
    l.lastFrame = frame_;
    if (l.pixelSize == pixelSize && l.width == rect.width && l.height == rect.height &&
        l.anchor == static_cast<int>(anchor) && l.text == text) {
      return l;
    }
    l.text.assign(text);
    l.pixelSize = pixelSize;
    l.width = rect.width;
    l.height = rect.height;
    l.anchor = static_cast<int>(anchor);
    l.lines.clear();
    const std::vector<std::string> lines = font_->Wrap(text, pixelSize, rect.width);
    const float lineHeight = font_->LineHeight(pixelSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3;  // 0 upper, 1 middle, 2 lower
    float top = rect.height;
    if (row == 1) top = (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = blockHeight;
    l.caret = {0, top - lineHeight};
    float baseline = top - font_->Ascent(pixelSize);
    for (const std::string& line : lines) {
      const float w = font_->LineWidth(line, pixelSize);
      float x = 0;
      if (col == 1) x = (rect.width - w) * 0.5f;
      if (col == 2) x = rect.width - w;
      TextLayout::Line out;
      out.top = baseline + font_->Ascent(pixelSize);
      out.bottom = out.top - lineHeight;
      font_->LayoutLine(line, {x, baseline}, pixelSize, [&](const Font::Quad& q) { out.quads.push_back(q); });
      l.lines.push_back(std::move(out));
      l.caret = {x + w, baseline - (lineHeight - font_->Ascent(pixelSize))};
      baseline -= lineHeight;
    }
    return l;
  }

  // Text inside a rect, wrapped to its width, placed by the anchor; lines off the screen are skipped. Returns
  // the end of the last line (caret). An outline is the same glyphs drawn first with a lower edge in its colour,
  // all of them before any glyph, so a rim never covers the letter beside it.
  Vec2 DrawText(const void* owner, std::string_view text, const ui::Rect& rect, float pixelSize, ui::TextAnchor anchor,
                Color color, const TextOutline& outline = {}) {
    const TextLayout& l = Layout(owner, text, pixelSize, rect, anchor);
    const Vec2 origin{rect.x, rect.y};
    const float screenTop = static_cast<float>(height_);
    const auto glyphs = [&](Color c, float edge) {
      for (const TextLayout::Line& line : l.lines) {
        if (origin.y + line.bottom > screenTop || origin.y + line.top < 0) continue;
        for (const Font::Quad& q : line.quads) {
          const Vec2 mn = q.min + origin, mx = q.max + origin;
          if (mx.x < 0 || mn.x > static_cast<float>(width_)) continue;
          Quad(mn, {mx.x, mn.y}, mx, {mn.x, mx.y}, q.uvMin, q.uvMax, c, edge);
        }
      }
    };
    if (outline.pixels > 0 && outline.color.a > 0.001f) {
      glyphs(outline.color, font_->EdgeOutside(outline.pixels, pixelSize));
    }
    glyphs(color, kGlyphEdge);
    return l.caret + origin;
  }

  void AddLabels(const Camera& camera) {
    const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    const float focal = screen.y / (2 * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    const Vec3 eye = camera.transform().position();
    for (Label* label : labels_) {
      if (!label->ReadableFrom(eye)) continue;
      const Vec3 s = camera.WorldToScreenPoint(label->transform().position(), screen);
      if (s.z <= camera.nearClipPlane || s.z > camera.farClipPlane) continue;
      const float pixels = label->size * focal / s.z;
      if (pixels < 3) continue;
      // Sizes change with every step the camera takes; laid out at a rounded size, the layout is reused.
      const float size = std::round(pixels * 4) / 4;
      const Vec2 extent = font_->Measure(label->text(), size);
      const ui::Rect r{s.x - extent.x * 0.5f - 1, s.y - extent.y * 0.5f, extent.x + 2, extent.y};
      const TextOutline outline{label->outlineColor, label->outlineWidth * focal / s.z};
      DrawText(label, label->text(), r, size, ui::TextAnchor::MiddleCenter, label->color, outline);
    }
  }

  void AddCanvases(World& world) {
    ui::InputField* focused = ui::EventSystem::Of(world).focusedField();
    const double now = world.time().unscaledTime();
    for (ui::Canvas* canvas : ui::CanvasesInDrawOrder(world)) {
      const float scale = canvas->scaleFactor();
      for (const ui::UiElement& e : canvas->elements()) {
        if (auto* image = dynamic_cast<ui::Image*>(e.graphic)) {
          DrawImage(*image, e);
        } else if (auto* text = dynamic_cast<ui::Text*>(e.graphic)) {
          const Color color = Mul(text->color, e.alpha);
          const float pixels = static_cast<float>(text->fontSize) * scale;
          const TextOutline outline{Mul(text->outlineColor, e.alpha), text->outlineWidth * scale};
          Vec2 caret;
          const bool empty = text->text().empty();
          if (text->richText) {
            const std::string plain = text->PlainText();
            caret = DrawText(text, plain, e.rect, pixels, text->alignment, color, outline);
          } else {
            caret = DrawText(text, text->text(), e.rect, pixels, text->alignment, color, outline);
          }
          const bool caretHere = focused && focused->textComponent.Get() == text;
          if (caretHere && std::fmod(now, 1.0) < 0.5) {
            const float x = empty ? e.rect.x + 2 : caret.x + 1;
            SolidRect({x, caret.y}, {x + std::max(1.0f, pixels * 0.06f), caret.y + font_->LineHeight(pixels)}, color);
          }
        }
      }
    }
  }

  void FlushUi() {
    if (ui_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glUseProgram(uiProgram_);
    const Mat4 proj = glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_));
    glUniformMatrix4fv(glGetUniformLocation(uiProgram_, "uProj"), 1, GL_FALSE, &proj[0][0]);
    glUniform1i(glGetUniformLocation(uiProgram_, "uTex"), 0);
    const GLint rgba = glGetUniformLocation(uiProgram_, "uRgba");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < uiRuns_.size(); ++i) {
      const size_t end = i + 1 < uiRuns_.size() ? uiRuns_[i + 1].first : ui_.size();
      if (end <= uiRuns_[i].first) continue;
      glBindTexture(GL_TEXTURE_2D, uiRuns_[i].texture);
      glUniform1i(rgba, uiRuns_[i].rgba ? 1 : 0);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(uiRuns_[i].first), static_cast<GLsizei>(end - uiRuns_[i].first));
    }
    glBindVertexArray(0);
  }

  std::unordered_map<uint32_t, LitProgram> lit_;
  // The frame being drawn, for the programs' frame uniforms.
  World* frameWorld_ = nullptr;
  const Camera* frameCamera_ = nullptr;
  bool frameShadows_ = false, frameSoft_ = false, framePoints_ = false, frameFog_ = false;
  bool frameSunShadows_ = false;  // the sun casts the shadows this frame
  Vec3 frameSunDir_{0, -1, 0};    // the direction the main light shines in
  Vec3 frameEye_{0};
  float frameFogClear_ = -1;  // metres from the camera the fog adds nothing within (linear fog); -1: none
  GLuint boundProgram_ = 0, depthSkinProgram_ = 0;
  GLint depthJointsLoc_ = -1, depthModelLoc_ = -1;  // uJoints of the skinned depth program, uModel of the other
  GLuint depthProgram_ = 0, unlitProgram_ = 0, uiProgram_ = 0, atlas_ = 0, white_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
  GLuint shadowMap_ = 0, shadowFbo_ = 0;  // what the frame reads
  GLuint stillMap_ = 0, stillFbo_ = 0;    // the still casters alone
  uint64_t stillKey_ = 0;                 // the still casters and the light's view the still map was drawn for
  uint64_t shadowKey_ = 0;                // ...and those of the frame being drawn
  std::vector<ShadowRect> lastMoving_;    // where the moving casters were drawn into the frame's map
  std::vector<ShadowRect> coveredRects_;  // screen pixels an opaque part of the UI covers this frame
  std::vector<const DrawItem*> stillItems_, movingItems_;
  std::vector<std::pair<Vec3, Vec3>> receiverBoxes_;  // the world boxes of what the camera draws with shadows on
  struct Motion {
    Mat4 model{1};
    uint64_t movedFrame = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<ObjectId, Motion, IdHash> motion_;
  std::unordered_map<const SkinnedMeshRenderer*, std::pair<int, int>> frameJoints_;
  // What the frames cost, for the log at the end.
  struct Stats {
    uint64_t frames = 0, draws = 0, depthDraws = 0, stillShadowDraws = 0, triangles = 0, programChanges = 0;
    uint64_t litIndices = 0, prepassIndices = 0, shadowIndices = 0;  // what each pass sent
    uint64_t hidden = 0;                                             // draws left out as the walls hide them
  } stats_;
  Stats frameStart_;  // the counts when the frame being drawn was prepared
  FrameOptions frameOptions_;
  OcclusionGrid occlusion_;  // what the walls hide from the camera this frame
  bool shadowOk_ = false;
  Light* shadowCaster_ = nullptr;
  Mat4 shadowMatrix_{1};
  Mat4 viewProj_{1};  // the camera's, worked out once a frame by SortView for the shadows and the scene
  float shadowTexel_ = 0.02f;
  std::unique_ptr<Font> font_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const ModelMesh*, GpuModelMesh> modelMeshes_;
  std::unordered_map<ObjectId, BlendedMesh, IdHash> blended_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  std::unordered_map<const void*, TextLayout> layouts_;
  // What the frame draws, kept between frames so a frame does not reallocate.
  std::vector<MeshFilter*> filters_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Label*> labels_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Light*> lights_;
  std::vector<DrawItem> items_, viewItems_;                        // the light's casters, and what the camera sees
  std::vector<const DrawItem*> opaque_, translucent_, occluders_;  // the camera's, in drawing order
  std::vector<Mat4> jointPool_, jointScratch_;
  std::vector<UiVertex> ui_;
  struct UiRun {
    size_t first;  // the run's first vertex in ui_
    GLuint texture;
    bool rgba;  // a picture (colour times texel), or the font atlas (its red channel is the distance field)
  };
  std::vector<UiRun> uiRuns_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> sprites_;
  std::vector<MeshVertex> particleVertices_;
  // MeshFilters without a renderer keep their old look: their colour, diffuse light, no highlight.
  Material legacyMaterial_ = [] {
    Material m;
    m.name = "MeshFilter";
    m.specular = 0;
    m.roughness = 1;
    return m;
  }();
  GLuint boundVao_ = 0, boundBase_ = 0;
  bool cullingFaces_ = false;
  int width_ = 1, height_ = 1;
  uint64_t frame_ = 0;
  FrameRecord record_;  // what this frame sent and did, for the frame log
  Vec3 lastEye_{0};
  bool softwareRasteriser_ = false;  // Mesa's llvmpipe, softpipe or swrast: the processor shades the picture
};

}  // namespace

std::unique_ptr<Renderer> MakeGlRenderer() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info("Renderer: OpenGL {} on {}", version ? version : "?", device ? device : "?");
  auto r = std::make_unique<GlRenderer>();
  if (!r->Init()) {
    Log::Error("Renderer: OpenGL set-up failed");
    return nullptr;
  }
  return r;
}

}  // namespace engine::platform
