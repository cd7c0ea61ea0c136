// glTF 2.0 models through tinygltf. tinygltf is Debian's glTF-only, header-only reader: it keeps the file's own
// structure (nodes, skins with inverse bind matrices, morph targets, animation samplers) so nothing is lost or
// re-interpreted on the way, and it builds on nlohmann-json, which the engine already uses. (assimp reads fifty
// formats through one generic scene that flattens skins and renames nodes, and is a large shared library; cgltf
// is not packaged.) tinygltf trusts the file's indices and offsets, so every index, accessor and URI is checked
// here before it is used, and its JSON reader recurses, so the nesting is bounded first.
#include "engine/render/Model.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/anim/AnimationClip.h"
#include "engine/render/TinyGltfInclude.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Deeper than any model needs (a glTF file nests about six levels; extras a few more), shallow enough for
// tinygltf's recursive reader.
constexpr int kMaxNesting = 64;
// 268,435,456 bytes, compared with the size on disk before memory for the content is taken.
constexpr size_t kMaxFileBytes = size_t{256} << 20;
// 16,777,216: the most elements one accessor may have and the most vertices one mesh may have. It
// is also the range in which a float holds every whole number exactly, which ReadIndices depends
// on because it reads indices through floats. Raising it would let neighbouring indices merge.
constexpr size_t kMaxElements = size_t{16} << 20;

// The deepest nesting of arrays and objects, outside strings.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string and brackets
      // after it still count as text.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Text that opens 65 levels returns 65 at once; Parse needs to know only that the limit is
      // passed, not by how much.
      if (deepest > kMaxNesting) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Compares whole path components, so "/content2/a" is not inside "/content", as a comparison of
// string beginnings would have it. Links and ".." are not resolved here: both paths must come in
// canonical form.
bool IsInside(const fs::path& file, const fs::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    // A root written with a trailing separator ends in an empty component, which no file path
    // would match.
    if (r->empty()) continue;
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

// Failures come back as text in `error`, with the file's path in front; the file system calls
// report through `ec` instead of throwing.
bool ReadFileBytes(const fs::path& file, std::vector<unsigned char>& out, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = file.generic_string() + ": not a regular file";
    return false;
  }
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    error = file.generic_string() + ": " + (ec ? std::string("cannot be read") : std::string("larger than 256 MiB"));
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  out.resize(static_cast<size_t>(size));
  // An empty file is a success with no bytes. A file that turns out shorter than its reported size
  // makes the read fail, so a partly filled buffer is not passed on as content.
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
    error = file.generic_string() + ": cannot be read";
    return false;
  }
  return true;
}

// What tinygltf may read: files inside the content folder only.
struct FsGuard {
  // Canonical, because IsInside compares it component by component with canonical file paths.
  fs::path root;
  // The latest refusal or read failure. Parse reports it in place of tinygltf's own message, since
  // it names the cause.
  std::string lastError;
};

bool GuardExists(const std::string& path, void* user) {
  auto* guard = static_cast<FsGuard*>(user);
  std::error_code ec;
  // Resolves symbolic links and ".." before the test, so a link inside the folder that points
  // elsewhere is judged by its target. The weak form also accepts a path whose last parts do not
  // exist.
  const fs::path real = fs::weakly_canonical(fs::path(path), ec);
  if (ec || !IsInside(real, guard->root)) {
    guard->lastError = "\"" + path + "\" leads outside the content directory";
    return false;
  }
  return fs::is_regular_file(real, ec);
}

// The path is handed back as it is: no home directory or environment variable is expanded in it.
std::string GuardExpand(const std::string& path, void*) { return path; }

// Repeats the folder test of GuardExists, so that a read does not depend on that call having come
// first, and then opens the resolved path that was tested instead of the one passed in.
bool GuardRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  auto* guard = static_cast<FsGuard*>(user);
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(fs::path(path), ec);
  if (ec || !IsInside(real, guard->root)) {
    guard->lastError = "\"" + path + "\" leads outside the content directory";
    if (err) *err += guard->lastError;
    return false;
  }
  std::string error;
  if (!ReadFileBytes(real, *out, error)) {
    guard->lastError = error;
    if (err) *err += error;
    return false;
  }
  return true;
}

// Loading a model writes nothing, so each request to write is refused.
bool GuardWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Images stay encoded: tinygltf hands over the bytes, the texture checks they are an image.
bool KeepEncoded(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
  std::string error;
  // A negative size is taken as zero, giving an empty range instead of an end before its
  // beginning. The bytes are copied because Texture::FromBytes takes over a vector of its own.
  std::vector<uint8_t> data(bytes, bytes + std::max(size, 0));
  auto texture = Texture::FromBytes(std::move(data), image->name, error);
  if (!texture) {
    if (err) *err += error;
    return false;
  }
  image->width = texture->width;
  image->height = texture->height;
  image->component = 4;
  image->bits = 8;
  image->image = std::move(texture->encoded);
  // Marks image->image as encoded bytes, not pixels. Textures refuses an image without this mark.
  image->as_is = true;
  return true;
}

// glTF is right-handed with a model's front along +Z; the engine's frame is left-handed with +Z forward and +X
// right. Mirroring X keeps a model's front forward and its right hand on the right.
Vec3 MirrorX(Vec3 v) { return {-v.x, v.y, v.z}; }
// Under a mirrored X axis a turn about X keeps its sense, while turns about Y and Z reverse. A
// quarter turn about Y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707).
Quat MirrorX(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }
// Mirrors back, applies m, and mirrors again, so the result does in the engine's frame what m does
// in glTF's. The mirror is its own inverse, hence the same matrix on both sides. A translation of
// (2, 3, 4) becomes (-2, 3, 4).
Mat4 MirrorX(const Mat4& m) {
  Mat4 s(1);
  s[0][0] = -1;
  return s * m * s;
}

// Fills a Model from the parsed glTF, checking each index before following it. Lists keep the
// file's order and length, so a glTF index is also an index into the matching list of `out_`.
// After a failure `out_` is half filled and must be thrown away, as Parse does.
class Converter {
 public:
  Converter(const tinygltf::Model& g, Model& out, std::string& error) : g_(g), out_(out), error_(error) {}

  // The order matters: materials refer to converted textures, skins check the joints of converted
  // meshes against the nodes that draw them, and animations need the paths that Nodes assigns. The
  // chain stops at the first step that fails.
  bool Run() { return Textures() && Materials() && Meshes() && Nodes() && Skins() && Animations(); }

