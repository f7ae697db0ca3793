#pragma once
// The remote calls of MyRootObject.

#include "net/RemoteCall.h"
#include "render/Context.h"
#include "session/MyRootObject.h"

// Server and clients: overlay (from a peer one that MyRootObject::mayOpenFromPeer takes: none
// while one is open).
struct SetContextOverlayRpc : RemoteCallClass<SetContextOverlayRpc, 0xc730e76f, ON_SERVER_AND_CLIENTS, MyRootObject,
                                              &MyRootObject::local_setContextOverlay, wire::Object<Context>> {
  using RemoteCallClass::RemoteCallClass;
  bool isWellFormed() const override {
    return RemoteCallClass::isWellFormed() && object().mayOpenFromPeer(argument<0>());
  }
};
using CloseContextOverlayRpc =
    RemoteCall<0x71539314, ON_SERVER_AND_CLIENTS, MyRootObject, &MyRootObject::local_closeContextOverlay>;
// Server, client-callable: the overlay's objectUID.
using RequestCloseContextOverlayRpc = RemoteCall<0x3454081d, ON_SERVER_FROM_CLIENT, MyRootObject,
                                                 &MyRootObject::local_requestCloseContextOverlay, wire::Int>;
// Clients only: text, bBeep.
using AddSystemMessageRpc = RemoteCall<0x58a6fe57, ON_CLIENTS, MyRootObject, &MyRootObject::local_addSystemMessage,
                                       wire::Text<MyRootObject::MAX_MESSAGE_LENGTH>, wire::Bool>;
