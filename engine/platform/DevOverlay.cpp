/*
 * Draws the developer windows with Dear ImGui over SDL and OpenGL: a scene tree, an inspector, the
 * log and switches for tools. HandleEvent feeds input to ImGui and tells the caller whether the
 * overlay claims it; Draw then builds and renders one ImGui frame. The tree and the inspector
 * share selectedId_, a key rather than a pointer, which a click in the tree sets and the inspector
 * looks up again each frame. Log lines are collected even while the overlay is hidden.
 */
#include "engine/platform/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::platform {

using content::ArgKind;
using content::FieldInfo;
using content::MethodInfo;
using content::TypeInfo;
using content::TypeRegistry;

namespace {
constexpr size_t kLogLines = 400;

// Packs an object's id into one number, generation in the high half: generation 2 with index 5
// gives 0x200000005. A different object that reuses an index under another generation therefore
// does not match an old selection.
uint64_t Key(const Object& o) { return (static_cast<uint64_t>(o.Id().generation) << 32) | o.Id().index; }
}  // namespace

DevOverlay::DevOverlay(SDL_Window* window, void* glContext) {
  IMGUI_CHECKVERSION();
  // The context must exist before the style or either backend is set up, as they all work on the
  // current context.
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the player's working directory
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

DevOverlay::~DevOverlay() {
  // Taken down in the reverse order of the constructor: the backends still need the context while
  // they shut down.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
  // ImGui sees every event, even while hidden, so its idea of held keys and the mouse position is
  // current when the overlay opens.
  ImGui_ImplSDL2_ProcessEvent(&event);
  if (!visible_) return false;
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    // True only while ImGui wants the mouse, that is, when it is over or in use by one of the
    // windows; elsewhere the event is left to the game.
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
  }
}

void DevOverlay::TakeLogLines() {
  for (const std::string& line : capture_.lines()) log_.push_back(line);
  capture_.Clear();
  // Drops the oldest lines: with 450 held, the first 50 go and the latest 400 stay.
  if (log_.size() > kLogLines) log_.erase(log_.begin(), log_.end() - kLogLines);
}

