/*
 * Holds the expected content of the wave plan as data to compare with what the game does. A row
 * pairs a wave number with builder calls and with the lines, music and rings that belong to them;
 * the helpers ahead of the table turn a row's figures into builders. No enemy is built while the
 * table is set up: a builder keeps its figures, and makes its draws and enemies when it is called
 * with a GameController. Bosses are made on THEROLE and directions are drawn from its netRandom,
 * so a role must be current by then.
 */
#pragma once
// The wave plan's 121 waves as the game must play them: the builders each wave calls (each on its
// own, from the same draws), the lines it shows after "Wave %d", its music and the plan's own
// warning rings. Every key's text is its name (set KEY_TEXTS into the text table, and WAVEX and
// WAVEWARP as "WAVEX %d" and "WAVEWARP %d").

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/TextFormat.h"
#include "enemy/boss/BossChickenA.h"
#include "enemy/boss/BossChickenB.h"
#include "enemy/boss/BossChickenC.h"
#include "enemy/boss/BossClothesA.h"
#include "enemy/boss/BossClothesB.h"
#include "enemy/boss/BossClothesC.h"
#include "enemy/boss/BossMotherHen.h"
#include "enemy/boss/BossSphereship.h"
#include "enemy/boss/BossUfoA.h"
#include "enemy/boss/BossUfoB.h"
#include "enemy/boss/BossUfoC.h"
#include "enemy/boss/BossUfoD.h"
#include "enemy/boss/BossYolkA.h"
#include "generated/TextKey.h"
#include "session/GameController.h"
#include "support/BossTestSupport.h"
#include "support/FormationHarness.h"
#include "support/MathConstants.h"
#include "support/SessionHarness.h"

