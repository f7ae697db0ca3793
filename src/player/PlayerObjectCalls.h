#pragma once
// The remote calls of PlayerObject. None may be sent by a client. Most run their bodies on the server
// and on every client; say and the server's position run on the clients only. The 16-bit floats are
// rounded on the sender too, so it runs with the numbers the receivers read.

#include "net/RemoteCall.h"
#include "player/GameControllerInterface.h"
#include "player/GameObjectCalls.h"
#include "player/PeerValues.h"
#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"

// Whether the ship has a player record as owner: the bodies that reach the player need one.
inline bool hasPlayer(const PlayerObject& ship) { return dynamic_cast<PlayerRecord*>(ship.owner.get()) != nullptr; }
// Whether the ship is not built yet (a second construct would register a second weapon and circle
// and shift every later UID) and there is a session to build it in.
inline bool isUnconstructedShip(const PlayerObject& ship) {
  return !ship.weapon.get() && !ship.addons.get() && GameControllerAccess::find();
}

// owner (from a peer a player record).
using PlayerObjectConstructRpc =
    RemoteCall<0x40a3bdec, ON_SERVER_AND_CLIENTS, TargetWhere<PlayerObject, &isUnconstructedShip>,
               &PlayerObject::local_construct, wire::AnyObjectThatIs<PlayerRecord>>;
// weapon type, power level.
using PlayerObjectInstallWeaponRpc =
    RemoteCall<0x90a00ca8, ON_SERVER_AND_CLIENTS, TargetWhere<PlayerObject, &hasPlayer>,
               &PlayerObject::local_installWeapon, wire::IntWhere<PeerValues::isWeaponType>, wire::Int>;
// amount, decay rate per second.
using PlayerObjectRecoilRpc = RemoteCall<0x841a31c6, ON_SERVER_AND_CLIENTS, PlayerObject, &PlayerObject::local_recoil,
                                         wire::Float16, wire::Float16>;
// Clients: text key, text, seconds.
using PlayerObjectSayRpc = RemoteCall<0x2519647c, ON_CLIENTS, PlayerObject, &PlayerObject::local_say, wire::Int,
                                      wire::Text<PlayerObject::MAX_SAY_LENGTH>, wire::Float16>;
// Clients: position, force.
using PlayerObjectServerPositionRpc = RemoteCall<0xb28b68c7, ON_CLIENTS, TargetWhere<PlayerObject, &hasPlayer>,
                                                 &PlayerObject::local_serverPosition, wire::Planar, wire::Bool>;
// position.
using PlayerObjectTeleportRpc =
    RemoteCall<0x298a6c14, ON_SERVER_AND_CLIENTS, PlayerObject, &PlayerObject::local_teleport, wire::Planar>;
// heat.
using PlayerObjectSetHeatRpc =
    RemoteCall<0xc2afc840, ON_SERVER_AND_CLIENTS, PlayerObject, &PlayerObject::local_setHeat, wire::Float16>;
// flag. From a peer, the overheat label is placed in the controller's effect layer.
using PlayerObjectOverheatRpc = RemoteCall<0xbc5dc25a, ON_SERVER_AND_CLIENTS, TargetWhere<PlayerObject, &isInSession>,
                                           &PlayerObject::local_setOverheated, wire::Bool>;
// recovery rate (nothing sends it).
using PlayerObjectHeatRecoveryRpc =
    RemoteCall<0x4a7ffa0d, ON_SERVER_AND_CLIENTS, PlayerObject, &PlayerObject::local_setHeatRecovery, wire::Float16>;
// The ship's copies of the game object's state-change and collide calls. They keep their places in
// the class array, which numbers every class on the wire; the ship sends the game object's own.
using PlayerObjectOnStateChangeRpc = GameObjectOnStateChangeCall<0xda09aeab>;
using PlayerObjectOnCollideRpc = GameObjectOnCollideCall<0x0279228f>;
