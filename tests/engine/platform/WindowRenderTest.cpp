// The window's renderer drawing into a real OpenGL context (Xvfb with Mesa's llvmpipe under ctest). Skipped
// where no window can be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Label.h"
#include "engine/render/Model.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// A picture of the window, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // How many pixels of the region (fractions of the picture, from the top left) pass `test`.
  template <class Test>
  int Count(float x0, float y0, float x1, float y1, Test test) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        n += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    }
    return n;
  }
};

class WindowRender : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WindowSettings settings;
    settings.width = 480;
    settings.height = 240;
    settings.vsync = false;
    std::string whyNot;
    if (platform::DisplayAvailable()) display_ = platform::OpenWindow(w_.world(), settings, &whyNot);
    if (!display_) GTEST_SKIP() << "no window here: " << whyNot;
  }

  // Loads a scene file's text and steps a frame so it is on screen.
  void Load(const std::string& json) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("window-render-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << json;
    w_.AddScene("Window", [file](Scene& scene) { content::BuildSceneFromFile(scene, file); });
    w_.LoadNow("Window");
    std::filesystem::remove(file);
  }

  // Steps and shows frames, as the game loop does.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      w_.Step();
      display_->Present(w_.world());
    }
  }

  Picture Shoot() {
    const std::string png =
        (std::filesystem::temp_directory_path() / ("window-render-" + std::to_string(::getpid()) + ".png")).string();
    Picture p;
    EXPECT_TRUE(display_->Screenshot(w_.world(), png));
    std::string error;
    auto texture = Texture::LoadFile(png, error);
    std::filesystem::remove(png);
    EXPECT_TRUE(texture && texture->Decode(p.rgba, p.width, p.height)) << error;
    return p;
  }

  sneak::test::TestWorld w_;
  std::unique_ptr<platform::Display> display_;
};

// Four "HOH"s on mid grey: above, UI texts; below, world labels in front of the camera; on the left plain, on
// the right with a black outline.
const char* kOutlines = R"({"objects": [
  {"id": 1, "name": "Camera", "transform": {"position": [0, 0, -5]},
   "components": [{"type": "Camera", "fields": {"clearColor": [0.5, 0.5, 0.5, 1]}}]},
  {"id": 2, "name": "PlainLabel", "transform": {"position": [-1.5, -1.1, 0]},
   "components": [{"type": "Label", "fields": {"text": "HOH", "size": 0.9}}]},
  {"id": 3, "name": "OutlinedLabel", "transform": {"position": [1.5, -1.1, 0]},
   "components": [{"type": "Label", "fields": {"text": "HOH", "size": 0.9, "outlineColor": [0, 0, 0, 1],
                                                "outlineWidth": 0.08}}]},
  {"id": 4, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [480, 240]}}],
   "children": [
     {"id": 5, "name": "Top", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": [0.5, 0.5, 0.5, 1]}}]},
     {"id": 6, "name": "PlainText", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "HOH", "fontSize": 60, "alignment": "MiddleCenter"}}]},
     {"id": 7, "name": "OutlinedText", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "HOH", "fontSize": 60, "alignment": "MiddleCenter",
                                    "outlineColor": [0, 0, 0, 1], "outlineWidth": 5}}]}]}
]})";

