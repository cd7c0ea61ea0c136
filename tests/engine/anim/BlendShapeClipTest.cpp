// Blend-shape animation from glTF ("weights" channels): a clip opens a mouth or closes the eyes by playing
// the skinned mesh's blend-shape weights, and a state that leaves them alone lets the face rest again.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "tests/engine/anim/AnimTestUtil.h"
#include "tests/engine/render/ModelContentFixture.h"
#include "tests/support/TestWorld.h"

namespace {

class BlendShapeClipTest : public sneak::test::ModelContentFixture {
 protected:
  // The figure built from its model; its skinned mesh carries the "Smile" blend shape.
  engine::SkinnedMeshRenderer& Figure(engine::SceneObject& root) {
    auto& instance = root.AddComponent<engine::ModelInstance>();
    instance.model = engine::models::Load("Figure");
    EXPECT_TRUE(instance.model);
    instance.Build();
    auto* skinned = root.GetComponentInChildren<engine::SkinnedMeshRenderer>();
    EXPECT_TRUE(skinned);
    EXPECT_EQ(skinned->GetBlendShapeIndex("Smile"), 0);
    return *skinned;
  }

  sneak::test::TestWorld tw;
};

TEST_F(BlendShapeClipTest, AClipPlaysTheWeightsIntoTheSkinnedMesh) {
  engine::SceneObject& root = tw->CreateObject("Figure");
  engine::SkinnedMeshRenderer& face = Figure(root);
  auto& player = root.AddComponent<engine::Animation>();
  player.playAutomatically = false;
  player.AddClip(engine::anim_assets::Clip("Figure@smile"));
  // Known by its own name and by the animation's ("falling" finds a walker model's "Walker@falling").
  ASSERT_TRUE(player.State("Figure@smile"));
  EXPECT_EQ(player.State("smile"), player.State("Figure@smile"));
  EXPECT_FALSE(player.State("mile"));
  ASSERT_TRUE(player.Play("smile"));
  struct Step {
    float advance, weight;
  };
  for (const Step& s : {Step{0.25f, 0.25f}, Step{0.5f, 0.75f}, Step{1.0f, 1.0f}}) {  // held at the end
    player.Advance(s.advance);
    tw.Step(0);
    EXPECT_NEAR(face.GetBlendShapeWeight(0), s.weight, 1e-4f);
  }
}

TEST_F(BlendShapeClipTest, AStateWithoutTheClipLetsTheFaceRest) {
  engine::SceneObject& root = tw->CreateObject("Figure");
  engine::SkinnedMeshRenderer& face = Figure(root);
  face.SetBlendShapeWeight(0, 0.2f);  // the face as the scene set it
  auto& animator = root.AddComponent<engine::Animator>();
  animator.SetController(sneak::test::ControllerFromJson(
      R"({"layers": [{"defaultState": "Still", "states": [{"name": "Still"}, {"name": "Smile", "clip": "Smile"}]}]})",
      {{"Smile", engine::anim_assets::Clip("Figure@smile")}}));
  tw.StepFrames(3);
  EXPECT_NEAR(face.GetBlendShapeWeight(0), 0.2f, 1e-4f);
  animator.Play("Smile");
  tw.RunFor(0.5, 0.05f);
  EXPECT_NEAR(face.GetBlendShapeWeight(0), 0.5f, 0.06f);
  animator.Play("Still");
  tw.Step(0.05f);
  EXPECT_NEAR(face.GetBlendShapeWeight(0), 0.2f, 1e-4f);
}

TEST_F(BlendShapeClipTest, BrokenWeightChannelsAreRefusedWithTheFile) {
  nlohmann::json figure;
  std::ifstream(kFixtures / "models" / "Figure.gltf") >> figure;
  struct Case {
    const char* name;
    void (*change)(nlohmann::json&);
    const char* reason;
  };
  const Case cases[] = {
      {"NoShapes", [](auto& j) { j["animations"][2]["channels"][0]["target"]["node"] = 3; }, "no blend shapes"},
      {"ShortWeights",
       [](auto& j) {
         const int output = j["animations"][2]["samplers"][0]["output"];
         j["accessors"][output]["count"] = 1;
       },
       "one weight per blend shape per key"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = figure;
    c.change(doc);
    Write(std::string("models/") + c.name + ".gltf", doc.dump());
    std::string error;
    EXPECT_FALSE(engine::models::Load(c.name, &error)) << c.name;
    EXPECT_NE(error.find(std::string("models/") + c.name + ".gltf"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
