/*
 * Carries calls on the game controller between machines as packets: each class here holds one
 * call's arguments and replays it on the controller. serialize() both writes and reads, so a
 * single list of fields fixes the packet layout for sender and receiver. isWellFormed() tests the
 * target and, for some calls, the range of an argument, and execute() passes the fields to the
 * matching local_ method. Since execute() casts the target without a test of its own, it relies on
 * the checks having passed first.
 */
#include "session/GameControllerCalls.h"

#include "core/Packet.h"
#include "player/GameObject.h"
#include "player/PeerValues.h"
#include "session/GameController.h"

XAF_REGISTER_GAME_CLASS(GameControllerConstructRpc, RPC, 0xaf993106)
XAF_REGISTER_GAME_CLASS(SetMessageRpc, RPC, 0x500586f2)
XAF_REGISTER_GAME_CLASS(SetPlayerMessageRpc, RPC, 0x63db844d)
XAF_REGISTER_GAME_CLASS(DamageAllEnemiesRpc, RPC, 0xe4a7457f)
XAF_REGISTER_GAME_CLASS(SetMusicRpc, RPC, 0xf7af2f18)
XAF_REGISTER_GAME_CLASS(FadeOutMusicRpc, RPC, 0xfc462912)
XAF_REGISTER_GAME_CLASS(SetWaveRpc, RPC, 0xeb20ce7e)
XAF_REGISTER_GAME_CLASS(ShakeScreenRpc, RPC, 0x25e2f3ed)
XAF_REGISTER_GAME_CLASS(ShowWarningStripRpc, RPC, 0x47520931)

namespace {

// A 16-bit float argument: the sender keeps the value the receivers will read, so that its own
// machine runs with the same number.
void doFloat16(Packet& packet, float& value) {
  // Rounding changes the caller's field itself, so an execute() that follows serialize() on the
  // sending machine uses the rounded number.
  if (packet.isWriting()) value = Packet::roundFloat16(value);
  packet.doFloat16(value);
}

// Sends all 32 bits unchanged by way of an unsigned value: -1 travels as 0xFFFFFFFF and is turned
// back into -1. When writing, the last line just gives the field its own value again.
void doRawInt(Packet& packet, std::int32_t& value) {
  auto raw = static_cast<std::uint32_t>(value);
  packet.doUInt32(raw);
  value = static_cast<std::int32_t>(raw);
}

}  // namespace

// ---- the target ----

const RuntimeClass* GameControllerCall::getTargetClass() const { return &GameController::staticClass(); }

// The order matters: controller() uses the target pointer, so it is reached only after the base
// check has passed.
bool GameControllerCall::isWellFormed() const { return RPC::isWellFormed() && controller().isConstructed(); }

GameController& GameControllerCall::controller() const { return *static_cast<GameController*>(target); }

const RuntimeClass* GameControllerConstructRpc::getTargetClass() const { return &GameController::staticClass(); }

// Does its own cast and adds no isConstructed() test, because this is the call that runs
// local_construct().
void GameControllerConstructRpc::execute() { static_cast<GameController*>(target)->local_construct(); }

// ---- messages ----

void SetMessageRpc::serialize(Packet& packet) {
  // The base class's part goes first, then the fields in a fixed order; changing that order
  // changes the packet layout.
  RPC::serialize(packet);
  packet.doInt(messenger);
  packet.doInt(textId);
  packet.doUString(text, GameController::MAX_MESSAGE_LENGTH);
  doFloat16(packet, seconds);
}

bool SetMessageRpc::isWellFormed() const { return GameControllerCall::isWellFormed() && PeerValues::isMessenger(messenger); }

void SetMessageRpc::execute() { controller().local_setMessage(messenger, textId, text, seconds); }

void SetPlayerMessageRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Unlike the doInt() fields around it, the host ID goes as a raw 32-bit pattern.
  doRawInt(packet, hostID);
  packet.doInt(messenger);
  packet.doInt(textId);
  packet.doUString(text, GameController::MAX_MESSAGE_LENGTH);
  doFloat16(packet, seconds);
}

bool SetPlayerMessageRpc::isWellFormed() const {
  return GameControllerCall::isWellFormed() && PeerValues::isMessenger(messenger);
}

void SetPlayerMessageRpc::execute() { controller().local_setPlayerMessage(hostID, messenger, textId, text, seconds); }

// ---- damage ----

void DamageAllEnemiesRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(source);
  packet.doInt(damage);
  packet.doInt(damageType);
  doFloat16(packet, position.x);
  doFloat16(packet, position.y);
  // Height is not sent. Zeroing it in both directions gives the sender the same position as the
  // receivers.
  position.z = 0.0f;
}

void DamageAllEnemiesRpc::execute() { controller().local_damageAllEnemies(source, damage, damageType, position); }

// ---- music ----

void SetMusicRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(music);
}

bool SetMusicRpc::isWellFormed() const { return GameControllerCall::isWellFormed() && PeerValues::isMusic(music); }

void SetMusicRpc::execute() { controller().local_setMusic(music); }

void FadeOutMusicRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  doFloat16(packet, seconds);
}

void FadeOutMusicRpc::execute() { controller().local_fadeOutMusic(seconds); }

// ---- the wave ----

void SetWaveRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(wave);
}

// Tests the wave number that execute() will pass to local_setWave().
bool SetWaveRpc::isWellFormed() const { return GameControllerCall::isWellFormed() && PeerValues::isWave(wave); }

void SetWaveRpc::execute() { controller().local_setWave(wave); }

// ---- the screen ----

void ShakeScreenRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  doFloat16(packet, amplitude);
  doFloat16(packet, duration);
}

void ShakeScreenRpc::execute() { controller().local_shakeScreen(amplitude, duration); }

void ShowWarningStripRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  doFloat16(packet, position.x);
  doFloat16(packet, position.y);
  // As with the damage position, z is left out of the packet and set to zero on both sides.
  position.z = 0.0f;
  doFloat16(packet, radius);
  packet.doBool(bSafe);
}

void ShowWarningStripRpc::execute() { controller().local_showWarningStrip(position, radius, bSafe); }
