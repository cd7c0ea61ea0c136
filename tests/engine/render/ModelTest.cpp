// glTF models as content: a skinned figure, its clips and blend shapes, material lists replaced, skinning, and
// broken files refused with their path.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "tests/engine/render/ModelContentFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ModelMesh;
using engine::Vec2;
using engine::Vec3;

// Gives tests an editable description of the figure: a test parses it, breaks one thing in it and
// writes the result under a new name into the temporary content folder.
class ModelContent : public sneak::test::ModelContentFixture {
 protected:
  // Parses the file in the fixtures folder, not the copy under `root_`, so whatever a test has
  // written there has no effect here and each call starts from an unedited document.
  nlohmann::json Figure() const {
    std::ifstream in(kFixtures / "models" / "Figure.gltf");
    return nlohmann::json::parse(in);
  }
};

// Compares by distance, not per axis. A NaN component makes the comparison false, so a broken
// position fails the expectation.
bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

TEST_F(ModelContent, ASkinnedFigureLoadsWithItsHierarchySkinMaterialsAndBlendShapes) {
  std::string error;
  auto model = engine::models::Load("Figure", &error);
  ASSERT_TRUE(model) << error;
  EXPECT_EQ(model->name, "Figure");
  ASSERT_EQ(model->roots.size(), 2u);
  const int chest = model->FindNode("Chest");
  // FindNode gives a signed index. Stopping here on a negative one keeps the cast below from
  // turning it into a huge subscript.
  ASSERT_GE(chest, 0);
  EXPECT_EQ(model->nodes[static_cast<size_t>(chest)].path, "Armature/Hips/Chest");

  const engine::ModelMesh& body = *model->meshes.at(0);
  EXPECT_EQ(body.name, "Body");
  EXPECT_TRUE(body.skinned());
  // An ASSERT, because `submeshes[1]` is read further down and would be out of bounds on a shorter
  // list.
  ASSERT_EQ(body.submeshes.size(), 2u);  // legs and shirt
  EXPECT_EQ(body.positions.size(), 8u);
  EXPECT_EQ(body.indices.size(), 12u);
  EXPECT_EQ(body.uvs.size(), 8u);
  // glTF's right-handed frame is mirrored in X: the front still faces +Z, and the figure spans x -0.2..0.2.
  EXPECT_TRUE(Near(body.boundsMin, {-0.2f, 0, 0}));
  EXPECT_TRUE(Near(body.boundsMax, {0.2f, 2, 0}));
  // Mirroring in X leaves a normal along Z as it was, so a normal with another sign here would
  // mean that the wrong axis was flipped.
  for (const Vec3& n : body.normals) EXPECT_TRUE(Near(n, {0, 0, 1}));

  ASSERT_EQ(model->skins.size(), 1u);
  EXPECT_EQ(model->skins[0].joints.size(), 2u);
  ASSERT_EQ(body.blendShapes.size(), 1u);
  EXPECT_EQ(body.blendShapes[0].name, "Smile");

  ASSERT_EQ(model->materials.size(), 3u);
  // A submesh holds an index into the model's material list, not a material, so the lookup goes
  // through `model->materials`.
  EXPECT_EQ(model->materials[body.submeshes[1].material]->name, "Shirt");
  ASSERT_TRUE(model->materials[1]->baseColorTexture);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  // Decode fills the pixel bytes and both sizes. Two by two pixels at four bytes each make the 16
  // bytes expected below, and `rgba[4]` is the red byte of the second pixel.
  ASSERT_TRUE(model->materials[1]->baseColorTexture->Decode(rgba, w, h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(rgba.size(), 16u);
  EXPECT_EQ(rgba[4], 200);
}

TEST_F(ModelContent, AModelsClipsAreNamedByModelAndAnimationWithWrapModeAndEvents) {
  std::string error;
  // The part before the `@` picks the model file, the part after it the animation inside that
  // file.
  auto wave = engine::anim_assets::LoadClip("Figure@wave", error);
  ASSERT_TRUE(wave) << error;
  EXPECT_EQ(wave->name, "Figure@wave");
  EXPECT_EQ(wave->wrapMode, engine::WrapMode::Loop);
  EXPECT_FLOAT_EQ(wave->length, 1.0f);
  ASSERT_EQ(wave->events.size(), 1u);
  EXPECT_EQ(wave->events[0].functionName, "Footstep");
  EXPECT_EQ(wave->events[0].intParameter, 3);
  ASSERT_EQ(wave->curves.size(), 1u);
  // The path starts below the model's root object and is the same string that NodeObject takes,
  // which is how a curve finds its node in a built instance.
  EXPECT_EQ(wave->curves[0].key.path, "Armature/Hips/Chest");
  // Half-way the chest has turned 45 degrees, the short way (mirrored: about -Z in the engine's frame).
  const engine::Quat half = engine::Vec4ToQuat(wave->curves[0].Evaluate(0.5f));
  // `glm::angle` gives the whole rotation angle whatever the axis. 45 degrees at 0.5 of a 1 second
  // clip fits a turn of 90 degrees over the full length.
  EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 0.01f);

  EXPECT_TRUE(engine::anim_assets::LoadClip("Figure@hop", error));
  // Two different failures: here the model exists but lacks the animation, so the message names
  // the animation. Below, the model itself is missing and the message names that.
  EXPECT_FALSE(engine::anim_assets::LoadClip("Figure@dance", error));
  EXPECT_NE(error.find("no animation \"dance\""), std::string::npos) << error;
  EXPECT_FALSE(engine::anim_assets::LoadClip("Nobody@walk", error));
  EXPECT_NE(error.find("Nobody"), std::string::npos) << error;
}

TEST_F(ModelContent, AnAvatarFromAModelMapsEveryNodeNameToItsPathBelowTheRoot) {
  // `root` is put in front of each node's path, so Chest becomes `Model` plus
  // `/Armature/Hips/Chest`. Hips is listed under `bones` as well, to set the two sources against
  // each other.
  Write("animators/avatars/FigureAvatar.json", R"({"model": "Figure", "root": "Model", "bones": {"Hips": "Other"}})");
  std::string error;
  auto avatar = engine::anim_assets::LoadAvatar("FigureAvatar", error);
  ASSERT_TRUE(avatar) << error;
  EXPECT_EQ(avatar->Resolve("Chest"), "Model/Armature/Hips/Chest");
  EXPECT_EQ(avatar->Resolve("Hips"), "Other");  // a bone written in the file wins
  Write("animators/avatars/Nowhere.json", R"({"model": "Missing"})");
  EXPECT_FALSE(engine::anim_assets::LoadAvatar("Nowhere", error));
  EXPECT_NE(error.find("Missing"), std::string::npos) << error;
}

TEST_F(ModelContent, AnInstanceBuildsTheNodesAndItsClipsPlayOnThemWithTheirEvents) {
  sneak::test::TestWorld tw;
  auto model = engine::models::Load("Figure");
  ASSERT_TRUE(model);
  engine::SceneObject& root = tw->CreateObject("Figure");
  // Set before Build, so that the nodes made there can take the layer over; the chest is checked
  // for it below.
  root.SetLayer(5);
  auto& instance = root.AddComponent<engine::ModelInstance>();
  instance.model = model;
  // Called by hand because this test does not step the world, and the nodes are looked up on the
  // next line.
  instance.Build();
  engine::SceneObject* chest = instance.NodeObject("Armature/Hips/Chest");
  ASSERT_TRUE(chest);
  EXPECT_EQ(chest->layer(), 5);
  EXPECT_TRUE(Near(chest->transform().position(), {0, 1, 0}));
  auto* skinned = root.GetComponentInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(skinned);
  EXPECT_EQ(skinned->gameObject().name(), "Body");
  // The bones follow the order of the skin's joints, in which Chest is number 1. Vertex weights
  // refer to joints by that number, so a changed order would bend the wrong vertices.
  ASSERT_EQ(skinned->ResolvedBones().size(), 2u);
  EXPECT_EQ(skinned->ResolvedBones()[1], chest);

  auto& player = root.AddComponent<engine::Animation>();
  // Turned off so that the explicit Play below is what starts the clip and the times passed to
  // Advance add up from zero.
  player.playAutomatically = false;
  // The clip is registered under a short name of its own, and Play takes that name, not
  // `Figure@wave`.
  player.AddClip(engine::anim_assets::Clip("Figure@wave"), "wave");
  std::vector<std::string> events;
  player.onAnimationEvent.AddListener([&](const engine::AnimationEvent& e) { events.push_back(e.functionName); });
  ASSERT_TRUE(player.Play("wave"));
  player.Advance(0.25f);
  EXPECT_TRUE(events.empty());
  // The clip now stands at 0.25 + 0.5 = 0.75 seconds, still short of the wrap at 1. The event lies
  // between the two stops, so it must have been raised once.
  player.Advance(0.5f);
  EXPECT_EQ(events, std::vector<std::string>{"Footstep"});
  // Three quarters of the 90 degree turn: 0.75 * 90 = 67.5.
  EXPECT_NEAR(glm::degrees(glm::angle(chest->transform().localRotation())), 67.5f, 0.05f);
}

TEST_F(ModelContent, ReplacingTheMaterialListChangesWhatEachSubmeshIsDrawnWith) {
  sneak::test::TestWorld tw;
  auto model = engine::models::Load("Figure");
  ASSERT_TRUE(model);
  engine::SceneObject& root = tw->CreateObject("Girl");
  root.AddComponent<engine::ModelInstance>().model = model;
  tw.Step();  // given after it woke: built before its first frame
  auto* renderer = root.GetComponentInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->submeshCount(), 2u);
  EXPECT_EQ(renderer->MaterialFor(0)->name, "Skin");
  EXPECT_EQ(renderer->MaterialFor(1)->name, "Shirt");

  // Entry 2 is the material named ShirtRed, which no submesh checked above is drawn with, so
  // seeing it below proves the replacement. The comparisons are between pointers, not names.
  auto red = model->materials[2];
  // The list is matched to submeshes by position: entry 0 goes to submesh 0, entry 1 to submesh 1.
  renderer->SetMaterials({model->materials[0], red});  // a costume: the whole list
  EXPECT_EQ(renderer->MaterialFor(1), red);
  renderer->SetMaterials({red});  // a shorter list: the rest are the model's own
  EXPECT_EQ(renderer->MaterialFor(0), red);
  EXPECT_EQ(renderer->MaterialFor(1)->name, "Shirt");
  // Emptying the list first takes away the replacements from the steps above, so the main material
  // is set from a known start.
  renderer->SetMaterials({});
  renderer->SetMaterial(red);  // the main material
  EXPECT_EQ(renderer->material(), red);
  // The mesh has two submeshes, so 7 is out of range; the shared default material comes back, and
  // callers can use the result without a null check.
  EXPECT_EQ(renderer->MaterialFor(7), engine::models::DefaultMaterial());  // never null
}

