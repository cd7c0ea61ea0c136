#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// A volume the player (tag exactly "Player") walks into: fires `ontriggerenter`, and with
// `needtocallsomeeventafterdelay` schedules `DelayedEvent` `delaytime` seconds later, once per entry. The
// delayed calls are not cancelled by leaving or by deactivation. Leaving the volume fires nothing: the exit
// event is kept for scenes that wire it, but no contact fires it.
class ontrigger : public engine::Component {
  SNEAK_COMPONENT(ontrigger)
 public:
  engine::Event ontriggerenter;
  engine::Event ontriggerexit;
  engine::Event DelayedEvent;
  bool needtocallsomeeventafterdelay = false;
  float delaytime = 0;

  void OnTriggerEnter(engine::Collider& other) override;
  void callafterdelay() { DelayedEvent.Invoke(); }
};
