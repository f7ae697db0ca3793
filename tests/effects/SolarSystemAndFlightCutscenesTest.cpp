// The Solar System and flight scenes on the headless engine (800 × 480, frames of 1/64 s, a fixed
// local seed, the tests' audio environment), each played from its start with its state checked in
// the first frame that reaches each time of a table: the pizza saucer's flight, the beams, the
// explosion by detail level and the effects' end; the station reports' layout; the arrival back
// home and the music handed to the next scene; the comets and the ship's spin; the meteor's impact
// and the swarm; the starship overtaken and the camera's rise.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "CutsceneTestSupport.h"
#include "core/CoreServices.h"
#include "core/TextFormat.h"
#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneAlmostComplete.h"
#include "effects/cutscene/CutsceneBackHome.h"
#include "effects/cutscene/CutsceneComet.h"
#include "effects/cutscene/CutsceneComets.h"
#include "effects/cutscene/CutsceneConstruction.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneLavaAsteroid.h"
#include "effects/cutscene/CutsceneMeteor.h"
#include "effects/cutscene/CutsceneOperationalSoon.h"
#include "effects/cutscene/CutsceneOvertaken.h"
#include "effects/cutscene/CutscenePizza.h"
#include "effects/cutscene/CutscenePlayer.h"
#include "effects/cutscene/CutsceneSaucer.h"
#include "effects/cutscene/CutsceneSun.h"
#include "effects/cutscene/CutsceneTaperBeam.h"
#include "render/BlenderCamera.h"
#include "render/ExplosionBurst.h"
#include "render/FlareBurst.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/SpriteParticle.h"
#include "runtime/GameConfiguration.h"
#include "support/MathConstants.h"
#include "support/ObjectTestSupport.h"

namespace {

// Scenes are stepped in frames of 1/64 s and their actors read straight from the scene tree.
// Positions come in half widths W2 and half heights H2, 400 and 240 units on the 800 × 480 screen,
// so 4.1f * W2 is x = 1640. Steps of 1/64 s add up without rounding in binary, so whole seconds
// fall exactly on a frame.
class SolarSystemAndFlightCutscenesTest : public StoryCutsceneTest {
 protected:
  // Compares x and y separately, so the tolerance is per axis and not a distance; z is left out.
  static void expectNear(const Vector3f& expected, const Vector3f& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
  }
  // Where a burst's particles start.
  static Vector3f originOf(const XafBase& burst) {
    // Both casts are unchecked: the burst needs at least one child, and the first must be a
    // SpriteParticle.
    return static_cast<const SpriteParticle*>(static_cast<const XafBase*>(burst.firstChild))->start;
  }
};

}  // namespace

