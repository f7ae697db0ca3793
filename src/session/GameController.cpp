/*
 * Keeps a game's counters, layers and states in step across machines: a command such as setMusic
 * only sends a call, and the local_ method of the same name does the work where the call arrives.
 * construct() has to run first, because local_construct builds the starfield, layers and HUD that
 * the other bodies use. After that the server's tickContents watches the enemy layer and the
 * players and asks for the state changes. The counters also travel as data, through
 * serializeFields to a peer and through SavedProgress to a saved game; both readers check the
 * values together and keep the old ones if the check fails.
 */
#include "session/GameController.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ObjectRefNode.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "platform/AudioMixer.h"
#include "player/CollisionCircle.h"
#include "player/GameEffects.h"
#include "player/GameObject.h"
#include "player/PeerValues.h"
#include "player/SessionRoot.h"
#include "render/BlenderCamera.h"
#include "render/Camera.h"
#include "render/ContextBlender.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "runtime/AudioAccess.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/SoundStream.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"
#include "session/GameControllerCalls.h"
#include "session/HudContext.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "session/StarfieldContext.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(GameController, Context, 0xff6c9f1e)

namespace {

constexpr std::int32_t KEY_F1 = 59;

// Carries the float as its 32-bit pattern, so it arrives bit for bit: 1.0f travels as 0x3f800000.
// When writing, value is left untouched.
void doRawFloat(Packet& packet, float& value) {
  auto bits = std::bit_cast<std::uint32_t>(value);
  packet.doUInt32(bits);
  if (!packet.isWriting()) value = std::bit_cast<float>(bits);
}

// Whether the frame a peer's copy of the controller names may be the controller's. The overlays
// are held apart, which no member of the frame may be (Packet::doPinnedPointer).
bool isFrameFromPeer(const GameController& gc) {
  // Every wave and planet sets the stars' speed.
  return xafCast<const StarfieldContext>(gc.starfield) != nullptr;
}

}  // namespace

GameController::~GameController() {
  if (XafAudio* audio = audioService()) {
    audio->getSystem().stop();
    audio->getSystem().start();
    // local_setMusic returns early when the wanted stream is already pCurrentMusic. Left set, this
    // pointer would make the next game skip starting the same music, which has just been stopped
    // here.
    audio->pCurrentMusic = nullptr;
  }
}

MyRootObject& GameController::sessionRoot() {
  auto* root = xafCast<MyRootObject>(SessionRoot::current());
  XAF_ASSERT(root != NULL);
  return *root;
}

bool GameController::isLocalGame() {
  XAF_ASSERT(THEROLE != NULL);
  return THEROLE->gameType == NetRole::GAME_LOCAL;
}

std::size_t GameController::planetIndex() const {
  // Has to precede the cast: a negative planet would become a huge index into the per-planet
  // tables.
  XAF_ASSERT(PeerValues::isPlanet(planet));
  return static_cast<std::size_t>(planet);
}

// ---- construction ----

void GameController::construct() { GameControllerConstructRpc(this).send(); }

void GameController::registerChild(XafBase* parent, XafBase* child) {
  // Registration comes before linking, so the child is already known to the role when rpcAddChild
  // receives it.
  registerNewObject(child)->bPinned = true;
  parent->rpcAddChild(child);
}

