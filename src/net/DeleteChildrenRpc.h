#pragma once
// The engine's remote call behind XafBase::rpcDeleteChildren: the target's deleteChildren on every machine.
// Runs on server and clients; the wire form is the target alone.

#include "net/RPC.h"

class DeleteChildrenRpc : public RPC {
  XAF_DECLARE_CLASS(DeleteChildrenRpc)

 public:
  explicit DeleteChildrenRpc(XafBase* target = nullptr) : RPC(true, true, false, target) {}
  void execute() override;
  // Besides the target: none of its children is pinned.
  bool isWellFormed() const override;
};