// Plays the whole scene twice. The number of smoke and flare bursts must equal the detail value,
// while the explosion, the beams and the camera shake are the same at both levels.
TEST_F(SolarSystemAndFlightCutscenesTest, ThePizzaSaucerIsShotDownWithTheExplosionOfTheDetailLevel) {
  for (std::int32_t detail : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "detail " << detail);
    // The voice counts below are exact, so a voice left over from the pass with detail 0 would
    // upset them at detail 1.
    env->render(RATE);  // the sounds of the run before end
    // Declared before the scene, so it is destroyed after it; the detail is set before the scene
    // is built.
    Global globals;
    globals.gameConfiguration->detail = detail;
    CutscenePizza scene;
    EXPECT_EQ(nullptr, scene.music) << "the map's music plays on";
    EXPECT_EQ(Vector3f(4.5f * W2, 0.0f, 0.0f), scene.grennoxStar->position);
    EXPECT_EQ(-1.0f, scene.sign->scale.x);

    // The beams meet at focus, (1600, 70), and shot, (1240, -100), is the nominal end of the
    // flight. The saucer stops up to a frame earlier, so the checks at 47.3 s use shot for the
    // beam and lastMove for the explosion.
    const Vector3f focus(4 * W2, 70.0f, 0.0f), shot(3.1f * W2, -100.0f, 0.0f);
    // Carried from one check to the next. 47.3 s is 3027.2 frames, so the check at 47.3 -
    // STORY_FRAME runs in frame 3027 (47.297 s) and the one at 47.3 in frame 3028 (47.3125 s),
    // directly after it.
    Vector3f lastMove;  // where the saucer was at the end of the last frame before 47.3 s
    playChecking(
        scene, STORY_FRAME,
        {
            {19.9, "no saucer yet", [&] { EXPECT_EQ(nullptr, scene.saucer); }},
            {20.0, "the saucer on its way in, speaking",
             [&] {
               ASSERT_NE(nullptr, scene.saucer);
               EXPECT_EQ(scene.saucer, scene.speaker);
               EXPECT_EQ(1, voicesInUse(u"saucerEngine"));
               expectNear(Vector3f(2.75f * W2, -100.0f, 0.0f), scene.saucer->position, 1e-3f);
             }},
            {25.0, "at the door, both ends of the way included",
             [&] { EXPECT_EQ(Vector3f(4.1f * W2, -100.0f, 0.0f), scene.saucer->position); }},
            {27.0, "its bubble, mirrored",
             [&] {
               const auto bubbles = actorsOf<SpeechBubble>(scene);
               ASSERT_EQ(1u, bubbles.size());
               EXPECT_EQ(scene.saucer->position + Vector3f(-20.0f, 20.0f, 0.0f), bubbles[0]->position);
               EXPECT_EQ(-1.0f, bubbles[0]->scale.x);
             }},
            {42.3, "the first beam and the voice",
             [&] {
               // Asserted first because the beam is then read as lastChild through an unchecked
               // cast; with the saucer alone in the layer, that would be the wrong type.
               ASSERT_EQ(2, scene.effects->countChildren()) << "the saucer and the beam";
               const auto* beam = static_cast<CutsceneTaperBeam*>(static_cast<XafBase*>(scene.effects->lastChild));
               EXPECT_EQ(scene.grennoxStar->position + Vector3f(-115.0f, 115.0f, 0.0f), beam->flareA->position);
               EXPECT_EQ(focus, beam->flareB->position);
               EXPECT_EQ(1, voicesInUse(u"yolkBeamSound"));
             }},
            {47.3 - STORY_FRAME, "the last frame of the flight", [&] { lastMove = scene.saucer->position; }},
            {47.3, "shot down where the flight stopped",
             [&] {
               EXPECT_EQ(lastMove, scene.saucer->position) << "the frame past 47.3 s does not move it";
               EXPECT_NEAR(shot.x, lastMove.x, 2.0f) << "at most a frame short";
               // The big beam was added after the first, so it is the last child now. Its middle
               // is ((1600 + 1240) / 2, (70 - 100) / 2) = (1420, -15) and its length about 398.
               const auto* big = static_cast<CutsceneTaperBeam*>(static_cast<XafBase*>(scene.effects->lastChild));
               EXPECT_EQ(2.0f, big->widthFactor);
               EXPECT_EQ((focus + shot) * 0.5f, big->position) << "from the focus to the flight's end";
               EXPECT_FLOAT_EQ((shot - focus).length(), big->length);
               const auto explosions = actorsOf<ExplosionBurst>(scene);
               ASSERT_EQ(1u, explosions.size());
               EXPECT_EQ(lastMove, originOf(*explosions[0]));
               // detail doubles as the expected count: none at 0, one at 1.
               EXPECT_EQ(detail, static_cast<std::int32_t>(actorsOf<SmokeBurst>(scene).size()));
               const auto flares = actorsOf<FlareBurst>(scene);
               EXPECT_EQ(detail, static_cast<std::int32_t>(flares.size()));
               if (!flares.empty()) {
                 EXPECT_EQ(lastMove, flares[0]->position);
               }
               EXPECT_EQ(1.5, scene.getBlenderCamera()->shakeDuration);
               EXPECT_GE(voicesInUse(u"explosionPlayer"), 1);
             }},
            {47.8, "the saucer and the beams gone, the voice stopped",
             [&] {
               // The explosion is not a child of effects: this layer is empty while actorsOf still
               // finds the burst.
               EXPECT_EQ(nullptr, scene.effects->firstChild);
               // The scene's pointers must be cleared along with the object, or speaker would
               // still name a saucer that is gone.
               EXPECT_EQ(nullptr, scene.saucer);
               EXPECT_EQ(nullptr, scene.speaker);
               EXPECT_EQ(0, voicesInUse(u"yolkBeamSound"));
               EXPECT_EQ(1u, actorsOf<ExplosionBurst>(scene).size()) << "the explosion outlives them";
             }},
        });
    // Together these pin the end to the first frame at or past 57.8 s: frame 3700 is at 57.8125 s,
    // the one before it at 57.797 s.
    EXPECT_GE(scene.time, 57.8);
    EXPECT_LT(scene.time - STORY_FRAME, 57.8);
  }
}

