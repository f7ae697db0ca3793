#pragma once
// The engine's remote call behind XafBase::rpcSyncState: the target's state becomes the value and
// its timeInState 0 on every machine, without onStateChange. The wire form is the target, then the
// state as a signed variable-length integer.

#include <cstdint>

#include "net/RPC.h"

class SyncStateRpc : public RPC {
  XAF_DECLARE_CLASS(SyncStateRpc)

 public:
  explicit SyncStateRpc(XafBase* target = nullptr, std::int32_t state = 0)
      : RPC(true, true, false, target), state(state) {}
  void serialize(Packet& packet) override;
  // The state as an unnamed integer property.
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  std::int32_t state;
};
