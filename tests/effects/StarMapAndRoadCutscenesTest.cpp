// The star map and the four road scenes on the headless engine (800 × 480, frames of 1/64 s, a fixed
// local seed, the tests' audio environment): the map's markers, names, flight and state timer for
// the first and last legs; a skipped map and the music it hands on to the planet scene through the
// scene player; each road scene's ship along its path, its thrust and heading by the script's times,
// its bubbles, narrated lines and the skid panned to the right.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "CutsceneTestSupport.h"
#include "effects/Messenger.h"
#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneAsteroidSkid.h"
#include "effects/cutscene/CutsceneComeBack.h"
#include "effects/cutscene/CutsceneLostAgain.h"
#include "effects/cutscene/CutsceneMemories.h"
#include "effects/cutscene/CutscenePlayer.h"
#include "effects/cutscene/CutsceneRouteTrail.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "effects/cutscene/CutsceneStarMap.h"
#include "generated/TextKey.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/TextBlock.h"
#include "render/TextLabel.h"
#include "support/MathConstants.h"

namespace {

// Fixture for the star map and road scene tests. It adds checks on the mixer's voices and on
// points of the map's route to the story scenes' engine; the tests step a scene frame by frame and
// read its public state at the script's times.
class StarMapAndRoadCutscenesTest : public StoryCutsceneTest {
 protected:
  // The pan and the frequency (a factor of the tests' rate) of every voice that plays.
  struct Voice {
    // A frequency of 1 is a sound played at its own rate, 0.5 one played at half of it.
    float pan, frequency;
  };
  std::vector<Voice> playingVoices() {
    std::vector<Voice> voices;
    // Probes every handle from 1 to 3999, so a voice whose handle is 4000 or above would go
    // unseen. A handle that isn't playing, or whose pan can't be read, is passed over.
    for (platform::AudioHandle h = 1; h < 4000; ++h) {
      if (mixer().channelIsActive(h) != platform::AUDIO_ACTIVE_PLAYING) continue;
      Voice v{};
      if (!mixer().channelGetAttribute(h, platform::AUDIO_ATTRIB_PAN, v.pan)) continue;
      mixer().channelGetAttribute(h, platform::AUDIO_ATTRIB_FREQ, v.frequency);
      v.frequency /= static_cast<float>(RATE);
      voices.push_back(v);
    }
    return voices;
  }
  // The skid plays once, panned fully right, at the frequency factor.
  void expectSkid(float frequency) {
    // A Voice doesn't say which sound it belongs to. The use count shows that the skid has one
    // voice, and the pan of exactly 1 then picks that voice out for the frequency check; a second
    // voice panned fully right would fail the final count.
    EXPECT_EQ(1, voicesInUse(u"skid"));
    int right = 0;
    for (const Voice& v : playingVoices())
      if (v.pan == 1.0f) {
        ++right;
        EXPECT_FLOAT_EQ(frequency, v.frequency);
      }
    EXPECT_EQ(1, right) << "one voice panned fully right";
  }

  // Compares x and y only; a difference in z goes unnoticed.
  static void expectNear(const Vector3f& expected, const Vector3f& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
  }
  // The route's point at a distance.
  static Vector3f routePoint(const CutsceneGalaxyMap& map, float distance) {
    return CutsceneGalaxyMap::pointOf(map.route, distance);
  }
};

}  // namespace