 private:
  bool Fail(std::string message) {
    // The first message stays, so an error set deep in a read is not replaced by a later one.
    // `error_` must therefore be empty when conversion starts. The result is false in each case,
    // so callers can return it directly.
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  template <class T>
  bool InRange(int index, const std::vector<T>& list, std::string_view what) {
    // A negative index is an error here. Where glTF lets a reference be absent, the caller tests
    // for that before asking.
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return true;
    return Fail(std::string(what) + " " + std::to_string(index) + " does not exist");
  }

  // ---- accessors

  static int ComponentCount(int type) {
    switch (type) {
      case TINYGLTF_TYPE_SCALAR: return 1;
      case TINYGLTF_TYPE_VEC2: return 2;
      case TINYGLTF_TYPE_VEC3: return 3;
      case TINYGLTF_TYPE_VEC4: return 4;
      case TINYGLTF_TYPE_MAT4: return 16;
      // The types not listed, such as 2x2 and 3x3 matrices, give 0, which no caller allows, so
      // Read refuses them as a wrong element type.
      default: return 0;
    }
  }

  static int ComponentBytes(int componentType) {
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_BYTE:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
      case TINYGLTF_COMPONENT_TYPE_SHORT:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
      default: return 0;
    }
  }

  // The accessor's values as floats (normalized integers scaled to 0..1 or -1..1; other integers as they are),
  // `components` per element. Every byte read is checked against its buffer view and buffer.
  bool Read(int index, std::initializer_list<int> allowedComponents, std::vector<float>& out, int& components,
            std::string_view what) {
    if (!InRange(index, g_.accessors, std::string(what) + ": accessor")) return false;
    const tinygltf::Accessor& a = g_.accessors[static_cast<size_t>(index)];
    const std::string name = std::string(what) + ": accessor " + std::to_string(index);
    if (a.sparse.isSparse) return Fail(name + " is sparse, which models here may not use");
    // Set before the type is checked, so a caller that allows several sizes, as for colours with 3
    // or 4 parts, learns which one it got.
    components = ComponentCount(a.type);
    if (std::find(allowedComponents.begin(), allowedComponents.end(), components) == allowedComponents.end()) {
      return Fail(name + " has the wrong element type");
    }
    const int bytes = ComponentBytes(a.componentType);
    if (bytes == 0) return Fail(name + " has an unknown component type");
    if (a.count > kMaxElements) return Fail(name + " is too long");
    out.assign(a.count * static_cast<size_t>(components), 0.0f);
    // An accessor with no elements succeeds before its buffer view is looked up, so it needs none.
    if (a.count == 0) return true;
    if (!InRange(a.bufferView, g_.bufferViews, name + ": buffer view")) return false;
    const tinygltf::BufferView& view = g_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (!InRange(view.buffer, g_.buffers, name + ": buffer")) return false;
    const std::vector<unsigned char>& data = g_.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t element = static_cast<size_t>(bytes) * static_cast<size_t>(components);
    // A stride of zero means the elements are packed: three floats then lie 12 bytes apart. A
    // larger stride steps over other attributes interleaved with this one.
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) return Fail(name + ": its stride is smaller than an element");
    // The length is compared with what is left after the offset, because adding the two could
    // overflow and pass.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
      return Fail(name + ": its buffer view runs past the end of its buffer");
    }
    // The first two tests keep the product in the third from overflowing. In a view of 48 bytes
    // with stride 16 and elements of 12, three elements end at 2 * 16 + 12 = 44 and pass; four
    // would end at 60 and fail. The last element needs only its own bytes, not a whole stride.
    if (a.byteOffset > view.byteLength || (a.count - 1) > (view.byteLength - a.byteOffset - 0) / stride ||
        a.byteOffset + (a.count - 1) * stride + element > view.byteLength) {
      return Fail(name + " reads past the end of its buffer view");
    }
    const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* e = base + i * stride;
      for (int c = 0; c < components; ++c) {
        const unsigned char* p = e + static_cast<size_t>(c) * static_cast<size_t>(bytes);
        float v = 0;
        switch (a.componentType) {
          // Values wider than a byte are copied out with memcpy, because nothing here ensures that
          // their address is aligned for the type.
          case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *p / 255.0f : *p; break;
          case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto s = static_cast<int8_t>(*p);
            // -128 / 127 is slightly below -1, so the lowest value is held at -1; the 16-bit case
            // below does the same for -32768.
            v = a.normalized ? std::max(s / 127.0f, -1.0f) : s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = a.normalized ? s / 65535.0f : s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s;
            std::memcpy(&s, p, 2);
            v = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t s;
            std::memcpy(&s, p, 4);
            v = static_cast<float>(s);
            break;
          }
          default: break;
        }
        // Stops NaN and infinity here, so the range tests on these values elsewhere need not
        // consider them: a NaN would pass a test such as `v < 0 || v >= n`.
        if (!std::isfinite(v)) return Fail(name + " holds a value that is not a finite number");
        out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
      }
    }
    return true;
  }

  // Gives indices relative to the primitive's own vertices, each below vertexCount; the caller
  // adds the primitive's base.
  bool ReadIndices(int index, size_t vertexCount, std::vector<uint32_t>& out, std::string_view what) {
    if (!InRange(index, g_.accessors, std::string(what) + ": accessor")) return false;
    const tinygltf::Accessor& a = g_.accessors[static_cast<size_t>(index)];
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) return Fail(std::string(what) + ": indices are floats");
    std::vector<float> values;
    int components = 0;
    if (!Read(index, {1}, values, components, what)) return false;
    out.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      const double v = values[i];
      // Vertex counts stay within kMaxElements, where floats are exact for whole numbers. A larger
      // index may be rounded, but never to below that limit, so it is still refused. The test must
      // come before the cast, which is undefined for values out of range.
      if (v < 0 || v >= static_cast<double>(vertexCount)) {
        return Fail(std::string(what) + ": index " + std::to_string(static_cast<long long>(v)) +
                    " is beyond its vertices");
      }
      out[i] = static_cast<uint32_t>(v);
    }
    return true;
  }

  // ---- textures and materials

  bool Textures() {
    // Makes one texture per glTF texture, in order, so that TextureRef can use the file's numbers.
    // Two textures that share an image each get their own copy of its encoded bytes.
    for (size_t i = 0; i < g_.textures.size(); ++i) {
      const tinygltf::Texture& t = g_.textures[i];
      const std::string what = "texture " + std::to_string(i);
      if (!InRange(t.source, g_.images, what + ": image")) return false;
      const tinygltf::Image& image = g_.images[static_cast<size_t>(t.source)];
      if (!image.as_is || image.image.empty()) return Fail(what + ": its image has no data");
      auto texture = std::make_shared<Texture>();
      // The image's name comes first, then its URI, then a name made from the texture's number.
      texture->name = image.name.empty() ? (image.uri.empty() ? what : image.uri) : image.name;
      texture->encoded.assign(image.image.begin(), image.image.end());
      texture->width = image.width;
      texture->height = image.height;
      if (t.sampler >= 0) {
        if (!InRange(t.sampler, g_.samplers, what + ": sampler")) return false;
        const auto& s = g_.samplers[static_cast<size_t>(t.sampler)];
        texture->clamp = s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
      }
      out_.textures.push_back(std::move(texture));
    }
    return true;
  }

  bool TextureRef(int index, std::shared_ptr<Texture>& out, const std::string& what) {
    // A negative index means the material has no such texture: that is a success, and `out` stays
    // as it was.
    if (index < 0) return true;
    if (!InRange(index, out_.textures, what + ": texture")) return false;
    out = out_.textures[static_cast<size_t>(index)];
    return true;
  }

  bool Materials() {
    for (size_t i = 0; i < g_.materials.size(); ++i) {
      const tinygltf::Material& m = g_.materials[i];
      const std::string what = "material " + std::to_string(i);
      auto mat = std::make_shared<Material>();
      mat->name = m.name.empty() ? what : m.name;
      const auto& pbr = m.pbrMetallicRoughness;
      // A factor that does not have four parts leaves the Material's own default colour in place.
      if (pbr.baseColorFactor.size() == 4) {
        mat->baseColor = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                          static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
      }
      if (!TextureRef(pbr.baseColorTexture.index, mat->baseColorTexture, what)) return false;
      if (!TextureRef(m.normalTexture.index, mat->normalTexture, what)) return false;
      mat->normalScale = static_cast<float>(m.normalTexture.scale);
      mat->roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
      mat->metallic = std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f);
      if (m.emissiveFactor.size() == 3) {
        mat->emissive = {static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                         static_cast<float>(m.emissiveFactor[2]), 1};
      }
      // Any other mode, an empty one included, is drawn opaque.
      mat->alphaMode = m.alphaMode == "BLEND"  ? MaterialAlpha::Blend
                       : m.alphaMode == "MASK" ? MaterialAlpha::Mask
                                               : MaterialAlpha::Opaque;
      mat->alphaCutoff = static_cast<float>(m.alphaCutoff);
      mat->doubleSided = m.doubleSided;
      // The extension's presence is enough; its content is not read.
      mat->unlit = m.extensions.count("KHR_materials_unlit") > 0;
      out_.materials.push_back(std::move(mat));
    }
    return true;
  }

  // ---- meshes

  bool Meshes() {
    // All primitives of a mesh share one set of vertex arrays and one index array, and each
    // becomes a submesh with its own run of indices. Each vertex array must end up either empty or
    // as long as `positions`, since one index reads them all.
    for (size_t mi = 0; mi < g_.meshes.size(); ++mi) {
      const tinygltf::Mesh& gm = g_.meshes[mi];
      auto mesh = std::make_shared<ModelMesh>();
      mesh->name = gm.name.empty() ? "Mesh" + std::to_string(mi) : gm.name;
      const std::string what = "mesh \"" + mesh->name + "\"";
      bool first = true;
      bool hasUv = false, hasColor = false, hasJoints = false, hasTangents = false;
      // Attributes present on any primitive are filled with neutral values on the others.
      for (const auto& p : gm.primitives) {
        hasUv |= p.attributes.count("TEXCOORD_0") > 0;
        hasColor |= p.attributes.count("COLOR_0") > 0;
        hasJoints |= p.attributes.count("JOINTS_0") > 0;
        hasTangents |= p.attributes.count("TANGENT") > 0;
      }
      size_t targetCount = 0;
      // The primitive with the most targets sets the number of blend shapes; the others get zero
      // offsets for those they lack.
      for (const auto& p : gm.primitives) targetCount = std::max(targetCount, p.targets.size());
      mesh->blendShapes.resize(targetCount);
      for (size_t t = 0; t < targetCount; ++t) mesh->blendShapes[t].name = "Shape" + std::to_string(t);
      // Blend shape names: the exporters' common "targetNames" in the mesh's extras.
      if (gm.extras.Has("targetNames") && gm.extras.Get("targetNames").IsArray()) {
        const auto& names = gm.extras.Get("targetNames");
        // Names beyond the target count are ignored, and a target without a string name keeps its
        // "Shape0", "Shape1" form.
        for (size_t t = 0; t < targetCount && t < names.ArrayLen(); ++t) {
          if (names.Get(static_cast<int>(t)).IsString()) {
            mesh->blendShapes[t].name = names.Get(static_cast<int>(t)).Get<std::string>();
          }
        }
      }
      for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
        const tinygltf::Primitive& p = gm.primitives[pi];
        const std::string pwhat = what + " primitive " + std::to_string(pi);
        // -1 is the reader's value for a mode that was not given, which glTF defines as triangles.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
          return Fail(pwhat + ": only triangle lists are drawn");
        }
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) return Fail(pwhat + ": it has no POSITION");
        std::vector<float> v;
        int n = 0;
        if (!Read(pos->second, {3}, v, n, pwhat + " POSITION")) return false;
        // The file counts each primitive's indices from zero, so this offset is added to place
        // them in the shared arrays.
        const size_t base = mesh->positions.size();
        const size_t count = v.size() / 3;
        if (base + count > kMaxElements) return Fail(what + ": too many vertices");
        for (size_t i = 0; i < count; ++i)
          mesh->positions.push_back(MirrorX(Vec3{v[i * 3], v[i * 3 + 1], v[i * 3 + 2]}));
        // Returns 1 when the attribute was read, 0 when the primitive lacks it, and -1 on failure
        // with the message already set. On 0 `values` is left untouched and still holds the
        // attribute read before, so the caller may use it only after a 1.
        auto attribute = [&](const char* key, std::initializer_list<int> sizes, std::vector<float>& values,
                             int& comps) -> int {
          auto it = p.attributes.find(key);
          if (it == p.attributes.end()) return 0;
          if (!Read(it->second, sizes, values, comps, pwhat + " " + key)) return -1;
          if (values.size() / static_cast<size_t>(comps) != count) {
            Fail(pwhat + " " + key + ": not one per vertex");
            return -1;
          }
          return 1;
        };
        int got = attribute("NORMAL", {3}, v, n);
        if (got < 0) return false;
        std::vector<Vec3> normals;
        if (got) {
          for (size_t i = 0; i < count; ++i) normals.push_back(MirrorX(Vec3{v[i * 3], v[i * 3 + 1], v[i * 3 + 2]}));
        }
        if ((got = attribute("TANGENT", {4}, v, n)) < 0) return false;
        if (hasTangents) {
          for (size_t i = 0; i < count; ++i) {
            // The sign in w is turned as well as x. The bitangent is the cross product of normal
            // and tangent times w, and the cross product of two mirrored vectors points opposite
            // to the mirrored cross product.
            mesh->tangents.push_back(got ? Vec4{-v[i * 4], v[i * 4 + 1], v[i * 4 + 2], -v[i * 4 + 3]}
                                         : Vec4{1, 0, 0, 1});
          }
        }
        if ((got = attribute("TEXCOORD_0", {2}, v, n)) < 0) return false;
        if (hasUv) {
          for (size_t i = 0; i < count; ++i) mesh->uvs.push_back(got ? Vec2{v[i * 2], v[i * 2 + 1]} : Vec2{0, 0});
        }
        if ((got = attribute("COLOR_0", {3, 4}, v, n)) < 0) return false;
        if (hasColor) {
          for (size_t i = 0; i < count; ++i) {
            if (!got) {
              mesh->colors.push_back(Color::White());
            } else {
              const float* c = &v[i * static_cast<size_t>(n)];
              // `n` is the size the file used; a colour of three parts is given full alpha.
              mesh->colors.push_back({c[0], c[1], c[2], n == 4 ? c[3] : 1.0f});
            }
          }
        }
        if ((got = attribute("JOINTS_0", {4}, v, n)) < 0) return false;
        if (hasJoints) {
          std::vector<float> w;
          int wn = 0;
          // Weights are looked for only beside joints; a primitive with weights alone is treated
          // as not bound to bones.
          const int gotWeights = got ? attribute("WEIGHTS_0", {4}, w, wn) : 0;
          if (gotWeights < 0) return false;
          if (got && !gotWeights) return Fail(pwhat + ": JOINTS_0 without WEIGHTS_0");
          for (size_t i = 0; i < count; ++i) {
            JointIndices j;
            // Also used for a primitive without joints in a mesh where another has them: its
            // vertices follow their first joint fully.
            Vec4 weight{1, 0, 0, 0};
            if (got) {
              for (int k = 0; k < 4; ++k) {
                const float jv = v[i * 4 + static_cast<size_t>(k)];
                // Ensures that the value fits 16 bits before the cast. Whether the skin has such a
                // joint is tested in Skins, since the mesh does not know its skin yet.
                if (jv < 0 || jv > 65535) return Fail(pwhat + ": a joint index is out of range");
                j.j[k] = static_cast<uint16_t>(jv);
              }
              weight = {w[i * 4], w[i * 4 + 1], w[i * 4 + 2], w[i * 4 + 3]};
              const float sum = weight.x + weight.y + weight.z + weight.w;
              // Scales the weights to a sum of 1, which the skinning depends on: 0.5 and 0.25
              // become about 0.667 and 0.333. A sum near zero cannot be scaled, so the first joint
              // takes the whole vertex.
              weight = sum > 1e-6f ? weight / sum : Vec4{1, 0, 0, 0};
            }
            mesh->joints.push_back(j);
            mesh->weights.push_back(weight);
          }
        }
        // Indices (or the vertices in order), wound for the mirrored frame.
        std::vector<uint32_t> local;
        if (p.indices >= 0) {
          if (!ReadIndices(p.indices, count, local, pwhat + " indices")) return false;
        } else {
          local.resize(count);
          for (size_t i = 0; i < count; ++i) local[i] = static_cast<uint32_t>(i);
        }
        if (local.size() % 3 != 0) return Fail(pwhat + ": its indices are not whole triangles");
        ModelMesh::Submesh sub;
        sub.firstIndex = static_cast<uint32_t>(mesh->indices.size());
        sub.indexCount = static_cast<uint32_t>(local.size());
        // A missing material stays negative in the submesh, and MeshRenderer::MaterialFor then
        // falls back to the default one.
        if (p.material >= 0 && !InRange(p.material, g_.materials, pwhat + ": material")) return false;
        sub.material = p.material;
        for (size_t i = 0; i < local.size(); i += 3) {
          mesh->indices.push_back(static_cast<uint32_t>(base) + local[i]);
          // The second and third corners change places, because mirroring turns a triangle's
          // winding round. With base 10, the file's 0, 1, 2 become 10, 12, 11; without the swap
          // the front faces would be drawn as back faces.
          mesh->indices.push_back(static_cast<uint32_t>(base) + local[i + 2]);
          mesh->indices.push_back(static_cast<uint32_t>(base) + local[i + 1]);
        }
        mesh->submeshes.push_back(sub);
        // Normals: the file's, else made from this primitive's triangles.
        if (normals.empty()) {
          normals.assign(count, Vec3(0));
          for (size_t i = 0; i + 2 < local.size(); i += 3) {
            // The corners are taken in the swapped order, as they are stored for drawing, so the
            // normals point to the side that is the front after mirroring.
            const Vec3 a = mesh->positions[base + local[i]], b = mesh->positions[base + local[i + 2]],
                       c = mesh->positions[base + local[i + 1]];
            // Left unnormalised on purpose: its length is twice the triangle's area, so a large
            // triangle weighs more in the mean at a shared vertex.
            const Vec3 nrm = glm::cross(b - a, c - a);
            normals[local[i]] += nrm;
            normals[local[i + 1]] += nrm;
            normals[local[i + 2]] += nrm;
          }
          for (Vec3& nv : normals) {
            const float len = glm::length(nv);
            // A vertex used by no triangle, or only by ones without area, has no direction to
            // normalise and is given straight up.
            nv = len > 1e-12f ? nv / len : Vec3{0, 1, 0};
          }
        }
        mesh->normals.insert(mesh->normals.end(), normals.begin(), normals.end());
        // Morph targets.
        for (size_t t = 0; t < targetCount; ++t) {
          BlendShape& shape = mesh->blendShapes[t];
          // Padding with zeros up to this primitive's end means that a primitive without this
          // target stays in place when the shape is applied, and that later offsets land at the
          // right vertices.
          shape.positions.resize(base + count, Vec3(0));
          if (t >= p.targets.size()) continue;
          for (const auto& [key, accessor] : p.targets[t]) {
            if (key != "POSITION" && key != "NORMAL") continue;
            std::vector<float> d;
            int dn = 0;
            if (!Read(accessor, {3}, d, dn, pwhat + " target " + std::to_string(t) + " " + key)) return false;
            if (d.size() / 3 != count) return Fail(pwhat + " target " + std::to_string(t) + ": not one per vertex");
            // The shape's normals stay empty until some primitive supplies them, so an empty list
            // means that the shape does not change normals. The resize below then also fills the
            // vertices of earlier primitives with zeros.
            std::vector<Vec3>& dst = key == "POSITION" ? shape.positions : shape.normals;
            dst.resize(base + count, Vec3(0));
            for (size_t i = 0; i < count; ++i) dst[base + i] = MirrorX(Vec3{d[i * 3], d[i * 3 + 1], d[i * 3 + 2]});
          }
        }
        first = false;
      }
      (void)first;
      for (BlendShape& shape : mesh->blendShapes) {
        shape.positions.resize(mesh->positions.size(), Vec3(0));
        // Covers primitives that came after the last one with normals for this shape: a list that
        // exists at all must reach the last vertex.
        if (!shape.normals.empty()) shape.normals.resize(mesh->positions.size(), Vec3(0));
      }
      // Shapes for which the file gives no weight start at zero, so there is one default per
      // shape.
      mesh->defaultWeights.assign(targetCount, 0.0f);
      for (size_t t = 0; t < targetCount && t < gm.weights.size(); ++t) {
        mesh->defaultWeights[t] = static_cast<float>(gm.weights[t]);
      }
      if (!mesh->positions.empty()) {
        // Starts from a real vertex, since starting from zero would draw the origin into the box.
        // The box holds the mesh without blend shapes or bones.
        mesh->boundsMin = mesh->boundsMax = mesh->positions[0];
        for (const Vec3& p : mesh->positions) {
          mesh->boundsMin = glm::min(mesh->boundsMin, p);
          mesh->boundsMax = glm::max(mesh->boundsMax, p);
        }
      }
      out_.meshes.push_back(std::move(mesh));
    }
    // Mesh names are how renderers pick a mesh: a repeated one gets " (2)", " (3)"...
    std::set<std::string> used;
    for (auto& m : out_.meshes) {
      // The list holds its meshes as const, but each was created non-const in this function and
      // nobody else has it yet, so it may still be renamed.
      auto& mesh = const_cast<ModelMesh&>(*m);
      const std::string base = mesh.name;
      // Three meshes named "Wall" become "Wall", "Wall (2)" and "Wall (3)". The loop goes on until
      // a free name is found, so it also steps over a "Wall (2)" that came earlier from the file.
      for (int k = 2; used.count(mesh.name); ++k) mesh.name = base + " (" + std::to_string(k) + ")";
      used.insert(mesh.name);
    }
    return true;
  }

  // ---- nodes

  bool Nodes() {
    const size_t n = g_.nodes.size();
    if (n > 65535) return Fail("more than 65535 nodes");
    // Sized in full before the loop, because a node sets the parent of its children, which may
    // stand later in the list.
    out_.nodes.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const tinygltf::Node& gn = g_.nodes[i];
      ModelNode& node = out_.nodes[i];
      const std::string what = "node " + std::to_string(i);
      node.name = gn.name;
      if (gn.mesh >= 0 && !InRange(gn.mesh, g_.meshes, what + ": mesh")) return false;
      if (gn.skin >= 0 && !InRange(gn.skin, g_.skins, what + ": skin")) return false;
      node.mesh = gn.mesh;
      node.skin = gn.skin;
      if (gn.matrix.size() == 16) {
        Mat4 m;
        for (int c = 0; c < 4; ++c) {
          // Both glTF and glm store columns first, so element 12 of the file is the x of the
          // translation, m[3][0].
          for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(gn.matrix[static_cast<size_t>(c * 4 + r)]);
        }
        // Mirrored before it is split, so position, scale and rotation all come out in the
        // engine's frame.
        m = MirrorX(m);
        node.position = Vec3(m[3]);
        // The lengths of the first three columns are the scale, and dividing it out leaves the
        // rotation.
        node.scale = {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
        const glm::mat3 r{Vec3(m[0]) / node.scale.x, Vec3(m[1]) / node.scale.y, Vec3(m[2]) / node.scale.z};
        node.rotation = glm::normalize(glm::quat_cast(r));
      } else {
        if (gn.translation.size() == 3) {
          node.position = MirrorX(Vec3{static_cast<float>(gn.translation[0]), static_cast<float>(gn.translation[1]),
                                       static_cast<float>(gn.translation[2])});
        }
        if (gn.rotation.size() == 4) {
          node.rotation =
              glm::normalize(MirrorX(Quat(static_cast<float>(gn.rotation[3]), static_cast<float>(gn.rotation[0]),
                                          static_cast<float>(gn.rotation[1]), static_cast<float>(gn.rotation[2]))));
        }
        if (gn.scale.size() == 3) {
          // Scale is not mirrored: a factor along an axis is the same whichever way the axis
          // points.
          node.scale = {static_cast<float>(gn.scale[0]), static_cast<float>(gn.scale[1]),
                        static_cast<float>(gn.scale[2])};
        }
      }
      for (int child : gn.children) {
        if (!InRange(child, g_.nodes, what + ": child node")) return false;
        ModelNode& c = out_.nodes[static_cast<size_t>(child)];
        // Parent links start at -1, so a node that already has one is claimed a second time. Each
        // node must have at most one parent, or its path would depend on which was visited last.
        if (c.parent != -1 || static_cast<size_t>(child) == i) {
          return Fail("node " + std::to_string(child) + " has more than one parent");
        }
        c.parent = static_cast<int>(i);
        node.children.push_back(child);
      }
    }
    // The scene's root nodes, or every node without a parent.
    const int sceneIndex = g_.defaultScene >= 0 ? g_.defaultScene : (g_.scenes.empty() ? -1 : 0);
    if (sceneIndex >= 0) {
      if (!InRange(sceneIndex, g_.scenes, "scene")) return false;
      for (int root : g_.scenes[static_cast<size_t>(sceneIndex)].nodes) {
        if (!InRange(root, g_.nodes, "scene root node")) return false;
        if (out_.nodes[static_cast<size_t>(root)].parent != -1) {
          return Fail("scene root node " + std::to_string(root) + " has a parent");
        }
        out_.roots.push_back(root);
      }
    } else {
      for (size_t i = 0; i < n; ++i) {
        if (out_.nodes[i].parent == -1) out_.roots.push_back(static_cast<int>(i));
      }
    }
    // Names unique among siblings, and paths from the root; a node reached twice means a cycle.
    std::vector<char> seen(n, 0);
    std::vector<int> stack;
    auto name = [&](const std::vector<int>& siblings) {
      std::set<std::string> used;
      for (int s : siblings) {
        ModelNode& node = out_.nodes[static_cast<size_t>(s)];
        std::string base = node.name.empty() ? "Node" + std::to_string(s) : node.name;
        // A slash separates the parts of a path, so "Arm/Left" becomes "Arm_Left" and is not taken
        // for two levels.
        std::replace(base.begin(), base.end(), '/', '_');
        std::string unique = base;
        for (int k = 2; used.count(unique); ++k) unique = base + " (" + std::to_string(k) + ")";
        used.insert(unique);
        node.name = unique;
      }
    };
    name(out_.roots);
    for (int r : out_.roots) stack.push_back(r);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      if (seen[static_cast<size_t>(i)]) return Fail("node " + std::to_string(i) + " is its own ancestor");
      seen[static_cast<size_t>(i)] = 1;
      ModelNode& node = out_.nodes[static_cast<size_t>(i)];
      // A node is popped before its children are pushed, so the parent's path is ready here:
      // "Armature" first, then "Armature/Hips". The siblings' names must also be settled before
      // this point, hence the call for the roots ahead of the loop and for the children before
      // they are pushed.
      node.path = node.parent >= 0 ? out_.nodes[static_cast<size_t>(node.parent)].path + "/" + node.name : node.name;
      name(node.children);
      for (int c : node.children) stack.push_back(c);
    }
    return true;
  }

  bool Skins() {
    for (size_t si = 0; si < g_.skins.size(); ++si) {
      const tinygltf::Skin& gs = g_.skins[si];
      const std::string what = "skin " + std::to_string(si);
      ModelSkin skin;
      skin.name = gs.name.empty() ? what : gs.name;
      if (gs.joints.empty()) return Fail(what + " has no joints");
      if (gs.joints.size() > 64) return Fail(what + " has more than 64 joints, which the window cannot bend");
      for (int j : gs.joints) {
        if (!InRange(j, g_.nodes, what + ": joint node")) return false;
        // The order is kept, because the joint numbers in a mesh's vertices are positions in this
        // list, not node numbers.
        skin.joints.push_back(j);
      }
      if (gs.skeleton >= 0 && !InRange(gs.skeleton, g_.nodes, what + ": skeleton node")) return false;
      skin.skeleton = gs.skeleton;
      if (gs.inverseBindMatrices >= 0) {
        std::vector<float> m;
        int n = 0;
        if (!Read(gs.inverseBindMatrices, {16}, m, n, what + " inverse bind matrices")) return false;
        if (m.size() / 16 != skin.joints.size()) return Fail(what + ": not one inverse bind matrix per joint");
        for (size_t j = 0; j < skin.joints.size(); ++j) {
          Mat4 mat;
          // Both sides hold 16 floats by columns, so the matrix is copied whole. It is then
          // mirrored like the vertices and nodes; otherwise it would not undo the bones' poses.
          std::memcpy(&mat[0][0], &m[j * 16], sizeof(float) * 16);
          skin.inverseBindMatrices.push_back(MirrorX(mat));
        }
      } else {
        // Without matrices each joint gets the identity: the vertices are then taken as already
        // given in their joint's space.
        skin.inverseBindMatrices.assign(skin.joints.size(), Mat4(1));
      }
      out_.skins.push_back(std::move(skin));
    }
    // A skinned mesh's joint indices must name joints of every skin it is drawn with.
    for (const ModelNode& node : out_.nodes) {
      if (node.mesh < 0 || node.skin < 0) continue;
      const ModelMesh& mesh = *out_.meshes[static_cast<size_t>(node.mesh)];
      const size_t joints = out_.skins[static_cast<size_t>(node.skin)].joints.size();
      // Each of the four joints of a vertex is tested, even those of zero weight. SkinnedPositions
      // indexes the joint matrices without a test of its own and relies on this.
      for (const JointIndices& j : mesh.joints) {
        for (uint16_t k : j.j) {
          if (k >= joints) {
            return Fail("mesh \"" + mesh.name + "\": joint " + std::to_string(k) + " is beyond its skin's " +
                        std::to_string(joints) + " joints");
          }
        }
      }
    }
    return true;
  }

  bool Animations() {
    for (size_t ai = 0; ai < g_.animations.size(); ++ai) {
      const tinygltf::Animation& ga = g_.animations[ai];
      const std::string animName = ga.name.empty() ? "Animation" + std::to_string(ai) : ga.name;
      const std::string what = "animation \"" + animName + "\"";
      auto clip = std::make_shared<AnimationClip>();
      // "walk" in the model "Boy" becomes "Boy@walk"; Model::FindClip also accepts the part after
      // the "@".
      clip->name = out_.name + "@" + animName;
      for (size_t ci = 0; ci < ga.channels.size(); ++ci) {
        const auto& ch = ga.channels[ci];
        const std::string cwhat = what + " channel " + std::to_string(ci);
        if (!InRange(ch.sampler, ga.samplers, cwhat + ": sampler")) return false;
        if (!InRange(ch.target_node, g_.nodes, cwhat + ": node")) return false;
        const auto& s = ga.samplers[static_cast<size_t>(ch.sampler)];
        std::vector<float> times, values;
        int tn = 0, vn = 0;
        if (!Read(s.input, {1}, times, tn, cwhat + " times")) return false;
        // Weights hold one value per blend shape, not a vector of fixed size, so they take a path
        // of their own.
        if (ch.target_path == "weights") {
          if (!BlendShapeCurves(ch.target_node, s, times, cwhat, *clip)) return false;
          continue;
        }
        ClipCurve curve;
        curve.key.path = out_.nodes[static_cast<size_t>(ch.target_node)].path;
        int want = 3;
        if (ch.target_path == "translation") {
          curve.key.channel = PoseChannel::Position;
        } else if (ch.target_path == "rotation") {
          curve.key.channel = PoseChannel::Rotation;
          curve.quaternion = true;
          want = 4;
        } else if (ch.target_path == "scale") {
          curve.key.channel = PoseChannel::Scale;
        } else {
          return Fail(cwhat + ": unknown target \"" + ch.target_path + "\"");
        }
        if (!Read(s.output, {want}, values, vn, cwhat + " values")) return false;
        const bool cubic = s.interpolation == "CUBICSPLINE";
        // A cubic curve is played as straight lines between its key values; its tangents are
        // dropped.
        curve.interpolation = s.interpolation == "STEP" ? CurveInterpolation::Step : CurveInterpolation::Linear;
        const size_t per = cubic ? 3 : 1;  // a cubic key is in-tangent, value, out-tangent: the value is kept
        if (values.size() / static_cast<size_t>(want) != times.size() * per) {
          return Fail(cwhat + ": not one value per key");
        }
        float last = -1;
        for (size_t k = 0; k < times.size(); ++k) {
          // Two keys at the same time are allowed, which gives a jump; only a step back or a
          // negative time is refused.
          if (times[k] < 0 || times[k] < last) return Fail(cwhat + ": key times go backwards");
          last = times[k];
          // Finds where the key's value begins, past the in-tangent when the curve is cubic. For
          // key 2 of a cubic rotation this is (2 * 3 + 1) * 4 = 28; for a linear one it is 2 * 4 =
          // 8.
          const float* v = &values[(k * per + (cubic ? 1 : 0)) * static_cast<size_t>(want)];
          Keyframe key;
          key.time = times[k];
          if (curve.key.channel == PoseChannel::Rotation) {
            // Keys are mirrored in the same way as the nodes' resting poses, so a bone does not
            // jump to the other side when a clip starts. Scale keys need no mirroring.
            key.value = QuatToVec4(glm::normalize(MirrorX(Quat(v[3], v[0], v[1], v[2]))));
          } else if (curve.key.channel == PoseChannel::Position) {
            key.value = Vec4(MirrorX(Vec3{v[0], v[1], v[2]}), 0);
          } else {
            key.value = Vec4(v[0], v[1], v[2], 0);
          }
          curve.keys.push_back(key);
        }
        clip->AddCurve(std::move(curve));
      }
      // Wrap mode and events from the animation's extras.
      const tinygltf::Value& extras = ga.extras;
      if (extras.Has("wrapMode")) {
        const auto& w = extras.Get("wrapMode");
        // A value that is not a string becomes an empty one, which is not among the modes, so it
        // is refused along with misspelt names.
        const std::string mode = w.IsString() ? w.Get<std::string>() : std::string();
        static const std::map<std::string, WrapMode> kModes = {{"Once", WrapMode::Once},
                                                               {"Loop", WrapMode::Loop},
                                                               {"PingPong", WrapMode::PingPong},
                                                               {"ClampForever", WrapMode::ClampForever}};
        auto it = kModes.find(mode);
        if (it == kModes.end()) return Fail(what + ": wrapMode must be Once, Loop, PingPong or ClampForever");
        clip->wrapMode = it->second;
      }
      if (extras.Has("events")) {
        const auto& events = extras.Get("events");
        if (!events.IsArray()) return Fail(what + ": events must be a list");
        for (size_t e = 0; e < events.ArrayLen(); ++e) {
          const auto& ev = events.Get(static_cast<int>(e));
          const std::string ewhat = what + " event " + std::to_string(e);
          if (!ev.IsObject() || !ev.Has("time") || !ev.Get("time").IsNumber() || !ev.Has("function") ||
              !ev.Get("function").IsString()) {
            return Fail(ewhat + ": expected {\"time\": seconds, \"function\": name}");
          }
          AnimationEvent event;
          event.time = static_cast<float>(ev.Get("time").GetNumberAsDouble());
          // Checked after the conversion to float, since a double too large for a float would not
          // be finite there.
          if (!std::isfinite(event.time) || event.time < 0) return Fail(ewhat + ": time must be 0 or more");
          event.functionName = ev.Get("function").Get<std::string>();
          // The three parameters are optional; one that is absent or of another type leaves the
          // event's default.
          if (ev.Has("string") && ev.Get("string").IsString())
            event.stringParameter = ev.Get("string").Get<std::string>();
          if (ev.Has("float") && ev.Get("float").IsNumber()) {
            event.floatParameter = static_cast<float>(ev.Get("float").GetNumberAsDouble());
          }
          if (ev.Has("int") && ev.Get("int").IsNumber()) {
            event.intParameter = static_cast<int>(ev.Get("int").GetNumberAsDouble());
          }
          clip->AddEvent(std::move(event));
        }
      }
      out_.clips.push_back(std::move(clip));
    }
    return true;
  }

  // A "weights" channel: the blend-shape weights of the node's mesh, one value per shape per key, played as
  // curves of four shapes each.
  bool BlendShapeCurves(int node, const tinygltf::AnimationSampler& s, const std::vector<float>& times,
                        const std::string& what, AnimationClip& clip) {
    const ModelNode& target = out_.nodes[static_cast<size_t>(node)];
    const size_t shapes =
        target.mesh >= 0 ? out_.meshes[static_cast<size_t>(target.mesh)]->blendShapes.size() : size_t{0};
    // The count comes from the converted mesh, so it includes shapes that only some of its
    // primitives have.
    if (shapes == 0) return Fail(what + ": weights of a node whose mesh has no blend shapes");
    std::vector<float> values;
    int vn = 0;
    if (!Read(s.output, {1}, values, vn, what + " values")) return false;
    const bool cubic = s.interpolation == "CUBICSPLINE";
    const size_t per = cubic ? 3 : 1;  // a cubic key is in-tangents, values, out-tangents: the values are kept
    // With 6 shapes and 10 keys there must be 60 values, or 180 when each key also carries its two
    // tangents. The reads below need no further test after this.
    if (values.size() != times.size() * per * shapes) return Fail(what + ": not one weight per blend shape per key");
    float last = -1;
    for (float t : times) {
      if (t < 0 || t < last) return Fail(what + ": key times go backwards");
      last = t;
    }
    // Six shapes make two curves: group 0 holds shapes 0 to 3, and group 1 holds shapes 4 and 5
    // with its last two parts left at zero. Group times four gives the first shape of a curve.
    for (size_t group = 0; group * 4 < shapes; ++group) {
      ClipCurve curve;
      curve.key = {target.path, PoseChannel::BlendShapes, static_cast<int>(group)};
      curve.interpolation = s.interpolation == "STEP" ? CurveInterpolation::Step : CurveInterpolation::Linear;
      for (size_t k = 0; k < times.size(); ++k) {
        Keyframe key;
        key.time = times[k];
        key.value = Vec4(0, 0, 0, 0);
        // A cubic key stores the in-tangents of all shapes, then all values, then all
        // out-tangents, so whole blocks are stepped over: with 6 shapes, the values of key 2 begin
        // at (2 * 3 + 1) * 6 = 42.
        const size_t first = (k * per + (cubic ? 1 : 0)) * shapes;
        for (size_t c = 0; c < 4 && group * 4 + c < shapes; ++c)
          key.value[static_cast<int>(c)] = values[first + group * 4 + c];
        curve.keys.push_back(key);
      }
      clip.AddCurve(std::move(curve));
    }
    return true;
  }

  const tinygltf::Model& g_;
  Model& out_;
  std::string& error_;
};

}  // namespace

