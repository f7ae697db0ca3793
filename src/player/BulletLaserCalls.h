#pragma once
// The remote calls of the laser beams: the construct call (server and clients) and the flash of a
// strike (clients only). Neither is ever sent by a client.

#include "net/RemoteCall.h"
#include "player/BulletLaser.h"

// owner (any object, or null), muzzle, angle.
using BulletLaserConstructRpc =
    RemoteCall<0xe1d7b2a7, ON_SERVER_AND_CLIENTS, BulletLaser, &BulletLaser::local_construct, wire::Object<XafBase>,
               wire::Planar, wire::Float16>;
// hit, length, deflection. The server, which never runs it, keeps its own values.
using BulletLaserShowBeamRpc = RemoteCall<0x5a35049a, ON_CLIENTS, BulletLaser, &BulletLaser::local_showBeam, wire::Bool,
                                          wire::Float16Kept, wire::Float16Kept>;
