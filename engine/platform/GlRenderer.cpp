// The OpenGL 3.3 core renderer: lit meshes from the showing camera, debug lines, world labels, then the UI.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Font.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Label.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine::platform {

namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
  vNormal = uNormalMat * aNormal;
  vColor = aColor;
})";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uTint;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
out vec4 frag;
void main() {
  vec4 base = uTint * vColor;
  if (uUnlit == 1) { frag = base; return; }
  float len = length(vNormal);
  vec3 n = len > 0.0001 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  float d = max(dot(n, -uLightDir), 0.0);
  frag = vec4(base.rgb * (uAmbient + uLightColor * d), base.a);
})";

const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uRgba;
out vec4 frag;
void main() {
  vec4 t = texture(uTex, vUv);
  frag = uRgba == 1 ? vColor * t : vec4(vColor.rgb, vColor.a * t.r);
})";

GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Renderer: shader does not compile: {}", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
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

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Color color;
};

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// A mesh on the GPU. Vertex-painted meshes that are not static are checked for new colours every frame.
struct GpuMesh {
  std::weak_ptr<Mesh> source;
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  size_t vertexCount = 0;
  uint64_t colorHash = 0;
  uint64_t revision = 0;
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

class GlRenderer final : public Renderer {
 public:
  bool Init() {
    meshProgram_ = Link(kMeshVs, kMeshFs);
    uiProgram_ = Link(kUiVs, kUiFs);
    if (!meshProgram_ || !uiProgram_) return false;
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

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    SetMeshAttributes();
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
  }

  ~GlRenderer() override {
    ui::Text::SetMeasureFunction(nullptr);
    for (auto& [key, m] : meshes_) Free(m);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteTextures(1, &atlas_);
    for (auto& [name, texture] : sprites_) {
      if (texture) glDeleteTextures(1, &texture);
    }
    glDeleteProgram(meshProgram_);
    glDeleteProgram(uiProgram_);
  }

  const char* name() const override { return "opengl"; }

  void Render(World& world, int width, int height, const FrameOptions& options) override {
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    Camera* camera = Camera::Rendering(world);
    const Color clear = camera ? camera->clearColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (camera) {
      DrawMeshes(world, *camera);
      DrawParticles(world, *camera);
      if (options.gizmos) DrawGizmos(world, *camera);
    }
    ui_.clear();
    uiRuns_.clear();
    UseTexture(atlas_, false);
    if (camera) AddLabels(world, *camera);
    AddCanvases(world);
    FlushUi();
    ++frame_;
    if (frame_ % 600 == 0) CollectDeadMeshes();
  }

  bool WritePng(const std::string& path, int width, int height) override {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return WriteRgbaPng(path, width, height, pixels, /*bottomUp=*/true);
  }

