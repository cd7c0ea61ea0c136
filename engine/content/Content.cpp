#include "engine/content/Content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

#include "engine/content/JsonText.h"
#include "engine/content/SceneLoader.h"

#ifndef SNEAK_CONTENT_DIR
#define SNEAK_CONTENT_DIR "content"
#endif

namespace engine::content {

namespace fs = std::filesystem;

std::string ContentIssue::ToString() const {
  std::string out = file;
  if (!path.empty()) out += (out.empty() ? "" : ": ") + path;
  return out.empty() ? message : out + ": " + message;
}

namespace {

std::string Summary(const std::vector<ContentIssue>& issues) {
  if (issues.empty()) return "bad content";
  std::string s = issues.front().ToString();
  if (issues.size() > 1) s += " (and " + std::to_string(issues.size() - 1) + " more)";
  return s;
}

struct RootState {
  fs::path dir = SNEAK_CONTENT_DIR;
  std::optional<std::vector<std::string>> layers;
};

RootState& Root() {
  static RootState state;
  return state;
}

bool IsInside(const fs::path& file, const fs::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

}  // namespace

ContentError::ContentError(std::vector<ContentIssue> issues)
    : std::runtime_error(Summary(issues)), issues_(std::move(issues)) {}

const fs::path& ContentDir() { return Root().dir; }

void SetContentDir(const fs::path& dir) {
  Root().dir = dir;
  Root().layers.reset();
  ForgetCachedContent();
}

std::optional<fs::path> ResolveContentName(std::string_view name, std::string_view folder, std::string_view extension,
                                           std::string& error) {
  auto refuse = [&](std::string_view why) {
    error = "content name \"" + std::string(name) + "\" refused: " + std::string(why);
    return std::nullopt;
  };
  if (name.empty()) return refuse("it is empty");
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') return refuse("it holds a forbidden character");
  }
  fs::path relative(name);
  if (relative.is_absolute() || name.front() == '/') return refuse("it is an absolute path");
  for (const auto& part : relative) {
    if (part == ".." || part == ".") return refuse("it holds \".\" or \"..\"");
  }
  std::error_code ec;
  fs::path root = fs::weakly_canonical(ContentDir(), ec);
  if (ec) return refuse("the content directory cannot be read");
  fs::path file = root / fs::path(folder) / fs::path(std::string(name) + std::string(extension));
  fs::path real = fs::weakly_canonical(file, ec);
  if (ec) return refuse("its file cannot be reached");
  if (!IsInside(real, root)) return refuse("it leads outside the content directory");
  return real;
}

std::string DisplayName(const fs::path& file) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(ContentDir(), ec);
  fs::path real = fs::weakly_canonical(file, ec);
  if (!ec && IsInside(real, root)) return real.lexically_relative(root).generic_string();
  return file.generic_string();
}

// Content files are read by simdjson (several times faster than nlohmann's own lexer, which reads a character at
// a time) and the loader's tree is then built in one walk, every array and object sized before it is filled. The
// walk recurses once per level, which the parser has already bounded to kMaxJsonDepth.
void ToJson(simdjson::dom::element e, Json& out) {
  using simdjson::dom::element_type;
  switch (e.type()) {
    case element_type::ARRAY: {
      simdjson::dom::array items = e.get_array().value_unsafe();
      out = Json::array();
      auto& array = out.get_ref<Json::array_t&>();
      array.resize(items.size());
      size_t i = 0;
      for (simdjson::dom::element item : items) ToJson(item, array[i++]);
      break;
    }
    case element_type::OBJECT: {
      simdjson::dom::object members = e.get_object().value_unsafe();
      out = Json::object();
      auto& object = out.get_ref<Json::object_t&>();
      object.reserve(members.size());
      // A key written twice keeps its first place and its last value, as nlohmann's own parser does. Small
      // objects look for an earlier copy of a key among their few members; wide ones keep an index, so that
      // reading an object costs time in proportion to its size, however many keys it has.
      constexpr size_t kScanUpTo = 16;
      std::unordered_map<std::string_view, size_t> index;
      const bool wide = members.size() > kScanUpTo;
      if (wide) index.reserve(members.size());
      for (simdjson::dom::key_value_pair member : members) {
        Json* slot = nullptr;
        if (wide) {
          auto [at, fresh] = index.try_emplace(member.key, object.size());
          if (!fresh) slot = &object.Json::object_t::Container::operator[](at->second).second;
        } else {
          for (auto& [key, value] : object) {
            if (key == member.key) {
              slot = &value;
              break;
            }
          }
        }
        if (!slot) {
          slot = &object
                      .Json::object_t::Container::emplace_back(std::piecewise_construct,
                                                               std::forward_as_tuple(member.key), std::tuple<>())
                      .second;
        }
        ToJson(member.value, *slot);
      }
      break;
    }
    case element_type::INT64: {
      // nlohmann keeps non-negative integers as unsigned; the codecs and messages expect the same here.
      int64_t v = e.get_int64().value_unsafe();
      if (v >= 0)
        out = static_cast<uint64_t>(v);
      else
        out = v;
      break;
    }
    case element_type::UINT64: out = e.get_uint64().value_unsafe(); break;
    case element_type::DOUBLE: out = e.get_double().value_unsafe(); break;
    case element_type::STRING: out = std::string(e.get_string().value_unsafe()); break;
    case element_type::BOOL: out = e.get_bool().value_unsafe(); break;
    case element_type::NULL_VALUE: out = nullptr; break;
  }
}

