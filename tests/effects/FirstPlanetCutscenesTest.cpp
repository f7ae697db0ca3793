// The three scenes after the first planet on the headless engine (800 × 480, frames of 1/64 s, a
// fixed local seed, the tests' audio environment), each played from its start with its state checked
// in the first frame that reaches each time of a table: the beams and the beam voice, the frying
// pan, the hole and the big beam's removal; the hurled ship, the jump path's arrow and trail and the
// distance label; the hole at the far side, the plasma voice and the ship's flight. A scene deleted
// while its voice plays silences it.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CutsceneTestSupport.h"
#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneBlackHole.h"
#include "effects/cutscene/CutsceneBlackHoleActor.h"
#include "effects/cutscene/CutsceneFarSide.h"
#include "effects/cutscene/CutsceneFryingPan.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneLostInSpace.h"
#include "effects/cutscene/CutscenePizza.h"
#include "effects/cutscene/CutsceneRouteTrail.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "effects/cutscene/CutsceneTaperBeam.h"
#include "render/Quad.h"
#include "render/TextLabel.h"
#include "support/MathConstants.h"

namespace {

// Plays story scenes on the shared cutscene fixture and compares their live state with values
// worked out again from the same curves and paths. Three tests activate a scene and hand
// playChecking a table of times, labels and lambdas; the lambdas capture the scene by reference,
// so they read whatever it holds in that frame. The last test steps its scenes by hand and deletes
// them in mid-sound. The fixture's two helpers read a voice's pitch and playing state from the
// mixer, and pointAt turns a distance along a path into the point that an actor should occupy.
class FirstPlanetCutscenesTest : public StoryCutsceneTest {
 protected:
  // The voice's frequency as a factor of the tests' sample rate; -1 when it has none.
  float frequencyOf(const SoundChannel& voice) {
    float hertz = -1.0f;
    // A voice without a live channel gives -1, which matches none of the expected factors, so a
    // missing voice fails the pitch checks instead of passing as some real pitch.
    if (!mixer().channelGetAttribute(voice.hChannel, platform::AUDIO_ATTRIB_FREQ, hertz)) return -1.0f;
    return hertz / static_cast<float>(RATE);
  }
  bool isPlaying(const SoundChannel& voice) {
    return mixer().channelIsActive(voice.hChannel) == platform::AUDIO_ACTIVE_PLAYING;
  }
};

// Distances run from 0 at the path's start to totalLength at its end. The heading pointer goes
// straight through to evaluate, so callers that need only the point leave it null.
Vector3f pointAt(const BezierPath& path, float distance, float* heading = nullptr) {
  Vector3f point;
  path.evaluate(point, distance, heading);
  return point;
}

}  // namespace

