#pragma once
// The remote calls of GameController. None may be sent by a client. A value that the game's own
// code would treat as a broken invariant (a messenger or music number that does not exist, a wave
// past the plan) makes a received call malformed, and so does a call that reaches a controller
// whose construct has not run. 16-bit floats are rounded on the sender too, so that its own
// machine runs with the same number.

#include "net/RemoteCall.h"
#include "player/GameObject.h"
#include "player/PeerValues.h"
#include "session/GameController.h"

// The target of every call but the construct: the controller, its children built.
using BuiltController = TargetWhere<GameController, &GameController::isConstructed>;
using MessageText = wire::Text<GameController::MAX_MESSAGE_LENGTH>;

using GameControllerConstructRpc =
    RemoteCall<0xaf993106, ON_SERVER_AND_CLIENTS, GameController, &GameController::local_construct>;
// The state-change call: the entry actions of the state every machine now has. From a peer, only
// while they may run at the controller's planet (GameController::mayRunStateEntry): the clearing
// of a wave past the last planet has no planet to go on to.
using GameControllerStateChangeRpc =
    RemoteCall<0xde571ec5, ON_SERVER_AND_CLIENTS, TargetWhere<GameController, &GameController::mayRunStateEntry>,
               &GameController::local_onStateChange>;
// Clients: messenger, textId, text, seconds.
using SetMessageRpc = RemoteCall<0x500586f2, ON_CLIENTS, BuiltController, &GameController::local_setMessage,
                                 wire::IntWhere<PeerValues::isMessenger>, wire::Int, MessageText, wire::Float16>;
// Clients: hostID, then the arguments of SetMessageRpc.
using SetPlayerMessageRpc =
    RemoteCall<0x63db844d, ON_CLIENTS, BuiltController, &GameController::local_setPlayerMessage, wire::Word32,
               wire::IntWhere<PeerValues::isMessenger>, wire::Int, MessageText, wire::Float16>;
// source (a game object, or null), damage, damageType, position.
using DamageAllEnemiesRpc =
    RemoteCall<0xe4a7457f, ON_SERVER_AND_CLIENTS, BuiltController, &GameController::local_damageAllEnemies,
               wire::Object<GameObject>, wire::Int, wire::Int, wire::Planar>;
// The music number.
using SetMusicRpc = RemoteCall<0xf7af2f18, ON_SERVER_AND_CLIENTS, BuiltController, &GameController::local_setMusic,
                               wire::IntWhere<PeerValues::isMusic>>;
// seconds.
using FadeOutMusicRpc =
    RemoteCall<0xfc462912, ON_SERVER_AND_CLIENTS, BuiltController, &GameController::local_fadeOutMusic, wire::Float16>;
// The wave. Executed when received; the game sends it nowhere.
using SetWaveRpc = RemoteCall<0xeb20ce7e, ON_SERVER_AND_CLIENTS, BuiltController, &GameController::local_setWave,
                              wire::IntWhere<PeerValues::isWave>>;
// Clients: amplitude, duration.
using ShakeScreenRpc = RemoteCall<0x25e2f3ed, ON_CLIENTS, BuiltController, &GameController::local_shakeScreen,
                                  wire::Float16, wire::Float16>;
// Clients: position, radius, bSafe.
using ShowWarningStripRpc = RemoteCall<0x47520931, ON_CLIENTS, BuiltController, &GameController::local_showWarningStrip,
                                       wire::Planar, wire::Float16, wire::Bool>;