// Tells whether the submesh's triangles close up without a border, by checking that each edge is
// walked as often one way as the other. Doubtful cases (no triangles, an index out of range, two
// positions with one key) count as open.
bool ModelMesh::SubmeshClosed(size_t submesh) const {
  if (submesh >= submeshes.size()) return false;
  const size_t first = submeshes[submesh].firstIndex, count = submeshes[submesh].indexCount;
  if (count == 0 || first + count > indices.size()) return false;
  std::unordered_map<uint64_t, uint32_t> corner;  // a position's bits -> its first index, so split vertices meet
  std::vector<uint32_t> welded;
  welded.reserve(count);
  const auto key = [](const Vec3& p) {
    uint32_t b[3];
    // The key is made from the exact bits, so only vertices at the very same position meet; close
    // ones stay apart.
    std::memcpy(b, &p, sizeof b);
    uint64_t h = 1469598103934665603ULL;
    for (uint32_t v : b) h = (h ^ v) * 1099511628211ULL;
    return h;
  };
  for (size_t i = first; i < first + count; ++i) {
    const uint32_t v = indices[i];
    if (v >= positions.size()) return false;
    auto [it, fresh] = corner.try_emplace(key(positions[v]), v);
    if (!fresh && positions[it->second] != positions[v]) return false;  // two places share a key: say open
    welded.push_back(it->second);
  }
  std::unordered_map<uint64_t, int> edges;  // directed edge -> times met minus times met the other way
  for (size_t t = 0; t + 2 < welded.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = welded[t + static_cast<size_t>(e)], b = welded[t + static_cast<size_t>((e + 1) % 3)];
      // An edge whose ends were merged has no length and no neighbour to match. In a triangle with
      // two equal corners the other two edges run in opposite directions and cancel out.
      if (a == b) continue;
      // Both directions share one entry, with the smaller corner in the upper 32 bits. Walking
      // from 3 to 7 adds one, and walking from 7 to 3 takes one away.
      if (a < b) {
        ++edges[(uint64_t{a} << 32) | b];
      } else {
        --edges[(uint64_t{b} << 32) | a];
      }
    }
  }
  for (const auto& [edge, balance] : edges) {
    // What is left over is a border, or neighbours wound in opposite senses, which walk their
    // common edge the same way.
    if (balance != 0) return false;
  }
  return true;
}