TEST_F(FirstPlanetCutscenesTest, TheCommitteeFiresFiveBeamsAndTheBigOneGoesAlone) {
  CutsceneBlackHole scene;
  scene.onActivate(true);
  EXPECT_EQ(music[u"musicYolk"].get(), env->audio->pCurrentMusic);
  EXPECT_EQ(Vector3f(0.5f * W2, 70.0f, 0.0f), scene.ship->position);
  EXPECT_EQ(0.25f, scene.ship->thrust.value);
  EXPECT_EQ(Vector3f(-0.5f * W2, 0.0f, 0.0f), scene.grennoxStar->position);
  EXPECT_EQ(0.0f, scene.fryingPan->scale.x) << "invisible until drawn";

  // Counts afresh on each call and includes the big beam, which is a CutsceneTaperBeam too: five
  // small ones and the big one make six.
  const auto beams = [&] { return actorsOf<CutsceneTaperBeam>(scene).size(); };
  // Most times here are not multiples of 1/64 s, so a check runs up to a frame late: 15.3 is first
  // reached at 980/64 = 15.3125. Expected values that change with time must therefore be computed
  // from scene.time, not from the table's number.
  playChecking(scene, STORY_FRAME,
               {
                   {15.2, "charged, no beam yet",
                    [&] {
                      EXPECT_EQ(0u, beams());
                      EXPECT_FALSE(isPlaying(scene.beamVoice));
                    }},
                   {15.3, "the first beam and its voice",
                    [&] {
                      // ASSERT leaves only this lambda, which is enough to keep the index below
                      // from reading an empty list; the later checks of the table do not depend on
                      // it.
                      ASSERT_EQ(1u, beams());
                      EXPECT_TRUE(isPlaying(scene.beamVoice));
                      EXPECT_FLOAT_EQ(0.5f, frequencyOf(scene.beamVoice));
                      // The station stands at (-0.5 * W2, 0) and the beam leaves it 115 to the
                      // right and 115 along y, so the legs are -0.5 * W2 + 115 and 115 - 70 = 45.
                      // The sign of the first leg vanishes in the hypotenuse.
                      EXPECT_FLOAT_EQ(std::hypot(-0.5f * W2 + 115.0f, 115.0f - 70.0f),
                                      actorsOf<CutsceneTaperBeam>(scene)[0]->length)
                          << "from the station's offset to (0, 70)";
                    }},
                   {19.3, "five beams, the voice higher each time",
                    [&] {
                      EXPECT_EQ(5u, beams());
                      // Four more shots have taken the factor from 0.5 to 0.9, 0.1 a shot on
                      // average.
                      EXPECT_FLOAT_EQ(0.9f, frequencyOf(scene.beamVoice));
                    }},
                   {21.55, "the pan drawn behind the ship",
                    [&] {
                      // The pan takes half a second to grow, hence the factor 2. The frame checked
                      // is 21.5625, so t is 0.525.
                      const float t = (static_cast<float>(scene.time) - 21.3f) * 2.0f;
                      EXPECT_FLOAT_EQ(t, scene.fryingPan->scale.x);
                      // The size grows linearly but the distance eases out: at t = 0.525 the pan
                      // is 75 * 0.525 * 1.475, about 58 units, left of the ship, of the full 75.
                      EXPECT_NEAR(scene.ship->position.x - 75.0f * t * (2.0f - t), scene.fryingPan->position.x, 1e-3f);
                    }},
                   {23.3, "the big beam onto the pan",
                    [&] {
                      ASSERT_NE(nullptr, scene.bigBeam);
                      EXPECT_EQ(6u, beams());
                      EXPECT_EQ(2.0f, scene.bigBeam->widthFactor);
                      EXPECT_FLOAT_EQ(1.25f, frequencyOf(scene.beamVoice));
                    }},
                   {29.3, "the hole behind the ship",
                    [&] {
                      const auto holes = actorsOf<CutsceneBlackHoleActor>(scene);
                      ASSERT_EQ(1u, holes.size());
                      EXPECT_EQ(scene.ship, holes[0]->next) << "drawn just before the ship";
                      EXPECT_EQ(Vector3f(2 * W2, 70.0f, 0.0f), holes[0]->position);
                      EXPECT_NEAR(W2, scene.ship->position.x, 2.0f);
                    }},
                   {34.3 - STORY_FRAME, "pushed into the hole",
                    [&] {
                      // The time is one frame before 34.3, which selects the frame at 34.296875,
                      // the last one before the push ends. The ship is thus a fraction of a frame
                      // short of the hole, and the tolerance leaves room for that.
                      EXPECT_NEAR(2 * W2, scene.ship->position.x, 2.0f);
                      // Compared exactly: the pan has to follow the ship's position of this same
                      // frame, since one taken from the frame before would lag behind the moving
                      // ship.
                      EXPECT_EQ(scene.ship->position + Vector3f(-15.0f, 0.0f, 0.0f), scene.fryingPan->position);
                      // The beam's start and the pan are both at height 70, so the length is
                      // simply the pan's x.
                      EXPECT_NEAR(scene.fryingPan->position.x, scene.bigBeam->length, 1e-3f)
                          << "from (0, 70) to the pan";
                    }},
                   {35.3, "the big beam and the pan go, the voice stops",
                    [&] {
                      // The scene's own pointers must be cleared along with the actors, or later
                      // frames would reach for deleted ones. The null checks cover the pointers,
                      // the list lookups below cover the actors.
                      EXPECT_EQ(nullptr, scene.bigBeam);
                      EXPECT_EQ(nullptr, scene.fryingPan);
                      EXPECT_TRUE(actorsOf<CutsceneFryingPan>(scene).empty());
                      EXPECT_EQ(5u, beams());
                      EXPECT_FALSE(isPlaying(scene.beamVoice));
                    }},
                   {38.8, "spinning into the hole",
                    [&] {
                      const float t = static_cast<float>((scene.time - 37.3) / 3.0);
                      EXPECT_NEAR(1.0f - t, scene.ship->scale.x, 1e-5f);
                      // Cosines are compared so that whole turns do not matter, whether or not the
                      // scene wraps the heading. The spin starts at PI and adds seven half turns,
                      // which ends at 8 PI, pointing right.
                      EXPECT_NEAR(std::cos(PI + 7.0f * PI * t), std::cos(scene.ship->heading), 1e-3f);
                    }},
                   {41.3, "covered, the music fading",
                    [&] {
                      EXPECT_EQ(1.0f, transition.target);
                      EXPECT_EQ(nullptr, env->audio->pCurrentMusic);
                    }},
               });
  EXPECT_TRUE(scene.bFinished);
  EXPECT_EQ(5u, beams()) << "the small beams stay to the end";
}