void GameController::local_construct() {
  // The profile's choice is only the starting value: a saved game restored further down replaces
  // it with the difficulty in its record.
  difficulty = SessionRoot::profiles().getDifficulty();
  starfield = new StarfieldContext;
  registerChild(this, starfield);
  worldContext = new ContextBlender;
  registerChild(this, worldContext);
  hud = new HudContext;
  registerChild(this, hud);
  // This is the order in which the layers are registered, so it must be the same on every machine.
  // serializeFields lists enemyShotLayer before pickupLayer; that order belongs to the packet
  // alone and need not match this one.
  for (XafBase** layer : {&pickupLayer, &enemyShotLayer, &backEffectLayer, &enemyLayer, &playerShotLayer,
                          &weaponEffectLayer, &playerLayer, &effectLayer}) {
    *layer = new XafBase;
    registerChild(worldContext, *layer);
  }
  // Only the server chooses the opening state. A wave save is looked for first, so it wins over a
  // planet checkpoint when both exist. The flag given to serializeSavegame must match how each was
  // stored: the wave save holds the statistics, the checkpoint does not.
  if (ServerSideScope side; side.runs()) {
    MyRootObject* root = &sessionRoot();
    if (Packet* saved = root->savedGames[MyRootObject::SAVEGAME_WAVE].get()) {
      SessionRoot::printLine(u"GameController::local_construct", u"Restored wave progress...");
      serializeSavegame(false, *saved);
      rpcSetState(STATE_PLANET_TITLE, RESUME_DELAY);
    } else if (Packet* checkpoint = root->savedGames[MyRootObject::SAVEGAME_PLANET].get()) {
      SessionRoot::printLine(u"GameController::local_construct", u"Starting from planet checkpoint...");
      serializeSavegame(true, *checkpoint);
      rpcSetState(STATE_PLANET_TITLE, RESUME_DELAY);
    } else {
      rpcSetState(STATE_NEW_GAME, 0.0);
    }
  }
}

// On planet 5 every state from 1 to 18 passes. On planet 13, after the win, 9 and 13 to 18 pass,
// while 7, 8 and 10 are refused. State 8 does occur there for a moment, as the clearing of the
// last wave moves planet on; serializeFields allows that case itself, so that a state call still
// cannot bring it.
bool GameController::mayEnterState(std::int32_t newState) const {
  if (newState == 0) return true;
  if (newState < STATE_NEW_GAME || newState > STATE_LEAVE) return false;
  if (PeerValues::isPlanet(planet)) return true;
  return planet == LAST_PLANET + 1 && (newState == STATE_SAVE_PROGRESS || newState >= STATE_ALL_OUT);
}

bool GameController::isConstructed() const {
  const XafBase* children[] = {starfield,  worldContext,    pickupLayer,       enemyShotLayer, backEffectLayer,
                               enemyLayer, playerShotLayer, weaponEffectLayer, playerLayer,    effectLayer};
  for (const XafBase* child : children)
    if (!child) return false;
  // The HUD is tested through getHud, so an object of another class in hud counts as missing too.
  return getHud() != nullptr;
}

HudContext* GameController::getHud() const { return dynamic_cast<HudContext*>(hud); }

// ---- replication and saved games ----

void GameController::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  // A copy the controller refuses changes none of its own fields: they are put back as they were.
  std::optional<CopiedFields> kept;
  // Taken after the base class has read its part, so a later restore does not undo what that part
  // changed. Writing alters nothing and needs no copy.
  if (!packet.isWriting()) kept.emplace(*this);
  packet.doInt(state);
  packet.doInt(stateGoto);
  auto wireTime = static_cast<float>(timeInState);
  // timeInState is a double but travels through a float, so a reader gets a rounded time. The
  // writer's own value keeps its full precision.
  packet.doFloat16(wireTime);
  if (!packet.isWriting()) timeInState = wireTime;
  // The frame the construct built: a peer names it once (to a machine that joins late) and never
  // another.
  packet.doPinnedPointer(starfield);
  packet.doPinnedPointer(worldContext);
  packet.doPinnedPointer(hud);
  for (XafBase** layer : {&enemyShotLayer, &pickupLayer, &backEffectLayer, &enemyLayer, &playerShotLayer,
                          &weaponEffectLayer, &playerLayer, &effectLayer})
    packet.doPinnedPointer(*layer);
  if (!packet.isWriting() && !isFrameFromPeer(*this)) packet.markMalformed();
  for (std::int32_t* counter : {&wave, &planet, &waveInPlanet, &difficulty}) packet.doInt(*counter);
  doRawFloat(packet, waveProgress);
  doRawFloat(packet, planetProgress);
  packet.doInt(music);
  packet.doInt(taintCount);
  packet.doInt(waveStats.healthSpawned);
  packet.doInt(waveStats.damageDone);
  // Every machine decides the clean sweep from these two: a client that joins during a wave starts
  // from the server's counts.
  packet.doInt(waveStats.enemiesSpawned);
  packet.doInt(waveStats.enemiesKilled);
  if (packet.isWriting()) return;
  // Past the last planet (planet 13) the game has been won: the last wave's clearing moved it
  // there, and the game's end follows.
  const bool bPlanetKnown = PeerValues::isPlanet(planet) || planet == LAST_PLANET + 1;
  // The state was read before the planet it depends on, so this test has to wait until both are
  // in. Planet 13 with state 8 passes through the second half; planet 13 with state 7 fails both.
  const bool bStateKnown = mayEnterState(state) || (planet == LAST_PLANET + 1 && state == STATE_WAVE_CLEARED);
  if (!bPlanetKnown || !bStateKnown || !PeerValues::isDifficulty(difficulty) || !PeerValues::isMusic(music))
    packet.markMalformed();
  // The test also covers marks set further up, such as a refused starfield, so every failure ends
  // in the same restore. kept holds a value here because the writing path has already returned.
  if (packet.isMalformed()) kept->restore(*this);
}

