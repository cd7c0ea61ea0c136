/*
 * Builds a small playable scene in code and registers it with the world's scene manager under
 * kDemoSceneName. The builder fills the scene in two passes: BuildWorld makes the camera, light,
 * shapes and player, and BuildUi makes the canvas with its widgets. While the scene runs,
 * DemoWalker and DemoLook each take their input from the world's InputSystem, and the walker also
 * reads the camera that DemoLook turns. The buttons and the text field report through one shared
 * DemoHud, which writes to the status text.
 */
#include "app/DemoScene.h"

#include <string>

#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Label.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchJoystick.h"

namespace sneak::app {

using namespace engine;

namespace {

// Walks the demo's capsule with the movement input (WASD, arrows, the pad's left stick, the on-screen
// joystick), relative to the camera, and keeps it on the floor.
class DemoWalker final : public Component {
  SNEAK_COMPONENT(DemoWalker)
 public:
  float speed = 3;
  void Update() override {
    const Vec2 move = InputSystem::Of(world()).GetMove();
    // Input shorter than 0.001 leaves the player where it stands and facing as before. It also
    // keeps a zero direction from reaching SetForward below.
    if (glm::dot(move, move) < 1e-6f) return;
    // Fallback heading for when no camera is rendering or the camera looks almost straight up or
    // down, where the flattened direction is too short to normalize.
    Vec3 forward = math::kForward;
    if (Camera* cam = Camera::Rendering(world())) {
      const Vec3 f = cam->transform().forward();
      if (f.x * f.x + f.z * f.z > 1e-6f) forward = glm::normalize(Vec3{f.x, 0, f.z});
    }
    // The heading turned a quarter turn about the y axis: forward (0, 0, 1) gives right (1, 0, 0).
    const Vec3 right{forward.z, 0, -forward.x};
    // The input is not normalized here, so its length scales the speed: a push of 0.5 walks at 1.5
    // units a second. Both directions have y 0, so the height never changes.
    Vec3 p = transform().position() + (right * move.x + forward * move.y) * speed * world().time().deltaTime();
    p.x = glm::clamp(p.x, -9.5f, 9.5f);
    p.z = glm::clamp(p.z, -9.5f, 9.5f);
    transform().SetPosition(p);
    transform().SetForward(right * move.x + forward * move.y);
  }
};

// Turns the demo's camera where it stands with the look input (the right stick, the on-screen look area).
class DemoLook final : public Component {
  SNEAK_COMPONENT(DemoLook)
 public:
  // These must match the camera's starting angles in BuildWorld, (32, 0, 0), or the view would
  // jump at the first look input.
  float yaw = 0, pitch = 32;
  float degreesPerSecond = 90;
  void Update() override {
    const Vec2 look = InputSystem::Of(world()).GetLook();
    if (glm::dot(look, look) < 1e-8f) return;
    const float dt = world().time().deltaTime();
    yaw += look.x * degreesPerSecond * dt;
    // Looking up lowers the pitch: a full push for half a second takes 32 to -13. The limits stop
    // short of vertical, so DemoWalker can still flatten the camera's direction into a heading.
    pitch = glm::clamp(pitch - look.y * degreesPerSecond * dt, -60.0f, 80.0f);
    transform().SetEulerAngles({pitch, yaw, 0});
  }
};

// The demo's status line: what the last button or the text field did.
class DemoHud final : public Component {
  SNEAK_COMPONENT(DemoHud)
 public:
  Ref<ui::Text> status;
  int presses = 0;
  void Show(const std::string& text) {
    // A message is dropped when the reference yields no text.
    if (ui::Text* t = status.Get()) t->SetText(text);
  }
};

// isStatic stays false for the player, because DemoWalker moves it every frame there is input.
SceneObject& Shape(Scene& scene, const char* name, PrimitiveType type, Vec3 position, Vec3 scale, Color color,
                   bool isStatic = false) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
  o.transform().SetLocalScale(scale);
  auto& f = o.AddComponent<MeshFilter>();
  f.mesh = meshes::Primitive(type);
  f.color = color;
  f.isStatic = isStatic;
  return o;
}

// The object must already have a RectTransform, since the pointer is used without a check; the
// objects passed here come from CreateUiObject.
ui::RectTransform& Place(SceneObject& o, Vec2 anchor, Vec2 size, Vec2 position) {
  auto* r = o.GetComponent<ui::RectTransform>();
  r->SetFixed(anchor, size, position);
  return *r;
}

// The text gets its own child object stretched over the parent. A caller that wants a fixed box
// calls Place on it afterwards, as the status line does.
ui::Text& AddText(SceneObject& parent, const char* name, const std::string& text, int size, Color color) {
  SceneObject& o = ui::CreateUiObject(parent, name);
  o.GetComponent<ui::RectTransform>()->SetStretch();
  auto& t = o.AddComponent<ui::Text>();
  t.SetText(text);
  t.fontSize = size;
  t.color = color;
  t.alignment = ui::TextAnchor::MiddleCenter;
  // The label covers its button or field, so it stays out of raycasts and leaves the pointer to
  // the image beneath.
  t.raycastTarget = false;
  return t;
}

ui::Button& AddButton(SceneObject& canvas, const char* name, const char* label, Vec2 anchor, Vec2 size, Vec2 pos,
                      Color color) {
  SceneObject& o = ui::CreateUiObject(canvas, name);
  Place(o, anchor, size, pos);
  o.AddComponent<ui::Image>().color = color;
  AddText(o, "Label", label, 26, Color::White());
  return o.AddComponent<ui::Button>();
}

void BuildWorld(Scene& scene) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(Camera::kMainCameraTag);
  camera.transform().SetPosition({0, 7, -10});
  camera.transform().SetEulerAngles({32, 0, 0});
  camera.AddComponent<Camera>().clearColor = {0.32f, 0.48f, 0.66f, 1};
  camera.AddComponent<DemoLook>();

