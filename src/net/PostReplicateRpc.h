#pragma once
// The engine's remote call behind XafBase::rpcPostReplicate: the target's netPostReplicate on every machine.
// Runs on server and clients; the wire form is the target alone.

#include "net/RPC.h"

class PostReplicateRpc : public RPC {
  XAF_DECLARE_CLASS(PostReplicateRpc)

 public:
  explicit PostReplicateRpc(XafBase* target = nullptr) : RPC(true, true, false, target) {}
  void execute() override;
};