TEST_F(ModelContent, ARotatedBoneMovesTheVerticesItHoldsAndNoOthers) {
  sneak::test::TestWorld tw;
  engine::SceneObject& root = tw->CreateObject("Figure");
  // Standing away from the origin shows that SkinnedPositions answers in world space: positions
  // left in the model's space would be 10 units off in X.
  root.transform().SetPosition({10, 0, 0});
  auto& instance = root.AddComponent<engine::ModelInstance>();
  instance.model = engine::models::Load("Figure");
  ASSERT_TRUE(instance.model);
  instance.Build();
  auto* skinned = root.GetComponentInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(skinned);
  const std::vector<Vec3> rest = skinned->SkinnedPositions();
  // The loops below use one index for the rest, bent and modelled positions alike, so the count
  // has to be right before they run.
  ASSERT_EQ(rest.size(), 8u);
  // In the bind pose every vertex is where it was modelled, where the figure stands.
  for (size_t i = 0; i < rest.size(); ++i) {
    EXPECT_TRUE(Near(rest[i], skinned->sharedMesh()->positions[i] + Vec3{10, 0, 0})) << i;
  }
  // The new rotation is set on the node's object alone. SkinnedPositions is then called again and
  // has to pick up the bone's current transform.
  instance.NodeObject("Armature/Hips/Chest")->transform().SetLocalRotation(engine::math::AngleAxis(90, {0, 0, 1}));
  const std::vector<Vec3> bent = skinned->SkinnedPositions();
  for (size_t i = 0; i < bent.size(); ++i) {
    // Sorted by the height at rest, since the bent vertices have already left it. The top pair is
    // at y 2, which the limit of 1.5 separates from the vertices that the hips hold.
    const bool onChest = rest[i].y > 1.5f;  // the shirt's top pair
    if (!onChest) {
      EXPECT_TRUE(Near(bent[i], rest[i])) << i;
      continue;
    }
    // One unit above the chest, turned 90 degrees about Z: one unit to the -X side at chest height.
    const Vec3 local = rest[i] - Vec3{10, 1, 0};
    // The expected point is worked out apart from the skinning: take the offset from the chest,
    // turn it, add the chest back. A corner at (10.2, 2, 0) has the offset (0.2, 1, 0), which
    // turns to (-1, 0.2, 0) and ends at (9, 1.2, 0).
    const Vec3 expected = Vec3{10, 1, 0} + engine::math::AngleAxis(90, {0, 0, 1}) * local;
    EXPECT_TRUE(Near(bent[i], expected)) << i;
    EXPECT_LT(bent[i].x, 9.5f);
  }
  // Moving the hips carries everything.
  instance.NodeObject("Armature/Hips")->transform().SetLocalPosition({0, 1, 0});
  // The chest is still bent at this point, so a vertex held by it would differ from its rest
  // position by more than the lift. Vertex 0 hangs on the hips and shows the lift by itself.
  const std::vector<Vec3> raised = skinned->SkinnedPositions();
  EXPECT_TRUE(Near(raised[0], rest[0] + Vec3{0, 1, 0}));
  // The blend shape pushes the shirt's top forward by its weight.
  instance.NodeObject("Armature/Hips")->transform().SetLocalPosition({0, 0, 0});
  // With the hips and the chest both back at rest, the blend shape is the one thing left that can
  // move a vertex.
  instance.NodeObject("Armature/Hips/Chest")->transform().SetLocalRotation(engine::math::Identity());
  EXPECT_EQ(skinned->GetBlendShapeIndex("Smile"), 0);
  EXPECT_EQ(skinned->GetBlendShapeName(0), "Smile");
  skinned->SetBlendShapeWeight(0, 0.5f);
  const std::vector<Vec3> smiling = skinned->SkinnedPositions();
  for (size_t i = 0; i < smiling.size(); ++i) {
    // The figure is flat at z 0, so z is the displacement itself. A weight of 0.5 giving 0.05
    // means the whole shape moves the top by 0.1; the weight is a plain factor, not a percentage.
    EXPECT_NEAR(smiling[i].z, rest[i].y > 1.5f ? 0.05f : 0.0f, 1e-5f) << i;
  }
}

