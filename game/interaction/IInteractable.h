#pragma once

// What the look ray and taps talk to. The caller tells an object, in this order over its life with the ray:
// Interact() when the ray first rests on it, TouchOrMouseClickInteract() on a tap or click on it, and
// NonInteract() when the ray leaves it.
class IInteractable {
 public:
  virtual ~IInteractable() = default;
  virtual void Interact() = 0;
  virtual void TouchOrMouseClickInteract() = 0;
  virtual void NonInteract() = 0;
};
