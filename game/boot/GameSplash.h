#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// A video splash: plays `videoName` full screen (any touch ends it), then opens "Main_Menu".
class GameSplash final : public engine::Component {
  SNEAK_COMPONENT(GameSplash)
 public:
  std::string videoName;

  // The platform's full-screen player, installed by the app; it returns when the video has ended or been
  // tapped away. Without one (headless, or no video support) the splash goes straight on.
  using PlayFullScreenMovie = std::function<void(const std::string& videoName)>;
  static inline PlayFullScreenMovie playFullScreenMovie;

  void Start() override;

 private:
  engine::Routine OpenMainMenu();
};
