#pragma once
// The system call that reseeds every machine's shared random generator: the current role's
// NetRandom::seed (seed) on server and clients. The wire form is the target (the root object), then
// the seed as four raw little-endian bytes.

#include <cstdint>

#include "net/RPC.h"

class SeedRandomRpc : public RPC {
  XAF_DECLARE_CLASS(SeedRandomRpc)

 public:
  explicit SeedRandomRpc(XafBase* target = nullptr, std::uint32_t seed = 0)
      : RPC(true, true, false, target), seed(seed) {}
  void serialize(Packet& packet) override;
  // The seed as an unnamed 32-bit word property.
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  std::uint32_t seed;
};