// Puts the three station scenes through the same checks: as built, one frame before the camera's
// move ends, and on the frame that ends it.
TEST_F(SolarSystemAndFlightCutscenesTest, TheStationReportsShowTheStationAtItsStageWithItsSign) {
  struct Case {
    const char* name;
    // A factory instead of an object, so that a scene is built inside the loop, under the trace of
    // its own case.
    std::function<CutsceneStationScene*()> make;
    std::int32_t stage;
    // The sign stands 0.4 half widths, or 160 units, left of the station in all three cases.
    float stationX, signX;  // halves of the width
    const char16_t* signSkin;
    bool bMirrored;
    double cameraSeconds;
    const char16_t* music;  // its own, or none
  } cases[] = {
      {"construction", [] { return new CutsceneConstruction; }, 1, 4.0f, 3.6f, u"underConstruction:0", true, 20.0,
       nullptr},
      {"almost complete", [] { return new CutsceneAlmostComplete; }, 2, 4.0f, 3.6f, u"underConstruction:0", true, 20.0,
       nullptr},
      {"operational soon", [] { return new CutsceneOperationalSoon; }, 3, -2.0f, -2.4f, u"grandOpening:0", false, 10.0,
       u"musicYolk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CutsceneStationScene> scene(c.make());
    EXPECT_EQ(c.music ? music[c.music].get() : nullptr, scene->music);
    EXPECT_EQ(Vector3f(c.stationX * W2, 0.0f, 0.0f), scene->grennoxStar->position);
    // The overlay's skin number runs two ahead of the stage: stage 1 uses introGrennox:3, stage 3
    // introGrennox:5.
    EXPECT_EQ(findSkin(formatString(u"introGrennox:%d", c.stage + 2)), scene->grennoxStar->stageOverlay.pSkin);
    EXPECT_EQ(Vector3f(-30.0f, 55.0f, 0.0f), scene->grennoxStar->dishOffset.to);
    EXPECT_EQ(findSkin(c.signSkin), scene->sign->pSkin);
    EXPECT_EQ(c.bMirrored ? -1.0f : 1.0f, scene->sign->scale.x);

    // 20 s less a frame is 19.984375 s, or 1279 frames; for 10 s it is 639. The division is exact
    // because the step is a power of two, so the cast to int drops nothing.
    const double last = c.cameraSeconds - STORY_FRAME;
    play(*scene, STORY_FRAME, static_cast<int>(last / STORY_FRAME));
    // The sign bobs by 4 units either way around -0.6 * H2 = -144. The expected height is worked
    // out from scene->time, so it fits whichever frame the play stopped in.
    EXPECT_EQ(Vector3f(c.signX * W2, 4.0f * static_cast<float>(std::cos(scene->time)) - 0.6f * H2, 0.0f),
              scene->sign->position);
    EXPECT_NEAR(c.stationX * W2, scene->getBlenderCamera()->position.x, 1.0f) << "the camera nearly at the station";
    play(*scene, STORY_FRAME, 1);
    EXPECT_EQ(c.stationX * W2, scene->getBlenderCamera()->position.x) << "and there when its move ends";
  }
}

TEST_F(SolarSystemAndFlightCutscenesTest, BackHomeTheShipGlidesInAndTheNextSceneStartsItsMusicWithoutACut) {
  // Index 13 makes CutsceneBackHome current in the first frame, with CutsceneOperationalSoon after
  // it. A player is used instead of play because the music is handed over when one scene replaces
  // the other.
  CutscenePlayer player(13, &transition);
  // player.frame takes no time step, so the frame length is set beforehand.
  setFrameStep(STORY_FRAME);
  ASSERT_TRUE(player.frame(false));
  auto* scene = dynamic_cast<CutsceneBackHome*>(player.getCurrent());
  ASSERT_NE(nullptr, scene);
  SoundStream& theme = *music[u"musicTheme"];
  SoundStream& yolk = *music[u"musicYolk"];
  EXPECT_EQ(&theme, env->audio->pCurrentMusic);
  EXPECT_EQ(scene, scene->saturn->getParentObject()) << "drawn over both layers";
  EXPECT_EQ(scene->saturn, static_cast<XafBase*>(scene->lastChild));
  EXPECT_EQ(Vector3f(-1.5f * W2, -0.15f * H2, 0.0f), scene->saturn->position);
  const auto suns = actorsOf<CutsceneSun>(*scene);
  ASSERT_EQ(1u, suns.size());
  EXPECT_EQ(Vector3f(-2 * W2, 0.0f, 0.0f), suns[0]->position);
  EXPECT_EQ(0.25f, suns[0]->scale.x);

  // Ends up as the ship's position in the latest frame before 5 s, at 4.984 s. From 5 s on the
  // ship must be exactly there, so the frame that reaches 5 s may not move it either. By then it
  // has come from x = 1200 to about 200.
  Vector3f before5;
  // 29 s is exactly 1856 frames; the loop ends with this scene still current, and the next frame
  // makes the change. Reads through scene stay before that frame, because the player then moves
  // on.
  while (scene->time < 29.0) {
    if (scene->time < 1.0) {
      EXPECT_EQ(Vector3f(3 * W2, 0.0f, 0.0f), scene->ship->position) << "waiting off the screen";
    }
    if (scene->time < 5.0) {
      before5 = scene->ship->position;
    } else {
      EXPECT_EQ(before5, scene->ship->position) << "resting at " << scene->time;
    }
    ASSERT_TRUE(player.frame(false));
  }
  EXPECT_NEAR(0.5f * W2, before5.x, 0.05f) << "a frame short of 0.5 × W/2";
  EXPECT_EQ(0.25f, scene->ship->thrust.value);
  // Null means that no track is current, not that nothing sounds: the theme is still found playing
  // after the next scene has started.
  EXPECT_EQ(nullptr, env->audio->pCurrentMusic) << "faded out at 27 s";

  ASSERT_TRUE(player.frame(false));
  ASSERT_NE(nullptr, dynamic_cast<CutsceneOperationalSoon*>(player.getCurrent()));
  EXPECT_EQ(&yolk, env->audio->pCurrentMusic);
  EXPECT_TRUE(playing(yolk));
  EXPECT_TRUE(playing(theme)) << "still fading, not stopped";
}

TEST_F(SolarSystemAndFlightCutscenesTest, TheCometsOvertakeTheShipAndSendItSpinning) {
  CutsceneComets scene;
  EXPECT_EQ(0.0f, scene.ship->heading);
  EXPECT_EQ(nullptr, scene.music);
  const BlenderCamera& camera = *scene.getBlenderCamera();
  // A check at 6.001 runs one frame after the whole second: 6 s is frame 384, and the first frame
  // at or past 6.001 s is 385, at 6.015625 s. What the scene does on the second itself has then
  // happened.
  playChecking(scene, STORY_FRAME,
               {
                   {4.0, "with the camera", [&] { EXPECT_NEAR(4 * W2, scene.ship->position.x, 1.0f); }},
                   {6.001, "four comets behind the view, the first nearest and largest",
                    [&] {
                      const auto comets = actorsOf<CutsceneComet>(scene);
                      ASSERT_EQ(4u, comets.size());
                      EXPECT_LT(comets[0]->position.x, camera.getViewRect(0.0f).left);
                      for (std::size_t i = 0; i < comets.size(); ++i) {
                        SCOPED_TRACE(i);
                        // Four sizes in even steps: 0.5, 0.417, 0.333 and 0.25.
                        EXPECT_FLOAT_EQ(0.5f - 0.25f * static_cast<float>(i) / 3, comets[i]->scale.x);
                        EXPECT_EQ(1.5f * W2, comets[i]->speed);
                        EXPECT_EQ(0.0f, comets[i]->direction);
                        EXPECT_GE(comets[i]->position.y, -50.0f);
                        EXPECT_LT(comets[i]->position.y, 50.0f);
                        if (i > 0) {
                          // The gap stays at 100 because the comets share one speed and direction,
                          // both checked above.
                          EXPECT_FLOAT_EQ(100.0f, comets[i - 1]->position.x - comets[i]->position.x);
                        }
                      }
                      EXPECT_EQ(1, voicesInUse(u"cometWhoosh"));
                    }},
                   {10.001, "spinning clockwise",
                    [&] {
                      // Rebuilds the spin: f is the progress over 4 s, s eases it with a sine, and
                      // the heading eases it again so the spin slows towards its end. Halfway, f =
                      // 0.5 gives s = 0.5 and a heading of -6π × 0.75 = -4.5π. The full -6π is
                      // three turns.
                      const float f = static_cast<float>((scene.time - 8.001) / 4);
                      const float s = 0.5f * std::sin(f * PI + 1.5f * PI) + 0.5f;
                      const float heading = -6 * PI * (1 - (1 - s) * (1 - s));
                      // Cosine and sine together fix the direction but ignore whole turns, so the
                      // check holds whether or not heading is wrapped.
                      EXPECT_NEAR(std::cos(heading), std::cos(scene.ship->heading), 1e-3f);
                      EXPECT_NEAR(std::sin(heading), std::sin(scene.ship->heading), 1e-3f);
                      EXPECT_EQ(0.25f, scene.ship->thrust.to);
                    }},
                   {12.001, "three turns, to a frame",
                    [&] {
                      EXPECT_NEAR(1.0f, std::cos(scene.ship->heading), 1e-4f);
                      EXPECT_NEAR(10 * W2, scene.ship->position.x, 1e-2f);
                    }},
                   {82.001, "facing right exactly, at full thrust",
                    [&] {
                      // Compared as a plain number here, unlike at 12 s: a leftover -6π would look
                      // the same on the screen but fail.
                      EXPECT_EQ(0.0f, scene.ship->heading);
                      EXPECT_EQ(1.0f, scene.ship->thrust.to);
                    }},
                   {84.001, "off to the right", [&] { EXPECT_NEAR(12 * W2, scene.ship->position.x, 1.0f); }},
               });
}

TEST_F(SolarSystemAndFlightCutscenesTest, TheMeteorBreaksOnTheShipAndTheSwarmFollows) {
  CutsceneMeteor scene;
  // Filled by the check at 8.0 s, frame 512, and read by the one at 8.001 s, frame 513, when the
  // meteor itself can no longer be asked.
  Vector3f lastFall;
  playChecking(
      scene, STORY_FRAME,
      {
          {6.001, "the meteor falling, upside down",
           [&] {
             ASSERT_NE(nullptr, scene.meteor);
             EXPECT_EQ(PI, scene.meteor->rotation.z);
           }},
          {8.0, "its last place in the fall", [&] { lastFall = scene.meteor->position; }},
          {8.001, "the impact",
           [&] {
             EXPECT_EQ(nullptr, scene.meteor);
             // The fall covers (400, 480), about 625 units, in 2 s. That makes 312 units a second
             // or 4.9 a frame, the most by which the meteor's last place may miss the ship at x =
             // 3200.
             const float frame = (Vector3f(W2, 2 * H2, 0.0f)).length() / 2 * static_cast<float>(STORY_FRAME);
             EXPECT_LE((lastFall - Vector3f(8 * W2, 0.0f, 0.0f)).length(), frame) << "within a frame of the ship";
             const auto rocks = actorsOf<CutsceneLavaAsteroid>(scene);
             ASSERT_EQ(3u, rocks.size()) << "the meteor is gone, three fragments";
             for (std::size_t i = 0; i < 3; ++i) {
               const CutsceneMeteor::Fragment& f = CutsceneMeteor::FRAGMENTS[i];
               EXPECT_EQ(f.angle, rocks[i]->rotation.z);
               EXPECT_EQ(f.scale, rocks[i]->scale.x);
               // The fragments start at lastFall and have already moved for one frame when this
               // runs: at 100 units a second, about 1.56 units.
               expectNear(lastFall + rocks[i]->velocity * static_cast<float>(STORY_FRAME), rocks[i]->position, 1e-3f);
               EXPECT_FLOAT_EQ(100.0f, rocks[i]->velocity.length());
             }
             const auto blasts = actorsOf<ExplosionBurst>(scene);
             ASSERT_EQ(1u, blasts.size());
             EXPECT_EQ(5, blasts[0]->countChildren());
             EXPECT_EQ(1, voicesInUse(u"bonk"));
             EXPECT_EQ(1, voicesInUse(u"rock1"));
             EXPECT_EQ(0.25f, scene.ship->thrust.to);
           }},
          {19.001, "the camera shakes", [&] { EXPECT_EQ(1.0, scene.getBlenderCamera()->shakeDuration); }},
          {32.001, "the swarm",
           [&] {
             const auto rocks = actorsOf<CutsceneLavaAsteroid>(scene);
             // The three fragments still exist and come first in the list, so rock i of the swarm
             // is at index 3 + i.
             ASSERT_EQ(3u + 75u, rocks.size());
             const float view = 11.1f * W2;
             for (std::int32_t i = 0; i < 75; ++i) {
               SCOPED_TRACE(i);
               const CutsceneLavaAsteroid& rock = *rocks[3 + static_cast<std::size_t>(i)];
               // p grows by 0.02 a rock until i = 50, then stays at 1. Rock 25 has p = 0.5, so a
               // scale of 0.875 and a speed of 200; from rock 50 on they are 1.5 and 300.
               const float p = i <= 50 ? static_cast<float>(i) * 0.02f : 1.0f;
               EXPECT_NEAR(0.25f + 0.025f * 50 * p, rock.scale.x, 1e-5f) << "0.025 larger each, to the 51st";
               EXPECT_NEAR(-100.0f - 4.0f * 50 * p, rock.velocity.x, 1e-3f) << "4 faster each";
               // Takes back one frame of movement to get the x the rock started from. The band
               // allowed for it widens and moves away with p: 4440 to 4640 for the first rock,
               // 5440 to 6840 from the 51st on. The 1e-2f absorbs the rounding of the step back.
               const float x = rock.position.x - rock.velocity.x * static_cast<float>(STORY_FRAME);
               EXPECT_GE(x, view + 2.5f * p * W2 - 1e-2f);
               EXPECT_LE(x, view + (0.5f + 5.5f * p) * W2 + 1e-2f);
               EXPECT_GE(rock.position.y, -H2);
               EXPECT_LT(rock.position.y, H2);
               EXPECT_GE(rock.rotation.z, 0.75f * PI);
               EXPECT_LT(rock.rotation.z, 1.25f * PI);
             }
           }},
      });
}

TEST_F(SolarSystemAndFlightCutscenesTest, TheCameraRisesPastTheShipToTheStarshipAndItsCrew) {
  CutsceneOvertaken scene;
  const BlenderCamera& camera = *scene.getBlenderCamera();
  // The camera's own z is used as the expected one, so this compares x and y alone; y starts at
  // -5760.
  EXPECT_EQ(Vector3f(0.0f, -24 * H2, camera.position.z), camera.position);
  EXPECT_EQ(2.0f, scene.ship->thrust.to) << "past full thrust";
  EXPECT_EQ(findSkin(u"enterprise:0"), scene.starship->pSkin);

  // -1 stands for not passed yet. If the camera never catches up, the value stays and the lower
  // bound at the end fails.
  double passedAt = -1.0;
  // Reads the last bubble in the list as the current speaker's. Offsets count from x = 0.3 * W2 =
  // 120, so the first bubble is at (70, 45) and the third at (200, -10).
  const auto crewAt = [&](float x, float y, bool bMirrored) {
    const auto bubbles = actorsOf<SpeechBubble>(scene);
    ASSERT_FALSE(bubbles.empty());
    EXPECT_EQ(Vector3f(0.3f * W2 + x, y, 0.0f), bubbles.back()->position);
    EXPECT_EQ(bMirrored ? -1.0f : 1.0f, bubbles.back()->scale.x);
  };
  std::vector<Check> checks = {
      {STORY_FRAME, "the ship above the view",
       [&] {
         EXPECT_GT(scene.ship->position.y - camera.position.y, H2);
         EXPECT_NEAR(-15.75f * H2, scene.ship->position.y, 10.0f);
       }},
      {1.001, "the engine", [&] { EXPECT_EQ(1, voicesInUse(u"hyperspaceEngine")); }},
      {10.001, "the camera settled, the ship gone above, the first crew member",
       [&] {
         EXPECT_EQ(Vector3f(0.0f, 0.0f, camera.position.z), camera.position);
         EXPECT_GT(scene.ship->position.y, H2);
         crewAt(-50.0f, 45.0f, true);
       }},
      {17.001, "the second", [&] { crewAt(10.0f, 40.0f, false); }},
      {23.001, "the third", [&] { crewAt(80.0f, -10.0f, false); }},
  };
  // Adds a check for each frame before 10 s to catch the crossing. They are appended behind the
  // one at 23.001 s, so playChecking has to accept a list that is not sorted by time. The lambdas
  // outlive the loop: they may use scene, camera and passedAt by reference, but not t.
  for (double t = STORY_FRAME; t < 10.0; t += STORY_FRAME)
    checks.push_back({t, "rising", [&] {
                        if (passedAt < 0.0 && camera.position.y >= scene.ship->position.y) passedAt = scene.time;
                      }});
  playChecking(scene, STORY_FRAME, checks);
  // The path eases the ship out of its start and into its end, so the rising camera overtakes it
  // after about a third of the rise.
  EXPECT_GT(passedAt, 2.0) << "the camera passes the ship well inside the rise";
  EXPECT_LT(passedAt, 6.0);
}

TEST_F(SolarSystemAndFlightCutscenesTest, TheOvertakenEngineIsSilentOnAServer) {
  ObjectTable role;
  RoleInterface* previous = coreServices().currentRole;
  coreServices().currentRole = &role;
  role.bExecutesOnServer = true;
  CutsceneOvertaken::startEngine();
  EXPECT_EQ(0, voicesInUse(u"hyperspaceEngine"));
  // bExecutesOnServer stays on; changing bServer alone is what lets the engine sound.
  role.bServer = false;
  CutsceneOvertaken::startEngine();
  EXPECT_EQ(1, voicesInUse(u"hyperspaceEngine"));
  // role is a local, so the service must not go on pointing at it. The checks above are EXPECTs,
  // which do not return early and skip this.
  coreServices().currentRole = previous;
}
