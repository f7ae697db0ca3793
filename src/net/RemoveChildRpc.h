#pragma once
// The engine's remote call behind XafBase::rpcRemoveChild: the target's removeChild (child) on every machine.
// Runs on server and clients; the wire form is the target, then the child as an object pointer.

#include "net/RPC.h"

class RemoveChildRpc : public RPC {
  XAF_DECLARE_CLASS(RemoveChildRpc)

 public:
  explicit RemoveChildRpc(XafBase* target = nullptr, XafBase* child = nullptr)
      : RPC(true, true, false, target), child(child) {}
  void serialize(Packet& packet) override;
  // The child as an unnamed pointer property typed XafBase.
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;
  // Besides the target: the child must be in the target's list and not pinned.
  bool isWellFormed() const override;

  XafBase* child;
};
