// The states of a game and what each does on entry. The entry actions are the body of the
// state-change call: they run on the server and on every client, in the same order, so every
// object they create gets the same UID everywhere and every draw comes from the shared generator.
// The delays they request run on the server only; a client learns of each switch from the server.
// Messages are shown by each client in its own language; sounds play on the clients.

#include <cstdint>

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "enemy/GroupDelay.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/CollectibleAtom.h"
#include "player/PeerValues.h"
#include "player/PlayerObject.h"
#include "player/SessionRoot.h"
#include "player/Weapon.h"
#include "render/Context.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/ScreenTransition.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Sound.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "session/StarfieldContext.h"
#include "session/StoryOverlay.h"

namespace {

// ---- delays, in seconds ----
constexpr double STORY_CLOSED_DELAY = 1.0;  // after a story overlay has closed
constexpr double ARRIVAL_DELAY = 3.0;
constexpr double TITLE_DELAY = 4.0;
constexpr double BUILD_DELAY = 3.0;
constexpr double WAVE_INTRO_DELAY = 0.1;
constexpr double BOSS_AHEAD_DELAY = 3.0;  // before a boss wave, a new planet or the victory
constexpr double NEXT_WAVE_DELAY = 1.5;
constexpr double AT_ONCE = 0.001;
constexpr double PLANET_CLEARED_DELAY = 3.0;
constexpr double FIRST_JUMP_DELAY = 5.0;  // to planet 1, without hyperspace
constexpr double JUMP_DELAY = 7.0;
constexpr double FADE_DELAY = 2.0;
constexpr double ALL_OUT_DELAY = 3.0;
constexpr double GAME_OVER_DELAY = 10.0;
constexpr double VICTORY_DELAY = 10.0;

// ---- messages and music ----
constexpr double MESSAGE_SECONDS = 3.0;
constexpr double TIP_SECONDS = 5.0;
constexpr double CHAT_TIP_SECONDS = 4.0;
constexpr double BUBBLE_SECONDS = 4.0;
constexpr double GAME_OVER_SECONDS = 7.0;
constexpr double VICTORY_SECONDS = 6.0;
constexpr float MUSIC_FADE_SECONDS = 2.0f;

// ---- the planets and waves named by the states ----
constexpr std::int32_t PROLOGUE = 0;
constexpr std::int32_t FIRST_PLANET = 1;
constexpr std::int32_t COMET_PLANET = 5;
constexpr std::int32_t ASTEROID_PLANET = 10;
constexpr std::int32_t FIRST_UFO_WAVE = 10;  // planet 1's boss
constexpr std::int32_t FIRST_HEN_WAVE = 20;  // planet 2's boss
constexpr std::int32_t LAST_WAVE = 120;

// ---- charity ----
// The atoms appear above the top of the screen: y from 1.05 to 1.3 and x from -0.9 to 0.9 of the
// half screen.
constexpr float CHARITY_LOW = 1.05f, CHARITY_HIGH = 1.3f, CHARITY_SPREAD = 0.9f;
constexpr std::int32_t BOSS_CHARITY = 3;  // extra levels before a boss wave

// ---- the prologue's weapons, and the ones planet 1 starts with ----
constexpr std::int32_t PROLOGUE_WEAPON = WEAPON_LIGHTNING;
constexpr std::int32_t PROLOGUE_LEVEL = 10;

// ---- clean sweep and the victory ----
constexpr std::int32_t CLEAN_SWEEP_MINIMUM = 10;
constexpr std::int32_t POINTS_PER_LIFE = 25000;
constexpr std::int32_t POINTS_PER_MISSILE = 10000;

// ---- the starfield ----
const Vector3f ARRIVAL_SPEED(0.0f, 25.0f, 0.0f);
const Vector3f HYPERSPACE_SPEED(0.0f, 3000.0f, 0.0f);

PlayerInfo* asPlayer(BasicLink* link) { return xafCast<PlayerInfo>(static_cast<XafBase*>(link)); }

PlayerObject* shipOf(const PlayerInfo& player) { return dynamic_cast<PlayerObject*>(player.ship.get()); }

bool isKeysInputMode() { return xaf && xaf->pXafInput && xaf->pXafInput->inputMode == INPUT_MODE_KEYS; }
bool isMouseInputMode() { return xaf && xaf->pXafInput && xaf->pXafInput->inputMode == INPUT_MODE_MOUSE; }

const GameConfiguration* configuration() { return global ? global->gameConfiguration : nullptr; }

}  // namespace

