#pragma once
// The remote calls of GameController. On the wire: the class, the target controller, then the
// arguments.

#include "net/RPC.h"

// construct: server and clients, no arguments.
class GameControllerConstructRpc : public RPC {
  XAF_DECLARE_CLASS(GameControllerConstructRpc)

 public:
  explicit GameControllerConstructRpc(XafBase* target = nullptr) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};