TEST_F(FirstPlanetCutscenesTest, LostInSpaceHurlsTheShipBackAndDrawsTheWayHome) {
  CutsceneLostInSpace scene;
  scene.onActivate(true);
  EXPECT_EQ(music[u"musicTheme"].get(), env->audio->pCurrentMusic);
  const float routeLength = scene.route.totalLength;
  const Vector3f start = pointAt(scene.route, 0.0f), end = pointAt(scene.route, routeLength);
  const float jumpLength = scene.jumpPath.totalLength;
  // A curve that bulged would be longer than the distance between its ends, so near equality of
  // the two lengths shows that the path is straight.
  EXPECT_NEAR((end - start).length(), jumpLength, 1.0f) << "the straight way home";
  const auto home = actorsOf<SpeechBubble>(scene);
  ASSERT_EQ(1u, home.size());
  EXPECT_EQ(end - Vector3f(15.0f, 0.0f, 0.0f), home[0]->position);
  // Two cross-sections of two vertices each, the count that the formula at 21 s gives for a
  // distance of 0.
  EXPECT_EQ(4, scene.trail->getQuad()->vertexBuffer.vertices) << "laid at the start";

  const auto expectShipAt = [&](const Vector3f& at) {
    EXPECT_NEAR(at.x, scene.ship->position.x, 1e-2f);
    EXPECT_NEAR(at.y, scene.ship->position.y, 1e-2f);
  };
  // The last frame of the arrow's run, and how far it got.
  const double lastDraw = 20.0 - STORY_FRAME;
  // The arrow runs at constant speed from 15 s to 20 s and ends 32 units before home. On a path of
  // 432 units it would cover 400, and stand at 200 at 17.5 s.
  const auto drawnTo = [&](double time) { return static_cast<float>((jumpLength - 32.0f) * (time - 15.0) / 5.0); };
  playChecking(scene, STORY_FRAME,
               {
                   {2.9, "spinning at the Solar System",
                    [&] {
                      expectShipAt(end);
                      EXPECT_NEAR(0.25f, scene.ship->scale.x, 1e-6f);
                      // Four radians a second, wrapped to one turn: the frame at 2.90625 gives
                      // 11.625, less 2 PI, about 5.34.
                      EXPECT_NEAR(std::fmod(4.0f * static_cast<float>(scene.time), 2 * PI), scene.ship->heading, 1e-4f);
                    }},
                   {8.0, "hurled half way back, at full size",
                    [&] {
                      // The ship travels the route backwards, from totalLength at the Solar System
                      // down to 0, growing from a quarter to full size on the way.
                      expectShipAt(pointAt(scene.route, 0.5f * routeLength));
                      EXPECT_NEAR(1.0f, scene.ship->scale.x, 1e-5f);
                    }},
                   {13.0, "at the route's start", [&] { expectShipAt(start); }},
                   {14.0, "you are here",
                    [&] {
                      const auto labels = actorsOf<SpeechBubble>(scene);
                      // The bubble at home is still there, so the new one comes second in the
                      // list.
                      ASSERT_EQ(2u, labels.size());
                      EXPECT_EQ(start + Vector3f(15.0f, 0.0f, 0.0f), labels[1]->position);
                      // A negative x scale mirrors the bubble, which sits to the right of its
                      // point while the one at home sits to the left.
                      EXPECT_EQ(-1.0f, labels[1]->scale.x);
                      EXPECT_GE(voicesInUse(u"pop"), 1);
                    }},
                   {17.5, "the arrow half way",
                    [&] {
                      float heading = 0.0f;
                      const Vector3f at = pointAt(scene.jumpPath, drawnTo(scene.time), &heading);
                      // Exact equality needs drawnTo to follow the scene's arithmetic, including
                      // where it narrows from double to float; rearranging either side may break
                      // this check by a rounding step.
                      EXPECT_EQ(at, scene.arrow->position);
                      EXPECT_EQ(heading, scene.arrow->rotation.z);
                    }},
                   {20.0, "the distance along the way",
                    [&] {
                      const auto labels = actorsOf<TextLabel>(scene);
                      ASSERT_EQ(1u, labels.size());
                      EXPECT_EQ(Vector3f(10.0f, -10.0f, 0.0f), labels[0]->position);
                      // The mask drops the alpha byte, which is still changing during the
                      // half-second fade.
                      EXPECT_EQ(0xffff00u, labels[0]->color.argb & 0xffffffu) << "yellow, fading in";
                      EXPECT_EQ(0.5, labels[0]->fadeInTime);
                      EXPECT_FALSE(labels[0]->bShadow);
                      float heading = 0.0f;
                      pointAt(scene.jumpPath, 0.0f, &heading);
                      // The label lies along the way home but turned by half a turn from the
                      // path's heading.
                      EXPECT_EQ(heading + PI, labels[0]->rotation.z);
                    }},
                   {21.0, "the trail stopped 32 units short of home",
                    [&] {
                      expectShipAt(start);
                      const float d = drawnTo(lastDraw);
                      EXPECT_LE(d, jumpLength - 32.0f);
                      // The last advance happens at 20 - 1/64 s, so the arrow misses its full run
                      // by one frame's share, 1/320 of it. For a run of 400 units it stops at
                      // 398.75, and the tolerance is those 1.25 units plus a little for rounding.
                      EXPECT_NEAR(jumpLength - 32.0f, d, (jumpLength - 32.0f) * STORY_FRAME / 5.0 + 1e-3)
                          << "within a frame of it";
                      const VertexBuffer& strip = scene.trail->getQuad()->vertexBuffer;
                      // Two vertices for each whole 12 units covered, and four more. A distance of
                      // 30 gives 2 * (2 + 2) = 8.
                      ASSERT_EQ(2 * (static_cast<int>(d / 12.0f) + 2), strip.vertices);
                      const Vertex* v = strip.vertexData.get();
                      const Vector3f last = pointAt(scene.jumpPath, d);
                      const int n = strip.vertices;
                      // The last two vertices lie on either side of the path, so their midpoint is
                      // the trail's tip.
                      EXPECT_NEAR(last.x, (v[n - 1].x + v[n - 2].x) / 2, 1e-2f);
                      EXPECT_NEAR(last.y, (v[n - 1].y + v[n - 2].y) / 2, 1e-2f);
                      EXPECT_EQ(last, scene.arrow->position) << "the arrow stopped there too";
                    }},
               });
  EXPECT_TRUE(scene.bFinished);
}