// ---- helpers ----

UString GameController::textOf(std::int32_t key) {
  XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
  return xaf->pLanguage->getText(key);
}

UString GameController::inputName(std::int32_t code) {
  if (!xaf || !xaf->pXafInput || code < 0 || code >= XafInput::NUM_INPUT_CODES) return {};
  return xaf->pXafInput->inputNames[static_cast<std::size_t>(code)];
}

void GameController::playSound(const char16_t* name) {
  if (ClientSideScope side; side.runs())
    if (Sound* sound = findSound(name)) sound->play();
}

void GameController::fadeScreenOut() {
  if (ClientSideScope side; side.runs())
    if (global && global->contextManager && global->contextManager->transitionOverlay)
      global->contextManager->transitionOverlay->target = 1.0f;
}

void GameController::openStoryOverlay(std::int32_t type) {
  Context* stack = createObjectMadeBy(nullptr, &StoryOverlay::create,
                                      [&](Context& overlay) { dynamic_cast<StoryOverlay&>(overlay).setType(type); });
  if (!stack) {
    SessionRoot::printLine(u"GameController::local_onStateChange",
                           formatString(u"No story overlay: story %d skipped.", type));
    return;
  }
  sessionRoot().setContextOverlay(stack);
  SessionRoot::printLine(u"GameController::local_onStateChange", formatString(u"Story %d opens.", type));
}

void GameController::installWeapons(std::int32_t type, std::int32_t level) {
  for (ChildIterator it(sessionRoot().playerInfoList, 0); !it.bDone; it.next())
    if (PlayerInfo* player = asPlayer(it.current))
      if (PlayerObject* ship = shipOf(*player)) ship->installWeapon(type, level);
}

// ---- the state machine ----

void GameController::local_onStateChange() {
  // The entry actions reach the whole frame. The engine's state call names any object, so a peer
  // may switch a controller it made and never built: nothing happens then.
  if (!isConstructed()) {
    SessionRoot::printLine(u"GameController::local_onStateChange",
                           formatString(u"No frame: the entry actions of state %d are skipped.", state));
    return;
  }
  switch (state) {
    case STATE_NEW_GAME:
      enterNewGame();
      break;
    case STATE_PLANET_INTRO:
      enterPlanetIntro();
      break;
    case STATE_ARRIVAL:
      enterArrival();
      break;
    case STATE_PLANET_TITLE:
      enterPlanetTitle();
      break;
    case STATE_BUILD_WAVE:
      enterBuildWave();
      break;
    case STATE_WAVE_INTRO:
      enterWaveIntro();
      break;
    case STATE_WAVE_CLEARED:
      enterWaveCleared();
      break;
    case STATE_SAVE_PROGRESS:
      enterSaveProgress();
      break;
    case STATE_PLANET_CLEARED:
      enterPlanetCleared();
      break;
    case STATE_HYPERSPACE:
      enterHyperspace();
      break;
    case STATE_HYPERSPACE_END:
      fadeScreenOut();
      rpcSetState(STATE_PLANET_INTRO, FADE_DELAY);
      break;
    case STATE_ALL_OUT:
      recordGameEnd(false);
      fadeOutMusic(MUSIC_FADE_SECONDS);
      rpcSetState(STATE_GAME_OVER, ALL_OUT_DELAY);
      break;
    case STATE_GAME_OVER:
      enterGameOver();
      break;
    case STATE_VICTORY:
      playSound(u"soundMinorWin");
      setMessage(MESSENGER_TITLE, WAVEEXCELLENT, VICTORY_SECONDS, UString());
      rpcSetState(STATE_ENDING, VICTORY_DELAY);
      break;
    case STATE_ENDING:
      // As with the opening story, the delay runs once the ending has closed.
      openStoryOverlay(StoryOverlay::TYPE_ENDING);
      rpcSetState(STATE_LEAVE, AT_ONCE);
      break;
    case STATE_LEAVE_FADE:
      fadeScreenOut();
      rpcSetState(STATE_LEAVE, FADE_DELAY);
      break;
    case STATE_LEAVE:
      // The network manager ends the game and returns to the menus.
      THEROLE->quitReason = NetRole::QUIT_GAME_OVER;
      break;
    default:
      break;  // the wave runs (7): nothing happens on entry
  }
}

