#pragma once
// The engine's remote call behind XafBase::rpcSetState: XafBase::local_setState (state, delay) on
// every machine. The wire form is the target, the state as a signed variable-length integer, then
// the delay as a 16-bit float: the delay is rounded to single precision before it is written, so a
// client sees it at 16-bit precision.

#include <cstdint>

#include "net/RPC.h"

class SetStateRpc : public RPC {
  XAF_DECLARE_CLASS(SetStateRpc)

 public:
  explicit SetStateRpc(XafBase* target = nullptr, std::int32_t state = 0, double delay = 0.0)
      : RPC(true, true, false, target), state(state), delay(delay) {}
  void serialize(Packet& packet) override;
  // The state as an unnamed integer property, the delay as an unnamed double property.
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  std::int32_t state;
  double delay;
};
