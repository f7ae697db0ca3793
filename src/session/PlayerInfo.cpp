#include "session/PlayerInfo.h"

#include <algorithm>

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "player/GameSession.h"
#include "player/PeerValues.h"
#include "player/PlayerObject.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/MovingTextLabel.h"
#include "runtime/ProfileManager.h"
#include "runtime/Sound.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "session/HudContext.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfoCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(PlayerInfo, XafBase, 0x42d74159)

const PlayerInfo::Bonus PlayerInfo::BONUSES[12] = {
    {0x800080ffu, u"bonusBeep"},  {0x80ff0000u, u"extraLife"}, {0x80ff0000u, u"extraMissile"},
    {0x80ffffffu, u"bonusBeep"},  {0x80ff8000u, u"bonusBeep"}, {0x80ff8000u, u"bonusBeep"},
    {0x80ff00ffu, u"bonusBeep"},  {0x80808080u, u"bonusBeep"}, {0x80ffff00u, u"bonusBeep"},
    {0x8000ff00u, u"bonusBeep"},  {0x8000ffffu, u"bonusBeep"}, {0xc00000ffu, u"bonusBeep"},
};

namespace {

const char16_t* text(int key) {
  XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
  return xaf->pLanguage->getText(key);
}

void playNamedSound(const char16_t* name) {
  XafBase* resource = coreServices().resourceManager ? coreServices().resourceManager->find(true, name) : nullptr;
  XAF_ASSERT(resource != NULL);
  if (auto* sound = dynamic_cast<Sound*>(resource)) sound->play();
}

// The session's running time on this machine: its role's clock.
double runningTime() {
  const NetRole* role = THEROLE;
  return role ? role->roleTime : 0.0;
}

}  // namespace

PlayerInfo::PlayerInfo() {
  NetRole* role = THEROLE;
  if (role && role->gameType == NetRole::GAME_DOUBLE && role->bSecondClient) bPointerSteering = false;
}

PlayerInfo::~PlayerInfo() {
  if (XafBase* shipObject = ship.get()) shipObject->netDelete();
}

bool PlayerInfo::isLocal() const {
  NetRole* role = THEROLE;
  return role && static_cast<std::int32_t>(role->hostUID) == hostID;
}

// ---- replication ----

void PlayerInfo::tick(double time, double dt) {
  if (ServerSideScope side; side.runs() && runningTime() > lastKillTime + MULTIKILL_GAP) {
    Stats& stats = GC->waveStats;
    if (stats.missilesUsed == 0) {
      if (multikillCount > MULTIKILL_MIN_BONUS) giveBonus(BONUS_MULTIKILL, multikillCount);
      stats.largestMultikill = std::max(stats.largestMultikill, multikillCount);
    }
    multikillCount = 0;
  }
  PlayerRecord::tick(time, dt);
}

void PlayerInfo::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  auto raw = static_cast<std::uint32_t>(hostID);
  packet.doUInt32(raw);
  hostID = static_cast<std::int32_t>(raw);
  XafBase* shipObject = ship.get();
  packet.doPointer2(shipObject);
  if (!packet.isWriting()) ship.set(shipObject);
  packet.doUString(name, MAX_NAME_LENGTH);
  packet.doInt(playerID);
  if (!packet.isWriting() && !PeerValues::isPlayerID(playerID)) {
    packet.markMalformed();
    playerID = 0;
  }
  packet.doBool(bOut);
  for (std::int32_t* counter : {&score, &lives, &food, &missiles, &nextExtraLife, &extraLifeStep})
    packet.doInt(*counter);
}

void PlayerInfo::serializeSavegame(std::int32_t part, Packet& packet) {
  if (part == 0) {
    packet.doInt(score);
    if (packet.isWriting()) {
      if (ServerSideScope side; side.runs()) SessionRoot::profiles().setSoloLives(lives);
      packet.doInt(lives);
    } else {
      packet.doInt(lives);
      // A saved game never gives back lives lost after it was saved.
      const std::int32_t profileLives = SessionRoot::profiles().getSoloLives();
      if (profileLives < lives) lives = profileLives;
    }
    for (std::int32_t* counter : {&food, &missiles, &nextExtraLife, &extraLifeStep}) packet.doInt(*counter);
  }
  if (!packet.isWriting()) {
    setScore(score);
    setLives(lives);
    setFood(food);
    setMissiles(missiles);
    setExtraLife(nextExtraLife, extraLifeStep);
  }
}

// ---- senders ----

void PlayerInfo::construct(std::int32_t newHostID, std::int32_t newPlayerID, const UString& newName) {
  PlayerConstructRpc(this, newHostID, newPlayerID, newName).send();
}
void PlayerInfo::setLives(std::int32_t n) { PlayerSetLivesRpc(this, n).send(); }
void PlayerInfo::setExtraLife(std::int32_t next, std::int32_t step) { PlayerSetExtraLifeRpc(this, next, step).send(); }
void PlayerInfo::addScore(std::int32_t points) { PlayerAddScoreRpc(this, points).send(); }
void PlayerInfo::setScore(std::int32_t n) { PlayerSetScoreRpc(this, n).send(); }
void PlayerInfo::giveBonus(std::int32_t type, std::int32_t count) { PlayerGiveBonusRpc(this, type, count).send(); }
void PlayerInfo::setFood(std::int32_t n) { PlayerSetFoodRpc(this, n).send(); }
void PlayerInfo::setMissiles(std::int32_t n) { PlayerSetMissilesRpc(this, n).send(); }