Json ToJson(simdjson::dom::element value) {
  Json out;
  ToJson(value, out);
  return out;
}

namespace {

simdjson::dom::parser& Parser() {
  // The parser keeps its buffers, sized for the largest file read so far, so that the next file asks the system
  // for nothing. It refuses a text nested deeper than a file may be.
  thread_local simdjson::dom::parser parser = [] {
    simdjson::dom::parser p;
    if (p.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, kMaxJsonDepth) != simdjson::SUCCESS) {
      throw std::bad_alloc();
    }
    return p;
  }();
  return parser;
}

// Frees `json` below `depth` levels leaf-first, so that every container is already empty when nlohmann frees
// it (it would otherwise copy each container's items onto a scratch stack of its own first). Deeper levels are
// left to nlohmann's own (non-recursive) freeing.
void FreeLeafFirst(Json& json, int depth) {
  if (depth <= 0) return;
  if (json.is_array()) {
    auto& array = json.get_ref<Json::array_t&>();
    for (Json& item : array) FreeLeafFirst(item, depth - 1);
    array.clear();
  } else if (json.is_object()) {
    auto& object = json.get_ref<Json::object_t&>();
    for (auto& member : object) FreeLeafFirst(member.second, depth - 1);
    object.clear();
  }
}

std::string TooDeep(int depth) {
  return "nested " + std::to_string(depth) + " levels deep (objects and arrays inside each other); a file may nest " +
         std::to_string(kMaxJsonDepth) + " at most";
}

