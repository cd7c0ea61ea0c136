/*
 * Turns pointer events from the InputSystem, and the mouse polled each frame, into handler calls
 * on UI objects. Each pointer id has a record: PointerDown picks its press and drag targets by
 * Raycast, MoveTo starts and feeds drags, and Release ends the press for both PointerUp and
 * PointerCancel. BeginFrame drops old touches, lays out the canvases, then handles mouse, keys and
 * touch controls in that order. Handlers can hide or destroy objects, so targets are kept as
 * references and checked again before each use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/VirtualInput.h"

namespace engine::ui {
namespace {
// Calls `call` on every enabled component of `object` that implements I. The object may lose components
// or be deactivated by a handler; the snapshot keeps the walk safe and later ones are skipped if disabled.
template <class I, class F>
void Send(SceneObject* object, F call) {
  if (!object || !object->activeInHierarchy()) return;
  std::vector<Ref<Component>> handlers;
  // The reference is to a Component, so each handler is cast to that type here and back to its
  // interface for the call.
  for (I* h : object->GetComponents<I>()) handlers.emplace_back(dynamic_cast<Component*>(h));
  for (const Ref<Component>& c : handlers) {
    if (Component* live = c.Get(); live && live->isActiveAndEnabled()) call(*dynamic_cast<I*>(live));
  }
}

// An object hidden or dying during a press counts as gone, so it gets no release, click or end of
// drag.
SceneObject* Alive(const Ref<SceneObject>& ref) {
  SceneObject* o = ref.Get();
  return o && o->activeInHierarchy() && !o->IsDestroying() ? o : nullptr;
}
}  // namespace

namespace {
// A function-local static is built at first use, so registering from another file's static
// initialiser works in whatever order those run.
std::vector<void (*)(World&)>& CompanionSystems() {
  static std::vector<void (*)(World&)> makers;
  return makers;
}
}  // namespace

// The list is read in the EventSystem constructor; a maker registered later is not run for an
// event system that already exists.
void RegisterCompanionSystem(void (*make)(World&)) { CompanionSystems().push_back(make); }

EventSystem::EventSystem(World& world) : world_(world) {
  // Every system the UI touches is made now, while no frame phase is walking the world's systems.
  Screen::Of(world);
  VirtualInput::Of(world);
  for (auto make : CompanionSystems()) make(world);
  InputSystem::Of(world).pointerListeners.push_back([this](const PointerEvent& e) {
    switch (e.kind) {
      case PointerEvent::Kind::Down: PointerDown(e.id, e.position); break;
      case PointerEvent::Kind::Move: PointerMove(e.id, e.position); break;
      case PointerEvent::Kind::Up: PointerUp(e.id, e.position); break;
      case PointerEvent::Kind::Cancel: PointerCancel(e.id); break;
    }
  });
}

EventSystem::Pointer& EventSystem::Get(int id) {
  if (Pointer* p = Find(id)) return *p;
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

EventSystem::Pointer* EventSystem::Find(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int id) const {
  for (const Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

PointerEventData EventSystem::Data(const Pointer& p, Vec2 delta) const {
  return {p.id, p.position, delta, p.pressPosition};
}

// Lays the canvases out again first, so the answer fits the present state. Both walks run
// backwards because what is drawn last lies on top. The element's interactable flag is not tested,
// so a disabled control still stops the pointer.
UiHit EventSystem::Raycast(Vec2 position) {
  std::vector<Canvas*> canvases = CanvasesInDrawOrder(world_);
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const std::vector<UiElement>& elements = (*c)->elements();
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (e->blocksRaycasts && e->graphic->raycastTarget && e->rect.Contains(position)) return {e->object, e->graphic};
    }
  }
  return {};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  const Pointer* p = Find(pointerId);
  return p && Raycast(p->position);
}

bool EventSystem::IsPointerDown(int pointerId) const {
  const Pointer* p = Find(pointerId);
  return p && p->down;
}

// The selection stays when the hit leads to the same select handler; a press elsewhere or on
// nothing clears it.
void EventSystem::DeselectIfSelectionChanged(SceneObject* hit) {
  if (FindHandler<ISelectHandler>(hit) != selected_.Get()) SetSelected(nullptr);
}

void EventSystem::SetSelected(SceneObject* object) {
  SceneObject* old = selected_.Get();
  if (old == object) return;
  // Stored before OnDeselect runs, so that handler sees the new selection and may change it. If it
  // picks another object, the test below keeps OnSelect from reaching the outdated one.
  selected_ = object;
  Send<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
  if (selected_.Get() == object) Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::PointerDown(int id, Vec2 position) {
  Pointer& slot = Get(id);
  if (slot.down) PointerUp(id, slot.position);  // a lost release: end the old press first
  // Fetched again because PointerUp runs handlers, which may have led to changes in the pointer
  // list.
  Pointer& p = Get(id);
  p.position = p.pressPosition = position;
  p.down = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.releasedAt = 0;

  SceneObject* hit = Raycast(position).object;
  DeselectIfSelectionChanged(hit);
  SceneObject* press = FindHandler<IPointerDownHandler>(hit);
  // An object that handles clicks but not presses must still be remembered, as Release compares
  // the release point's handler with it.
  if (!press) press = FindHandler<IPointerClickHandler>(hit);
  p.press = press;
  p.drag = FindHandler<IDragHandler>(hit);
  const PointerEventData data = Data(p, {0, 0});
  Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::MoveTo(Pointer& p, Vec2 position) {
  const Vec2 delta = position - p.position;
  p.position = position;
  if (!p.down || delta == Vec2(0, 0)) return;
  SceneObject* drag = Alive(p.drag);
  if (!drag) return;
  if (!p.dragging) {
    bool threshold = false;
    for (IDragHandler* h : drag->GetComponents<IDragHandler>()) threshold = threshold || h->UseDragThreshold();
    // Measured from the press, so small steps add up: with a threshold of 10, two steps of 6 in
    // one direction start the drag on the second, whose delta is 6, not 12.
    if (threshold && glm::length(position - p.pressPosition) < dragThreshold) return;
    p.dragging = true;
    // A drag that belongs to another object than the press (a scroll area under a button) cancels the click.
    if (p.press.Get() != drag) {
      const PointerEventData up = Data(p, delta);
      Send<IPointerUpHandler>(Alive(p.press), [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
      // With press cleared, Release sends no second OnPointerUp.
      p.press.Reset();
      p.eligibleForClick = false;
    }
    const PointerEventData begin = Data(p, delta);
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
  }
  const PointerEventData data = Data(p, delta);
  // Checked again, since OnBeginDrag may have hidden or destroyed the object.
  Send<IDragHandler>(Alive(p.drag), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerMove(int id, Vec2 position) { MoveTo(Get(id), position); }

void EventSystem::PointerUp(int id, Vec2 position) { Release(id, position, true); }

void EventSystem::PointerCancel(int id) {
  if (Pointer* p = Find(id)) Release(id, p->position, false);
}

// PointerCancel passes click as false, which leaves out the click but still sends the up and the
// end of a drag.
void EventSystem::Release(int id, Vec2 position, bool click) {
  // The last stretch is handled as a move first, so it can still start a drag and cancel the
  // click.
  MoveTo(Get(id), position);
  Pointer& p = Get(id);
  if (!p.down) return;
  // Cleared before OnPointerUp is sent, so IsPointerDown is already false there and a repeated
  // release returns above.
  p.down = false;
  p.releasedAt = frameStamp_;
  const PointerEventData data = Data(p, {0, 0});
  const bool eligible = p.eligibleForClick;
  SceneObject* press = Alive(p.press);
  // Found before OnPointerUp, so a handler that moves the UI cannot change which object the
  // release landed on.
  SceneObject* hit = Raycast(position).object;
  Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (click && press && eligible && FindHandler<IPointerClickHandler>(hit) == press) {
    Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (p.dragging) Send<IEndDragHandler>(Alive(p.drag), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  p.dragging = false;
  p.press.Reset();
  p.drag.Reset();
}

void EventSystem::TypeText(std::string_view utf8) {
  if (InputField* field = focusedField()) field->ProcessText(utf8);
}

InputField* EventSystem::focusedField() const {
  SceneObject* o = selected_.Get();
  if (!o || !o->activeInHierarchy()) return nullptr;
  InputField* field = o->GetComponent<InputField>();
  return field && field->isFocused() ? field : nullptr;
}

void EventSystem::AddCanvas(Canvas* canvas) {
  // A repeated add changes nothing, so a canvas keeps its place among those of equal sortingOrder.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}
void EventSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }
void EventSystem::AddTouchControl(TouchControl* control) {
  if (std::find(touchControls_.begin(), touchControls_.end(), control) == touchControls_.end()) {
    touchControls_.push_back(control);
  }
}
void EventSystem::RemoveTouchControl(TouchControl* control) { std::erase(touchControls_, control); }

void EventSystem::BeginFrame() {
  // Touches released before the previous frame began are gone; the mouse always keeps its position.
  std::erase_if(pointers_,
                [&](const Pointer& p) { return p.id != kMousePointerId && !p.down && p.releasedAt < frameStamp_; });
  // A touch released at stamp 5 is kept by the next BeginFrame, as 5 < 5 fails, and removed by the
  // one after, at stamp 6. Game code thus has a full frame to see the release.
  ++frameStamp_;
  // Keep every UI Transform at its laid-out place from the first frame on, so game code and tweens that
  // read a control's position see where it is drawn.
  CanvasesInDrawOrder(world_);
  FollowMouse();
  TypeKeys();
  // Copied because PublishFrame may add or remove controls; one removed during the walk is
  // skipped, one added waits for the next frame.
  std::vector<TouchControl*> controls = touchControls_;
  for (TouchControl* c : controls) {
    if (std::find(touchControls_.begin(), touchControls_.end(), c) != touchControls_.end()) c->PublishFrame();
  }
}

}  // namespace engine::ui

namespace engine::ui {

// The mouse as a pointer of its own (id -1), for hovering; its clicks arrive as a touch from the input module
// while the mouse acts as a touch, and are handled here otherwise.
void EventSystem::FollowMouse() {
  InputSystem& input = InputSystem::Of(world_);
  const Vec2 at = input.mousePosition();
  if (at != lastInputMouse_) {
    lastInputMouse_ = at;
    PointerMove(kMousePointerId, at);
  }
  if (input.mouseActsAsTouch) return;
  const bool down = input.GetMouseButton(0);
  // Comparing with the state kept from the last call turns a held button into one down and one up.
  if (down && !inputMouseDown_) PointerDown(kMousePointerId, at);
  if (!down && inputMouseDown_) PointerUp(kMousePointerId, at);
  inputMouseDown_ = down;
}

// Desktop typing: the keys pressed this frame become text for the focused input field.
void EventSystem::TypeKeys() {
  if (!focusedField()) return;
  InputSystem& input = InputSystem::Of(world_);
  const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
  std::string typed;
  for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k) {
    if (input.GetKeyDown(static_cast<KeyCode>(k))) {
      // Relies on the letter codes being consecutive: C is 2 past A, so it types 'c', or 'C' with
      // shift. Digits work the same way but ignore shift.
      typed.push_back(static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A))));
    }
  }
  for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k) {
    if (input.GetKeyDown(static_cast<KeyCode>(k)))
      typed.push_back(static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
  }
  // One frame's keys go out as a single string in the order of these checks: letters, digits, then
  // space, backspace and return.
  if (input.GetKeyDown(KeyCode::Space)) typed.push_back(' ');
  if (input.GetKeyDown(KeyCode::Backspace)) typed.push_back('\b');
  if (input.GetKeyDown(KeyCode::Return)) typed.push_back('\n');
  if (!typed.empty()) TypeText(typed);
}

}  // namespace engine::ui