void GameController::enterNewGame() {
  // The root does not tick the controller while the story is open: the delay runs after it.
  openStoryOverlay(StoryOverlay::TYPE_NEW_GAME);
  rpcSetState(STATE_PLANET_INTRO, STORY_CLOSED_DELAY);
}

void GameController::enterPlanetIntro() {
  if (planet > PROLOGUE) openStoryOverlay(planet + 1);
  // The prologue lends everyone a strong weapon; planet 1 takes it back.
  if (planet == PROLOGUE) installWeapons(PROLOGUE_WEAPON, PROLOGUE_LEVEL);
  if (planet == FIRST_PLANET) installWeapons(WEAPON_DEFAULT, 0);
  rpcSetState(STATE_ARRIVAL, STORY_CLOSED_DELAY);
}

void GameController::enterArrival() {
  StarfieldContext::setSpeedOf(starfield, ARRIVAL_SPEED, false);
  if (planet == PROLOGUE) showArrivalHints();
  if (planet > FIRST_PLANET) playSound(u"hyperspaceEngineStop");
  rpcSetState(STATE_PLANET_TITLE, ARRIVAL_DELAY);
}

void GameController::showArrivalHints() {
  const std::int32_t gameType = THEROLE->gameType;
  const GameConfiguration* config = configuration();
  if (!config) return;
  if (gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET) {
    setMessage(MESSENGER_HINT2, 0, CHAT_TIP_SECONDS, formatString(textOf(TIPCHAT), inputName(config->keyChat)));
    return;
  }
  if (gameType != NetRole::GAME_LOCAL || !config->bInGameHelp) return;
  if (isKeysInputMode()) {
    // The firing method's description, its two lines split at the first "|".
    const UString text = textOf(ENUMFIRINGMETHOD0DESC + config->firingMode);
    const std::size_t split = text.find(u'|');
    const UString first = split == UString::npos ? text : text.substr(0, split);
    const UString second = split == UString::npos ? UString() : text.substr(split + 1);
    showTip(0, 0, first, second, TIP_SECONDS);
  } else if (isMouseInputMode()) {
    soloPlayerSay(formatString(textOf(TIPFLYAROUND), inputName(config->keyUp[0]), inputName(config->keyDown[0]),
                               inputName(config->keyLeft[0]), inputName(config->keyRight[0])),
                  BUBBLE_SECONDS);
  }
}

void GameController::enterPlanetTitle() {
  planetStats.reset();
  if (!PeerValues::isPlanet(planet)) XAF_FATAL(u"Should not be here");
  if (planet == PROLOGUE) {
    setMessage(MESSENGER_TITLE, PLANETNAME0, MESSAGE_SECONDS, UString());
  } else {
    const bool bEncounter = planet == COMET_PLANET || planet == ASTEROID_PLANET;
    setMessage(MESSENGER_HEADER, bEncounter ? WAVEENCOUNTER : WAVEENROUTE, MESSAGE_SECONDS, UString());
    setMessage(MESSENGER_TITLE, PLANETNAME0 + planet, MESSAGE_SECONDS, UString());
  }
  // The prologue keeps the music that plays.
  if (const std::int32_t arrivalMusic = planetMusic[planetIndex()]; arrivalMusic != MUSIC_NONE) setMusic(arrivalMusic);
  rpcSetState(STATE_BUILD_WAVE, TITLE_DELAY);
}

void GameController::enterBuildWave() {
  giveCharity();
  waveStats.reset();
  setMessage(MESSENGER_TITLE, 0, MESSAGE_SECONDS, formatString(textOf(WAVEX), wave));
  auto* waveGroup = create<GroupDelay>(BUILD_DELAY, AT_ONCE, AT_ONCE);
  runWavePlan(*waveGroup);
  enemyLayer->rpcAddChild(waveGroup);
  rpcSetState(STATE_WAVE_INTRO, BUILD_DELAY);
}