void PlayerInfo::registerKill() {
  lastKillTime = runningTime();
  multikillCount += 1;
  if (ServerSideScope side; side.runs()) {
    const Stats& stats = GC->waveStats;
    if (stats.enemiesKilled == 0 && stats.playTime < EARLY_BIRD_TIME) giveBonus(BONUS_EARLY_BIRD, 0);
  }
}

// ---- bodies ----

void PlayerInfo::local_construct(std::int32_t newHostID, std::int32_t newPlayerID, const UString& newName) {
  XAF_ASSERT(GC->difficulty <= 2);
  XAF_ASSERT(GC->difficulty >= 0);
  nextExtraLife = EXTRA_LIFE_STEPS[GC->difficulty];
  extraLifeStep = EXTRA_LIFE_STEPS[GC->difficulty];
  hostID = newHostID;
  playerID = newPlayerID;
  name = newName;
  XAF_ASSERT(THEROLE != NULL);
  XAF_ASSERT(THEROLE->bAllowNewObjectRegistations);
  auto* made = new PlayerObject;
  THEROLE->registerObject(made, 0);
  made->construct(this);
  made->rpcPostReplicate();
  made->rpcPostConstruct();
  GC->playerLayer->rpcAddChild(made);
  ship.set(made);
  if (ServerSideScope side; side.runs()) {
    auto* root = dynamic_cast<MyRootObject*>(SessionRoot::current());
    XAF_ASSERT(root != NULL);
    for (std::int32_t kind = 0; kind < MyRootObject::SAVEGAME_KINDS; ++kind)
      if (root->savedGames[kind]) serializeSavegame(kind, *root->savedGames[kind]);
  }
}

void PlayerInfo::local_setLives(std::int32_t n) {
  if (bOut) return;
  lives = n;
  if (ServerSideScope side; side.runs() && THEROLE->gameType == NetRole::GAME_LOCAL)
    SessionRoot::profiles().setSoloLives(n);
  if (lives <= 0) bOut = true;
}

void PlayerInfo::local_setExtraLife(std::int32_t next, std::int32_t step) {
  nextExtraLife = next;
  extraLifeStep = step;
}

void PlayerInfo::local_addScore(std::int32_t points) {
  if (bOut) return;
  score = Stats::wrappingAdd(score, points);
  GameSession* session = GC;
  session->waveStats.score = Stats::wrappingAdd(session->waveStats.score, points);
  // A step of 0 (a record restored without one) would never pass the score.
  while (extraLifeStep > 0 && score >= nextExtraLife) {
    setExtraLife(Stats::wrappingAdd(nextExtraLife, extraLifeStep), extraLifeStep);
    giveBonus(BONUS_EXTRA_LIFE, 0);
    setLives(Stats::wrappingAdd(lives, 1));
  }
  if (ClientSideScope side; side.runs() && THEROLE->gameType == NetRole::GAME_LOCAL && points > 0 &&
                            SessionRoot::profiles().isUnlockableOptionOn(UNLOCKABLE_POINTS_INDICATOR)) {
    auto* shipObject = dynamic_cast<Renderable*>(ship.get());
    if (shipObject) {
      auto* font = static_cast<FontQuad*>(coreServices().resourceManager->find(true, u"fontSmallOutline"));
      session->effectLayer->addChild(new MovingTextLabel(font, shipObject->position, formatString(u"+%d", points),
                                                         UColor(0xff00ff00u), Vector3f(0.0f, 64.0f, 0.0f), 0.75));
    }
  }
}

void PlayerInfo::local_setScore(std::int32_t n) { score = n; }

void PlayerInfo::local_giveBonus(std::int32_t type, std::int32_t count) {
  if (!PeerValues::isBonusType(type)) XAF_FATAL(u"Unknown bonus");
  UString bonusName = text(BONUSNAME0 + type);
  UString line;
  if (type == BONUS_WEAPON_SWITCH) {
    XAF_ASSERT(PeerValues::isWeaponType(count));
    bonusName = text(WEAPONNAME0 + count);
  } else if (type == BONUS_CAREER_MEDALS) {
    line = formatString(u"(\x0c%d)", count);
  }
  const std::int32_t points = bonusPoints(type, count, GC->planet);
  if (points > 0) {
    addScore(points);
    line = formatNumber(points);
  }
  if (isLocal()) {
    if (ClientSideScope side; side.runs()) {
      if (auto* hud = dynamic_cast<HudContext*>(GC->hud)) hud->addBonusPopup(UColor(BONUSES[type].colour), bonusName, line);
      playNamedSound(BONUSES[type].sound);
    }
  }
}

void PlayerInfo::local_setFood(std::int32_t n) {
  food = n;
  if (n >= FOOD_PER_MISSILE) {
    setMissiles(missiles + 1);
    giveBonus(BONUS_EXTRA_MISSILE, 0);
    food = 0;
  }
}

void PlayerInfo::local_setMissiles(std::int32_t n) { missiles = n; }

std::int32_t PlayerInfo::bonusPoints(std::int32_t type, std::int32_t count, std::int32_t planet) {
  // In 64 bits, then wrapped to the counter's 32: a count comes from a peer.
  const std::int64_t n = count;
  std::int64_t points = 0;
  switch (type) {
    case BONUS_PECKING_ORDER: points = 500 * n; break;
    case BONUS_EXTRA_LIFE: points = 50000; break;
    case BONUS_MAX_POWER: points = 100000; break;
    case BONUS_WEAPON_SWITCH: points = 1000 * (n + 1); break;
    case BONUS_FIREPOWER: points = 100 * (n + 10); break;
    case BONUS_MULTIKILL: points = 100 * n; break;
    case BONUS_CLEAN_SWEEP: points = 50 * n; break;
    case BONUS_EARLY_BIRD: points = 1000 * static_cast<std::int64_t>(planet); break;
    default: break;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(points));
}
