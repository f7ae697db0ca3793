// The wave plan: for each of the 121 waves, which builder fills it and with what, which messages
// announce it, which music plays and how fast the stars stream. It runs inside the build-wave state
// on the server and on every client in the same order, so every machine creates the same objects
// under the same UIDs and draws the same values from the shared generator: the order of the
// messages, the draws and the builds must not change.

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/MathUtils.h"
#include "core/TextFormat.h"
#include "enemy/Enemy.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/StarfieldContext.h"

namespace {

constexpr double ANNOUNCEMENT_SECONDS = 3.0;
constexpr double TIP_SECONDS = 5.0;
constexpr std::int32_t FIRST_PLANET = 1;  // the prologue's planet, with its own texts
constexpr std::int32_t COMET_PLANET = 5;
constexpr std::int32_t ASTEROID_PLANET = 10;
// Planet 2's asteroid shower is closed for renovation.
constexpr std::int32_t CLOSED_WAVE = 16;
// The places in a planet of the classic grids and of the asteroid shower.
constexpr std::int32_t INITIAL_GRID = 0;
constexpr std::int32_t HORIZONTAL_GRID = 3;
constexpr std::int32_t VERTICAL_GRID = 6;
constexpr std::int32_t SHOWER_WAVE = 5;
// The doubled and trebled grids' titles come in a run of six, by the planet.
constexpr std::int32_t GRID_TITLES = 6;

// ---- the starfield ----

constexpr float WARP_SPEED = 350.0f;        // the comets' planet
constexpr float CRUISE_SPEED_STEP = 25.0f;  // per place in the planet
// The comets' planet marks its bottom as dangerous on its first wave.
const Vector3f COMET_DANGER(0.0f, -0.9f * GameController::HALF_SCREEN_HEIGHT, 0.0f);
constexpr float COMET_DANGER_RADIUS = 0.8f * GameController::HALF_SCREEN_WIDTH;

// ---- the group waves ----

constexpr float EIGHTH_HALF_TURN = FULL_TURN / 16.0f;  // pi / 8
constexpr double FLYING_SECONDS = 15.0;                // presents and asteroids
constexpr double COMET_SECONDS = 12.0;
constexpr std::int32_t GREY = 0;
constexpr std::int32_t LAVA = 1;
// t runs over the planets or over the places in a planet.
constexpr float PRESENT_PLANETS = 9.0f;
constexpr float SHOWER_PLANETS = 12.0f;
constexpr float PLACES = 9.0f;

// ---- the wave table ----

// A formation builder called with its constant arguments; the group it made.
using TableBuilder = Enemy* (*)(GameController&);
struct TableEntry {
  std::int32_t wave;
  TableBuilder first;
  TableBuilder second = nullptr;  // a second set, built after the first has joined the wave
};

// The waves that no rule of the plan takes, by wave number; every entry is used by one wave.
const std::array<TableEntry, 40> WAVE_TABLE = {{
    {2, [](GameController& gc) -> Enemy* { return gc.createSurroundKnot4(16, 250.0f, false, false); }},
    {3, [](GameController& gc) -> Enemy* { return gc.createBalloons(20, 1.5f, 50.0f, 75.0f, 3, 4); }},
    {5, [](GameController& gc) -> Enemy* { return gc.createRocketsTop(0.5f, 250.0f); }},
    {8, [](GameController& gc) -> Enemy* { return gc.createGreatBall(2, 3); }},
    {12, [](GameController& gc) -> Enemy* { return gc.createSinusoidalSweepX(1); }},
    {13, [](GameController& gc) -> Enemy* { return gc.createRandomTriangles(10, 3, 100.0f); }},
    {15, [](GameController& gc) -> Enemy* { return gc.createBuglesBottom(1.0f, 3.0f, 100.0f, 0.5f, 3.0f, 3.0f); }},
    {18, [](GameController& gc) -> Enemy* { return gc.createSurroundCircle4(12, 250.0f); }},
    {22, [](GameController& gc) -> Enemy* { return gc.createStaticCircles(10, 5, 50.0f); }},
    {23, [](GameController& gc) -> Enemy* { return gc.createFlyingSaucers(20, 0.25f, 2.5f, 100.0f, 300.0f); }},
    {25, [](GameController& gc) -> Enemy* { return gc.createFlybyEggships(12, 2.0f, 150.0f, true); }},
    {28, [](GameController& gc) -> Enemy* { return gc.createRandomSquares(100.0f, 3, 3); }},
    {32, [](GameController& gc) -> Enemy* { return gc.createKamikazeWave(30, 4); }},
    {33, [](GameController& gc) -> Enemy* { return gc.createReinforcements(10, 50.0f); }},
    {35, [](GameController& gc) -> Enemy* { return gc.createSurroundKnot4(10, 250.0f, false, false); },
     [](GameController& gc) -> Enemy* { return gc.createSurroundKnot4(10, 250.0f, true, true); }},
    {38, [](GameController& gc) -> Enemy* { return gc.createStaticCircles(11, 6, 65.0f); }},
    {52, [](GameController& gc) -> Enemy* { return gc.createGreatBall(3, 2); }},
    {53, [](GameController& gc) -> Enemy* { return gc.createSinusoidalEggships(1.0f, 3.0f, 100.0f, 200.0f); }},
    {55, [](GameController& gc) -> Enemy* { return gc.createBalloons(30, 1.0f, 50.0f, 100.0f, 0, 3); }},
    {58, [](GameController& gc) -> Enemy* { return gc.createRandomSquares(125.0f, 4, 3); }},
    {62, [](GameController& gc) -> Enemy* { return gc.createSinusoidalDescent(25, 1.0f, 75.0f, 7.853982f); }},
    {63, [](GameController& gc) -> Enemy* { return gc.createStaticCircles(12, 7, 80.0f); }},
    {65, [](GameController& gc) -> Enemy* { return gc.createKamikazeWave(45, 6); }},
    {68, [](GameController& gc) -> Enemy* { return gc.createReinforcements(12, 100.0f); }},
    {72, [](GameController& gc) -> Enemy* { return gc.createTwinBuglesBottom(1.0f, 3.0f, 150.0f, 0.5f, 3.0f, 3.0f); }},
    {73, [](GameController& gc) -> Enemy* { return gc.createRocketsLeftRight(0.25f, 300.0f); }},
    {75, [](GameController& gc) -> Enemy* { return gc.createSurroundCircle4(20, 400.0f); }},
    {78, [](GameController& gc) -> Enemy* { return gc.createFlyingSaucers(35, 0.25f, 2.5f, 100.0f, 300.0f); }},
    {82, [](GameController& gc) -> Enemy* { return gc.createSinusoidalSweepX(2); }},
    {83, [](GameController& gc) -> Enemy* { return gc.createReinforcements(15, 125.0f); }},
    {85, [](GameController& gc) -> Enemy* { return gc.createFlybyEggships(16, 1.5f, 200.0f, false); }},
    {88, [](GameController& gc) -> Enemy* { return gc.createSinusoidalDescent(40, 0.75f, 100.0f, 6.2831855f); }},
    {102, [](GameController& gc) -> Enemy* { return gc.createRandomSquares(150.0f, 6, 2); }},
    {103, [](GameController& gc) -> Enemy* { return gc.createRandomTriangles(12, 5, 100.0f); }},
    {105, [](GameController& gc) -> Enemy* { return gc.createGreatBall(4, 1); }},
    {108, [](GameController& gc) -> Enemy* { return gc.createBalloons(50, 0.75f, 50.0f, 150.0f, 0, 1); }},
    {112, [](GameController& gc) -> Enemy* { return gc.createFlyingSaucers(40, 0.25f, 2.5f, 100.0f, 300.0f); }},
    {113, [](GameController& gc) -> Enemy* { return gc.createKamikazeWave(60, 8); }},
    {115, [](GameController& gc) -> Enemy* { return gc.createSurroundKnot4(14, 250.0f, false, false); },
     [](GameController& gc) -> Enemy* { return gc.createSurroundKnot4(14, 250.0f, true, false); }},
    {118, [](GameController& gc) -> Enemy* { return gc.createRandomSquares(150.0f, 4, 5); }},
}};

float drawBetween(float low, float high) { return THEROLE->netRandom.getFRange(low, high); }

// The input mode of keys, joystick or touch, in which the controls are changed in the options.
bool isKeysInputMode() { return xaf && xaf->pXafInput && xaf->pXafInput->inputMode == INPUT_MODE_KEYS; }

}  // namespace