// The fixture copies each file in the models folder, not just the glTF files, so the buffer that
// Prop names is found next to it.
TEST_F(ModelContent, APropReadsItsBufferFromAFileBesideIt) {
  std::string error;
  auto prop = engine::models::Load("Prop", &error);
  ASSERT_TRUE(prop) << error;
  EXPECT_EQ(prop->meshes.at(0)->positions.size(), 4u);
  EXPECT_EQ(prop->FindMesh("Board"), 0);
  EXPECT_EQ(prop->materials.at(0)->name, "Wood");
}

TEST_F(ModelContent, MaterialAndTextureAssetsLoadByName) {
  // The 2x2 image inside the figure, as a texture file of its own.
  auto model = engine::models::Load("Figure");
  ASSERT_TRUE(model);
  // These are the bytes of the image file as stored, not decoded pixels, so they can be written
  // out unchanged and read back as a texture.
  const auto& bytes = model->textures.at(0)->encoded;
  Write("textures/Cloth.png", std::string(bytes.begin(), bytes.end()));
  // Names leave out the folder and the extension: `Materials/Jeans` is read from
  // `assets/Materials/Jeans.json`, and its `Cloth` from `textures/Cloth.png`.
  Write("assets/Materials/Jeans.json",
        R"({"type": "Material", "fields": {"baseColor": "#3050A0", "baseColorTexture": "Cloth", "roughness": 0.6,
            "uvMode": "World", "tiling": [2, 2]}})");
  std::string error;
  auto jeans = engine::models::LoadMaterial("Materials/Jeans", &error);
  ASSERT_TRUE(jeans) << error;
  ASSERT_TRUE(jeans->baseColorTexture);
  EXPECT_EQ(jeans->baseColorTexture->width, 2);
  EXPECT_EQ(jeans->uvMode, engine::MaterialUv::World);
  EXPECT_FLOAT_EQ(jeans->roughness, 0.6f);

  // The texture name climbs out of its folder with `..`. The whole material is refused for it, not
  // loaded without the texture.
  Write("assets/Materials/Torn.json", R"({"type": "Material", "fields": {"baseColorTexture": "../secret"}})");
  EXPECT_FALSE(engine::models::LoadMaterial("Materials/Torn", &error));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  // A model's own material, by the model's name and the material's: the very one its meshes use.
  auto red = engine::models::LoadMaterial("Figure@ShirtRed", &error);
  ASSERT_TRUE(red) << error;
  // Equal pointers: the loader hands out the object that the loaded model holds, not a second
  // material with the same values.
  EXPECT_EQ(red, model->materials[2]);
  EXPECT_FALSE(engine::models::LoadMaterial("Figure@Velvet", &error));
  EXPECT_NE(error.find("no material \"Velvet\""), std::string::npos) << error;
  // The file exists but its content is no image, so the failure comes from decoding, and the
  // message still has to say which file it was.
  Write("textures/NotAnImage.png", "hello");
  EXPECT_FALSE(engine::models::LoadTexture("NotAnImage", &error));
  EXPECT_NE(error.find("textures/NotAnImage.png"), std::string::npos) << error;
}