 private:
  static void SetMeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, color));
  }

  static void Free(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
  }

  void CollectDeadMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        Free(it->second);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
  }

  static void Upload(GpuMesh& g, const Mesh& m) {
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
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ebo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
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

  void UseMeshProgram(World& world, const Camera& camera) {
    glUseProgram(meshProgram_);
    const Mat4 viewProj = camera.ProjectionMatrix(static_cast<float>(width_) / height_) * camera.ViewMatrix();
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    const RenderSettings& settings = RenderSettings::Of(world);
    const Color amb = settings.ambientLight;
    const float ai = settings.ambientIntensity;
    glUniform3f(glGetUniformLocation(meshProgram_, "uAmbient"), amb.r * ai, amb.g * ai, amb.b * ai);
    Vec3 dir{0, -1, 0};
    Vec3 lightColor{0, 0, 0};
    if (Light* light = Light::Main(world)) {
      dir = light->direction();
      lightColor = Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
    }
    glUniform3f(glGetUniformLocation(meshProgram_, "uLightDir"), dir.x, dir.y, dir.z);
    glUniform3f(glGetUniformLocation(meshProgram_, "uLightColor"), lightColor.x, lightColor.y, lightColor.z);
  }

  void DrawMeshes(World& world, const Camera& camera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // imported and painted meshes are not always closed; draw both sides
    UseMeshProgram(world, camera);
    const GLint model = glGetUniformLocation(meshProgram_, "uModel");
    const GLint normalMat = glGetUniformLocation(meshProgram_, "uNormalMat");
    const GLint tint = glGetUniformLocation(meshProgram_, "uTint");
    glUniform1i(glGetUniformLocation(meshProgram_, "uUnlit"), 0);
    // Opaque meshes first; the see-through ones (a filter colour below full alpha, such as the view cones on
    // the floor) after them, blended over what is already drawn and without hiding each other.
    translucent_.clear();
    for (MeshFilter* f : world.FindObjectsOfType<MeshFilter>()) {
      if (!f->visible || !f->mesh || f->mesh->indices.empty() || !f->isActiveAndEnabled()) continue;
      if (!(camera.cullingMask & (1u << (f->gameObject().layer() & 31)))) continue;
      if (f->color.a < 0.999f) {
        translucent_.push_back(f);
        continue;
      }
      DrawMesh(*f, model, normalMat, tint);
    }
    glDepthMask(GL_FALSE);
    for (MeshFilter* f : translucent_) DrawMesh(*f, model, normalMat, tint);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }

  void DrawMesh(MeshFilter& f, GLint model, GLint normalMat, GLint tint) {
    GpuMesh* g = Prepare(f.mesh, f.isStatic);
    const Mat4& m = f.transform().localToWorldMatrix();
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    glUniformMatrix4fv(model, 1, GL_FALSE, &m[0][0]);
    glUniformMatrix3fv(normalMat, 1, GL_FALSE, &n[0][0]);
    glUniform4f(tint, f.color.r, f.color.g, f.color.b, f.color.a);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
  }

  // Every live particle as a small square facing the camera, unlit, in one batch; they are hidden behind walls
  // but do not hide each other.
  void DrawParticles(World& world, const Camera& camera) {
    std::vector<MeshVertex>& v = particleVertices_;
    v.clear();
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
      if (system->particles().empty() || !system->isActiveAndEnabled()) continue;
      if (!(camera.cullingMask & (1u << (system->gameObject().layer() & 31)))) continue;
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
    DrawUnlit(world, camera, v, GL_TRIANGLES);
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
    DrawUnlit(world, camera, v, GL_LINES);
  }

  // World-space vertices in their own colours, unlit, as one stream draw.
  void DrawUnlit(World& world, const Camera& camera, const std::vector<MeshVertex>& v, GLenum mode) {
    UseMeshProgram(world, camera);
    const Mat4 identity(1);
    const glm::mat3 n(1);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uModel"), 1, GL_FALSE, &identity[0][0]);
    glUniformMatrix3fv(glGetUniformLocation(meshProgram_, "uNormalMat"), 1, GL_FALSE, &n[0][0]);
    glUniform4f(glGetUniformLocation(meshProgram_, "uTint"), 1, 1, 1, 1);
    glUniform1i(glGetUniformLocation(meshProgram_, "uUnlit"), 1);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
    glBindVertexArray(0);
  }

  // ---- 2D: labels and the UI, one batch of textured triangles.

  void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2 uvA, Vec2 uvC, Color color) {
    const Vec2 uvB{uvC.x, uvA.y}, uvD{uvA.x, uvC.y};
    ui_.insert(ui_.end(),
               {{a, uvA, color}, {b, uvB, color}, {c, uvC, color}, {a, uvA, color}, {c, uvC, color}, {d, uvD, color}});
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
    Quad(p[0], p[1], p[2], p[3], s, s, color);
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
      ui_.insert(ui_.end(), {{center, s, color}, {p0, s, color}, {p1, s, color}});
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
    SolidRect(min, max, color, e.rotationDegrees);
  }

  // ---- pictures: a sprite that names a PNG in the content folder ("Icons/Pliers") is drawn as that picture.

  GLuint SpriteTexture(const std::string& sprite) {
    if (sprite.empty()) return 0;
    auto it = sprites_.find(sprite);
    if (it != sprites_.end()) return it->second;
    GLuint texture = 0;
    std::string error;
    if (auto file = content::ResolveContentName(sprite, "", ".png", error); file && std::filesystem::exists(*file)) {
      int w = 0, h = 0, channels = 0;
      if (stbi_uc* pixels = stbi_load(file->string().c_str(), &w, &h, &channels, 4)) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        stbi_image_free(pixels);
      } else {
        Log::Warn("Renderer: the picture {} does not load", content::DisplayName(*file));
      }
    }
    sprites_.emplace(sprite, texture);  // a sprite that names no picture is a shape, and is not looked up again
    return texture;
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

  // Text inside a rect, wrapped to its width, placed by the anchor. Returns the end of the last line (caret).
  Vec2 DrawText(std::string_view text, const ui::Rect& rect, float pixelSize, ui::TextAnchor anchor, Color color) {
    const std::vector<std::string> lines = font_->Wrap(text, pixelSize, rect.width);
    const float lineHeight = font_->LineHeight(pixelSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3;  // 0 upper, 1 middle, 2 lower
    float top = rect.y + rect.height;
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;
    Vec2 caret{rect.x, top - lineHeight};
    float baseline = top - font_->Ascent(pixelSize);
    for (const std::string& line : lines) {
      const float w = font_->LineWidth(line, pixelSize);
      float x = rect.x;
      if (col == 1) x = rect.x + (rect.width - w) * 0.5f;
      if (col == 2) x = rect.x + rect.width - w;
      font_->LayoutLine(line, {x, baseline}, pixelSize, [&](const Font::Quad& q) {
        Quad(q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}, q.uvMin, q.uvMax, color);
      });
      caret = {x + w, baseline - (lineHeight - font_->Ascent(pixelSize))};
      baseline -= lineHeight;
    }
    return caret;
  }

  void AddLabels(World& world, const Camera& camera) {
    const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    const float focal = screen.y / (2 * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    for (Label* label : world.FindObjectsOfType<Label>()) {
      if (!label->IsShown()) continue;
      const Vec3 s = camera.WorldToScreenPoint(label->transform().position(), screen);
      if (s.z <= camera.nearClipPlane || s.z > camera.farClipPlane) continue;
      const float pixels = label->size * focal / s.z;
      if (pixels < 3) continue;
      const Vec2 size = font_->Measure(label->text(), pixels);
      const ui::Rect r{s.x - size.x * 0.5f - 1, s.y - size.y * 0.5f, size.x + 2, size.y};
      DrawText(label->text(), r, pixels, ui::TextAnchor::MiddleCenter, label->color);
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
          const std::string plain = text->richText ? text->PlainText() : text->text();
          const float pixels = static_cast<float>(text->fontSize) * scale;
          const Vec2 caret = DrawText(plain, e.rect, pixels, text->alignment, color);
          const bool caretHere = focused && focused->textComponent.Get() == text;
          if (caretHere && std::fmod(now, 1.0) < 0.5) {
            const float x = plain.empty() ? e.rect.x + 2 : caret.x + 1;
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

  GLuint meshProgram_ = 0, uiProgram_ = 0, atlas_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
  std::unique_ptr<Font> font_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<UiVertex> ui_;
  std::vector<MeshVertex> particleVertices_;  // kept between frames so the batch is not reallocated
  std::vector<MeshFilter*> translucent_;
  struct UiRun {
    size_t first;  // the run's first vertex in ui_
    GLuint texture;
    bool rgba;  // a picture (colour times texel), or the font atlas (its red channel is coverage)
  };
  std::vector<UiRun> uiRuns_;
  std::unordered_map<std::string, GLuint> sprites_;
  int width_ = 1, height_ = 1;
  uint64_t frame_ = 0;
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
