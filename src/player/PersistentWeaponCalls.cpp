/*
 * Registers six weapon remote calls and implements the chain weapon's two, which run the matching
 * local_ body on their target.
 */
#include "player/PersistentWeaponCalls.h"

#include "player/WeaponChain.h"

// Each ID repeats the one in the header's alias, so change both together.
XAF_REGISTER_GAME_CLASS(WeaponChainFireStartRpc, RPC, 0xbe0d5dd5)
XAF_REGISTER_GAME_CLASS(WeaponChainFireStopRpc, RPC, 0x9a8ad3cd)
XAF_REGISTER_GAME_CLASS(WeaponLaserFireRpc, RPC, 0xa46992ca)
XAF_REGISTER_GAME_CLASS(WeaponLaserSetPowerLevelRpc, RPC, 0x9e538eb5)
XAF_REGISTER_GAME_CLASS(WeaponLightningSetPowerLevelRpc, RPC, 0xa4a7d3c2)
XAF_REGISTER_GAME_CLASS(WeaponPlasmaSetPowerLevelRpc, RPC, 0x0932001c)

const RuntimeClass* WeaponChainCall::getTargetClass() const { return &WeaponChain::staticClass(); }

// The cast is unchecked: target must be a non-null WeaponChain, the class getTargetClass names.
WeaponChain& WeaponChainCall::weapon() const { return *static_cast<WeaponChain*>(target); }

void WeaponChainFireStartRpc::execute() { weapon().local_onFireStart(); }

void WeaponChainFireStopRpc::execute() { weapon().local_onFireStop(); }