// ---- messages ----

void GameController::showKey(std::int32_t messenger, std::int32_t key) {
  setMessage(messenger, key, ANNOUNCEMENT_SECONDS, UString());
}

void GameController::showFormatted(std::int32_t messenger, std::int32_t key, std::int32_t number) {
  XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
  setMessage(messenger, 0, ANNOUNCEMENT_SECONDS, formatString(xaf->pLanguage->getText(key), number));
}

// ---- the plan step ----

void GameController::runWavePlan(GroupDelay& waveGroup) {
  if (isLastWaveOfPlanet()) {
    setMusic(planet == LAST_PLANET ? MUSIC_YOLK : MUSIC_BOSS_FIGHT);
    StarfieldContext::setSpeedOf(starfield, Vector3f(), false);
    helper_createBossWave(waveGroup);
    if (planet == 0 && isKeysInputMode()) showTip(0, CONTROLMETHODCHANGE, UString(), UString(), TIP_SECONDS);
    return;
  }
  if (planet == COMET_PLANET) {
    StarfieldContext::setSpeedOf(starfield, Vector3f(0.0f, WARP_SPEED, 0.0f), false);
    showFormatted(2, WAVEWARP, waveInPlanet + 1);
    if (waveInPlanet == 0) showWarningStrip(COMET_DANGER, COMET_DANGER_RADIUS, false);
    if (isSecondToLastWaveOfPlanet()) showKey(3, WAVEWARPB);
    createCometWave(waveGroup);
    return;
  }
  StarfieldContext::setSpeedOf(starfield,
                               Vector3f(0.0f, CRUISE_SPEED_STEP * static_cast<float>(waveInPlanet + 1), 0.0f), false);
  if (planet == ASTEROID_PLANET) {
    showFormatted(1, WAVEX, wave);
    showKey(2, WAVEINCOMING);
    if (waveInPlanet == 4)
      showKey(3, WAVEINCOMING2A);
    else if (isSecondToLastWaveOfPlanet())
      showKey(3, WAVEINCOMING2B);
    createAsteroidWave(waveGroup);
    return;
  }
  if (isSecondToLastWaveOfPlanet()) {
    if (planet == LAST_PLANET) {
      showKey(1, WAVEPASSINGTHROUGH);
      showKey(2, WAVEPLANETMERCURY);
    } else {
      showFormatted(1, WAVEX, wave);
      showKey(2, WAVEBONUS);
    }
    createPresentWave(waveGroup);
    return;
  }
  createWave(waveGroup);
  if (planet == LAST_PLANET) {
    // On the way in, each wave is a planet passed: its name replaces what the builder showed.
    showKey(1, WAVEPASSINGTHROUGH);
    showKey(2, WAVEPLANET0 + waveInPlanet);
    if (waveInPlanet == VERTICAL_GRID)
      showKey(3, WAVEWOOHOO);
    else
      setMessage(3, 0, ANNOUNCEMENT_SECONDS, UString());
  }
}