void GameController::giveCharity() {
  // The planet's minimum weapon level, three more before its boss.
  const std::int32_t minimum = planet / 2 - 1 + (isLastWaveOfPlanet() ? BOSS_CHARITY : 0);
  NetRandom& random = THEROLE->netRandom;
  for (ChildIterator it(sessionRoot().playerInfoList, 0); !it.bDone; it.next()) {
    PlayerInfo* player = asPlayer(it.current);
    PlayerObject* ship = player ? shipOf(*player) : nullptr;
    if (!ship) continue;
    const Weapon* weapon = ship->weapon.get();
    std::int32_t level = weapon ? weapon->powerLevel : 0;
    bool bGiven = false;
    for (; level < minimum; ++level) {
      const float y = random.getFRange(CHARITY_LOW, CHARITY_HIGH) * HALF_SCREEN_HEIGHT;
      const float x = random.getFRange(-CHARITY_SPREAD, CHARITY_SPREAD) * HALF_SCREEN_WIDTH;
      auto* atom = create<CollectibleAtom>(Vector3f(x, y, 0.0f));
      atom->setReservedFor(player);
      pickupLayer->rpcAddChild(atom);
      bGiven = true;
    }
    if (bGiven) player->giveBonus(PlayerInfo::BONUS_CHARITY, 0);
  }
}

void GameController::enterWaveIntro() {
  // The ship's remarks on the first waves and on the closed asteroid shower.
  struct Remark {
    std::int32_t wave;
    std::int32_t key;
  };
  static constexpr Remark REMARKS[] = {{0, BUBBLEFIREATWILL}, {1, BUBBLECHICKENS}, {16, BUBBLEMONEYBACK}};
  for (const Remark& remark : REMARKS)
    if (wave == remark.wave) soloPlayerSay(textOf(remark.key), 0.0);
  rpcSetState(STATE_WAVE_RUNNING, WAVE_INTRO_DELAY);
}

void GameController::enterWaveCleared() {
  wave += 1;
  waveInPlanet += 1;
  waveProgress = inverseLerpClamped(0.0f, static_cast<float>(LAST_WAVE), static_cast<float>(wave));
  if (waveInPlanet >= wavesPerPlanet[planetIndex()]) {
    planet += 1;
    waveInPlanet = 0;
    planetProgress = inverseLerpClamped(1.0f, static_cast<float>(LAST_PLANET), static_cast<float>(planet));
  }
  SessionRoot::printLine(u"GameController::local_onStateChange", formatString(u"Wave is now %d", wave));
  waveStats.wavesFlown += 1;
  const bool bNewPlanet = waveInPlanet == 0;
  const bool bAllDone = planet > LAST_PLANET;
  const MyRootObject& root = sessionRoot();
  if (waveStats.enemiesSpawned >= CLEAN_SWEEP_MINIMUM && waveStats.enemiesSpawned == waveStats.enemiesKilled) {
    for (ChildIterator it(root.playerInfoList, 0); !it.bDone; it.next())
      if (PlayerInfo* player = asPlayer(it.current))
        player->giveBonus(PlayerInfo::BONUS_CLEAN_SWEEP, waveStats.enemiesKilled);
  }
  if (bAllDone) {
    for (ChildIterator it(root.playerInfoList, 0); !it.bDone; it.next()) {
      if (PlayerInfo* player = asPlayer(it.current)) {
        player->addScore(player->lives * POINTS_PER_LIFE);
        player->addScore(player->missiles * POINTS_PER_MISSILE);
      }
    }
    fadeOutMusic(MUSIC_FADE_SECONDS);
    rpcSetState(STATE_SAVE_PROGRESS, BOSS_AHEAD_DELAY);
  } else if (bNewPlanet) {
    fadeOutMusic(MUSIC_FADE_SECONDS);
    rpcSetState(STATE_PLANET_CLEARED, PLANET_CLEARED_DELAY);
  } else if (isLastWaveOfPlanet()) {
    fadeOutMusic(MUSIC_FADE_SECONDS);
    rpcSetState(STATE_SAVE_PROGRESS, BOSS_AHEAD_DELAY);
  } else {
    rpcSetState(STATE_SAVE_PROGRESS, NEXT_WAVE_DELAY);
  }
}

void GameController::enterSaveProgress() {
  const bool bNewPlanet = waveInPlanet == 0;
  const bool bAllDone = planet > LAST_PLANET;
  planetStats.merge(waveStats);
  gameStats.merge(waveStats);
  if (taintCount == 0) awardMedals(bNewPlanet);
  if (bAllDone) {
    // recordGameEnd merges the wave again: it has been counted.
    waveStats.reset();
    recordGameEnd(true);
  } else if (!(bNewPlanet && planet == FIRST_PLANET)) {
    // The prologue's end is not worth a saved game.
    saveProgress(bNewPlanet);
  }
  if (ServerSideScope side; side.runs() && global) global->saveUserData();
  rpcSetState(bAllDone ? STATE_VICTORY : bNewPlanet ? STATE_HYPERSPACE : STATE_BUILD_WAVE, AT_ONCE);
}