void DevOverlay::Draw(World& world) {
  TakeLogLines();
  if (!visible_) return;
  // Both backends prepare their part before ImGui::NewFrame starts the frame; the windows must
  // come between that call and Render.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  // FirstUseEver makes this a starting place only, so a window the developer has moved stays put.
  // No settings file is kept, so the layout starts afresh with each run.
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({360, 420}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene")) {
    const Time& t = world.time();
    ImGui::Text("frame %llu  %.1f ms  time scale %g", static_cast<unsigned long long>(t.frameCount()),
                t.unscaledDeltaTime() * 1000.0f, t.timeScale());
    for (Scene* scene : world.scenes().loadedScenes()) {
      if (ImGui::TreeNodeEx(scene->name().c_str(), ImGuiTreeNodeFlags_DefaultOpen, "%s (%d)", scene->name().c_str(),
                            scene->buildIndex())) {
        for (const auto& root : scene->roots()) DrawTree(*root);
        ImGui::TreePop();
      }
    }
  }
  // End is owed for every Begin, even when Begin returns false for a collapsed window, so it
  // stands outside the if.
  ImGui::End();

  ImGui::SetNextWindowPos({380, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({360, 420}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector")) DrawInspector(world);
  ImGui::End();

  ImGui::SetNextWindowPos({10, 440}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({730, 220}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Log")) DrawLog();
  ImGui::End();

  ImGui::SetNextWindowPos({750, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({260, 160}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Tools")) DrawTools(world);
  ImGui::End();

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Scenes carry developer tools as hidden objects tagged "DeveloperTool" (a frame-rate readout, say); each one
// gets a switch here, so a developer can show it in a running game.
void DevOverlay::DrawTools(World& world) {
  // The tools are gathered first and switched afterwards, so SetActive is not called while the
  // world is being walked.
  std::vector<SceneObject*> tools;
  world.VisitObjects(true, [&](SceneObject& o) {
    if (o.CompareTag(kDeveloperToolTag)) tools.push_back(&o);
    return false;
  });
  if (tools.empty()) ImGui::TextDisabled("This scene has no developer tools.");
  for (SceneObject* o : tools) {
    bool shown = o->activeSelf();
    // The pointer serves as the id, so two tools with the same name get separate checkboxes.
    ImGui::PushID(o);
    if (ImGui::Checkbox(o->name().c_str(), &shown)) o->SetActive(shown);
    ImGui::PopID();
  }
}

void DevOverlay::DrawTree(SceneObject& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
  // A leaf is drawn without an arrow but still counts as open, so TreePop below is reached for it
  // as well.
  if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (Key(object) == selectedId_) flags |= ImGuiTreeNodeFlags_Selected;
  // Greys out objects that are inactive themselves or through a parent. The pop below repeats the
  // same test, and the two must agree to keep ImGui's colour stack balanced.
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
  const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  // Refers to the tree node just drawn, so it has to come before the children are.
  if (ImGui::IsItemClicked()) selectedId_ = Key(object);
  if (open) {
    for (const auto& child : object.children()) DrawTree(*child);
    ImGui::TreePop();
  }
}

void DevOverlay::DrawInspector(World& world) {
  SceneObject* selected = nullptr;
  // Finds the selection by key on every frame; if the object is gone, nothing matches and the hint
  // is shown. Returning true ends the walk at the match.
  world.VisitObjects(true, [&](SceneObject& o) {
    if (Key(o) == selectedId_) selected = &o;
    return selected != nullptr;
  });
  if (!selected) {
    ImGui::TextUnformatted("Select an object in the scene tree.");
    return;
  }
  SceneObject& o = *selected;
  bool active = o.activeSelf();
  if (ImGui::Checkbox(o.name().c_str(), &active)) o.SetActive(active);
  ImGui::Text("tag %s  layer %d", o.tag().c_str(), o.layer());
  const Vec3 p = o.transform().position();
  const Vec3 e = o.transform().eulerAngles();
  ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
  ImGui::Text("rotation %.1f %.1f %.1f", e.x, e.y, e.z);
  for (const auto& c : o.components()) {
    const std::string type(c->TypeName());
    // Keeps the "enabled" boxes and method buttons apart, as their labels repeat from one
    // component to the next.
    ImGui::PushID(c.get());
    if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      bool enabled = c->enabled();
      if (ImGui::Checkbox("enabled", &enabled)) c->SetEnabled(enabled);
      if (const TypeInfo* info = TypeRegistry::Global().Find(type)) {
        // The field and method entries take an untyped pointer, so the component first goes
        // through the type's own cast.
        DrawFields(*info, info->cast(c.get()));
        for (const MethodInfo& m : info->methods) {
          // Only methods without an argument get a button that calls them at once; the others are
          // listed with the kind of argument they take.
          if (m.arg == ArgKind::None && ImGui::SmallButton(m.name.c_str())) m.call(info->cast(c.get()), {});
          if (m.arg != ArgKind::None)
            ImGui::BulletText("%s(%s)", m.name.c_str(), std::string(content::ArgKindName(m.arg)).c_str());
        }
      } else {
        ImGui::TextDisabled("(not registered for reflection)");
      }
    }
    ImGui::PopID();
  }
}

// Each field as "name = value", read-only. One scratch text serves every line, so a frame with the inspector open
// allocates only when a value's text outgrows it.
void DevOverlay::DrawFields(const TypeInfo& info, const void* component) {
  for (const FieldInfo& f : info.fields) {
    fieldText_.assign(f.name);
    fieldText_ += " = ";
    f.AppendShown(component, fieldText_);
    ImGui::BulletText("%s", fieldText_.c_str());
  }
}

void DevOverlay::DrawLog() {
  for (const std::string& line : log_) ImGui::TextUnformatted(line.c_str());
  // Follows new lines only when the view is already at the bottom, so scrolling up to read is not
  // undone.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
}

}  // namespace engine::platform