  SceneObject& sun = scene.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({50, -30, 0});
  auto& light = sun.AddComponent<Light>();
  light.color = {1, 0.96f, 0.88f, 1};
  light.intensity = 0.9f;

  Shape(scene, "Floor", PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, {0.55f, 0.52f, 0.48f, 1}, true);
  Shape(scene, "RedBox", PrimitiveType::Box, {-3, 0.5f, 2}, {1, 1, 1}, {0.85f, 0.2f, 0.2f, 1}, true);
  Shape(scene, "GreenBox", PrimitiveType::Box, {3, 0.75f, 3}, {1.5f, 1.5f, 1.5f}, {0.2f, 0.7f, 0.3f, 1}, true);
  Shape(scene, "BlueBox", PrimitiveType::Box, {0, 1, 6}, {4, 2, 0.5f}, {0.2f, 0.35f, 0.85f, 1}, true);
  Shape(scene, "Ball", PrimitiveType::Sphere, {-1.5f, 0.5f, -1}, {1, 1, 1}, {0.95f, 0.8f, 0.2f, 1});

  // A vertex-painted tile, like the car's dirt.
  SceneObject& tile = scene.CreateObject("PaintedTile");
  // Raised slightly above the floor at y 0, since two surfaces at the same height would flicker
  // through each other.
  tile.transform().SetPosition({5, 0.01f, -2});
  auto& tileMesh = tile.AddComponent<MeshFilter>();
  tileMesh.mesh = meshes::SubdividedPlane({3, 3}, 6);
  // Appends one colour per vertex in vertex order, so the two lists line up only if the mesh
  // starts without colours. Red grows with x and green falls with z: a vertex at x 1.5, z 0 gets
  // red 1 and green 0.5.
  for (size_t i = 0; i < tileMesh.mesh->vertices.size(); ++i) {
    const Vec3 v = tileMesh.mesh->vertices[i];
    tileMesh.mesh->colors.push_back({0.5f + v.x / 3, 0.5f - v.z / 3, 0.6f, 1});
  }