void GameController::enterPlanetCleared() {
  playSound(u"soundMinorWin");
  if (planet == FIRST_PLANET) {
    setMessage(MESSENGER_TITLE, WAVEOUTSTANDING, MESSAGE_SECONDS, UString());
    soloPlayerSay(textOf(BUBBLESTAYOUT), BUBBLE_SECONDS);
  } else {
    setMessage(MESSENGER_TITLE, WAVESYSTEMCLEAR, MESSAGE_SECONDS, UString());
    setMessage(MESSENGER_SUBTITLE, WAVESYSTEMCLEARB, MESSAGE_SECONDS, UString());
  }
  rpcSetState(STATE_SAVE_PROGRESS, PLANET_CLEARED_DELAY);
}

void GameController::enterHyperspace() {
  const bool bKeys = isKeysInputMode();
  if (planet == FIRST_PLANET) {
    // Out of the prologue the ship simply flies on: no jump.
    showTip(bKeys ? IOS_TIPAUTOFIRE1 : TIPAUTOFIRE1, bKeys ? IOS_TIPAUTOFIRE2 : TIPAUTOFIRE2, UString(), UString(),
            TIP_SECONDS);
    rpcSetState(STATE_HYPERSPACE_END, FIRST_JUMP_DELAY);
    return;
  }
  // The hint for the planet ahead.
  struct Hint {
    std::int32_t planet;
    std::int32_t first, second;
  };
  static constexpr Hint HINTS[] = {
      {3, TIPOVERHEAT1, TIPOVERHEAT2}, {4, TIPWEAKNESS1, TIPWEAKNESS2}, {5, TIPSLOWFIRE1, TIPSLOWFIRE2}};
  if (planet == 2) {
    const GameConfiguration* config = configuration();
    const UString missileKey = config ? inputName(config->keyMissile[0]) : UString();
    showTip(TIPMISSILES1, 0, UString(), formatString(textOf(bKeys ? IOS_TIPMISSILES2 : TIPMISSILES2), missileKey),
            TIP_SECONDS);
  }
  for (const Hint& hint : HINTS)
    if (planet == hint.planet) showTip(hint.first, hint.second, UString(), UString(), TIP_SECONDS);
  StarfieldContext::setSpeedOf(starfield, HYPERSPACE_SPEED, true);
  playSound(u"hyperspaceEngine");
  rpcSetState(STATE_HYPERSPACE_END, JUMP_DELAY);
}

void GameController::enterGameOver() {
  setMessage(MESSENGER_TITLE, GAMEOVER, GAME_OVER_SECONDS, UString());
  playSound(u"soundGameOver");
  // A hint about what beat the players. The draws come before any machine's own setting is asked,
  // so every machine draws alike.
  std::int32_t first = 0, second = 0;
  NetRandom& random = THEROLE->netRandom;
  if (wave == FIRST_UFO_WAVE) {
    first = TIPUCO1, second = TIPUCO2;
  } else if (wave == FIRST_HEN_WAVE) {
    first = TIPHEN1, second = TIPHEN2;
  } else if (planet == COMET_PLANET) {
    if (isLastWaveOfPlanet()) {
      first = TIPMYSTERY1, second = TIPMYSTERY2;
    } else {
      static constexpr std::int32_t COMET_HINTS[3][2] = {
          {TIPCOMETSA1, TIPCOMETSA2}, {TIPCOMETSB, 0}, {TIPCOMETSC1, TIPCOMETSC2}};
      const std::uint32_t pick = random.getI(3);
      first = COMET_HINTS[pick][0], second = COMET_HINTS[pick][1];
    }
  } else if (wave == LAST_WAVE) {
    const bool bSecond = random.getI(2) == 1;
    first = bSecond ? TIPYOLKB1 : TIPYOLKA1, second = bSecond ? TIPYOLKB2 : TIPYOLKA2;
  }
  if (first != 0) showTip(first, second, UString(), UString(), TIP_SECONDS);
  rpcSetState(STATE_LEAVE_FADE, GAME_OVER_DELAY);
}
