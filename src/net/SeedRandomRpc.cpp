#include "net/SeedRandomRpc.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "net/NetRole.h"

XAF_REGISTER_GAME_CLASS(SeedRandomRpc, RPC, 0xcfad751b)

void SeedRandomRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(seed >> (8 * i));
  packet.doBytes(bytes, 4);
  seed = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void SeedRandomRpc::addPropertiesTo(PropertyContainer* container) { addPropertyDWORD(container, u"", &seed); }

void SeedRandomRpc::execute() { THEROLE->netRandom.seed(seed); }