GameController::CopiedFields::CopiedFields(const GameController& gc)
    : state(gc.state),
      stateGoto(gc.stateGoto),
      timeInState(gc.timeInState),
      starfield(gc.starfield),
      worldContext(gc.worldContext),
      hud(gc.hud),
      layers{gc.enemyShotLayer,  gc.pickupLayer,       gc.backEffectLayer, gc.enemyLayer,
             gc.playerShotLayer, gc.weaponEffectLayer, gc.playerLayer,     gc.effectLayer},
      progress{gc.wave, gc.planet, gc.waveInPlanet, gc.difficulty},
      waveProgress(gc.waveProgress),
      planetProgress(gc.planetProgress),
      music(gc.music),
      taintCount(gc.taintCount),
      waveStats(gc.waveStats) {}

void GameController::CopiedFields::restore(GameController& gc) const {
  gc.state = state;
  gc.stateGoto = stateGoto;
  gc.timeInState = timeInState;
  gc.starfield = starfield;
  gc.worldContext = worldContext;
  gc.hud = hud;
  std::size_t index = 0;
  // The layers are matched by position alone: index 0 is enemyShotLayer and index 7 effectLayer,
  // as in the constructor's list. A change to one list without the other would swap layers after a
  // refused packet, and nothing would fail to compile.
  for (XafBase** layer : {&gc.enemyShotLayer, &gc.pickupLayer, &gc.backEffectLayer, &gc.enemyLayer, &gc.playerShotLayer,
                          &gc.weaponEffectLayer, &gc.playerLayer, &gc.effectLayer})
    *layer = layers[index++];
  index = 0;
  // Matched by position as well, in the order wave, planet, waveInPlanet, difficulty.
  for (std::int32_t* counter : {&gc.wave, &gc.planet, &gc.waveInPlanet, &gc.difficulty}) *counter = progress[index++];
  gc.waveProgress = waveProgress;
  gc.planetProgress = planetProgress;
  gc.music = music;
  gc.taintCount = taintCount;
  gc.waveStats = waveStats;
}

void GameController::netPostReplicate() {
  // A client that joins during a game hears the music that plays.
  if (ClientSideScope side; side.runs()) local_setMusic(music);
}

// The order of these calls is the stored format, so moving one makes existing saved games read
// wrongly. The statistics come last, which makes the short form an exact beginning of the long
// one.
void GameController::SavedProgress::serialize(bool bWithoutStats, Packet& packet) {
  for (std::int32_t* counter : {&wave, &planet, &waveInPlanet, &difficulty}) packet.doInt(*counter);
  doRawFloat(packet, waveProgress);
  doRawFloat(packet, planetProgress);
  packet.doInt(taintCount);
  if (!bWithoutStats) {
    planetStats.serialize(packet);
    gameStats.serialize(packet);
  }
}

bool GameController::SavedProgress::isValid() const {
  std::int32_t wavePlanet = 0, wavePlace = 0;
  // The wave number alone determines the planet and the place in it, so the two stored values must
  // agree with the computed ones. locateWave has to stand first: the comparisons rely on the
  // outputs it sets.
  return locateWave(wave, wavePlanet, wavePlace) && wavePlanet == planet && wavePlace == waveInPlanet &&
         PeerValues::isDifficulty(difficulty);
}

