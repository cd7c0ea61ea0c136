// What scene files may set on the character components.

#include "engine/character/CharacterController.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Reflect.h"

namespace engine {

// Entries of the `cameraStates` list below are decoded through this record, so these strings are
// the keys an entry is read by.
SNEAK_REFLECT_RECORD(CameraState, [](auto& r) {
  r.Field("name", &CameraState::name);
  r.Field("height", &CameraState::height);
  r.Field("distance", &CameraState::distance);
  r.Field("right", &CameraState::right);
  r.Field("minPitch", &CameraState::minPitch);
  r.Field("maxPitch", &CameraState::maxPitch);
  r.Field("smooth", &CameraState::smooth);
});

namespace {
// Decodes into a local first, so a value ReadLayerMask refuses returns false and leaves `mask` as
// it was.
template <class T>
bool ReadMask(LayerMask& mask, const content::Json& j, content::ReadContext& ctx, const content::PathRef& path) {
  uint32_t bits = 0;
  if (!content::ReadLayerMask(j, bits, ctx, path)) return false;
  mask = LayerMask(bits);
  return true;
}
}  // namespace

// `radius`, `height` and `center` are inherited, so pointers to them have a base class's member
// type, which Field has to accept beside CharacterController's own.
SNEAK_REFLECT(CharacterController, [](auto& r) {
  r.Field("radius", &CharacterController::radius);
  r.Field("height", &CharacterController::height);
  r.Field("center", &CharacterController::center);
  r.Field("walkSpeed", &CharacterController::walkSpeed);
  r.Field("runningSpeed", &CharacterController::runningSpeed);
  r.Field("walkByDefault", &CharacterController::walkByDefault);
  r.Field("rotationSpeed", &CharacterController::rotationSpeed);
  r.Field("slopeLimit", &CharacterController::slopeLimit);
  r.Field("stepOffset", &CharacterController::stepOffset);
  r.Field("skinWidth", &CharacterController::skinWidth);
  r.Field("lockMovement", &CharacterController::lockMovement);
  r.Field("cameraObject", &CharacterController::cameraObject);
  r.Custom("collisionLayers",
           [](CharacterController& c, const content::Json& j, content::ReadContext& ctx, const content::PathRef& p) {
             return ReadMask<CharacterController>(c.collisionLayers, j, ctx, p);
           });
});

SNEAK_REFLECT(ThirdPersonCamera, [](auto& r) {
  r.Field("target", &ThirdPersonCamera::target);
  r.Field("lookSensitivity", &ThirdPersonCamera::lookSensitivity);
  r.Field("clipRadius", &ThirdPersonCamera::clipRadius);
  r.Field("recoverSpeed", &ThirdPersonCamera::recoverSpeed);
  // The list of states is written in place: "cameraStates": [{"name": "Default", "height": 1.0}, ...].
  r.Custom("cameraStates",
           [](ThirdPersonCamera& cam, const content::Json& j, content::ReadContext& ctx, const content::PathRef& p) {
             // Read into a local list, so a failed read leaves the rig's list untouched.
             std::vector<CameraState> states;
             if (!content::Codec<std::vector<CameraState>>::Read(j, states, ctx, p)) return false;
             // When not building, the list is read for problems and then dropped. When building,
             // the rig gets a new list object, so another holder of the old pointer sees no
             // change. An empty array is stored too, and currentState() then answers with its
             // default state.
             if (ctx.building())
               cam.cameraStateList = std::make_shared<CameraStateList>(CameraStateList{std::move(states)});
             return true;
           });
  r.Custom("cullingLayers",
           [](ThirdPersonCamera& c, const content::Json& j, content::ReadContext& ctx, const content::PathRef& p) {
             return ReadMask<ThirdPersonCamera>(c.cullingLayers, j, ctx, p);
           });
  // SetHorizontalLook only stores the yaw, which shows at the next placement; SnapToTarget places
  // the camera at once. Called in that order, a turn appears without waiting for LateUpdate.
  r.Method("SetHorizontalLook", &ThirdPersonCamera::SetHorizontalLook);
  r.Method("SnapToTarget", &ThirdPersonCamera::SnapToTarget);
});

}  // namespace engine
