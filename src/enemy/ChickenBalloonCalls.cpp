/*
 * Carries the balloon chicken's construct and stage change between machines. Each of the two
 * writes its stage behind the fields of RPC, checks it in isWellFormed and, on execute, runs the
 * matching local_ body on its target. The attack, hit and death calls add only the class they aim
 * at.
 */
#include "enemy/ChickenBalloonCalls.h"

#include "core/Packet.h"
#include "enemy/ChickenBalloon.h"

XAF_REGISTER_GAME_CLASS(ChickenBalloonConstructRpc, RPC, 0xd876c9c4)
XAF_REGISTER_GAME_CLASS(ChickenBalloonSetStageRpc, RPC, 0xe86c699d)
XAF_REGISTER_GAME_CLASS(ChickenBalloonAttackRpc, RPC, 0x5fa81e97)
XAF_REGISTER_GAME_CLASS(ChickenBalloonOnHitRpc, RPC, 0xb143e96e)
XAF_REGISTER_GAME_CLASS(ChickenBalloonOnDeathRpc, RPC, 0x78f9e2a2)

const RuntimeClass* ChickenBalloonCall::getTargetClass() const { return &ChickenBalloon::staticClass(); }

// The cast checks nothing at run time, so it holds only for a target of the class that
// getTargetClass names.
ChickenBalloon& ChickenBalloonCall::chicken() const { return *static_cast<ChickenBalloon*>(target); }

void ChickenBalloonConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(stage);
}

// The program's own call with a bad stage fails its assertion; a peer's, negative ones too, is
// only dropped.
bool ChickenBalloonConstructRpc::isWellFormed() const {
  // A stage of 5 is refused here though the stage call accepts it: no chicken starts out already
  // falling.
  return ChickenBalloonCall::isWellFormed() && isUnconstructed() && ChickenBalloon::isValidStartingStage(stage);
}

void ChickenBalloonConstructRpc::execute() { chicken().local_construct(stage); }

void ChickenBalloonSetStageRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(stage);
}

bool ChickenBalloonSetStageRpc::isWellFormed() const {
  // MAXSTAGE itself passes, because popping the last balloon sends it. There is no isUnconstructed
  // test, since the stage changes on a chicken already in play.
  return ChickenBalloonCall::isWellFormed() && ChickenBalloon::isValidStage(stage);
}

void ChickenBalloonSetStageRpc::execute() { chicken().local_setEnemyStage(stage); }

const RuntimeClass* ChickenBalloonAttackRpc::getTargetClass() const { return &ChickenBalloon::staticClass(); }

const RuntimeClass* ChickenBalloonOnHitRpc::getTargetClass() const { return &ChickenBalloon::staticClass(); }

const RuntimeClass* ChickenBalloonOnDeathRpc::getTargetClass() const { return &ChickenBalloon::staticClass(); }