TEST_F(StarMapAndRoadCutscenesTest, TheMapMarksEveryPlanetAndNamesThosePassedAndTheGoal) {
  struct Case {
    std::int32_t n;
    // Planet 12 is the goal and is named from the first leg on. On the leg from planet 10 the next
    // stop, 11, has to stay unnamed, so the list jumps from 10 to 12.
    std::vector<std::int32_t> named;
  } cases[] = {
      {1, {1, 12}},
      {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "leg from planet " << c.n);
    CutsceneStarMap map(c.n, music[u"musicTheme"].get());
    EXPECT_EQ(music[u"musicTheme"].get(), map.music);

    std::vector<Renderable*> markers;
    // Markers are told from the map's other actors by their skin alone, and are kept in the order
    // actorsOf gives them. The checks below rely on that order being the planets' own, with planet
    // k at index k - 1.
    for (Renderable* actor : actorsOf<Renderable>(map))
      if (actor->pSkin == findSkin(u"mapMarker:0")) markers.push_back(actor);
    // Must stop the test on failure, since the loop below indexes the list up to 11.
    ASSERT_EQ(12u, markers.size());
    for (std::int32_t k = 1; k <= 12; ++k) {
      EXPECT_EQ(routePoint(map, map.routeStops[k]), markers[k - 1]->position) << "planet " << k;
      EXPECT_EQ(0xffffff00u, markers[k - 1]->color.argb) << "yellow";
    }

    std::vector<std::int32_t> named;
    for (std::int32_t k = 1; k <= 12; ++k) {
      TextLabel* label = map.getLabel(k);
      // A null label means that the planet isn't named on this leg; those found are collected and
      // compared with the expected list after the loop.
      if (!label) continue;
      named.push_back(k);
      SCOPED_TRACE(testing::Message() << "planet " << k);
      EXPECT_EQ(&map, label->getParentObject()) << "over both layers";
      EXPECT_EQ(ContextCutscene::textOf(PLANETNAME0 + k), label->text);
      const Vector3f stop = routePoint(map, map.routeStops[k]);
      // The stop is cut to whole units towards zero before the label is raised by 10: a stop at
      // (-12.7, 30.9) puts the label at (-12, 40).
      EXPECT_EQ(Vector3f(std::trunc(stop.x), std::trunc(stop.y) + 10.0f, 0.0f), label->position);
      EXPECT_EQ(findFont(u"fontSmallOutline"), label->pFont);
      EXPECT_EQ(0xff00ffffu, label->color.argb);
      EXPECT_EQ(0x24, label->flags);
      EXPECT_FALSE(label->bShadow);
    }
    EXPECT_EQ(c.named, named) << "never the next planet's name";
  }
}

TEST_F(StarMapAndRoadCutscenesTest, TheShipFliesTheLegBetween4And12SecondsAndTheMapEndsAt16) {
  for (std::int32_t n : {1, 6, 10}) {
    SCOPED_TRACE(testing::Message() << "leg from planet " << n);
    CutsceneStarMap map(n, music[u"musicYolk"].get());
    // The legs share one transition, and the leg before leaves its target at 1 when it covers the
    // screen. The reset gives each leg the same start, so that the checks around 14 s show this
    // map's own change.
    transition.target = 0.0f;
    const Vector3f from = routePoint(map, map.routeStops[n]), to = routePoint(map, map.routeStops[n + 1]);
    const auto trailReaches = [&](float distance) {
      // The trail has a pair of vertices for each whole 12 units of distance and two pairs more.
      // At distance 100 that is 8 + 2 pairs, so 20 vertices.
      EXPECT_EQ(2 * (static_cast<int>(distance / 12.0f) + 2), map.trail->getQuad()->vertexBuffer.vertices);
    };
    playChecking(map, STORY_FRAME,
                 {
                     {STORY_FRAME, "at planet n, idling",
                      [&] {
                        expectNear(from, map.ship->position, 1e-3f);
                        EXPECT_EQ(0.25f, map.ship->thrust.value);
                        EXPECT_EQ(0.75f, map.ship->scale.x);
                        trailReaches(map.routeStops[n]);
                      }},
                     {4.0, "still waiting",
                      [&] {
                        // The state changes to flying in the frame that reaches 4 s, but the ship
                        // hasn't left the planet yet and its thrust is still at the idling value.
                        EXPECT_EQ(CutsceneStarMap::STATE_FLYING, map.state);
                        expectNear(from, map.ship->position, 1e-3f);
                        EXPECT_EQ(0.25f, map.ship->thrust.value);
                      }},
                     {8.0, "half way, at full thrust",
                      [&] {
                        // The flight lasts from 4 to 12 s, so at 8 s the marker should be midway
                        // between the two stops, measured along the route and not in a straight
                        // line.
                        const float half = (map.routeStops[n] + map.routeStops[n + 1]) / 2;
                        EXPECT_NEAR(half, map.marker.value, 0.5f);
                        float heading = 0.0f;
                        Vector3f at;
                        map.route.evaluate(at, map.marker.value, &heading);
                        // Exact equality holds because the expected point comes from the marker's
                        // current value, not from the ideal half-way distance, which is met only
                        // to within 0.5.
                        EXPECT_EQ(at, map.ship->position);
                        // Comparing cosines lets the two angles differ by whole turns.
                        EXPECT_NEAR(std::cos(heading), std::cos(map.ship->heading), 1e-5f);
                        EXPECT_NEAR(1.0f, map.ship->thrust.value, 1e-4f);
                        trailReaches(map.marker.value);
                      }},
                     {12.0, "at planet n + 1, idling",
                      [&] {
                        expectNear(to, map.ship->position, 1e-2f);
                        EXPECT_NEAR(0.25f, map.ship->thrust.value, 1e-6f);
                      }},
                     {14.0 - STORY_FRAME, "resting, uncovered", [&] { EXPECT_EQ(0.0f, transition.target); }},
                     {14.0, "covering",
                      [&] {
                        EXPECT_EQ(CutsceneStarMap::STATE_COVERING, map.state);
                        EXPECT_EQ(1.0f, transition.target);
                        expectNear(to, map.ship->position, 1e-2f);
                      }},
                 });
    // Frames of 1/64 s add up without rounding in binary, so the clock can be compared exactly.
    EXPECT_EQ(16.0, map.time);
    EXPECT_EQ(CutsceneStarMap::STATE_ENDED, map.state);
  }
}