// Line and column (from 1) of the character at `byte` (from 1, as nlohmann counts).
std::string LineAndColumn(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n')
      line++, column = 1;
    else
      column++;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What simdjson refuses, nlohmann decides: it reads the rare valid texts simdjson does not (a byte order mark,
// integers beyond 64 bits), and for bad ones it tells the line and column. It reads them here event by event
// (without building a tree, which for an ordered tree would cost time with the square of an object's width) into a
// text simdjson reads: the same values, the large integers written as the floating-point numbers nlohmann makes
// of them.
class Rewriter final : public nlohmann::json_sax<Json> {
 public:
  std::string out;
  std::string error;  // the first problem, with its place

  explicit Rewriter(std::string_view text) : text_(text) { out.reserve(text.size() + 16); }

  bool null() override { return Value("null"); }
  bool boolean(bool value) override { return Value(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return Value(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Value(std::to_string(value)); }
  bool number_float(number_float_t value, const string_t& written) override {
    if (!std::isfinite(value)) {
      error = "not valid JSON: the number " + written.substr(0, 40) + " is too large for any number";
      return false;
    }
    char digits[32];
    // Seventeen significant digits give back the very same double; the exponent keeps it a float for simdjson.
    std::snprintf(digits, sizeof digits, "%.17e", value);
    return Value(digits);
  }
  bool string(string_t& value) override { return Value(Quoted(value)); }
  bool binary(binary_t&) override { return false; }  // never in JSON text
  bool start_object(std::size_t) override { return Open('{'); }
  bool key(string_t& value) override {
    Separate();
    out += Quoted(value);
    out += ':';
    afterKey_ = true;
    return true;
  }
  bool end_object() override { return Close('}'); }
  bool start_array(std::size_t) override { return Open('['); }
  bool end_array() override { return Close(']'); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    std::string what = e.what();
    if (const auto* p = dynamic_cast<const nlohmann::detail::parse_error*>(&e)) {
      if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
      error = "not valid JSON at " + LineAndColumn(text_, p->byte) + ": " + what;
    } else {
      error = "not valid JSON: " + what;  // a number too large for any type, and the like
    }
    return false;
  }

 private:
  static std::string Quoted(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  // A comma before every item but a container's first, and none after a key.
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (!first_.empty()) {
      if (!first_.back()) out += ',';
      first_.back() = false;
    }
  }
  bool Value(std::string_view text) {
    Separate();
    out += text;
    return true;
  }
  bool Open(char bracket) {
    Separate();
    out += bracket;
    first_.push_back(true);
    return true;
  }
  bool Close(char bracket) {
    out += bracket;
    first_.pop_back();
    return true;
  }

  std::string_view text_;
  std::vector<bool> first_;  // per open container: no item yet
  bool afterKey_ = false;
};

// Parses `text` into `doc` with simdjson, or through nlohmann when simdjson refuses it. Every text is first
// checked for what no parser should be given (a NUL byte, too deep a nesting).
bool ParseDocument(std::string_view text, bool padded, const std::string& displayName, simdjson::dom::document* doc,
                   simdjson::dom::element& root, std::vector<ContentIssue>& issues) {
  auto parse = [&](const char* data, size_t size, bool copy) {
    auto result = doc ? Parser().parse_into_document(*doc, data, size, copy) : Parser().parse(data, size, copy);
    return result.get(root);
  };
  const simdjson::error_code fast = parse(text.data(), text.size(), !padded);
  if (fast == simdjson::SUCCESS) return true;
  if (std::string problem = JsonTextProblem(text); !problem.empty()) {
    issues.push_back({displayName, "", std::move(problem)});
    return false;
  }
  Rewriter rewriter(text);
  if (!Json::sax_parse(text.begin(), text.end(), &rewriter) || !rewriter.error.empty()) {
    issues.push_back({displayName, "", rewriter.error.empty() ? "not valid JSON" : rewriter.error});
    return false;
  }
  if (parse(rewriter.out.data(), rewriter.out.size(), true) == simdjson::SUCCESS) return true;
  issues.push_back({displayName, "", std::string("cannot be read: ") + simdjson::error_message(fast)});
  return false;
}

std::optional<Json> ParseAny(std::string_view text, bool padded, const std::string& displayName,
                             std::vector<ContentIssue>& issues) {
  simdjson::dom::element root;
  if (!ParseDocument(text, padded, displayName, nullptr, root, issues)) return std::nullopt;
  return ToJson(root);
}

// Reads the whole of `file` into `buffer` with `padding` bytes to spare behind the text; the text's length in
// `length`. Opened without waiting (a pipe with no writer would otherwise block the open), then refused unless it
// is a regular file; read up to `maxBytes`, whatever its size said.
bool ReadWhole(const fs::path& file, std::string& buffer, size_t padding, size_t maxBytes, size_t& length,
               std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot be read (missing or unreadable)";
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "is a directory, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file (a device, a pipe or a socket is never read)";
    return false;
  }
  const auto tooLarge = [&] {
    error = "is larger than " + std::to_string(maxBytes >> 20) + " MiB, more than a file may be";
    return false;
  };
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
  // One byte more than the size said, to see a file that grew while it was read.
  size_t capacity = static_cast<size_t>(st.st_size) + 1;
  buffer.resize(capacity + padding);
  length = 0;
  for (;;) {
    if (length == capacity) {
      if (capacity > maxBytes) return tooLarge();
      capacity = std::min(maxBytes + 1, capacity * 2);
      buffer.resize(capacity + padding);
    }
    const ssize_t n = ::read(fd, buffer.data() + length, capacity - length);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("cannot be read (") + std::strerror(errno) + ")";
      return false;
    }
    length += static_cast<size_t>(n);
  }
  if (length > maxBytes) return tooLarge();
  if (const void* nul = std::memchr(buffer.data(), 0, length)) {
    error = "holds a NUL byte at byte " + std::to_string(static_cast<const char*>(nul) - buffer.data() + 1) +
            ": a text file holds none";
    return false;
  }
  return true;
}

}  // namespace

std::string JsonTextProblem(std::string_view text) {
  if (const void* nul = std::memchr(text.data(), 0, text.size())) {
    return "holds a NUL byte at byte " + std::to_string(static_cast<const char*>(nul) - text.data() + 1) +
           ": a text file holds none";
  }
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest > kMaxJsonDepth ? TooDeep(deepest) : std::string();
}

int JsonDepth(const Json& json) {
  int deepest = 0;
  std::vector<std::pair<const Json*, int>> open{{&json, 1}};
  while (!open.empty()) {
    auto [value, depth] = open.back();
    open.pop_back();
    if (value->is_array()) {
      deepest = std::max(deepest, depth);
      for (const Json& item : *value) open.emplace_back(&item, depth + 1);
    } else if (value->is_object()) {
      deepest = std::max(deepest, depth);
      for (const auto& member : value->items()) open.emplace_back(&member.value(), depth + 1);
    }
  }
  return deepest;
}

bool ReadTextFile(const fs::path& file, std::string& out, std::string& error, size_t maxBytes) {
  size_t length = 0;
  if (!ReadWhole(file, out, 0, maxBytes, length, error)) return false;
  out.resize(length);
  return true;
}

void FreeJson(Json& json) {
  FreeLeafFirst(json, 64);
  json = nullptr;
}

std::optional<Json> ParseJson(std::string_view text, const std::string& displayName,
                              std::vector<ContentIssue>& issues) {
  return ParseAny(text, false, displayName, issues);
}

std::optional<std::string_view> ReadFileText(const fs::path& file, std::vector<ContentIssue>& issues) {
  // Read into a buffer kept for the next file, with simdjson's padding behind the text: nothing is copied and no
  // large block is asked of the system per file.
  thread_local std::string buffer;
  size_t length = 0;
  std::string error;
  if (!ReadWhole(file, buffer, simdjson::SIMDJSON_PADDING, kMaxTextFileBytes, length, error)) {
    issues.push_back({DisplayName(file), "", std::move(error)});
    return std::nullopt;
  }
  return std::string_view(buffer.data(), length);
}

std::optional<Json> ReadJsonFile(const fs::path& file, std::vector<ContentIssue>& issues) {
  auto text = ReadFileText(file, issues);
  if (!text) return std::nullopt;
  return ParseAny(*text, true, DisplayName(file), issues);
}

bool ParseText(std::string_view text, bool padded, const std::string& displayName, JsonText& out,
               std::vector<ContentIssue>& issues) {
  return ParseDocument(text, padded, displayName, &out.doc, out.root, issues);
}

bool ParseTree(const Json& json, const std::string& displayName, JsonText& out, std::vector<ContentIssue>& issues) {
  // A tree made by code may nest deeper than any file could: measured before it is written out (recursively).
  if (int depth = JsonDepth(json); depth > kMaxJsonDepth) {
    issues.push_back({displayName, "", TooDeep(depth)});
    return false;
  }
  std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  simdjson::error_code error = Parser().parse_into_document(out.doc, text.data(), text.size()).get(out.root);
  if (error == simdjson::SUCCESS) return true;
  issues.push_back({displayName, "", std::string("cannot be read: ") + simdjson::error_message(error)});
  return false;
}

const std::vector<std::string>& LayerNames() {
  RootState& state = Root();
  if (state.layers) return *state.layers;
  state.layers.emplace(32);
  std::error_code ec;
  if (!fs::exists(ContentDir() / "layers.json", ec)) return *state.layers;
  // A bad file leaves the names empty here; `sneakout validate` reports it.
  std::vector<ContentIssue> issues;
  auto file = ReadJsonFile(ContentDir() / "layers.json", issues);
  if (!file) return *state.layers;
  Json j = std::move(*file);
  if (j.is_object() && j.contains("layers")) j = Json(std::move(j["layers"]));
  if (!j.is_array()) return *state.layers;
  for (size_t i = 0; i < j.size() && i < 32; ++i) {
    if (j[i].is_string())
      (*state.layers)[i] = j[i].get<std::string>();
    else if (j[i].is_object() && j[i].contains("name") && j[i]["name"].is_string())
      (*state.layers)[i] = j[i]["name"].get<std::string>();
  }
  return *state.layers;
}

int LayerIndex(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine::content
