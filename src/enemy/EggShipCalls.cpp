/*
 * Registers the egg ship's four remote calls under their wire ids and names EggShip as the target
 * class of each; the cast in the construct call's execute relies on that.
 */
#include "enemy/EggShipCalls.h"

#include "enemy/EggShip.h"

XAF_REGISTER_GAME_CLASS(EggShipConstructRpc, RPC, 0x9b40722f)
XAF_REGISTER_GAME_CLASS(EggShipOnHitRpc, RPC, 0x9831cf59)
XAF_REGISTER_GAME_CLASS(EggShipAttackRpc, RPC, 0x0ad5a6e2)
XAF_REGISTER_GAME_CLASS(EggShipOnDeathRpc, RPC, 0x89d8744d)

const RuntimeClass* EggShipConstructRpc::getTargetClass() const { return &EggShip::staticClass(); }

// Refuses a ship that already has a Navigator or carried holder, since a second construct would
// make both again.
bool EggShipConstructRpc::isWellFormed() const { return EnemyCall::isWellFormed() && isUnconstructed(); }

void EggShipConstructRpc::execute() { static_cast<EggShip*>(target)->local_construct(); }

const RuntimeClass* EggShipOnHitRpc::getTargetClass() const { return &EggShip::staticClass(); }

const RuntimeClass* EggShipAttackRpc::getTargetClass() const { return &EggShip::staticClass(); }

const RuntimeClass* EggShipOnDeathRpc::getTargetClass() const { return &EggShip::staticClass(); }
