#pragma once

// A small game for the main menu's tests: a build list of marker scenes, the persistent loader in "Loading",
// and a main menu whose objects each test adds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LoadingScript.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/menus/updatecoinsui.h"
#include "support/TestWorld.h"

namespace sneak::test {

class MenuFixture : public ::testing::Test {
 protected:
  // The menu scene's contents; set before Boot().
  std::function<void(engine::Scene&)> buildMenu = [](engine::Scene&) {};
  // Scenes that exist; the others in the build list have no builder, as a scene not made yet.
  bool withLevelMode = true;

  void SetUp() override {
    LoadingScript::instance.Reset();
    LoadingScript::OnceOnly = true;
    MainMenuUIHandler::modeselector = 0;
    MainMenuUIHandler::instance.Reset();
    updatecoinsui::instance.Reset();
  }

  // Starts at "Loading" and runs until the menu is up and uncovered.
  void Boot() {
    for (const char* name : {"First", "Loading", "MainMenu", "GamePlay 3-New", "LevelMode", "House"}) {
      const std::string n = name;
      if (n == "LevelMode" && !withLevelMode) continue;
      w.AddScene(n, [this, n](engine::Scene& s) {
        s.CreateObject("In " + n);
        if (n == "Loading") BuildLoader(s);
        if (n == "MainMenu") buildMenu(s);
      });
    }
    w->scenes().SetBuildList(BuildList());
    w.LoadNow("Loading");
    RunUntilScene("MainMenu");
    w.RunFor(1.1);  // uncovered
  }

  static std::vector<std::string> BuildList() {
    return {"First", "Loading", "MainMenu", "GamePlay 3-New", "LevelMode", "House"};
  }

  void BuildLoader(engine::Scene& s) {
    engine::SceneObject& o = s.CreateObject("LoadingPanel");
    o.AddComponent<engine::ui::CanvasGroup>();
    auto& loader = o.AddComponent<LoadingScript>();
    loader.loadingFill = &o.CreateChild("Bar").AddComponent<engine::ui::Image>();
    loader.loadingProgress = &o.CreateChild("Percent").AddComponent<engine::ui::Text>();
    loader.addition = 1.0f / 32;
  }

  std::string Active() { return w->scenes().activeScene().name(); }
  bool Covered() {
    auto* group = LoadingScript::Instance().GetComponent<engine::ui::CanvasGroup>();
    return group && group->alpha > 0;
  }
  void RunUntilScene(const std::string& name, double limit = 6) {
    const double start = w->time().realtimeSinceStartup();
    while (Active() != name && w->time().realtimeSinceStartup() - start < limit) w.Step();
    ASSERT_EQ(Active(), name);
  }

  TestWorld w;
};

}  // namespace sneak::test