TEST_F(WindowRender, AnOutlineRimsTheGlyphsWithoutEatingThem) {
  Load(kOutlines);
  auto* text = w_->Find("OutlinedText")->GetComponent<ui::Text>();
  auto* label = w_->Find("OutlinedLabel")->GetComponent<Label>();
  ASSERT_TRUE(text && label);
  EXPECT_FLOAT_EQ(text->outlineWidth, 5);
  EXPECT_EQ(text->outlineColor, Color::Black());
  EXPECT_FLOAT_EQ(label->outlineWidth, 0.08f);

  const Picture p = Shoot();
  ASSERT_EQ(p.width, 480);
  const auto dark = [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; };
  const auto white = [](int r, int g, int b) { return r > 215 && g > 215 && b > 215; };
  struct Region {
    const char* what;
    float x0, y0, x1, y1;
    bool outlined;
  } regions[] = {{"the plain text", 0, 0, 0.5f, 0.5f, false},
                 {"the outlined text", 0.5f, 0, 1, 0.5f, true},
                 {"the plain label", 0, 0.5f, 0.5f, 1, false},
                 {"the outlined label", 0.5f, 0.5f, 1, 1, true}};
  int glyphs[4];
  for (int i = 0; i < 4; ++i) {
    const Region& r = regions[i];
    glyphs[i] = p.Count(r.x0, r.y0, r.x1, r.y1, white);
    const int rim = p.Count(r.x0, r.y0, r.x1, r.y1, dark);
    EXPECT_GT(glyphs[i], 300) << r.what << ": the letters are drawn";
    if (r.outlined) {
      EXPECT_GT(rim, 300) << r.what << ": a black rim round the letters";
    } else {
      EXPECT_LT(rim, 10) << r.what << ": no rim";
    }
  }
  // The rim lies round the glyphs, under them: the letters keep their white pixels but for the soft edge ones,
  // which now fade into black rather than grey.
  EXPECT_NEAR(glyphs[1], glyphs[0], glyphs[0] * 0.15);
  EXPECT_NEAR(glyphs[3], glyphs[2], glyphs[2] * 0.15);

  // Taking the outline off takes the rim away.
  text->outlineWidth = 0;
  label->outlineWidth = 0;
  const Picture after = Shoot();
  EXPECT_LT(after.Count(0.5f, 0, 1, 1, dark), 10);
}

// A box on a white floor under a slanting sun, seen from straight above: its shadow falls north of it. The
// shadows of what stands still are kept from frame to frame and only what moves is drawn again, so a box that
// moves must take its shadow along (none left behind), also once it has stood still long enough to be kept.
const char* kShadows = R"({"objects": [
  {"id": 1, "name": "Camera", "transform": {"position": [0, 14, 0], "rotation": [90, 0, 0]},
   "components": [{"type": "Camera", "fields": {"clearColor": [0.2, 0.2, 0.2, 1]}}]},
  {"id": 2, "name": "Sun", "transform": {"rotation": [45, 0, 0]},
   "components": [{"type": "Light", "fields": {"intensity": 1, "shadows": "Hard", "shadowStrength": 1}}]},
  {"id": 3, "name": "Ambient", "components": [{"type": "AmbientLight", "fields": {"intensity": 0.2}}]},
  {"id": 4, "name": "Floor", "transform": {"position": [0, -0.05, 0], "scale": [30, 0.1, 30]},
   "components": [{"type": "MeshFilter", "fields": {"mesh": "Box", "isStatic": true}}]},
  {"id": 5, "name": "Box", "transform": {"position": [-3, 0.5, 0]},
   "components": [{"type": "MeshFilter", "fields": {"mesh": "Box", "color": [0.9, 0.2, 0.2, 1]}}]},
  {"id": 6, "name": "Pillar", "transform": {"position": [0, 0.5, -3]},
   "components": [{"type": "MeshFilter", "fields": {"mesh": "Box", "color": [0.2, 0.2, 0.9, 1]}}]}
]})";

TEST_F(WindowRender, AMovingCasterTakesItsShadowAlong) {
  Load(kShadows);
  SceneObject* box = w_->Find("Box");
  auto* camera = w_->Find("Camera")->GetComponent<Camera>();
  ASSERT_TRUE(box && camera);
  // The floor's brightness just north of where a box stands (in its shadow, if the sun is behind it) and
  // well south of it (lit).
  const auto shade = [&](const Picture& p, Vec3 at) {
    const Vec3 s = camera->WorldToScreenPoint(at, {static_cast<float>(p.width), static_cast<float>(p.height)});
    const int x = static_cast<int>(s.x), y = p.height - 1 - static_cast<int>(s.y);
    const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return (c[0] + c[1] + c[2]) / 3;
  };
  const auto shadowed = [&](const Picture& p, float x, float z) {
    return shade(p, {x, 0, z + 1.0f}) + 40 < shade(p, {x, 0, z - 2.0f});
  };
  Picture p = Shoot();
  EXPECT_TRUE(shadowed(p, -3, 0)) << "the box's shadow";
  EXPECT_TRUE(shadowed(p, 0, -3)) << "the pillar's shadow";
  EXPECT_FALSE(shadowed(p, 3, 0)) << "nothing there yet";

  for (const char* when : {"the frame it moved", "once it has stood still a while"}) {
    box->transform().SetPosition({3, 0.5f, 0});
    Frames(std::string(when) == "the frame it moved" ? 1 : 40);
    p = Shoot();
    EXPECT_TRUE(shadowed(p, 3, 0)) << when << ": the shadow where the box is";
    EXPECT_FALSE(shadowed(p, -3, 0)) << when << ": no shadow left where it was";
    EXPECT_TRUE(shadowed(p, 0, -3)) << when << ": the pillar keeps its shadow";
    box->transform().SetPosition({-3, 0.5f, 0});
    Frames(40);
    p = Shoot();
    EXPECT_TRUE(shadowed(p, -3, 0)) << when << ": back again";
    EXPECT_FALSE(shadowed(p, 3, 0)) << when << ": and gone from there";
  }
}