TEST_F(StarMapAndRoadCutscenesTest, TheMapsMusicPlaysOnIntoThePlanetSceneSkippedOrNot) {
  // The map is over at 16 s, so a skip at 99 s never comes; that case is the map played to its
  // end.
  for (double skipAt : {5.0, 99.0}) {
    SCOPED_TRACE(testing::Message() << "skipped at " << skipAt);
    CutscenePlayer player(3, &transition);
    SoundStream& theme = *music[u"musicTheme"];
    setFrameStep(STORY_FRAME);
    ASSERT_TRUE(player.frame(false));
    auto* map = dynamic_cast<CutsceneStarMap*>(player.getCurrent());
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(1, map->planet);
    EXPECT_EQ(&theme, env->audio->pCurrentMusic);
    EXPECT_EQ(0.0f, transition.target) << "fading in";
    // The map pointer is read only while the player still has that scene as its current one. After
    // the change it serves no further purpose and must not be followed.
    while (player.getCurrent() == map) {
      const bool bSkip = map->time >= skipAt;
      if (bSkip) {
        EXPECT_EQ(0.0f, transition.target) << "a skip before 14 s leaves the screen uncovered";
      }
      player.frame(bSkip);
    }
    ContextCutscene* planet = player.getCurrent();
    EXPECT_NE(nullptr, dynamic_cast<CutsceneComeBack*>(planet));
    EXPECT_EQ(0.0f, transition.target) << "the planet scene fades in";
    EXPECT_EQ(&theme, env->audio->pCurrentMusic);
    EXPECT_TRUE(playing(theme)) << "not stopped, not restarted";
    // Plays the planet scene to its end without skipping; the work is all in the condition.
    while (player.frame(false)) {
    }
    EXPECT_EQ(nullptr, env->audio->pCurrentMusic) << "the planet scene fades it out";
    // The stream is no longer the current music, yet its volume is still sliding: the fade goes on
    // after the music has been let go.
    EXPECT_TRUE(mixer().channelIsSliding(theme.pStream, platform::AUDIO_ATTRIB_VOL));
  }
}

namespace {

// Where a road scene's script has brought the ship by a time: its share of the path and the thrust
// it is heading for.
struct Moment {
  double time;
  // From 0 at the start of the path to 1 at its end.
  float share;
  float thrust;
};
struct RoadCase {
  const char* name;
  // A function and not a ready scene, because this table is built before any test has set up its
  // engine. The caller owns the scene it returns.
  std::function<CutsceneRoad*()> make;
  double length;
  std::vector<Moment> moments;
};

// Equal shares at two times mean that the ship waits there: in "come back" it stands at 0.75 from
// 20 to 40 s. Thrusts are the targets being headed for, so they hold even while the value is still
// changing.
const RoadCase ROAD_CASES[] = {
    {"come back",
     [] { return new CutsceneComeBack; },
     60.0,
     {{5.0, 0.2f, 0.25f}, {13.0, 0.5f, 1.0f}, {20.0, 0.75f, 0.25f}, {40.0, 0.75f, 0.25f}, {58.0, 1.0f, 1.0f}}},
    {"lost again",
     [] { return new CutsceneLostAgain; },
     60.0,
     {{7.0, 0.25f, 1.0f}, {13.0, 0.5f, 1.0f}, {17.0, 0.57f, 0.25f}, {25.0, 0.9f, 0.25f}, {51.0, 1.0f, 1.0f}}},
    {"memories",
     [] { return new CutsceneMemories; },
     40.0,
     {{7.0, 0.55f, 0.25f}, {32.0, 0.55f, 0.25f}, {38.0, 1.0f, 1.0f}}},
    {"asteroid skid",
     [] { return new CutsceneAsteroidSkid; },
     25.5,
     {{4.0, 0.3f, 0.25f}, {8.5, 0.65f, 0.25f}, {17.5 + 4.0 / 3, 1.0f, 1.0f}}},
};

}  // namespace

