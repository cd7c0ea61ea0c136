/*
 * Loads the real scene file in place of a hand-built one and runs it through the boot delay. It
 * first checks that the references stored in the file resolved and the ad panels start hidden,
 * then that the scene change removed the boot component but kept the two services.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/boot/First.h"
#include "game/services/AdsManagerWrapper.h"
#include "game/services/RemoteConfigHandler.h"
#include "support/TestWorld.h"

namespace {

using sneak::test::TestWorld;

// The shipped first scene: the boot runs from it with the persistent ad manager and remote-config handler.
TEST(FirstScene, BootsIntoLoadingKeepingTheAdManagerAndTheRemoteConfigHandler) {
  // Both statics outlive a world, so an instance left by an earlier test has to be cleared before
  // the scene is built.
  AdsManagerWrapper::Instance.Reset();
  RemoteConfigHandler::instance.Reset();
  TestWorld tw;
  tw.AddScene("First", [](engine::Scene& scene) {
    engine::content::BuildSceneFromFile(scene, SNEAK_CONTENT_DIR "/scenes/First.json");
  });
  tw.AddScene("Loading", [](engine::Scene&) {});
  tw.LoadNow("First");

  ASSERT_TRUE(AdsManagerWrapper::Instance);
  AdsManagerWrapper& ads = *AdsManagerWrapper::Instance;
  ASSERT_TRUE(ads.adsTimer && ads.adsTimerTxt && ads.AdNotAvailablePanel);
  EXPECT_FALSE(ads.adsTimer->activeSelf());
  EXPECT_FALSE(ads.AdNotAvailablePanel->activeSelf());
  ASSERT_NE(tw->FindObjectOfType<RemoteConfigHandler>(), nullptr);
  EXPECT_EQ(tw->FindObjectOfType<RemoteConfigHandler>()->remoteConfigs.configs.size(),
            RemoteConfigs::GameDefaults().configs.size());

  tw.RunFor(6.1);
  EXPECT_EQ(tw->scenes().activeScene().name(), "Loading");
  EXPECT_TRUE(tw.log().Contains("InitCalled"));
  EXPECT_TRUE(AdsManagerWrapper::Instance);
  EXPECT_NE(tw->FindObjectOfType<RemoteConfigHandler>(), nullptr);
  // The boot object belongs to its scene and goes with it, unlike the two services checked above.
  EXPECT_EQ(tw->FindObjectOfType<First>(), nullptr);
}

}  // namespace
