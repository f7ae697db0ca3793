/*
 * Packs the arguments of the root object's overlay and system message calls behind the RPC base's
 * own fields, and on execution hands them to the matching local_ body of the target object.
 */
#include "session/MyRootObjectCalls.h"

#include "core/Packet.h"
#include "render/Context.h"
#include "session/MyRootObject.h"

XAF_REGISTER_GAME_CLASS(SetContextOverlayRpc, RPC, 0xc730e76f)
XAF_REGISTER_GAME_CLASS(CloseContextOverlayRpc, RPC, 0x71539314)
XAF_REGISTER_GAME_CLASS(RequestCloseContextOverlayRpc, RPC, 0x3454081d)
XAF_REGISTER_GAME_CLASS(AddSystemMessageRpc, RPC, 0x58a6fe57)

const RuntimeClass* MyRootObjectCall::getTargetClass() const { return &MyRootObject::staticClass(); }

// The cast is unchecked: it holds only while target really is of the class that getTargetClass()
// names.
MyRootObject& MyRootObjectCall::root() const { return *static_cast<MyRootObject*>(target); }

void SetContextOverlayRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(overlay);
}

// An overlay that did not resolve to an object fails the check, on top of what the base refuses.
bool SetContextOverlayRpc::isWellFormed() const { return MyRootObjectCall::isWellFormed() && overlay; }

void SetContextOverlayRpc::execute() { root().local_setContextOverlay(overlay); }

void CloseContextOverlayRpc::execute() { root().local_closeContextOverlay(); }

void RequestCloseContextOverlayRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(overlayUID);
}

void RequestCloseContextOverlayRpc::execute() { root().local_requestCloseContextOverlay(overlayUID); }

void AddSystemMessageRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The text is bounded on the wire, and bBeep must stay behind it for both ends to agree.
  packet.doUString(text, MyRootObject::MAX_MESSAGE_LENGTH);
  packet.doBool(bBeep);
}

void AddSystemMessageRpc::execute() { root().local_addSystemMessage(text, bBeep); }