namespace wavetable {

using Builder = sessiontest::SessionHarness::WaveBuilder;
using sessiontest::WorldImage;
using enum GameControllerInterface::MusicNumber;

// ---- what the plan must build, each builder called on its own ----

#define BUILD(call) Builder([](GameController& gc) -> Enemy* { return gc.call; })

// Makes a builder for a boss, which has no create method on the controller here: the controller
// argument is ignored and the boss is replicated on the current role. The arguments go to the
// boss's construct, so boss<BossChickenB>(-200.0f) and boss<BossChickenB>(200.0f) in wave 60 give
// two bosses that differ in that one figure.
template <typename B, typename... Args>
Builder boss(Args... args) {
  // Both lambdas capture by copy, because the builder outlives this call: it is stored in ROWS and
  // run much later, when references to args would dangle.
  return [=](GameController&) -> Enemy* {
    return sessiontest::SessionHarness::makeReplicated<B>(*THEROLE, [=](B& made) { made.construct(args...); });
  };
}

// "Random a to b": a plus a shared draw up to b - a, before the group is built.
inline float drawBetween(float low, float high) { return low + THEROLE->netRandom.getF(high - low); }

// The direction is drawn between 247.5 and 292.5 degrees, a band of 45 degrees centred on 270. The
// speeds in the rows rise evenly with the planet: 177.78 to 200 in wave 9, then 27.78 and 50 more
// for each further planet, which gives 205.56 to 250 in wave 19 and 483.33 to 750 in wave 119.
inline Builder presents(float lowestSpeed, float highestSpeed) {
  return [=](GameController& gc) -> Enemy* {
    // Drawn inside the lambda, once per call and ahead of the group's own draws. A draw made
    // outside it, or after the group, would shift the shared random sequence and give other
    // enemies from the same seed.
    const float direction = drawBetween(11.0f * PI / 8.0f, 13.0f * PI / 8.0f);
    return gc.createPresentGroup(direction, lowestSpeed, highestSpeed, 15.0);
  };
}
// Unlike its neighbours this makes no draw of its own before the group. From wave 41 to 49 the
// speed rises by about 22.22 a wave, from 150 to 327.78, while the count grows from 20 to 37 and
// both scale bounds shrink.
inline Builder comets(std::int32_t count, float speed, float smallest, float largest) {
  return [=](GameController& gc) -> Enemy* { return gc.createCometGroup(count, speed, smallest, largest, 12.0); };
}
// Used by waves 91 to 99, with a direction from the full circle. The speeds start at 50 to 150 and
// rise by 33.33 and 61.11 a wave, so wave 92 has 83.33 to 211.11 and wave 99 has 316.67 to 638.89.
inline Builder asteroids(float lowestSpeed, float highestSpeed) {
  return [=](GameController& gc) -> Enemy* {
    // One draw comes before the group, as in presents and shower, to keep the shared sequence in
    // step with the plan.
    const float direction = drawBetween(0.0f, 2.0f * PI);
    return gc.createAsteroidGroup(1, direction, lowestSpeed, highestSpeed, 15.0);
  };
}
// Calls the same group builder as asteroids but with 0 as its first argument and a narrower
// direction, 202.5 to 337.5 degrees. It serves the waves ending in 6, except 16, 46 and 96. The
// speeds go up by 25 and 45.83 a planet: 75 to 195.83 in wave 6, and two planets later 125 to
// 287.5 in wave 26.
inline Builder shower(float lowestSpeed, float highestSpeed) {
  return [=](GameController& gc) -> Enemy* {
    const float direction = drawBetween(9.0f * PI / 8.0f, 15.0f * PI / 8.0f);
    return gc.createAsteroidGroup(0, direction, lowestSpeed, highestSpeed, 15.0);
  };
}

// ---- what the plan shows ----

// A message line as a client shows it: every key's text is its name (WAVEX and WAVEWARP with
// their number).
using sessiontest::Line;
// The line goes to messenger 1, so X(9) is {1, "WAVEX 9"}. The number is formatted in here because
// the key's text carries a %d, unlike the plain names in KEY_TEXTS.
inline Line X(std::int32_t wave) { return {1, formatString(u"WAVEX %d", wave)}; }
// Where the builders' own messages come.
inline const Line OWN{0, u""};

using sessiontest::Ring;
// Listed by wave 41 alone, the first of the comet waves; waves 42 to 49 expect no ring of the
// plan's own.
inline const Ring COMET_RING{false, Vector3f(0.0f, -216.0f, 0.0f), 320.0f};
// Listed by wave 50 alone.
inline const Ring SPHERE_RING{false, Vector3f(0.0f, -192.0f, 0.0f), 100.0f};

// ---- the 121 waves ----

struct Row {
  // The rows fill this struct by position, so a field that is moved or inserted changes the
  // meaning of every row. A new field belongs at the end with a default, like tolerance, which
  // lets most rows leave it out.
  std::int32_t wave;
  // One entry for each builder call the wave must make. Wave 16 has none, waves 35, 60 and 115
  // have two and wave 90 has four.
  std::vector<Builder> built;
  // An entry with messenger 0 is the OWN mark and not a line to look for; the real lines in the
  // table use messengers 1, 2, 3 and 9. An entry such as {3, u""} is a real one too: messenger 3
  // with an empty text.
  std::vector<Line> lines;  // after "Wave %d" on messenger 2, which the build-wave state shows
  // Waves 0, 10, 20 and so on to 110 have MUSIC_BOSS_FIGHT, and wave 120 has MUSIC_YOLK. The nine
  // waves between two bosses share one piece.
  std::int32_t music;       // during the wave
  // Rings that come from the builders themselves are not listed here, so an empty list does not
  // mean a wave without rings.
  std::vector<Ring> rings;  // the plan's own, before the builders'
  // How far a 16-bit or single float of what the plan built may stand from what the builders made
  // with the row's figures, which are rounded to two places.
  float tolerance = 0.01f;
};

// A comet's circle is 100 times its scale: scale bounds rounded to 0.01 put it up to 0.5 off.
constexpr float ROUNDED_SCALES = 0.5f;

// The rows stand in wave order from 0, so wave n is ROWS[n]. Waves 1 to 120 come in planets of
// ten, and several texts follow from that. The digit after WAVEDOUBLE and WAVETREBLE is the planet
// modulo 6: wave 54 is in planet 6 and shows WAVEDOUBLE0, wave 64 in planet 7 shows WAVEDOUBLE1.
// In the last planet the digit after WAVEPLANET is the place in the planet: wave 111 has 0 and
// wave 118 has 7, while wave 119 has WAVEPLANETMERCURY instead.
inline const Row ROWS[] = {
    {0, {boss<BossChickenA>(0.0f)}, {{2, u"BOSSCHICKENA"}}, MUSIC_BOSS_FIGHT, {}},
    {1, {BUILD(createClassicInitial(false))}, {{2, u"WAVESOBEGINS"}}, MUSIC_GAME1, {}},
    {2, {BUILD(createSurroundKnot4(16, 250, false, false))}, {OWN}, MUSIC_GAME1, {}},
    {3, {BUILD(createBalloons(20, 1.5f, 50, 75, 3, 4))}, {OWN}, MUSIC_GAME1, {}},
    {4, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE1"}, {3, u"WAVEDOUBLEB"}}, MUSIC_GAME1, {}},
    {5, {BUILD(createRocketsTop(0.5f, 250))}, {OWN}, MUSIC_GAME1, {}},
    {6, {shower(75.0f, 195.83f)}, {{2, u"WAVEASTEROIDS"}, {3, u"WAVEASTEROIDSB"}}, MUSIC_GAME1, {}},
    {7, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE1"}, {3, u"WAVETREBLEB"}}, MUSIC_GAME1, {}},
    {8, {BUILD(createGreatBall(2, 3))}, {OWN}, MUSIC_GAME1, {}},
    {9, {presents(177.78f, 200.0f)}, {X(9), {2, u"WAVEBONUS"}}, MUSIC_GAME1, {}},
    {10, {boss<BossUfoA>()}, {{2, u"BOSSUCOA"}, {9, u"BOSSUCOA2", 5.0}}, MUSIC_BOSS_FIGHT, {}},
    {11, {BUILD(createClassicInitial(true))}, {X(11), {2, u"WAVECLASSICINVASION"}}, MUSIC_GAME2, {}},
    {12, {BUILD(createSinusoidalSweepX(1))}, {OWN}, MUSIC_GAME2, {}},
    {13, {BUILD(createRandomTriangles(10, 3, 100))}, {OWN}, MUSIC_GAME2, {}},
    {14, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE2"}, X(14)}, MUSIC_GAME2, {}},
    {15, {BUILD(createBuglesBottom(1, 3, 100, 0.5f, 3, 3))}, {OWN}, MUSIC_GAME2, {}},
    {16, {}, {{1, u"WAVECLOSEDA"}, {2, u"WAVECLOSED"}, {3, u"WAVECLOSEDB"}}, MUSIC_GAME2, {}},
    {17, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE2"}, X(17)}, MUSIC_GAME2, {}},
    {18, {BUILD(createSurroundCircle4(12, 250))}, {OWN}, MUSIC_GAME2, {}},
    {19, {presents(205.56f, 250.0f)}, {X(19), {2, u"WAVEBONUS"}}, MUSIC_GAME2, {}},
    {20, {boss<BossMotherHen>()}, {{2, u"BOSSHEN"}, {3, u"BOSSHEN2"}}, MUSIC_BOSS_FIGHT, {}},
    {21, {BUILD(createClassicInitial(false))}, {X(21), {2, u"WAVECLASSICINVASION"}}, MUSIC_GAME3, {}},
    {22, {BUILD(createStaticCircles(10, 5, 50))}, {OWN}, MUSIC_GAME3, {}},
    {23, {BUILD(createFlyingSaucers(20, 0.25f, 2.5f, 100, 300))}, {OWN}, MUSIC_GAME3, {}},
    {24, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE3"}, X(24)}, MUSIC_GAME3, {}},
    {25, {BUILD(createFlybyEggships(12, 2, 150, true))}, {OWN}, MUSIC_GAME3, {}},
    {26, {shower(125.0f, 287.5f)}, {{2, u"WAVEASTEROIDS"}, X(26)}, MUSIC_GAME3, {}},
    {27, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE3"}, X(27)}, MUSIC_GAME3, {}},
    {28, {BUILD(createRandomSquares(100, 3, 3))}, {OWN}, MUSIC_GAME3, {}},
    {29, {presents(233.33f, 300.0f)}, {X(29), {2, u"WAVEBONUS"}}, MUSIC_GAME3, {}},
    {30, {boss<BossClothesA>()}, {{2, u"BOSSCLOTHESA"}, {3, u"BOSSCLOTHESA2"}}, MUSIC_BOSS_FIGHT, {}},
    {31, {BUILD(createClassicInitial(true))}, {X(31), {2, u"WAVECLASSICINVASION"}}, MUSIC_GAME1, {}},
    {32, {BUILD(createKamikazeWave(30, 4))}, {OWN}, MUSIC_GAME1, {}},
    {33, {BUILD(createReinforcements(10, 50))}, {OWN}, MUSIC_GAME1, {}},
    {34, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE4"}, X(34)}, MUSIC_GAME1, {}},
    {35,
     {BUILD(createSurroundKnot4(10, 250, false, false)), BUILD(createSurroundKnot4(10, 250, true, true))},
     {OWN},
     MUSIC_GAME1,
     {}},
    {36, {shower(150.0f, 333.33f)}, {{2, u"WAVEASTEROIDS"}, X(36)}, MUSIC_GAME1, {}},
    {37, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE4"}, X(37)}, MUSIC_GAME1, {}},
    {38, {BUILD(createStaticCircles(11, 6, 65))}, {OWN}, MUSIC_GAME1, {}},
    {39, {presents(261.11f, 350.0f)}, {X(39), {2, u"WAVEBONUS"}}, MUSIC_GAME1, {}},
    {40, {boss<BossUfoB>()}, {{2, u"BOSSUCOB"}, {3, u"BOSSUCOB2"}}, MUSIC_BOSS_FIGHT, {}},
    {41, {comets(20, 150.0f, 0.4f, 1.0f)}, {{2, u"WAVEWARP 1"}}, MUSIC_WIN, {COMET_RING}},
    {42, {comets(22, 172.22f, 0.37f, 0.92f)}, {{2, u"WAVEWARP 2"}}, MUSIC_WIN, {}, ROUNDED_SCALES},
    {43, {comets(24, 194.44f, 0.34f, 0.83f)}, {{2, u"WAVEWARP 3"}}, MUSIC_WIN, {}, ROUNDED_SCALES},
    {44, {comets(26, 216.67f, 0.31f, 0.75f)}, {{2, u"WAVEWARP 4"}}, MUSIC_WIN, {}, ROUNDED_SCALES},
    {45, {comets(28, 238.89f, 0.28f, 0.67f)}, {{2, u"WAVEWARP 5"}}, MUSIC_WIN, {}, ROUNDED_SCALES},
    {46, {comets(31, 261.11f, 0.25f, 0.58f)}, {{2, u"WAVEWARP 6"}}, MUSIC_WIN, {}, ROUNDED_SCALES},
    {47, {comets(33, 283.33f, 0.22f, 0.5f)}, {{2, u"WAVEWARP 7"}}, MUSIC_WIN, {}, ROUNDED_SCALES},
    {48, {comets(35, 305.56f, 0.19f, 0.42f)}, {{2, u"WAVEWARP 8"}}, MUSIC_WIN, {}, ROUNDED_SCALES},
    {49, {comets(37, 327.78f, 0.16f, 0.33f)}, {{2, u"WAVEWARP 9"}, {3, u"WAVEWARPB"}}, MUSIC_WIN, {}, ROUNDED_SCALES},
    {50, {boss<BossSphereship>()}, {{2, u"BOSSMYSTERY1"}, {3, u"BOSSMYSTERY"}}, MUSIC_BOSS_FIGHT, {SPHERE_RING}},
    {51, {BUILD(createClassicInitial(true))}, {X(51), {2, u"WAVECLASSICINVASION"}}, MUSIC_GAME2, {}},
    {52, {BUILD(createGreatBall(3, 2))}, {OWN}, MUSIC_GAME2, {}},
    {53, {BUILD(createSinusoidalEggships(1, 3, 100, 200))}, {OWN}, MUSIC_GAME2, {}},
    {54, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE0"}, X(54)}, MUSIC_GAME2, {}},
    {55, {BUILD(createBalloons(30, 1, 50, 100, 0, 3))}, {OWN}, MUSIC_GAME2, {}},
    {56, {shower(200.0f, 425.0f)}, {{2, u"WAVEASTEROIDS"}, X(56)}, MUSIC_GAME2, {}},
    {57, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE0"}, X(57)}, MUSIC_GAME2, {}},
    {58, {BUILD(createRandomSquares(125, 4, 3))}, {OWN}, MUSIC_GAME2, {}},
    {59, {presents(316.67f, 450.0f)}, {X(59), {2, u"WAVEBONUS"}}, MUSIC_GAME2, {}},
    {60, {boss<BossChickenB>(-200.0f), boss<BossChickenB>(200.0f)}, {{2, u"BOSSCHICKENB"}}, MUSIC_BOSS_FIGHT, {}},
    {61, {BUILD(createClassicInitial(false))}, {X(61), {2, u"WAVECLASSICINVASION"}}, MUSIC_GAME3, {}},
    {62, {BUILD(createSinusoidalDescent(25, 1, 75, 7.853982f))}, {OWN}, MUSIC_GAME3, {}},
    {63, {BUILD(createStaticCircles(12, 7, 80))}, {OWN}, MUSIC_GAME3, {}},
    {64, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE1"}, X(64)}, MUSIC_GAME3, {}},
    {65, {BUILD(createKamikazeWave(45, 6))}, {OWN}, MUSIC_GAME3, {}},
    {66, {shower(225.0f, 470.83f)}, {{2, u"WAVEASTEROIDS"}, X(66)}, MUSIC_GAME3, {}},
    {67, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE1"}, X(67)}, MUSIC_GAME3, {}},
    {68, {BUILD(createReinforcements(12, 100))}, {OWN}, MUSIC_GAME3, {}},
    {69, {presents(344.44f, 500.0f)}, {X(69), {2, u"WAVEBONUS"}}, MUSIC_GAME3, {}},
    {70, {boss<BossUfoC>()}, {{2, u"BOSSUCOC"}, {3, u"BOSSUCOC2"}}, MUSIC_BOSS_FIGHT, {}},
    {71, {BUILD(createClassicInitial(true))}, {X(71), {2, u"WAVECLASSICINVASION"}}, MUSIC_GAME1, {}},
    {72, {BUILD(createTwinBuglesBottom(1, 3, 150, 0.5f, 3, 3))}, {OWN}, MUSIC_GAME1, {}},
    {73, {BUILD(createRocketsLeftRight(0.25f, 300))}, {OWN}, MUSIC_GAME1, {}},
    {74, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE2"}, X(74)}, MUSIC_GAME1, {}},
    {75, {BUILD(createSurroundCircle4(20, 400))}, {OWN}, MUSIC_GAME1, {}},
    {76, {shower(250.0f, 516.67f)}, {{2, u"WAVEASTEROIDS"}, X(76)}, MUSIC_GAME1, {}},
    {77, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE2"}, X(77)}, MUSIC_GAME1, {}},
    {78, {BUILD(createFlyingSaucers(35, 0.25f, 2.5f, 100, 300))}, {OWN}, MUSIC_GAME1, {}},
    {79, {presents(372.22f, 550.0f)}, {X(79), {2, u"WAVEBONUS"}}, MUSIC_GAME1, {}},
    {80, {boss<BossClothesB>()}, {{2, u"BOSSCLOTHESB"}, {3, u"BOSSCLOTHESB2"}}, MUSIC_BOSS_FIGHT, {}},
    {81, {BUILD(createClassicInitial(false))}, {X(81), {2, u"WAVECLASSICINVASION"}}, MUSIC_GAME2, {}},
    {82, {BUILD(createSinusoidalSweepX(2))}, {OWN}, MUSIC_GAME2, {}},
    {83, {BUILD(createReinforcements(15, 125))}, {OWN}, MUSIC_GAME2, {}},
    {84, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE3"}, X(84)}, MUSIC_GAME2, {}},
    {85, {BUILD(createFlybyEggships(16, 1.5f, 200, false))}, {OWN}, MUSIC_GAME2, {}},
    {86, {shower(275.0f, 562.5f)}, {{2, u"WAVEASTEROIDS"}, X(86)}, MUSIC_GAME2, {}},
    {87, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE3"}, X(87)}, MUSIC_GAME2, {}},
    {88, {BUILD(createSinusoidalDescent(40, 0.75f, 100, 6.2831855f))}, {OWN}, MUSIC_GAME2, {}},
    {89, {presents(400.0f, 600.0f)}, {X(89), {2, u"WAVEBONUS"}}, MUSIC_GAME2, {}},
    {90,
     {boss<BossChickenC>(-300.0f), boss<BossChickenC>(-100.0f), boss<BossChickenC>(100.0f), boss<BossChickenC>(300.0f)},
     {{2, u"BOSSCHICKENC"}},
     MUSIC_BOSS_FIGHT,
     {}},
    {91, {asteroids(50.0f, 150.0f)}, {X(91), {2, u"WAVEINCOMING"}}, MUSIC_WIN, {}},
    {92, {asteroids(83.33f, 211.11f)}, {X(92), {2, u"WAVEINCOMING"}}, MUSIC_WIN, {}},
    {93, {asteroids(116.67f, 272.22f)}, {X(93), {2, u"WAVEINCOMING"}}, MUSIC_WIN, {}},
    {94, {asteroids(150.0f, 333.33f)}, {X(94), {2, u"WAVEINCOMING"}}, MUSIC_WIN, {}},
    {95, {asteroids(183.33f, 394.44f)}, {X(95), {2, u"WAVEINCOMING"}, {3, u"WAVEINCOMING2A"}}, MUSIC_WIN, {}},
    {96, {asteroids(216.67f, 455.56f)}, {X(96), {2, u"WAVEINCOMING"}}, MUSIC_WIN, {}},
    {97, {asteroids(250.0f, 516.67f)}, {X(97), {2, u"WAVEINCOMING"}}, MUSIC_WIN, {}},
    {98, {asteroids(283.33f, 577.78f)}, {X(98), {2, u"WAVEINCOMING"}}, MUSIC_WIN, {}},
    {99, {asteroids(316.67f, 638.89f)}, {X(99), {2, u"WAVEINCOMING"}, {3, u"WAVEINCOMING2B"}}, MUSIC_WIN, {}},
    {100, {boss<BossUfoD>()}, {{2, u"BOSSUCOD"}}, MUSIC_BOSS_FIGHT, {}},
    {101, {BUILD(createClassicInitial(false))}, {X(101), {2, u"WAVECLASSICINVASION"}}, MUSIC_GAME3, {}},
    {102, {BUILD(createRandomSquares(150, 6, 2))}, {OWN}, MUSIC_GAME3, {}},
    {103, {BUILD(createRandomTriangles(12, 5, 100))}, {OWN}, MUSIC_GAME3, {}},
    {104, {BUILD(createClassicHorizontal())}, {{2, u"WAVEDOUBLE5"}, X(104)}, MUSIC_GAME3, {}},
    {105, {BUILD(createGreatBall(4, 1))}, {OWN}, MUSIC_GAME3, {}},
    {106, {shower(325.0f, 654.17f)}, {{2, u"WAVEASTEROIDS"}, X(106)}, MUSIC_GAME3, {}},
    {107, {BUILD(createClassicVertical())}, {{2, u"WAVETREBLE5"}, X(107)}, MUSIC_GAME3, {}},
    {108, {BUILD(createBalloons(50, 0.75f, 50, 150, 0, 1))}, {OWN}, MUSIC_GAME3, {}},
    {109, {presents(455.56f, 700.0f)}, {X(109), {2, u"WAVEBONUS"}}, MUSIC_GAME3, {}},
    {110, {boss<BossClothesC>()}, {{2, u"BOSSCLOTHESC"}}, MUSIC_BOSS_FIGHT, {}},
    {111,
     {BUILD(createClassicInitial(true))},
     {X(111), {2, u"WAVECLASSICINVASION"}, {1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANET0"}, {3, u""}},
     MUSIC_THEME,
     {}},
    {112,
     {BUILD(createFlyingSaucers(40, 0.25f, 2.5f, 100, 300))},
     {OWN, {1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANET1"}, {3, u""}},
     MUSIC_THEME,
     {}},
    {113,
     {BUILD(createKamikazeWave(60, 8))},
     {OWN, {1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANET2"}, {3, u""}},
     MUSIC_THEME,
     {}},
    {114,
     {BUILD(createClassicHorizontal())},
     {{2, u"WAVEDOUBLE0"}, X(114), {1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANET3"}, {3, u""}},
     MUSIC_THEME,
     {}},
    {115,
     {BUILD(createSurroundKnot4(14, 250, false, false)), BUILD(createSurroundKnot4(14, 250, true, false))},
     {OWN, {1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANET4"}, {3, u""}},
     MUSIC_THEME,
     {}},
    {116,
     {shower(350.0f, 700.0f)},
     {{2, u"WAVEASTEROIDS"}, X(116), {1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANET5"}, {3, u""}},
     MUSIC_THEME,
     {}},
    {117,
     {BUILD(createClassicVertical())},
     {{2, u"WAVETREBLE0"}, X(117), {1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANET6"}, {3, u"WAVEWOOHOO"}},
     MUSIC_THEME,
     {}},
    {118,
     {BUILD(createRandomSquares(150, 4, 5))},
     {OWN, {1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANET7"}, {3, u""}},
     MUSIC_THEME,
     {}},
    {119, {presents(483.33f, 750.0f)}, {{1, u"WAVEPASSINGTHROUGH"}, {2, u"WAVEPLANETMERCURY"}}, MUSIC_THEME, {}},
    {120, {boss<BossYolkA>()}, {{2, u"BOSSYOLK"}, {3, u"BOSSYOLK2"}}, MUSIC_YOLK, {}},
};

// Stops the compilation when a row is dropped or doubled. It checks the count alone, not that the
// wave numbers run from 0 to 120 without a gap.
static_assert(std::size(ROWS) == 121);

// Writes a key once and gets both its value and its name: NAMED(WAVEBONUS) becomes { WAVEBONUS,
// u"WAVEBONUS" }. The empty u"" is there because # yields a narrow literal; joined to a u literal
// beside it, the whole becomes char16_t text.
#define NAMED(key) \
  { key, u"" #key }
// A key named by a line in ROWS needs an entry here, or its text would not be the name that the
// row expects. CONTROLMETHODCHANGE is listed although no row uses it.
inline const std::pair<std::int32_t, const char16_t*> KEY_TEXTS[] = {
    NAMED(WAVEWARPB),
    NAMED(WAVEINCOMING),
    NAMED(WAVEINCOMING2A),
    NAMED(WAVEINCOMING2B),
    NAMED(WAVEPASSINGTHROUGH),
    NAMED(WAVEPLANETMERCURY),
    NAMED(WAVEBONUS),
    NAMED(WAVEPLANET0),
    NAMED(WAVEPLANET1),
    NAMED(WAVEPLANET2),
    NAMED(WAVEPLANET3),
    NAMED(WAVEPLANET4),
    NAMED(WAVEPLANET5),
    NAMED(WAVEPLANET6),
    NAMED(WAVEPLANET7),
    NAMED(WAVEWOOHOO),
    NAMED(WAVECLOSEDA),
    NAMED(WAVECLOSED),
    NAMED(WAVECLOSEDB),
    NAMED(WAVEASTEROIDS),
    NAMED(WAVEASTEROIDSB),
    NAMED(WAVESOBEGINS),
    NAMED(WAVECLASSICINVASION),
    NAMED(WAVEDOUBLE0),
    NAMED(WAVEDOUBLE1),
    NAMED(WAVEDOUBLE2),
    NAMED(WAVEDOUBLE3),
    NAMED(WAVEDOUBLE4),
    NAMED(WAVEDOUBLE5),
    NAMED(WAVEDOUBLEB),
    NAMED(WAVETREBLE0),
    NAMED(WAVETREBLE1),
    NAMED(WAVETREBLE2),
    NAMED(WAVETREBLE3),
    NAMED(WAVETREBLE4),
    NAMED(WAVETREBLE5),
    NAMED(WAVETREBLEB),
    NAMED(CONTROLMETHODCHANGE),
    NAMED(BOSSCHICKENA),
    NAMED(BOSSUCOA),
    NAMED(BOSSUCOA2),
    NAMED(BOSSHEN),
    NAMED(BOSSHEN2),
    NAMED(BOSSCLOTHESA),
    NAMED(BOSSCLOTHESA2),
    NAMED(BOSSUCOB),
    NAMED(BOSSUCOB2),
    NAMED(BOSSMYSTERY1),
    NAMED(BOSSMYSTERY),
    NAMED(BOSSCHICKENB),
    NAMED(BOSSUCOC),
    NAMED(BOSSUCOC2),
    NAMED(BOSSCLOTHESB),
    NAMED(BOSSCLOTHESB2),
    NAMED(BOSSCHICKENC),
    NAMED(BOSSUCOD),
    NAMED(BOSSCLOTHESC),
    NAMED(BOSSYOLK),
    NAMED(BOSSYOLK2),
};
#undef NAMED

// Wave 0 stands apart as planet 0. One is taken off first so that a boss wave closes its planet: 1
// to 10 give 1, 11 gives 2 and 120 gives 12. Without the special case wave 0 would land in planet
// 1, as -1 / 10 is 0 in C++.
inline std::int32_t planetOf(std::int32_t wave) { return wave == 0 ? 0 : (wave - 1) / 10 + 1; }
// Counts from 0: wave 1 gives 0, wave 10 gives 9 and wave 11 gives 0 again. Wave 0 needs its own
// case because -1 % 10 is -1 in C++. It shares place 0 with wave 1, so only planetOf tells the two
// apart.
inline std::int32_t placeInPlanet(std::int32_t wave) { return wave == 0 ? 0 : (wave - 1) % 10; }

}  // namespace wavetable