TEST_F(ModelContent, BrokenModelsAreRefusedWithTheirPathAndTheReason) {
  // One way to break the figure: the name becomes the file's name, `change` edits a fresh
  // document, and `reason` is a piece of text that the loader's message must contain.
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    const char* reason;
  };
  // Each entry damages one aspect of an otherwise good figure, so that the loader reaches the
  // check in question and does not stop at an earlier one.
  const Case cases[] = {
      {"PastTheBuffer", [](auto& j) { j["accessors"][0]["count"] = 4000; }, "reads past the end"},
      {"OutsideUri", [](auto& j) { j["buffers"][0]["uri"] = "../../outside.bin"; }, "outside the content directory"},
      {"MissingBuffer", [](auto& j) { j["buffers"][0]["uri"] = "Nowhere.bin"; }, "Nowhere.bin"},
      {"JointBeyondSkin",
       [](auto& j) {
         // The skin shrinks from two joints to one while the vertices keep their joint numbers, so
         // those held by joint 1 now point past the end.
         j["skins"][0]["joints"] = {2};
         // Removed along with the joint, as the matrices were made for two joints and could
         // otherwise draw a complaint of their own.
         j["skins"][0].erase("inverseBindMatrices");
       },
       "beyond its skin"},
      {"NoSuchMaterial", [](auto& j) { j["meshes"][0]["primitives"][0]["material"] = 7; }, "material 7 does not exist"},
      {"NoSuchMesh", [](auto& j) { j["nodes"][0]["mesh"] = 3; }, "mesh 3 does not exist"},
      {"TwoParents", [](auto& j) { j["nodes"][0]["children"] = {3}; }, "more than one parent"},
      {"BadEvents",
       [](auto& j) {
         // The braces build an array with one object whose time is text instead of a number. The
         // message counts events from 0.
         j["animations"][0]["extras"]["events"] = {{{"time", "soon"}}};
       },
       "event 0"},
      {"Deep",
       [](auto& j) {
         nlohmann::json deep = nlohmann::json::array();
         // Each turn wraps the previous value in a new array, so 200 turns around the empty one
         // give 201 levels. glTF lets `extras` hold any JSON, which leaves the depth as the thing
         // to object to.
         for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({deep});
         j["extras"] = deep;
       },
       "nested deeper than"},
      {"NotGltf2", [](auto& j) { j["asset"]["version"] = "1.0"; }, "is not 2.x"},
      {"Lines", [](auto& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangle lists"},
  };
  // The document and the error text are both made anew in each turn, so neither an earlier edit
  // nor an earlier message can make a later case pass.
  for (const Case& c : cases) {
    nlohmann::json doc = Figure();
    c.change(doc);
    Write(std::string("models/") + c.name + ".gltf", doc.dump());
    std::string error;
    EXPECT_FALSE(engine::models::Load(c.name, &error)) << c.name;
    EXPECT_NE(error.find(std::string("models/") + c.name + ".gltf"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  // The closing braces are left off, so this fails in the JSON parser, before there is a document
  // to check, and must still report the path.
  Write("models/Truncated.gltf", "{\"asset\": {\"version\": \"2.0\"");
  std::string error;
  EXPECT_FALSE(engine::models::Load("Truncated", &error));
  EXPECT_NE(error.find("models/Truncated.gltf"), std::string::npos) << error;
  // The path would lead back to the figure that does exist, so the refusal is due to the form of
  // the name and not to a missing file.
  EXPECT_FALSE(engine::models::Load("../models/Figure", &error));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
}

// A scene names a model, a mesh and materials the way it names any asset.
TEST_F(ModelContent, ScenesNameModelsMeshesAndMaterialsAsAssets) {
  Write("assets/Materials/Red.json", R"({"type": "Material", "fields": {"baseColor": [1, 0, 0, 1]}})");
  // The materials list mixes both ways of naming one: a material asset by its path, and a material
  // inside a model by `model@material`.
  const auto good = nlohmann::json::parse(R"({"objects": [
      {"name": "Figure", "components": [{"type": "ModelInstance", "fields": {"model": "Figure"}}]},
      {"name": "Board", "components": [{"type": "MeshRenderer",
          "fields": {"model": "Prop", "mesh": "Board", "materials": ["Materials/Red", "Figure@Skin"]}}]}]})");
  // The scene is passed in as parsed JSON, and no file is written under this path. An empty list
  // of issues means that the scene is accepted.
  EXPECT_TRUE(engine::content::CheckSceneJson(good, "scenes/Test.json").empty());
  const auto bad = nlohmann::json::parse(R"({"objects": [
      {"name": "Figure", "components": [{"type": "ModelInstance", "fields": {"model": "Nobody"}}]}]})");
  const auto issues = engine::content::CheckSceneJson(bad, "scenes/Test.json");
  ASSERT_FALSE(issues.empty());
  EXPECT_NE(issues[0].ToString().find("Nobody"), std::string::npos) << issues[0].ToString();
}

