/*
 * Reseeds the current role's generator with a value that one serialize both writes and reads after
 * the base's fields; THEROLE must be set.
 */
#include "net/SeedRandomRpc.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "net/NetRole.h"

XAF_REGISTER_GAME_CLASS(SeedRandomRpc, RPC, 0xcfad751b)

void SeedRandomRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doUInt32(seed);
}

void SeedRandomRpc::addPropertiesTo(PropertyContainer* container) { addPropertyDWORD(container, u"", &seed); }

void SeedRandomRpc::execute() { THEROLE->netRandom.seed(seed); }