// A tall pillar south of the camera's view, moving, so it is drawn into the shadows every frame: it is out of
// sight, but its long shadow falls north across the floor the camera sees, and has to be there.
const char* kShadowFromOutOfView = R"({"objects": [
  {"id": 1, "name": "Camera", "transform": {"position": [0, 14, 0], "rotation": [90, 0, 0]},
   "components": [{"type": "Camera", "fields": {"clearColor": [0.2, 0.2, 0.2, 1]}}]},
  {"id": 2, "name": "Sun", "transform": {"rotation": [45, 0, 0]},
   "components": [{"type": "Light", "fields": {"intensity": 1, "shadows": "Hard", "shadowStrength": 1}}]},
  {"id": 3, "name": "Ambient", "components": [{"type": "AmbientLight", "fields": {"intensity": 0.2}}]},
  {"id": 4, "name": "Floor", "transform": {"position": [0, -0.05, 0], "scale": [40, 0.1, 40]},
   "components": [{"type": "MeshFilter", "fields": {"mesh": "Box", "isStatic": true}}]},
  {"id": 5, "name": "Pillar", "transform": {"position": [0, 4, -11], "scale": [1, 8, 1]},
   "components": [{"type": "MeshFilter", "fields": {"mesh": "Box", "color": [0.2, 0.2, 0.9, 1]}}]}
]})";

TEST_F(WindowRender, AMovingCasterOutOfViewStillCastsItsShadowIntoIt) {
  Load(kShadowFromOutOfView);
  SceneObject* pillar = w_->Find("Pillar");
  auto* camera = w_->Find("Camera")->GetComponent<Camera>();
  ASSERT_TRUE(pillar && camera);
  const auto shade = [&](const Picture& p, Vec3 at) {
    const Vec3 s = camera->WorldToScreenPoint(at, {static_cast<float>(p.width), static_cast<float>(p.height)});
    const int x = static_cast<int>(s.x), y = p.height - 1 - static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && x < p.width && y >= 0 && y < p.height) << "a floor point in view";
    const uint8_t* c = &p.rgba[(static_cast<size_t>(std::clamp(y, 0, p.height - 1)) * p.width +
                                static_cast<size_t>(std::clamp(x, 0, p.width - 1))) *
                               4];
    return (c[0] + c[1] + c[2]) / 3;
  };
  const Vec3 s = camera->WorldToScreenPoint(pillar->transform().position(), {480, 240});
  EXPECT_TRUE(s.y < 0 || s.y > 240) << "the pillar itself is out of the picture";
  for (int step = 0; step < 3; ++step) {
    // Moving a little each frame keeps it among the moving casters.
    for (int i = 0; i < 5; ++i) {
      pillar->transform().SetPosition({0.05f * static_cast<float>(step * 5 + i), 4, -11});
      Frames(1);
    }
    const Picture p = Shoot();
    const float x = pillar->transform().position().x;
    EXPECT_LT(shade(p, {x, 0, -5}) + 40, shade(p, {x, 0, 5})) << "step " << step << ": its shadow across the floor";
    EXPECT_GT(shade(p, {x + 4, 0, -5}), shade(p, {x, 0, -5}) + 40) << "step " << step << ": lit beside the shadow";
  }
}

}  // namespace