TEST_F(FirstPlanetCutscenesTest, TheShipComesOutAtTheFarSideSpinningAndSetsOffTheWrongWay) {
  // Music has to be playing before the scene starts, or the check after onActivate could not tell
  // music left alone from no music at all.
  env->audio->setCurrentMusic(music[u"musicTheme"].get());
  CutsceneFarSide scene;
  scene.onActivate(true);
  EXPECT_EQ(music[u"musicTheme"].get(), env->audio->pCurrentMusic) << "no music of its own";

  playChecking(scene, STORY_FRAME,
               {
                   {2.9, "nothing yet",
                    [&] {
                      EXPECT_EQ(nullptr, scene.hole);
                      EXPECT_FALSE(isPlaying(scene.plasmaVoice));
                    }},
                   {3.0, "the hole, and the plasma voice rising",
                    [&] {
                      ASSERT_NE(nullptr, scene.hole);
                      EXPECT_EQ(Vector3f(), scene.hole->position);
                      EXPECT_TRUE(isPlaying(scene.plasmaVoice));
                      EXPECT_FLOAT_EQ(0.5f, frequencyOf(scene.plasmaVoice));
                      // This shows only that the volume is moving, not which way; the same query
                      // serves for the fade at 11 s.
                      EXPECT_TRUE(mixer().channelIsSliding(scene.plasmaVoice.hChannel, platform::AUDIO_ATTRIB_VOL));
                    }},
                   {5.9, "no ship yet", [&] { EXPECT_EQ(nullptr, scene.ship); }},
                   {6.0, "the ship at the hole, speaking",
                    [&] {
                      ASSERT_NE(nullptr, scene.ship);
                      EXPECT_EQ(scene.ship, scene.speaker);
                      EXPECT_EQ(0.25f, scene.ship->thrust.value);
                    }},
                   {8.5, "half way out, three quarters grown",
                    [&] {
                      // 8.5 s falls exactly on a frame, so u is 0.5 and k is 0.75: the ship has
                      // three quarters of its size and is at 1.5 * W2.
                      const float u = (static_cast<float>(scene.time) - 6.0f) / 5.0f;
                      const float k = 1.0f - (1.0f - u) * (1.0f - u);
                      EXPECT_FLOAT_EQ(k, scene.ship->scale.x);
                      EXPECT_NEAR(2 * W2 * k, scene.ship->position.x, 1e-3f) << "the same ease-out as the size";
                      // The angle climbs from -TEN_TURNS to 0 as k goes from 0 to 1, so the spin
                      // slows with the ease-out and ends pointing right.
                      EXPECT_NEAR(std::cos(CutsceneFarSide::TEN_TURNS * (k - 1.0f)), std::cos(scene.ship->heading),
                                  1e-4f);
                    }},
                   {11.0 - STORY_FRAME, "out, pointing right",
                    [&] {
                      // One frame before the end 1 - u is 0.003125 and its square about 0.00001,
                      // so the ease-out is already within these tolerances of its final values.
                      EXPECT_NEAR(2 * W2, scene.ship->position.x, 1e-2f);
                      EXPECT_NEAR(1.0f, std::cos(scene.ship->heading), 1e-6f);
                    }},
                   {11.0, "the hole closes, the voice fades",
                    [&] {
                      EXPECT_EQ(nullptr, scene.hole);
                      EXPECT_TRUE(actorsOf<CutsceneBlackHoleActor>(scene).empty());
                      EXPECT_TRUE(mixer().channelIsSliding(scene.plasmaVoice.hChannel, platform::AUDIO_ATTRIB_VOL));
                    }},
                   {48.0, "off the wrong way",
                    [&] {
                      EXPECT_NEAR(4 * W2, scene.ship->position.x, 10.0f);
                      EXPECT_EQ(1.0f, scene.ship->thrust.to);
                    }},
                   {51.0, "turned round", [&] { EXPECT_EQ(PI, scene.ship->heading); }},
                   {55.0, "back where the last frame before 53 s put it",
                    [&] {
                      // The way back eases in from 4 * W2 towards 0 over two seconds. Its last
                      // frame has t = 0.9921875, which leaves about 0.0156 of the distance, and
                      // the ship must still be there two seconds later.
                      const float t = static_cast<float>((53.0 - STORY_FRAME - 51.0) * 0.5);
                      EXPECT_NEAR(4 * W2 * (1.0f - t * t), scene.ship->position.x, 1e-2f);
                      EXPECT_EQ(nullptr, env->audio->pCurrentMusic) << "faded out at 54 s";
                    }},
               });
  EXPECT_TRUE(scene.bFinished);
}

