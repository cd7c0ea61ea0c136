/*
 * Sets up small houses in which the parents' AI can be run and observed. The constructor empties
 * the static singletons, then a test assembles its house from the builders, which create objects
 * through Make and so land either in the scene under construction or in the active one. Both
 * parents get the same body, eyes and path follower from BuildParent before their own errand paths
 * are added. BuildPunishment also points failPanel and info at its new objects, and Message()
 * reads the message line through info.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/WaypointPathFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Label.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/MotherHandler.h"
#include "game/ai/PunishmentHandler.h"
#include "game/audio/SoundManager.h"
#include "game/core/PlayerController.h"
#include "game/core/UIHandler.h"
#include "game/interaction/Inventory.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/ShortTermInfo.h"
#include "support/TestWorld.h"

namespace sneak::test {

// Parameters and the TV state of the parents' controllers; the poses themselves do not matter here.
inline std::shared_ptr<engine::AnimatorController> ParentController() {
  // Only two transitions exist: GoNormal leads from the TV pose to Idle, and CanWatch leads back
  // to it from any state, even from the TV pose itself. The Bool parameters drive no transition;
  // they are there to be set by a handler and read back, as MotherTest does to tell washing from
  // yelling.
  const char* text = R"({
    "parameters": [{"name": "CanWatch", "type": "Trigger"}, {"name": "GoNormal", "type": "Trigger"},
                   {"name": "Run", "type": "Bool"}, {"name": "Walk", "type": "Bool"},
                   {"name": "Yelling", "type": "Bool"}, {"name": "Watering", "type": "Bool"},
                   {"name": "Idle", "type": "Bool"}, {"name": "WatchTV", "type": "Float"}],
    "layers": [{"name": "Base Layer", "defaultState": "Watching TV Blend", "states": [
      {"name": "Watching TV Blend", "transitions": [{"to": "Idle", "conditions": [{"parameter": "GoNormal", "mode": "If"}]}]},
      {"name": "Idle"}],
      "anyState": [{"to": "Watching TV Blend", "conditions": [{"parameter": "CanWatch", "mode": "If"}],
                    "canTransitionToSelf": true}]}]})";
  engine::AssetReader reader("Parent.json");
  auto controller = engine::AnimatorController::Parse(engine::content::Json::parse(text), "Parent", reader,
                                                      [](const std::string&, std::string& error) {
                                                        // This is the clip loader. It returns null with an
                                                        // error text whatever the name, which suits the JSON
                                                        // above because its states name no clip.
                                                        error = "no clips here";
                                                        return std::shared_ptr<engine::AnimationClip>();
                                                      });
  EXPECT_TRUE(controller) << reader.ErrorText();
  return controller;
}

// A 30 x 30 m house floor (navmesh and ground collider) and builders for the parents, the child, paths and
// the punishment handler, all in the current scene.
class HouseAiFixture : public ::testing::Test {
 protected:
  static constexpr int kPlayer = 6, kParent = 7, kObstruction = 8, kDoor = 9, kGround = 11, kTrigger = 12;

  // The singleton instances are static and outlive a test, so without these resets a handler from
  // an earlier world could be taken for the current one. The world w is a member, so it already
  // exists when this body runs.
  HouseAiFixture() {
    FatherHandler::instance.Reset();
    MotherHandler::instance.Reset();
    PlayerController::instance.Reset();
    Inventory::instance.Reset();
    HintHandler::instance.Reset();
    ShortTermInfo::instance.Reset();
    SoundManager::instance.Reset();
    UIHandler::Instance.Reset();
    PunishmentHandler::caughtByMother = false;
    w->GetSystem<engine::AudioSystem>().UseSilentBackend();
    w->GetSystem<engine::NavMeshSystem>().SetCacheDirectory({});
  }

  // New root objects go into the scene being built, or else into the active one.
  engine::SceneObject& Make(const std::string& name) {
    return building ? building->CreateObject(name) : w->CreateObject(name);
  }

  void BuildFloor() {
    engine::SceneObject& floor = Make("Floor");
    floor.SetLayer(kGround);
    floor.transform().SetLocalScale({3, 1, 3});
    auto& mesh = floor.AddComponent<engine::MeshFilter>();
    mesh.mesh = engine::meshes::Primitive(engine::PrimitiveType::Plane);
    mesh.isStatic = true;
    // The object's scale of 3 stretches this box to 30 x 30 m. Its centre lies 0.1 below the
    // origin and it is 0.2 high, so its top is at y = 0, level with the floor object.
    auto& box = floor.AddComponent<engine::BoxCollider>();
    box.size = {10, 0.2f, 10};
    box.center = {0, -0.1f, 0};
  }

  engine::SceneObject& Path(const std::string& name, const std::vector<engine::Vec3>& points) {
    engine::SceneObject& path = Make(name);
    for (size_t i = 0; i < points.size(); ++i) {
      path.CreateChild("Waypoint" + std::to_string(i)).transform().SetPosition(points[i]);
    }
    return path;
  }

  // A parent standing at `at`, facing +Z, with agent, path follower, animator, status label and view cone.
  template <class Handler>
  Handler& BuildParent(const std::string& name, engine::Vec3 at) {
    engine::SceneObject& o = Make(name);
    o.SetLayer(kParent);
    o.transform().SetPosition(at);
    auto& agent = o.AddComponent<engine::NavMeshAgent>();
    auto& follower = o.AddComponent<engine::WaypointPathFollower>();
    follower.agent = &agent;
    auto& animator = o.AddComponent<engine::Animator>();
    animator.SetController(ParentController());
    engine::SceneObject& label = o.CreateChild("Status");
    auto& fov = o.CreateChild("Eyes").AddComponent<FieldOfView>();
    fov.transform().SetLocalPosition({0, 1.5f, 0});
    // The first radius and angle are for spotting the child, the secondary pair for doors, as the
    // masks below show. A door 1 m from the eyes is within the 1.5 m reach. HouseLifeTest relies
    // on the radius of 4 when it expects 8 after an alarm.
    fov.radius = 4;
    fov.angle = 90;
    fov.secondaryRadius = 1.5f;
    fov.secondaryAngle = 90;
    fov.targetMask = engine::LayerMask::Layer(kPlayer);
    fov.obstructionMask = engine::LayerMask::Layer(kObstruction);
    fov.secondaryTargetMask = engine::LayerMask::Layer(kDoor);
    auto& handler = o.AddComponent<Handler>();
    handler.agent = &agent;
    handler.myNavMove = &follower;
    handler.agentAnimator = &animator;
    handler.State = &label.AddComponent<engine::Label>();
    // Only the branch for the given Handler is instantiated, so building the Father never has to
    // compile an assignment of a FatherHandler to the cone's motherHandler.
    if constexpr (std::is_same_v<Handler, MotherHandler>) {
      fov.isMother = true;
      fov.motherHandler = &handler;
    } else {
      fov.fatherHandler = &handler;
    }
    return handler;
  }

  // The Father at the TV (0, 0, -8) with short errand paths to the wife, the plants and the pizza door.
  FatherHandler& BuildFather() {
    FatherHandler& f = BuildParent<FatherHandler>("Father", {0, 0, -8});
    f.tv = &Make("TV");
    f.tv->transform().SetPosition({0, 0, -12});
    // The three paths back to the TV end at (0, 0, -8), his starting point, so a finished errand
    // leaves him where he began. The plants take three legs: there, along the two watering points,
    // and back.
    f.tvToWifePath = &Path("tvToWifePath", {{3, 0, -8}});
    f.wifeToTVPath = &Path("wifeToTVPath", {{0, 0, -8}});
    f.tvToPlantsPath = &Path("tvToPlantsPath", {{-3, 0, -8}});
    f.waterPlantsPath = &Path("waterPlantsPath", {{-3, 0, -6}, {-4, 0, -6}});
    f.plantsToTVPath = &Path("plantsToTVPath", {{0, 0, -8}});
    f.tvToPizzaPath = &Path("tvToPizzaPath", {{0, 0, -3}});
    f.pizzaToTVPath = &Path("pizzaToTVPath", {{0, 0, -8}});
    f.waterCan = &Hidden("WaterCan");
    f.pizzaBoy = &Hidden("PizzaBoy");
    f.wallet = &Hidden("Wallet");
    return f;
  }

  // The Mother at the sink (8, 0, 0) with one-waypoint paths.
  MotherHandler& BuildMother() {
    MotherHandler& m = BuildParent<MotherHandler>("Mother", {8, 0, 0});
    // The outward trips are 2 m long and go different ways: +Z to the doorbell, +X outside, -X
    // towards the Father. The three return paths end at her starting point.
    m.kitchenToDoorbellPath = &Path("kitchenToDoorbellPath", {{8, 0, 2}});
    m.doorbellToKitchenPath = &Path("doorbellToKitchenPath", {{8, 0, 0}});
    m.kitchenToOutsidePath = &Path("kitchenToOutsidePath", {{10, 0, 0}});
    m.outsideToKitchenPath = &Path("outsideToKitchenPath", {{8, 0, 0}});
    m.kitchenToFatherPath = &Path("kitchenToFatherPath", {{6, 0, 0}});
    m.fatherToKitchenPath = &Path("fatherToKitchenPath", {{8, 0, 0}});
    return m;
  }

  engine::SceneObject& Hidden(const std::string& name) {
    engine::SceneObject& o = Make(name);
    o.SetActive(false);
    return o;
  }

  // The child: a ball on the "Player" layer that the view cones can find.
  engine::SceneObject& BuildChild(engine::Vec3 at) {
    engine::SceneObject& c = Make("Child");
    c.SetLayer(kPlayer);
    c.transform().SetPosition(at);
    c.AddComponent<engine::SphereCollider>().radius = 0.4f;
    c.AddComponent<PlayerController>();
    return c;
  }

  // The punishment handler with both chores, the four figures, the HUD's fail panel and the message line.
  PunishmentHandler& BuildPunishment() {
    engine::SceneObject& o = Make("Punishment");
    PunishmentHandler& p = o.AddComponent<PunishmentHandler>();
    for (auto* figure : {&p.motherCarWash, &p.motherTrash, &p.fatherCarWash, &p.fatherTrash, &p.washBtn, &p.mop,
                         &p.washCar, &p.trash, &p.trashCan}) {
      *figure = &Hidden("Figure");
    }
    // The four figures need names of their own because PunishmentTest reports the visible ones by
    // name. The other five objects from the loop stay "Figure".
    p.motherCarWash->SetName("MotherCarWash");
    p.motherTrash->SetName("MotherTrash");
    p.fatherCarWash->SetName("FatherCarWash");
    p.fatherTrash->SetName("FatherTrash");
    p.simpleCar = &Make("SimpleCar");
    p.carWashPlayerPosition = &Make("CarWashSpot");
    // The two chore spots are 20 m apart, and both lie about 10 m from where PunishmentTest puts
    // the child, so arriving at the right one is unmistakable.
    p.carWashPlayerPosition->transform().SetPosition({-10, 0, 10});
    p.trashPlayerPosition = &Make("TrashSpot");
    p.trashPlayerPosition->transform().SetPosition({10, 0, 10});
    engine::SceneObject& hud = Make("Hud");
    UIHandler& ui = hud.AddComponent<UIHandler>();
    ui.failPanel = &Hidden("FailPanel");
    failPanel = ui.failPanel.Get();
    info = &Make("Info").AddComponent<ShortTermInfo>();
    info->infoText = &info->gameObject().AddComponent<engine::ui::Text>();
    return p;
  }

  std::string Message() const { return info && info->infoText ? info->infoText->text() : ""; }

  TestWorld w;
  // Set only while a scene builder runs, and put back to null at its end. If it stayed set, later
  // calls to Make would go on adding objects to that scene instead of the active one.
  engine::Scene* building = nullptr;
  engine::SceneObject* failPanel = nullptr;
  ShortTermInfo* info = nullptr;
};

}  // namespace sneak::test