bool GameController::locateWave(std::int32_t wave, std::int32_t& planetOut, std::int32_t& waveInPlanetOut) {
  // This range check is what ends the loop below: a wave beyond the plan would run past the end of
  // the table. On false the two outputs keep their old values.
  if (!PeerValues::isWave(wave)) return false;
  std::int32_t remainder = wave;
  std::size_t index = 0;
  while (remainder >= WAVES_PER_PLANET[index]) remainder -= WAVES_PER_PLANET[index++];
  planetOut = static_cast<std::int32_t>(index);
  waveInPlanetOut = remainder;
  return true;
}

void GameController::serializeSavegame(bool bWithoutStats, Packet& packet) {
  // The braces fill the record by position, so they must follow the field order of SavedProgress.
  // Swapping two of the integer counters would still compile and would store them under each
  // other's place.
  SavedProgress record{wave,           planet,     waveInPlanet, difficulty, waveProgress,
                       planetProgress, taintCount, planetStats,  gameStats};
  record.serialize(bWithoutStats, packet);
  if (packet.isWriting()) return;
  // A saved game is a file the user can edit and re-sign: a record that does not hold together is
  // refused rather than trusted.
  if (packet.isMalformed() || !record.isValid()) {
    packet.markMalformed();
    return;
  }
  wave = record.wave;
  planet = record.planet;
  waveInPlanet = record.waveInPlanet;
  difficulty = record.difficulty;
  waveProgress = record.waveProgress;
  planetProgress = record.planetProgress;
  taintCount = record.taintCount;
  // A checkpoint carries no statistics, so the controller's own are left alone rather than
  // assigned from a record that did not read any.
  if (!bWithoutStats) {
    planetStats = record.planetStats;
    gameStats = record.gameStats;
  }
}

bool GameController::isSavegameValid(std::int32_t kind, const Packet& packet) {
  Packet copy(packet.getFlags(), packet.getLength());
  std::copy(packet.getData(), packet.getData() + packet.getLength(), copy.getData());
  copy.setReceived(packet.getLength());
  SavedProgress record;
  // Only SAVEGAME_WAVE turns the flag to false and has the statistics read; any other kind is read
  // in the short form.
  record.serialize(kind != MyRootObject::SAVEGAME_WAVE, copy);
  if (copy.isMalformed() || !record.isValid()) return false;
  if (kind != MyRootObject::SAVEGAME_WAVE) return true;
  PlayerInfo::SavedCounters counters;
  // The player's counters lie directly behind the statistics in a wave save, so they can be read
  // only after the record has consumed everything before them.
  counters.serialize(copy);
  return !copy.isMalformed() && counters.lives >= 1;
}

// ---- the tick ----

