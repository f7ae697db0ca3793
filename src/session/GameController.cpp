#include "session/GameController.h"

#include <bit>

#include "core/ChildIterator.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "net/NetRole.h"
#include "core/ObjectRefNode.h"
#include "player/CollisionCircle.h"
#include "player/PeerValues.h"
#include "player/SessionRoot.h"
#include "render/BlenderCamera.h"
#include "render/Camera.h"
#include "render/ContextBlender.h"
#include "render/FontQuad.h"
#include "runtime/AudioAccess.h"
#include "runtime/ProfileManager.h"
#include "runtime/XafAudio.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"
#include "session/GameControllerCalls.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(GameController, Context, 0xff6c9f1e)

namespace {

constexpr std::int32_t KEY_F1 = 59;

void doRawFloat(Packet& packet, float& value) {
  auto bits = std::bit_cast<std::uint32_t>(value);
  packet.doUInt32(bits);
  if (!packet.isWriting()) value = std::bit_cast<float>(bits);
}

MyRootObject* sessionRoot() {
  auto* root = dynamic_cast<MyRootObject*>(SessionRoot::current());
  XAF_ASSERT(root != NULL);
  return root;
}

}  // namespace

GameController::~GameController() {
  if (XafAudio* audio = audioService()) {
    audio->getSystem().stop();
    audio->getSystem().start();
    audio->pCurrentMusic = nullptr;
  }
}

std::size_t GameController::planetIndex() const {
  XAF_ASSERT(PeerValues::isPlanet(planet));
  return static_cast<std::size_t>(planet);
}

// ---- construction ----

void GameController::construct() { GameControllerConstructRpc(this).send(); }

void GameController::registerChild(XafBase* parent, XafBase* child) {
  XAF_ASSERT(THEROLE != NULL);
  XAF_ASSERT(THEROLE->bAllowNewObjectRegistations);
  THEROLE->registerObject(child, 0);
  parent->rpcAddChild(child);
}

void GameController::local_construct() {
  difficulty = SessionRoot::profiles().getDifficulty();
  worldContext = new ContextBlender;
  registerChild(this, worldContext);
  for (XafBase** layer : {&pickupLayer, &enemyShotLayer, &backEffectLayer, &enemyLayer, &playerShotLayer,
                          &weaponEffectLayer, &playerLayer, &effectLayer}) {
    *layer = new XafBase;
    registerChild(worldContext, *layer);
  }
  if (ServerSideScope side; side.runs()) {
    MyRootObject* root = sessionRoot();
    if (Packet* saved = root->savedGames[MyRootObject::SAVEGAME_WAVE].get()) {
      SessionRoot::printLine(u"GameController::local_construct", u"Restored wave progress...");
      serializeSavegame(false, *saved);
      rpcSetState(STATE_RESUME, RESUME_DELAY);
    } else if (Packet* checkpoint = root->savedGames[MyRootObject::SAVEGAME_PLANET].get()) {
      SessionRoot::printLine(u"GameController::local_construct", u"Starting from planet checkpoint...");
      serializeSavegame(true, *checkpoint);
      rpcSetState(STATE_RESUME, RESUME_DELAY);
    } else {
      rpcSetState(STATE_NEW_GAME, 0.0);
    }
  }
}

// ---- replication and saved games ----

void GameController::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  packet.doInt(state);
  packet.doInt(stateGoto);
  auto wireTime = static_cast<float>(timeInState);
  packet.doFloat16(wireTime);
  if (!packet.isWriting()) timeInState = wireTime;
  packet.doPointer(starfield);
  packet.doPointer(worldContext);
  packet.doPointer(hud);
  for (XafBase** layer : {&enemyShotLayer, &pickupLayer, &backEffectLayer, &enemyLayer, &playerShotLayer,
                          &weaponEffectLayer, &playerLayer, &effectLayer})
    packet.doPointer2(*layer);
  for (std::int32_t* counter : {&wave, &planet, &waveInPlanet, &difficulty}) packet.doInt(*counter);
  doRawFloat(packet, waveProgress);
  doRawFloat(packet, planetProgress);
  packet.doInt(music);
  packet.doInt(taintCount);
  packet.doInt(waveStats.healthSpawned);
  packet.doInt(waveStats.damageDone);
  if (!packet.isWriting() && (!PeerValues::isPlanet(planet) || !PeerValues::isDifficulty(difficulty))) {
    packet.markMalformed();
    planet = 0;
    difficulty = 0;
  }
}

void GameController::serializeSavegame(bool bWithoutStats, Packet& packet) {
  for (std::int32_t* counter : {&wave, &planet, &waveInPlanet, &difficulty}) packet.doInt(*counter);
  doRawFloat(packet, waveProgress);
  doRawFloat(packet, planetProgress);
  packet.doInt(taintCount);
  if (!bWithoutStats) {
    planetStats.serialize(packet);
    gameStats.serialize(packet);
  }
  // The profile checks the file's digest, so a bad value here is the program's own fault.
  XAF_ASSERT(PeerValues::isPlanet(planet));
  XAF_ASSERT(PeerValues::isDifficulty(difficulty));
}

// ---- the tick ----

