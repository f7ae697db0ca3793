#pragma once
// The engine's remote call behind XafBase::rpcPostConstruct: the target's netPostConstruct on every machine.
// Runs on server and clients; the wire form is the target alone.

#include "net/RPC.h"

class PostConstructRpc : public RPC {
  XAF_DECLARE_CLASS(PostConstructRpc)

 public:
  explicit PostConstructRpc(XafBase* target = nullptr) : RPC(true, true, false, target) {}
  void execute() override;
};