int ModelMesh::BlendShapeIndex(std::string_view shapeName) const {
  for (size_t i = 0; i < blendShapes.size(); ++i) {
    if (blendShapes[i].name == shapeName) return static_cast<int>(i);
  }
  return -1;
}

int Model::FindNode(std::string_view nodeName) const {
  for (size_t i = 0; i < nodes.size(); ++i) {
    // A bare name is unique only among siblings, so the first node in file order wins; a full path
    // such as "Armature/Hips" picks one exactly.
    if (nodes[i].name == nodeName || nodes[i].path == nodeName) return static_cast<int>(i);
  }
  return -1;
}

int Model::FindMesh(std::string_view meshName) const {
  if (meshName.empty()) return meshes.empty() ? -1 : 0;
  for (size_t i = 0; i < meshes.size(); ++i) {
    if (meshes[i]->name == meshName) return static_cast<int>(i);
  }
  return -1;
}

const Material* Model::FindMaterial(std::string_view materialName) const {
  for (const auto& m : materials) {
    // Material names are not made unique, so the first match counts. The pointer is borrowed from
    // the model.
    if (m->name == materialName) return m.get();
  }
  return nullptr;
}

std::shared_ptr<AnimationClip> Model::FindClip(std::string_view clipName) const {
  for (const auto& c : clips) {
    const std::string_view full = c->name;
    const size_t at = full.rfind('@');
    // "walk" and "Boy@walk" both find the clip "Boy@walk". The last "@" is the one that separates.
    if (full == clipName || (at != std::string_view::npos && full.substr(at + 1) == clipName)) return c;
  }
  return nullptr;
}

