/*
 * Each turn, update picks the hover object, lets a press move the focus to it, and only then sends
 * the click, movement and key events, so these already reach the newly chosen object. With no
 * focus they go to the manager itself, because deliverEvent replaces a null target with the
 * sender.
 */
#include "runtime/FocusManager.h"

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ObjectEvent.h"
#include "net/XafNetwork.h"
#include "platform/InputTypes.h"
#include "runtime/TouchContact.h"
#include "runtime/XafInput.h"

FocusManager::FocusManager() {}

FocusManager::~FocusManager() {
  // Setting the pointers directly, not through setFocus, sends no focus-lost event during
  // destruction.
  pHover.set(nullptr);
  pFocus.set(nullptr);
}

void FocusManager::update(XafBase* root) {
  XAF_ASSERT(input != nullptr);

  // Holding Tab asks pickNth for index 1 instead of 0, which also changes what a press focuses.
  std::int32_t n = input->isKeyDown(platform::DIK_TAB) ? 1 : 0;
  pHover.set(root ? root->pickNth(n) : nullptr);

  TouchContact* first = input->getContact(0);
  if (first && first->bPressed) {
    pressPosition = input->pointerPosition;
    // A press over nothing clears the focus, as the hover object is then null.
    if (pHover.get() != pFocus.get()) setFocus(pHover.get());
  }

  // The limit is strict: a release 1.9 units from the press clicks, one exactly 2.0 away does not.
  if (first && first->bReleased && pressPosition.distance(input->pointerPosition) < CLICK_DISTANCE)
    deliverEvent(FOCUS_EVENT_CLICK, this, pFocus.get());

  const Vector3f& delta = input->pointerDelta;
  if (delta.x != 0.0f || delta.y != 0.0f || delta.z != 0.0f) {
    deliverEvent(FOCUS_EVENT_MOVED, this, pFocus.get());
    if (first && first->bDown) deliverEvent(FOCUS_EVENT_DRAG, this, pFocus.get());
  }

  if (input->getKeyPressed() != 0 || input->typedChar != 0) deliverEvent(FOCUS_EVENT_KEY, this, pFocus.get());

  // No role stays current after the focus events.
  if (network) network->THEROLE = nullptr;
  coreServices().currentRole = nullptr;
}

void FocusManager::setFocus(XafBase* object) {
  XafBase* old = pFocus.get();
  if (object == old) return;
  // Sent while pFocus still holds the old object, so getFocus returns the new one only from the
  // gained event on.
  if (old) deliverEvent(FOCUS_EVENT_LOST, this, old, object);
  pFocus.set(object);
  if (object) deliverEvent(FOCUS_EVENT_GAINED, this, object);
}

bool FocusManager::deliverEvent(std::int32_t code, XafBase* sender, XafBase* target, XafBase* param2) {
  ObjectEvent event;
  event.type = code;
  event.source = sender;
  event.target = target ? target : sender;
  event.manager = this;
  event.param = nullptr;
  event.param2 = param2;
  return XafBase::deliverEvent(&event);
}