TEST_F(StarMapAndRoadCutscenesTest, EachRoadSceneMovesTheShipAlongItsPathByItsScript) {
  for (const RoadCase& c : ROAD_CASES) {
    SCOPED_TRACE(c.name);
    // Stands in for the map, which hands its music on still playing; activating the scene must
    // leave it as the current music.
    env->audio->setCurrentMusic(music[u"musicTheme"].get());
    transition.target = 0.0f;
    std::unique_ptr<CutsceneRoad> scene(c.make());
    scene->onActivate(true);
    EXPECT_EQ(music[u"musicTheme"].get(), env->audio->pCurrentMusic) << "the map's music plays on";
    EXPECT_EQ(scene->ship, scene->speaker);
    EXPECT_EQ(Vector3f(), scene->ship->position) << "at the origin until the first frame";
    // The asteroid scene is the exception twice over: its heading includes a swerve, and its sign
    // spins in place instead of bobbing.
    const bool bBobbing = dynamic_cast<CutsceneAsteroidSkid*>(scene.get()) == nullptr;

    // The ship stands on the path at its share, headed along it.
    const auto onPath = [&] {
      float heading = 0.0f;
      const Vector3f at = scene->pointAt(scene->progress.value, &heading);
      expectNear(at, scene->ship->position, 1e-3f);
      if (bBobbing) {  // the skid's heading has its swerve added
        EXPECT_NEAR(std::cos(heading), std::cos(scene->ship->heading), 1e-5f);
        // The sign bobs by 4 units either way on the scene's clock; at 13 s it stands at 4 × cos
        // 13, about 3.63.
        EXPECT_EQ(Vector3f(0.0f, 4.0f * static_cast<float>(std::cos(scene->time)), 0.0f), scene->sign->position);
      }
    };
    std::vector<Check> checks = {{STORY_FRAME, "starting off the screen", [&] {
                                    EXPECT_EQ(scene->pointAt(0.0f), scene->ship->position);
                                    const Vector3f& p = scene->ship->position;
                                    // Being out on one axis is enough, as the paths may leave by a
                                    // side or by the top or bottom.
                                    EXPECT_TRUE(std::fabs(p.x) > W2 || std::fabs(p.y) > H2);
                                  }}};
    // Each moment is captured by value because its check runs after this loop is done. What is
    // captured by reference outlives the playChecking call below.
    for (const Moment& m : c.moments)
      checks.push_back({m.time, "moved on", [&, m] {
                          EXPECT_NEAR(m.share, scene->progress.value, 1e-4f);
                          EXPECT_EQ(m.thrust, scene->ship->thrust.to);
                          onPath();
                        }});
    checks.push_back({c.length - 2.0, "covered, the music fading", [&] {
                        EXPECT_EQ(1.0f, transition.target);
                        EXPECT_EQ(nullptr, env->audio->pCurrentMusic);
                        const Vector3f& p = scene->ship->position;
                        EXPECT_TRUE(std::fabs(p.x) > W2 || std::fabs(p.y) > H2) << "gone off the screen";
                      }});
    playChecking(*scene, STORY_FRAME, checks);
    EXPECT_EQ(c.length, scene->time);
  }
}

