#pragma once
// Turns the pointer and keyboard state of the input service into events for screen objects. It
// tracks the object under the pointer (the hover object) and the focus (the object the last press
// chose), tells both ends of every focus change, and each turn sends the focus the click, drag,
// pointer-moved and key events. Events travel through the event hooks of XafBase.

#include <cstdint>

#include "core/FocusInterface.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "core/XafBase.h"

class XafInput;
class XafNetwork;

// The codes of the events the focus manager sends (ObjectEvent::type).
enum FocusEvent : std::int32_t {
  FOCUS_EVENT_LOST = 2,  // param2: the new focus, or null
  FOCUS_EVENT_GAINED = 3,
  FOCUS_EVENT_CLICK = 4,  // the first contact released close to where it was pressed
  FOCUS_EVENT_DRAG = 5,   // the pointer moved while the first contact is down
  FOCUS_EVENT_KEY = 6,    // a key press (with repeat) or a typed character; read them from the input
  FOCUS_EVENT_MOVED = 7,  // the pointer moved during the turn
};

class FocusManager : public XafBase, public FocusInterface {
 public:
  // A release closer than this (screen units) to the press is a click.
  static constexpr float CLICK_DISTANCE = 2.0f;

  FocusManager();
  // Clears the hover object and the focus first.
  ~FocusManager() override;

  // Once per ticking turn, after the root context's update: hover, press, click, movement and key
  // events; then no network role stays current.
  void update(XafBase* root);
  // Moves the focus: event 2 to the old focus (param2 the new one), event 3 to the new one.
  void setFocus(XafBase* object) override;
  // Sends one event from sender to target (the sender itself when target is null); true when a
  // hook handled it.
  bool deliverEvent(std::int32_t code, XafBase* sender, XafBase* target, XafBase* param2 = nullptr);

  XafBase* getFocus() const override { return pFocus.get(); }
  XafBase* getHover() const { return pHover.get(); }

  // The pointer position (screen units) at the latest press.
  Vector3f pressPosition;
  // Cleared when the object is destroyed; no focus-lost event is sent then.
  WatchedPointer pFocus{this};
  WatchedPointer pHover{this};

  // Wired by the engine once the services exist: the input read by update, and the network module
  // whose current role update clears (null when there is none).
  XafInput* input = nullptr;
  XafNetwork* network = nullptr;
};