// A unit cube as a model exports it: each face its own four vertices (split for its normal), two triangles;
// `flip` turns one face's winding round, `drop` leaves one face out, `sheet` keeps only the top face.
ModelMesh Cube(bool flip = false, bool drop = false, bool sheet = false) {
  ModelMesh m;
  // The order matters to the switches: `flip` turns face 0 (+X), `sheet` keeps face 2 (+Y), and
  // `drop` leaves out face 5 (-Z).
  const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    if ((drop && f == 5) || (sheet && f != 2)) continue;
    // `u` is any axis at right angles to the normal, and `v` is made from both so that `u` x `v`
    // is the normal again. That gives all faces the same winding seen from outside, so two
    // neighbours run along their common edge in opposite directions.
    const Vec3 a = n[f], u = std::abs(a.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}, v = glm::cross(a, u);
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (const Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
      // For face 0, `u` is +Y and `v` is +Z, so the first corner is (0.5, -0.5, -0.5). Coordinates
      // are exactly plus or minus 0.5, so corners of neighbouring faces are equal although their
      // indices differ.
      m.positions.push_back((a + u * c.x + v * c.y) * 0.5f);
    }
    std::vector<uint32_t> tri = {0, 1, 2, 0, 2, 3};
    // Swapping the last two corners of each triangle reverses it, so the face's outer edges run
    // the same way as its neighbours' and are no longer met once in each direction.
    if (flip && f == 0) tri = {0, 2, 1, 0, 3, 2};
    // The pattern counts from the face's own first corner; `base` moves it to where the face
    // starts. The second face of a full cube starts at 4 and gives 4, 5, 6, 4, 6, 7.
    for (uint32_t i : tri) m.indices.push_back(base + i);
  }
  m.submeshes.push_back({0, static_cast<uint32_t>(m.indices.size()), -1});
  return m;
}

