#pragma once

// A content folder of the test's own, holding the render fixtures' models (SNEAK_RENDER_FIXTURES); the game's
// content comes back afterwards. `Write` adds or replaces a file in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimAssets.h"
#include "engine/content/Content.h"

namespace sneak::test {

class ModelContentFixture : public ::testing::Test {
 protected:
  static inline const std::filesystem::path kFixtures = SNEAK_RENDER_FIXTURES;

  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("sneak-models-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "models");
    for (const auto& entry : fs::directory_iterator(kFixtures / "models")) {
      fs::copy_file(entry.path(), root_ / "models" / entry.path().filename());
    }
    engine::content::SetContentDir(root_);
    engine::anim_assets::ClearCache();
  }
  void TearDown() override {
    engine::content::SetContentDir(SNEAK_CONTENT_DIR);
    engine::anim_assets::ClearCache();
    std::filesystem::remove_all(root_);
  }

  void Write(const std::filesystem::path& relative, const std::string& text) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

  std::filesystem::path root_;
};

}  // namespace sneak::test