std::shared_ptr<Model> Model::Parse(std::string_view text, std::string name, const std::string& baseDir,
                                    const std::string& contentRoot, std::string& error) {
  // Needed for more than tidiness: Converter keeps the first message it finds, so an old text left
  // here would hide the real cause.
  error.clear();
  if (text.size() >= 4 && text.substr(0, 4) == "glTF") {
    error = "binary glTF (.glb) is not read: export .gltf";
    return nullptr;
  }
  // Must run before tinygltf sees the text, since its recursive reader could otherwise exhaust the
  // stack.
  if (NestingDepth(text) > kMaxNesting) {
    error = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return nullptr;
  }
  FsGuard guard;
  std::error_code ec;
  guard.root = fs::weakly_canonical(fs::path(contentRoot), ec);
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(KeepEncoded, nullptr);
  // The callbacks keep only a pointer to `guard`, so it has to live until loading is over.
  tinygltf::FsCallbacks callbacks{GuardExists, GuardExpand, GuardRead, GuardWrite, &guard};
  loader.SetFsCallbacks(callbacks);
  tinygltf::Model g;
  std::string err, warn;
  bool ok = false;
  // Turns an exception from the reader into an ordinary failure, so callers need to look only at
  // the result and `error`.
  try {
    ok = loader.LoadASCIIFromString(&g, &err, &warn, text.data(), static_cast<unsigned int>(text.size()), baseDir,
                                    tinygltf::REQUIRE_VERSION);
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!ok) {
    if (!guard.lastError.empty()) err = guard.lastError;
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    error = err.empty() ? "not a glTF 2.0 file" : err;
    return nullptr;
  }
  // Searching backwards from position 0 tests the beginning alone: "2.0" and "2.1" pass, "1.0" and
  // "20" do not.
  if (g.asset.version.rfind("2.", 0) != 0) {
    error = "glTF version \"" + g.asset.version + "\" is not 2.x";
    return nullptr;
  }
  for (const std::string& required : g.extensionsRequired) {
    // Only extensions the file declares as required are refused; optional ones do not stop the
    // load.
    if (required != "KHR_materials_unlit") {
      error = "it requires the extension " + required + ", which is not read";
      return nullptr;
    }
  }
  auto model = std::make_shared<Model>();
  model->name = std::move(name);
  Converter converter(g, *model, error);
  // The converter has already written its message through the reference, and the half-filled model
  // is dropped.
  if (!converter.Run()) return nullptr;
  return model;
}

std::shared_ptr<Model> Model::LoadFile(const std::string& file, std::string name, const std::string& contentRoot,
                                       std::string& error) {
  std::vector<unsigned char> bytes;
  std::string readError;
  if (!ReadFileBytes(fs::path(file), bytes, readError)) {
    error = readError;
    return nullptr;
  }
  // Only a view of `bytes`, which therefore has to stay alive until Parse returns.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The file's own folder is the base for relative buffer and image paths, while the content root
  // remains the limit of what may be read.
  auto model = Parse(text, std::move(name), fs::path(file).parent_path().string(), contentRoot, error);
  if (model) model->file = file;
  return model;
}

}  // namespace engine