void GameController::tickContents(double time, double dt) {
  if (xaf && !xaf->bRelease && xaf->pXafInput) {
    const float width = static_cast<float>(xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800);
    float zoom = 0.0f;
    if (xaf->pXafInput->wasKeyPressed(KEY_F1)) zoom = -width;
    // With a width of 800 the camera goes to -800 when the key is pressed and back to -400 on
    // release. The halving is done in whole numbers, so a width of 801 also gives -400.
    if (xaf->pXafInput->wasKeyReleased(KEY_F1)) zoom = -static_cast<float>(static_cast<std::int32_t>(width) / 2);
    // Zero stands for "no key event in this tick", in which case both cameras are left where they
    // are.
    if (zoom != 0.0f) {
      pCamera->position.z = zoom;
      if (worldContext) worldContext->getBlenderCamera()->home.z = zoom;
    }
  }
  if (ServerSideScope side; side.runs()) {
    MyRootObject* root = &sessionRoot();
    // This leaves the whole tick, not just the server's checks: the children are not ticked and
    // worldTicks stands still. It also keeps an empty player list from reaching the loop below,
    // where bAllOut would stay true and end the game.
    if (root->countPlayers() == 0) return;
    // An empty enemyLayer is the only sign that a wave is over. The next test names
    // STATE_WAVE_CLEARED too, so the check for players out of lives runs whether or not this call
    // has already changed state.
    if (state == STATE_WAVE_RUNNING && enemyLayer && !enemyLayer->firstChild) rpcSetState(STATE_WAVE_CLEARED, 0.0);
    if (state == STATE_WAVE_RUNNING || state == STATE_WAVE_CLEARED || state == STATE_PLANET_CLEARED) {
      bool bAllOut = true;
      for (ChildIterator it(root->playerInfoList, 0); !it.bDone; it.next())
        if (auto* player = xafCast<PlayerInfo>(static_cast<XafBase*>(it.current))) bAllOut = bAllOut && player->bOut;
      // Asked for after the cleared state, so when the last enemy and the last player go in the
      // same tick, this request is the later of the two.
      if (bAllOut) rpcSetState(STATE_ALL_OUT, 0.0);
    }
    // Runs in every state, not only while a wave is being fought, and only in the server's part,
    // so a client's playTime does not grow here.
    waveStats.playTime += dt;
  }
  ++worldTicks;
  XafBase::tick(time, dt);
  // The lists are pruned after the children have ticked, so a circle that disappeared during this
  // tick is already noticed now.
  pruneCircleList(enemyCircles);
  pruneCircleList(playerCircles);
}

void GameController::pruneCircleList(XafBase& list) {
  // A node marked now stays until the next frame's walk.
  for (BasicLink* link = list.firstChild; link;) {
    // Read before destroy(), after which the node's own link can no longer be relied on.
    BasicLink* following = link->next;
    auto* node = static_cast<ObjectRefNode*>(link);
    if (node->bDeleted)
      node->destroy();
    else if (!node->target.get())
      node->bDeleted = true;
    link = following;
  }
}

void GameController::onStateChange() {
  // The state goes out before the state-change call because the receiver looks at its own state:
  // mayRunStateEntry checks it and local_onStateChange picks the entry actions by it.
  rpcSyncState(state);
  GameControllerStateChangeRpc(this).send();
}

bool GameController::isProgressIndicatorShown() const {
  if (state != STATE_WAVE_RUNNING || waveStats.healthSpawned <= 0) return false;
  // planetIndex asserts a planet of the table. The state test above comes first for that reason:
  // mayEnterState lets a wave run only on such a planet, never on 13.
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
        // A node stays listed for a while after its circle is gone, until pruneCircleList destroys
        // it, so the target can be null here.
        if (auto* circle = dynamic_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(it.current)->target.get()))
          circle->drawDebug();
      }
    }
    if (ServerSideScope side; side.runs()) drawStatisticsPanel();
  }
}