void GameController::createWave(GroupDelay& waveGroup) {
  if (waveInPlanet == INITIAL_GRID || waveInPlanet == HORIZONTAL_GRID || waveInPlanet == VERTICAL_GRID) {
    createClassicWave(waveGroup);
    return;
  }
  if (waveInPlanet == SHOWER_WAVE) {
    if (wave == CLOSED_WAVE) {
      showKey(1, WAVECLOSEDA);
      showKey(2, WAVECLOSED);
      showKey(3, WAVECLOSEDB);
      return;
    }
    showKey(2, WAVEASTEROIDS);
    if (planet == FIRST_PLANET)
      showKey(3, WAVEASTEROIDSB);
    else
      showFormatted(1, WAVEX, wave);
    createAsteroidShower(waveGroup);
    return;
  }
  const auto entry = std::find_if(WAVE_TABLE.begin(), WAVE_TABLE.end(),
                                  [this](const TableEntry& candidate) { return candidate.wave == wave; });
  if (entry == WAVE_TABLE.end()) return;
  waveGroup.addWaitingMember(entry->first(*this));
  if (entry->second) waveGroup.addWaitingMember(entry->second(*this));
}

void GameController::createClassicWave(GroupDelay& waveGroup) {
  Group* grid = nullptr;
  switch (waveInPlanet) {
    case INITIAL_GRID:
      if (planet == FIRST_PLANET) {
        showKey(2, WAVESOBEGINS);
      } else {
        showFormatted(1, WAVEX, wave);
        showKey(2, WAVECLASSICINVASION);
      }
      grid = createClassicInitial(planet % 2 == 0);
      break;
    case HORIZONTAL_GRID:
      showKey(2, WAVEDOUBLE0 + planet % GRID_TITLES);
      if (planet == FIRST_PLANET)
        showKey(3, WAVEDOUBLEB);
      else
        showFormatted(1, WAVEX, wave);
      grid = createClassicHorizontal();
      break;
    case VERTICAL_GRID:
      showKey(2, WAVETREBLE0 + planet % GRID_TITLES);
      if (planet == FIRST_PLANET)
        showKey(3, WAVETREBLEB);
      else
        showFormatted(1, WAVEX, wave);
      grid = createClassicVertical();
      break;
    default:
      return;
  }
  waveGroup.addWaitingMember(grid);
}