TEST_F(FirstPlanetCutscenesTest, ASceneDeletedWhileItsVoicePlaysSilencesIt) {
  // Each time falls while the voice sounds: the beam voice runs from 15.3 s to 35.3 s in the first
  // scene, and the plasma voice starts at 3 s and fades from 11 s in the second.
  struct Case {
    const char16_t* sound;
    double until;
    std::function<ContextCutscene*()> make;
  } cases[] = {
      {u"yolkBeamSound", 20.0, [] { return new CutsceneBlackHole; }},
      {u"plasmaMiss", 5.0, [] { return new CutsceneFarSide; }},
      {u"yolkBeamSound", 44.0, [] { return new CutscenePizza; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.sound));
    ContextCutscene* scene = c.make();
    // The loop below passes zeros to update, so the scene's clock moves by this step; without it
    // the loop's time limit might never be reached.
    setFrameStep(STORY_FRAME);
    while (scene->time < c.until) scene->update(0.0, 0.0);
    // Without a voice in use at this point, the zero after the deletion would prove nothing.
    ASSERT_EQ(1, voicesInUse(c.sound));
    // The scene comes from a plain new and is given up here; the pointer must not be used after
    // this call.
    scene->destroy();
    EXPECT_EQ(0, voicesInUse(c.sound));
    EXPECT_EQ(0, playingAfterASecond());
  }
}
