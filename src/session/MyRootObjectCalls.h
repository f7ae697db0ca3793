#pragma once
// The remote calls of MyRootObject. On the wire: the class, the target root, then the arguments.

#include <cstdint>
#include <utility>

#include "core/UString.h"
#include "net/RPC.h"

class Context;
class MyRootObject;

// A call whose target is the session root.
class MyRootObjectCall : public RPC {
 public:
  using RPC::RPC;
  const RuntimeClass* getTargetClass() const override;
  MyRootObject& root() const;
};

// Server and clients: overlay (object pointer, a Context).
class SetContextOverlayRpc : public MyRootObjectCall {
  XAF_DECLARE_CLASS(SetContextOverlayRpc)

 public:
  explicit SetContextOverlayRpc(XafBase* target = nullptr, Context* overlay = nullptr)
      : MyRootObjectCall(true, true, false, target), overlay(overlay) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  Context* overlay;
};

// Server and clients: no arguments.
class CloseContextOverlayRpc : public MyRootObjectCall {
  XAF_DECLARE_CLASS(CloseContextOverlayRpc)

 public:
  explicit CloseContextOverlayRpc(XafBase* target = nullptr) : MyRootObjectCall(true, true, false, target) {}
  void execute() override;
};

// Server, client-callable: the overlay's objectUID (signed varint).
class RequestCloseContextOverlayRpc : public MyRootObjectCall {
  XAF_DECLARE_CLASS(RequestCloseContextOverlayRpc)

 public:
  explicit RequestCloseContextOverlayRpc(XafBase* target = nullptr, std::int32_t overlayUID = 0)
      : MyRootObjectCall(true, false, true, target), overlayUID(overlayUID) {}
  void serialize(Packet& packet) override;
  void execute() override;

  std::int32_t overlayUID;
};

// Clients only: text (at most 256 characters), bBeep (one bit).
class AddSystemMessageRpc : public MyRootObjectCall {
  XAF_DECLARE_CLASS(AddSystemMessageRpc)

 public:
  explicit AddSystemMessageRpc(XafBase* target = nullptr, UString text = UString(), bool bBeep = false)
      : MyRootObjectCall(false, true, false, target), text(std::move(text)), bBeep(bBeep) {}
  void serialize(Packet& packet) override;
  void execute() override;

  UString text;
  bool bBeep;
};