TEST_F(StarMapAndRoadCutscenesTest, TheSkidPlaysPannedFullyRightWhereverTheShipIs) {
  struct Case {
    const char* name;
    std::function<CutsceneRoad*()> make;
    double time;
    float frequency;
  } cases[] = {
      {"come back", [] { return new CutsceneComeBack; }, 12.0, 1.0f},
      {"asteroid skid", [] { return new CutsceneAsteroidSkid; }, 3.5, 1.0f},
      {"asteroid skid, woken", [] { return new CutsceneAsteroidSkid; }, 17.5, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CutsceneRoad> scene(c.make());
    setFrameStep(STORY_FRAME);
    // Stops one frame short, so that the single update after the loop lands on the cue itself. For
    // 12 s the loop ends at 11.984375, and the next 1/64 s gives 12 exactly.
    while (scene->time + STORY_FRAME < c.time) {
      scene->update(0.0, 0.0);
      // Renders one frame's worth of sound. Without it the skid cued at 3.5 s would never finish,
      // and the asteroid scene's second one at 17.5 s couldn't be counted alone.
      env->render(RATE / 64);  // the voices of earlier cues end
    }
    EXPECT_EQ(0, voicesInUse(u"skid"));
    scene->update(0.0, 0.0);
    ASSERT_EQ(c.time, scene->time);
    SCOPED_TRACE(testing::Message() << "the ship at x " << scene->ship->position.x);
    expectSkid(c.frequency);
  }
}

TEST_F(StarMapAndRoadCutscenesTest, LostAgainJumpsAheadInTheFrameItsLoopEndsAndGetsItsAdvice) {
  CutsceneLostAgain scene;
  // The glyphs on messenger n: one a character of the pieces these texts have.
  const auto glyphs = [&](std::int32_t n) { return static_cast<std::size_t>(scene.getMessenger(n)->countChildren()); };
  const UString why = ContextCutscene::textOf(CUTSCENELOST1);
  // The bar splits the text into two lines and isn't drawn itself. Its index is the length of the
  // first line: in "ab|cde" it is 2, which leaves 6 - 2 - 1 = 3 glyphs for the second.
  const std::size_t bar = why.find(u'|');
  ASSERT_NE(UString::npos, bar);
  playChecking(
      scene, STORY_FRAME,
      {
          {22.0 - STORY_FRAME, "the loop almost done", [&] { EXPECT_NEAR(0.65f, scene.progress.value, 1e-3f); }},
          {22.0, "the loop done, then the jump",
           [&] {
             // The ship was placed with the loop's last progress before the jump was made, so for
             // this one frame ship and progress disagree. The ship catches up in the next frame,
             // and progress goes on from 0.85 towards 0.9.
             expectNear(scene.pointAt(0.65f), scene.ship->position, 1e-2f);
             EXPECT_EQ(0.85f, scene.progress.value);
             EXPECT_EQ(0.9f, scene.progress.to);
           }},
          {22.0 + STORY_FRAME, "the ship ahead on the path",
           [&] { expectNear(scene.pointAt(0.85f), scene.ship->position, 1.0f); }},
          {25.0, "two lines of narration, top down",
           [&] {
             // Messengers count from the bottom up: 3 is the top line, left empty here, 2 the
             // first line of the text and 1 the one below it.
             EXPECT_EQ(0u, glyphs(3));
             EXPECT_EQ(bar, glyphs(2));
             EXPECT_EQ(why.size() - bar - 1, glyphs(1));
           }},
          {52.0, "the advice from the second line",
           [&] {
             EXPECT_EQ(0u, glyphs(3));
             EXPECT_EQ(ContextCutscene::textOf(CUTSCENELOST7).size(), glyphs(2));
           }},
          {53.0, "and the rest below it",
           [&] {
             EXPECT_EQ(ContextCutscene::textOf(CUTSCENELOST7).size(), glyphs(2));
             EXPECT_EQ(ContextCutscene::textOf(CUTSCENELOST8).size(), glyphs(1));
           }},
      });
}

TEST_F(StarMapAndRoadCutscenesTest, TheAsteroidSkidSwervesAroundTheSpinningAsteroid) {
  CutsceneAsteroidSkid scene;
  EXPECT_EQ(findSkin(u"asteroid:40"), scene.sign->pSkin);
  EXPECT_EQ(Vector3f(-0.1f * W2, 0.0f, 0.0f), scene.sign->position);
  EXPECT_EQ(Vector3f(1.5f, 1.5f, 1.0f), scene.sign->scale);

  // Hides the Moment of the road table: here the thrust is the value reached, not the target, and
  // the times are chosen where it has settled.
  struct Moment {
    double time;
    float offset;  // the swerve added to the path's heading
    float thrust;  // the ship's thrust, settled
  } moments[] = {
      {3.5 - STORY_FRAME, 0.0f, 1.0f},
      {5.0, 0.0f, 0.25f},
      {5.25, PI / 4, 0.25f},
      {6.0, -PI / 4, 0.25f},
      {6.75, 0.0f, 0.25f},
      {7.5 + 0.25, 0.0f, 1.0f},
      {8.25, 0.0f, 0.25f},
      {17.5 - STORY_FRAME, 0.0f, 0.25f},
      {17.75, 0.0f, 1.0f},
  };
  std::vector<Check> checks;
  for (const Moment& m : moments)
    checks.push_back({m.time, "swerving", [&, m] {
                        EXPECT_NEAR(m.offset, scene.headingOffset.value, 1e-5f);
                        EXPECT_NEAR(m.thrust, scene.ship->thrust.value, 1e-5f);
                        float heading = 0.0f;
                        scene.pointAt(scene.progress.value, &heading);
                        // Cosine and sine together fix the direction, so a swerve to the wrong
                        // side fails, while whole turns still make no difference.
                        EXPECT_NEAR(std::cos(heading + m.offset), std::cos(scene.ship->heading), 1e-4f);
                        EXPECT_NEAR(std::sin(heading + m.offset), std::sin(scene.ship->heading), 1e-4f);
                        // The asteroid turns by 0.25 a second from the scene's start, whatever the
                        // ship does: 1.5 at 6 s.
                        EXPECT_NEAR(0.25f * static_cast<float>(scene.time), scene.sign->rotation.z, 1e-4f);
                      }});
  checks.push_back({7.5, "clothing lost", [&] { EXPECT_EQ(1, voicesInUse(u"loseClothing")); }});
  playChecking(scene, STORY_FRAME, checks);
  EXPECT_EQ(25.5, scene.time);
}

TEST_F(StarMapAndRoadCutscenesTest, BubblesOpenBesideTheShipAndBreakTheirLines) {
  struct Case {
    const char* name;
    std::function<CutsceneRoad*()> make;
    double time;
    // Used only to show the bubble's text when the line count is wrong.
    std::int32_t key;
    std::size_t lines;
    bool bMirrored;
  } cases[] = {
      {"come back", [] { return new CutsceneComeBack; }, 20.0, CUTSCENEFOODDETOUR3, 2, true},
      {"lost again", [] { return new CutsceneLostAgain; }, 28.0, CUTSCENELOST2, 2, true},
      {"memories", [] { return new CutsceneMemories; }, 24.0, CUTSCENEBILLBOARD6, 3, true},
      {"asteroid skid", [] { return new CutsceneAsteroidSkid; }, 10.5, CUTSCENENAP1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CutsceneRoad> scene(c.make());
    setFrameStep(STORY_FRAME);
    while (scene->time < c.time) scene->update(0.0, 0.0);
    std::vector<SpeechBubble*> bubbles = actorsOf<SpeechBubble>(*scene);
    // Guards the back() below, which needs a list that isn't empty. The last bubble is the one
    // under test, as earlier ones may still be there.
    ASSERT_FALSE(bubbles.empty());
    SpeechBubble& bubble = *bubbles.back();
    // A reference, so it follows the ship when it moves on; the bubble's place is copied further
    // down to keep the old value.
    const Vector3f& ship = scene->ship->position;
    // With the ship at (100, 50) a mirrored bubble stands at (80, 70) and an unmirrored one at
    // (120, 70).
    EXPECT_EQ(Vector3f(ship.x + (c.bMirrored ? -20.0f : 20.0f), ship.y + 20.0f, 0.0f), bubble.position);
    EXPECT_EQ(c.bMirrored ? -1.0f : 1.0f, bubble.scale.x);
    EXPECT_EQ(c.lines, bubble.pTextBlock->getLines().size()) << toUtf8(ContextCutscene::textOf(c.key));

    const Vector3f placed = bubble.position;
    // Sends the ship back towards the start of its path, so that it moves even where the script
    // has it waiting.
    scene->progress.setTarget(0.0f, 4.0f);
    play(*scene, STORY_FRAME, 16);
    // Taking the offset off the bubble's old place gives the point where the ship was when the
    // bubble opened, compared here with where it is now.
    EXPECT_NE(ship, placed + Vector3f(c.bMirrored ? 20.0f : -20.0f, -20.0f, 0.0f)) << "the ship has moved on";
    EXPECT_EQ(placed, bubble.position) << "the bubble stays";
  }
}
