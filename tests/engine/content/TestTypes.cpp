/*
 * Ties names to the members of the test types, so that content can fill, call and show them by
 * string. Scene data and tests use these strings, so changing one breaks lookups without a compile
 * error.
 */
#include "TestTypes.h"

namespace contenttest {

SNEAK_REFLECT_ENUM(SwitchKind, {{"Button", SwitchKind::Button}, {"Lever", SwitchKind::Lever}});

SNEAK_REFLECT_RECORD(Limits, [](auto& r) {
  r.Field("low", &Limits::low);
  r.Field("high", &Limits::high);
});

SNEAK_REFLECT_RECORD(ItemData, [](auto& r) {
  r.Field("title", &ItemData::title);
  r.Field("weight", &ItemData::weight);
  r.Field("colour", &ItemData::colour);
});

// locked, opened, said and pointedAt are not registered as fields; they change through the methods
// listed here.
SNEAK_REFLECT(Door, [](auto& r) {
  r.Field("angle", &Door::angle);
  r.Field("handle", &Door::handle);
  r.Method("Open", &Door::Open);
  r.Method("SetLocked", &Door::SetLocked);
  r.Method("Say", &Door::Say);
  r.Method("SetAngle", &Door::SetAngle);
  r.Method("Point", &Door::Point);
});

SNEAK_REFLECT(Switch, [](auto& r) {
  r.Field("count", &Switch::count);
  r.Field("speed", &Switch::speed);
  r.Field("armed", &Switch::armed);
  r.Field("label", &Switch::label);
  r.Field("offset", &Switch::offset);
  r.Field("turn", &Switch::turn);
  r.Field("tint", &Switch::tint);
  r.Field("kind", &Switch::kind);
  r.Field("codes", &Switch::codes);
  // Registered as a mask, not a number, so it shows as a list, or as "everything" or "nothing"
  // when all bits or none are set.
  r.Mask("mask", &Switch::mask);
  r.Field("door", &Switch::door);
  r.Field("frontDoor", &Switch::frontDoor);
  r.Field("target", &Switch::target);
  r.Field("anchor", &Switch::anchor);
  r.Field("limits", &Switch::limits);
  r.Field("item", &Switch::item);
  r.Field("onPress", &Switch::onPress);
  r.Field("onSlide", &Switch::onSlide);
});

}  // namespace contenttest