void GameController::tickContents(double time, double dt) {
  if (xaf && !xaf->bRelease && xaf->pXafInput) {
    const float width = static_cast<float>(xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800);
    float zoom = 0.0f;
    if (xaf->pXafInput->wasKeyPressed(KEY_F1)) zoom = -width;
    if (xaf->pXafInput->wasKeyReleased(KEY_F1)) zoom = -static_cast<float>(static_cast<std::int32_t>(width) / 2);
    if (zoom != 0.0f) {
      pCamera->position.z = zoom;
      if (worldContext) worldContext->getBlenderCamera()->home.z = zoom;
    }
  }
  if (ServerSideScope side; side.runs()) {
    MyRootObject* root = sessionRoot();
    if (root->countPlayers() == 0) return;
    if (state == STATE_WAVE_RUNNING && enemyLayer && !enemyLayer->firstChild) rpcSetState(STATE_WAVE_CLEARED, 0.0);
    if (state == STATE_WAVE_RUNNING || state == STATE_WAVE_CLEARED || state == STATE_BOSS_CLEARED) {
      bool bAllOut = true;
      for (ChildIterator it(root->playerInfoList, 0); !it.bDone; it.next())
        if (auto* player = dynamic_cast<PlayerInfo*>(static_cast<XafBase*>(it.current))) bAllOut = bAllOut && player->bOut;
      if (bAllOut) rpcSetState(STATE_GAME_OVER, 0.0);
    }
    waveStats.playTime += dt;
  }
  XafBase::tick(time, dt);
  pruneCircleList(enemyCircles);
  pruneCircleList(playerCircles);
}

void GameController::pruneCircleList(XafBase& list) {
  // A node marked now stays until the next frame's walk.
  for (BasicLink* link = list.firstChild; link;) {
    BasicLink* following = link->next;
    auto* node = static_cast<ObjectRefNode*>(link);
    if (node->bDeleted)
      node->destroy();
    else if (!node->target.get())
      node->bDeleted = true;
    link = following;
  }
}

void GameController::onStateChange() { rpcSyncState(state); }

bool GameController::isProgressIndicatorShown() const {
  if (state != STATE_WAVE_RUNNING || waveStats.healthSpawned <= 0) return false;
  if (isLastWaveOfPlanet()) return true;
  return THEROLE->gameType == NetRole::GAME_LOCAL &&
         SessionRoot::profiles().isUnlockableOptionOn(UNLOCKABLE_PROGRESS_INDICATOR);
}

// ---- drawing ----

void GameController::renderContents() {
  NetRole* role = THEROLE;
  if (role && role->gameType == NetRole::GAME_DOUBLE && role->bSecondClient) {
    if (hud) hud->draw();
    return;
  }
  XafBase::render();
  if (xaf && (xaf->debugLevel & DEBUG_DRAW_BIT)) {
    for (XafBase* list : {&enemyCircles, &playerCircles}) {
      for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        if (auto* circle = dynamic_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(it.current)->target.get()))
          circle->drawDebug();
      }
    }
    if (ServerSideScope side; side.runs()) drawStatisticsPanel();
  }
}

void GameController::drawStatisticsPanel() {
  ResourceManager* resources = coreServices().resourceManager;
  XAF_ASSERT(resources != NULL);
  auto* timeFont = static_cast<FontQuad*>(resources->find(true, u"fontSmall"));
  auto* rowFont = static_cast<FontQuad*>(resources->find(true, u"fontTiny"));
  const UColor white(0xffffffffu);
  const std::int32_t left = 2;
  const Stats* records[] = {&waveStats, &planetStats, &gameStats};
  const char16_t* timeLabels[] = {u"wave time: %.3lf", u"planet time: %.3lf", u"game time: %.3lf"};
  for (int i = 0; i < 3; ++i)
    timeFont->drawTextAt(0.0f, -20.0f * static_cast<float>(i), 0.0f, white, left,
                         formatString(timeLabels[i], records[i]->playTime));
  struct Row {
    const char16_t* label;
    std::int32_t Stats::*counter;
  };
  static constexpr Row ROWS[] = {
      {u"score: %d", &Stats::score},
      {u"shotsFired: %d", &Stats::shotsFired},
      {u"shotsImpacted: %d", &Stats::shotsImpacted},
      {u"missilesUsed: %d", &Stats::missilesUsed},
      {u"livesLost: %d", &Stats::livesLost},
      {u"powerupsSpawned: %d", &Stats::powerupsSpawned},
      {u"powerupsCollected: %d", &Stats::powerupsCollected},
      {u"foodSpawned: %d", &Stats::foodSpawned},
      {u"foodCollected: %d", &Stats::foodCollected},
      {u"coinsSpawned: %d", &Stats::coinsSpawned},
      {u"coinsCollected: %d", &Stats::coinsCollected},
      {u"enemiesSpawned: %d", &Stats::enemiesSpawned},
      {u"enemiesKilled: %d", &Stats::enemiesKilled},
      {u"largestMultikill: %d", &Stats::largestMultikill},
      {u"wavesFlown: %d", &Stats::wavesFlown},
  };
  float y = -100.0f;
  for (const Row& row : ROWS) {
    rowFont->drawTextAt(0.0f, y, 0.0f, white, left, formatString(row.label, waveStats.*row.counter));
    rowFont->drawTextAt(-100.0f, y, 0.0f, white, left, formatString(u"%d", planetStats.*row.counter));
    rowFont->drawTextAt(-150.0f, y, 0.0f, white, left, formatString(u"%d", gameStats.*row.counter));
    y -= 10.0f;
  }
}