// The split cube must count as closed although its faces share no vertex index, so edges have to
// be matched by position.
TEST(ModelMeshTest, ASubmeshIsClosedOnlyWhenEveryEdgeIsMetOnceEachWay) {
  struct Case {
    const char* what;
    ModelMesh mesh;
    bool closed;
  } cases[] = {{"a cube with split vertices", Cube(), true},
               {"a cube with a face turned round", Cube(true), false},
               {"a cube with a face missing", Cube(false, true), false},
               {"a single sheet", Cube(false, false, true), false}};
  for (const Case& c : cases) EXPECT_EQ(c.mesh.SubmeshClosed(0), c.closed) << c.what;
  // Two submeshes: each is judged on its own triangles; one out of range is not closed.
  ModelMesh two = Cube();
  const ModelMesh sheet = Cube(false, false, true);
  const auto base = static_cast<uint32_t>(two.positions.size());
  two.positions.insert(two.positions.end(), sheet.positions.begin(), sheet.positions.end());
  const auto first = static_cast<uint32_t>(two.indices.size());
  // The sheet's indices count from its own first vertex and must be shifted past the cube's 24
  // vertices. Unshifted, they would draw a cube face again.
  for (uint32_t i : sheet.indices) two.indices.push_back(base + i);
  // The range starts at index 36, after the cube's six faces of six indices, and covers the
  // sheet's 6.
  two.submeshes.push_back({first, static_cast<uint32_t>(sheet.indices.size()), -1});
  EXPECT_TRUE(two.SubmeshClosed(0));
  EXPECT_FALSE(two.SubmeshClosed(1));
  EXPECT_FALSE(two.SubmeshClosed(2));
}

}  // namespace