  SceneObject& player =
      Shape(scene, "Player", PrimitiveType::Capsule, {0, 1, 0}, {0.8f, 0.5f, 0.8f}, {0.95f, 0.95f, 0.95f, 1});
  player.SetTag("Player");
  player.AddComponent<DemoWalker>();
  SceneObject& tag = player.CreateChild("NameLabel");
  // The offset is in the player's space, whose y scale of 0.5 turns 1.6 into 0.8 world units above
  // the player's centre.
  tag.transform().SetLocalPosition({0, 1.6f, 0});
  auto& label = tag.AddComponent<Label>();
  label.SetText("You");
  label.size = 0.35f;
}

void BuildUi(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<ui::Canvas>();

  SceneObject& banner = ui::CreateUiObject(canvas, "TitleBar");
  // Anchors are fractions of the parent, with (0, 0) at the bottom left and (1, 1) at the top
  // right, so widgets anchored at the top use negative y offsets to move inward.
  Place(banner, {0.5f, 1}, {620, 70}, {0, -50});
  banner.AddComponent<ui::Image>().color = {0, 0, 0, 0.45f};
  AddText(banner, "Title", "Sneakout demo", 40, Color::White());

  ui::Text& status = AddText(canvas, "Status", "Press the button", 28, {1, 1, 0.7f, 1});
  Place(status.gameObject(), {0.5f, 1}, {600, 40}, {0, -115});

  // The listeners below capture this component by reference, so it must live as long as the
  // buttons and the field; it sits on the canvas that is their parent.
  auto& hud = canvas.AddComponent<DemoHud>();
  hud.status = &status;
  ui::Button& play = AddButton(canvas, "PlayButton", "Press me", {0.5f, 0}, {260, 70}, {0, 70}, {0.2f, 0.6f, 0.3f, 1});
  // The count goes up before it is printed, so the first press shows "Pressed 1".
  play.onClick.AddPersistentListener([&hud] { hud.Show("Pressed " + std::to_string(++hud.presses)); });

  ui::Button& hand = AddButton(canvas, "InteractBtn", "Hand", {1, 0}, {140, 140}, {-110, 110}, {0.85f, 0.55f, 0.2f, 1});
  hand.onClick.AddPersistentListener([&hud] { hud.Show("Hand pressed"); });

  SceneObject& field = ui::CreateUiObject(canvas, "NameField");
  Place(field, {0, 1}, {300, 56}, {180, -50});
  field.AddComponent<ui::Image>().color = {1, 1, 1, 0.9f};
  ui::Text& fieldText = AddText(field, "Text", "", 26, {0.1f, 0.1f, 0.1f, 1});
  fieldText.alignment = ui::TextAnchor::MiddleLeft;
  auto& input = field.AddComponent<ui::InputField>();
  input.textComponent = &fieldText;
  input.SetCharacterLimit(12);
  input.onSubmit.AddPersistentListener([&hud](std::string text) { hud.Show("Hello, " + text); });

  SceneObject& stick = ui::CreateUiObject(canvas, "MoveJoystick");
  Place(stick, {0, 0}, {200, 200}, {150, 150});
  auto& ring = stick.AddComponent<ui::Image>();
  ring.sprite = "Circle";
  ring.color = {1, 1, 1, 0.25f};
  SceneObject& knob = ui::CreateUiObject(stick, "Knob");
  Place(knob, {0.5f, 0.5f}, {80, 80}, {0, 0});
  auto& knobImage = knob.AddComponent<ui::Image>();
  knobImage.sprite = "Knob";
  knobImage.color = {1, 1, 1, 0.6f};
  // The knob lies over the ring, so it must not catch the touches meant for the joystick on the
  // ring's object.
  knobImage.raycastTarget = false;
  stick.AddComponent<ui::TouchJoystick>().handle = knob.GetComponent<ui::RectTransform>();
}

}  // namespace

void RegisterDemoScene(World& world) {
  // Only stores the recipe under its name; the objects are made when the builder is run for a
  // scene.
  world.scenes().RegisterBuilder(kDemoSceneName, [](Scene& scene) {
    BuildWorld(scene);
    BuildUi(scene);
  });
}

}  // namespace sneak::app