// Draws the three play times at y 0, -20 and -40, then one line per counter from y -100 down in
// steps of 10. The 15 rows end at y -240; a further row goes below that. The columns stand at x 0
// for the wave, -100 for the planet and -150 for the game.
void GameController::drawStatisticsPanel() {
  auto* timeFont = findFont(u"fontSmall");
  auto* rowFont = findFont(u"fontTiny");
  const UColor white(0xffffffffu);
  const std::int32_t left = 2;
  const Stats* records[] = {&waveStats, &planetStats, &gameStats};
  const char16_t* timeLabels[] = {u"wave time: %.3lf", u"planet time: %.3lf", u"game time: %.3lf"};
  for (int i = 0; i < 3; ++i)
    timeFont->drawTextAt(0.0f, -20.0f * static_cast<float>(i), 0.0f, white, left,
                         formatString(timeLabels[i], records[i]->playTime));
  struct Row {
    const char16_t* label;
    // A pointer to the member rather than a value, so that one row can read the same counter from
    // all three records.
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

// ---- the commands ----

void GameController::setMessage(std::int32_t messenger, std::int32_t textId, double seconds, const UString& text) {
  // Checked before sending, so a wrong number stops the machine that made the mistake instead of
  // every machine that receives the call.
  if (!PeerValues::isMessenger(messenger)) XAF_FATAL(u"Unknown messenger.");
  SetMessageRpc(this, messenger, textId, text, static_cast<float>(seconds)).send();
}

void GameController::setPlayerMessage(std::int32_t hostID, std::int32_t messenger, std::int32_t textId, double seconds,
                                      const UString& text) {
  if (!PeerValues::isMessenger(messenger)) XAF_FATAL(u"Unknown messenger.");
  SetPlayerMessageRpc(this, hostID, messenger, textId, text, static_cast<float>(seconds)).send();
}

void GameController::local_setMessage(std::int32_t messenger, std::int32_t textId, const UString& text,
                                      double seconds) {
  // A missing HUD and an unknown messenger both leave line null and end in the same fatal error,
  // so the construct must have run. Note that text comes before seconds here, the reverse of
  // setMessage.
  HudContext* display = getHud();
  XafBase* line = display ? display->getMessenger(messenger) : nullptr;
  if (!line) XAF_FATAL(u"Unknown messenger.");
  UString shown = text;
  if (textId > 0) {
    XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
    // The index came from the server: one the table lacks reads as the empty text.
    shown = xaf->pLanguage->getReceivedText(textId);
  }
  GameEffects::get(u"setMessengerText").setMessengerText(*line, shown, seconds);
}

void GameController::local_setPlayerMessage(std::int32_t hostID, std::int32_t messenger, std::int32_t textId,
                                            const UString& text, double seconds) {
  NetRole* role = THEROLE;
  // Each receiver decides for itself whether it is meant; one without a current role shows
  // nothing.
  if (role && static_cast<std::int32_t>(role->hostUID) == hostID) local_setMessage(messenger, textId, text, seconds);
}

void GameController::damageAllEnemies(GameObject* source, std::int32_t damage, std::int32_t damageType,
                                      const Vector3f& position) {
  DamageAllEnemiesRpc(this, source, damage, damageType, position).send();
}

void GameController::local_damageAllEnemies(GameObject* source, std::int32_t damage, std::int32_t damageType,
                                            const Vector3f& position) {
  // An object's circles stand together in the list, so each owner is met once, through its first
  // counting circle. The previous owner is only compared, never used: a hit may destroy it.
  const GameObject* previous = nullptr;
  for (ChildIterator it(&enemyCircles, 0); !it.bDone; it.next()) {
    auto* circle = dynamic_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(it.current)->target.get());
    // A skipped circle does not touch previous. An owner whose first circle is disabled and whose
    // next two are enabled is therefore hit once, through the second circle.
    if (!circle || !circle->bEnabled) continue;
    GameObject* owner = circle->getOwner();
    if (!owner || owner->bInvulnerable) continue;
    if (owner != previous) owner->takeDamage(source, damage, damageType, position, circle);
    previous = owner;
  }
}

SoundStream* GameController::musicEnum2SoundStream(std::int32_t musicNumber) {
  // The position in this table is the music number, so the names must keep the order of the MUSIC_
  // constants. An entry left out would become null and count as silence instead of an error.
  static constexpr const char16_t* STREAMS[PeerValues::MUSIC_COUNT] = {nullptr,       u"musicGame1",     u"musicGame2",
                                                                       u"musicGame3", u"musicBossFight", u"musicYolk",
                                                                       u"musicWin",   u"musicTheme"};
  if (!PeerValues::isMusic(musicNumber)) XAF_FATAL(u"Should not be here.");
  const char16_t* name = STREAMS[musicNumber];
  if (!name) return nullptr;
  return findSoundStream(name);
}

void GameController::setMusic(std::int32_t newMusic) {
  if (!PeerValues::isMusic(newMusic)) XAF_FATAL(u"Should not be here.");
  SetMusicRpc(this, newMusic).send();
}

void GameController::local_setMusic(std::int32_t newMusic) {
  if (!PeerValues::isMusic(newMusic)) XAF_FATAL(u"Should not be here.");
  // Stored before any of the returns below, so the server and clients that play no music hold the
  // number as well. serializeFields sends it from there to a client that joins later.
  music = newMusic;
  ClientSideScope side;
  if (!side.runs()) return;
  NetRole* role = THEROLE;
  if (!global || !global->gameConfiguration->bInGameMusic || (role && role->bSecondClient)) return;
  XafAudio* audio = activeAudio();
  if (!audio) return;
  SoundStream* stream = musicEnum2SoundStream(newMusic);
  // Number 0 gives a null stream: with no current music it returns here, otherwise the null goes
  // on to setCurrentMusic and replaces the music that plays.
  if (stream == audio->pCurrentMusic) return;
  // A stream that still fades out after fadeOutMusic is no longer the current music but still
  // plays, and a playing stream would not start again: stopped, it starts from its beginning at
  // full volume instead of falling silent.
  platform::AudioMixer& mixer = audio->getMixer();
  if (stream && stream->pStream && mixer.channelIsActive(stream->pStream) != platform::AUDIO_ACTIVE_STOPPED)
    mixer.channelStop(stream->pStream);
  audio->setCurrentMusic(stream);
}

void GameController::fadeOutMusic(float seconds) { FadeOutMusicRpc(this, seconds).send(); }

void GameController::local_fadeOutMusic(float seconds) {
  if (ClientSideScope side; side.runs()) {
    if (XafAudio* audio = activeAudio(); audio && audio->pCurrentMusic) {
      // Negative seconds are raised to 0, which asks for silence without a slide.
      audio->pCurrentMusic->setVolume(0.0f, std::max(0.0f, seconds));
      // The stream is let go while it still fades. If it stayed current, a local_setMusic for the
      // same number would return at its comparison and the music would fade away for good.
      audio->pCurrentMusic = nullptr;
    }
  }
  // Outside the client's part, so the server forgets the number too and a client that joins later
  // is not told to play the faded music.
  music = MUSIC_NONE;
}

void GameController::setWave(std::int32_t newWave) {
  // A wave outside the plan is dropped silently, where setMusic treats a bad number as fatal. The
  // body checks again, since its number arrives through a call.
  if (PeerValues::isWave(newWave)) SetWaveRpc(this, newWave).send();
}

void GameController::local_setWave(std::int32_t newWave) {
  // Past the last wave there is no planet to be on.
  if (!PeerValues::isWave(newWave)) return;
  wave = newWave;
  locateWave(newWave, planet, waveInPlanet);
  SessionRoot::printLine(u"GameController::local_setWave",
                         formatString(u"wave=%d, planet=%d, waveInPlanet=%d", wave, planet, waveInPlanet));
  // While a wave runs, the server's tick takes an empty enemyLayer for a cleared wave, so a call
  // in STATE_WAVE_RUNNING also leads on to STATE_WAVE_CLEARED.
  enemyLayer->rpcDeleteChildren();
}

void GameController::shakeScreen(float amplitude, float duration) { ShakeScreenRpc(this, amplitude, duration).send(); }

float GameController::getStarfieldSpeed() const {
  const auto* stars = xafCast<const StarfieldContext>(starfield);
  // Without a starfield, or with a context of another class in its place, the speed reads as 0.
  return stars ? stars->hyperspaceAmount.value : 0.0f;
}

void GameController::local_shakeScreen(float amplitude, float duration) {
  // Both contexts must exist, as they are used without a test. The HUD is not in the list, so this
  // call does not shake it.
  for (ContextBlender* context : {starfield, worldContext}) {
    BlenderCamera* camera = context->getBlenderCamera();
    camera->shakeAmplitude = amplitude;
    camera->shakeDuration = duration;
    // A shake already under way is replaced, not added to: the new duration counts from zero.
    camera->shakeElapsed = 0.0;
  }
}

void GameController::showWarningStrip(const Vector3f& position, float radius, bool bSafe) {
  ShowWarningStripRpc(this, position, radius, bSafe).send();
}

void GameController::local_showWarningStrip(const Vector3f& position, float radius, bool bSafe) {
  // Cuts towards zero on both sides of the centre: (12.7, -3.9) becomes (12, -3). The height is
  // dropped, so the ring lies at z 0.
  const Vector3f whole(std::trunc(position.x), std::trunc(position.y), 0.0f);
  // This machine's own effect: linked, not registered or sent.
  backEffectLayer->addChild(GameEffects::get(u"makeWarningStrip").makeWarningStrip(whole, radius, bSafe));
}