// ---- the group waves ----

void GameController::createPresentWave(GroupDelay& waveGroup) {
  const float t = static_cast<float>(planet) / PRESENT_PLANETS;
  // Downwards, up to an eighth of a turn either side.
  const float direction = drawBetween(11.0f * EIGHTH_HALF_TURN, 13.0f * EIGHTH_HALF_TURN);
  waveGroup.addWaitingMember(createPresentGroup(direction, 150.0f + 250.0f * t, 150.0f + 450.0f * t, FLYING_SECONDS));
}

void GameController::createCometWave(GroupDelay& waveGroup) {
  const float t = static_cast<float>(waveInPlanet) / PLACES;
  const auto count = static_cast<std::int32_t>(20.0f + 20.0f * t);
  waveGroup.addWaitingMember(
      createCometGroup(count, 150.0f + 200.0f * t, 0.4f - 0.275f * t, 1.0f - 0.75f * t, COMET_SECONDS));
}

void GameController::createAsteroidWave(GroupDelay& waveGroup) {
  const float t = static_cast<float>(waveInPlanet) / PLACES;
  const float direction = drawBetween(0.0f, FULL_TURN);
  waveGroup.addWaitingMember(
      createAsteroidGroup(LAVA, direction, 50.0f + 300.0f * t, 150.0f + 550.0f * t, FLYING_SECONDS));
}

void GameController::createAsteroidShower(GroupDelay& waveGroup) {
  const float t = static_cast<float>(planet) / SHOWER_PLANETS;
  // Downwards, up to three eighths of a turn either side.
  const float direction = drawBetween(9.0f * EIGHTH_HALF_TURN, 15.0f * EIGHTH_HALF_TURN);
  waveGroup.addWaitingMember(
      createAsteroidGroup(GREY, direction, 50.0f + 300.0f * t, 150.0f + 550.0f * t, FLYING_SECONDS));
}
