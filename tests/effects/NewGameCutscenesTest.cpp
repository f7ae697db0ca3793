// The three scenes of a new game on the headless engine (800 × 480, frames of 1/64 s, a fixed local
// seed, the tests' audio environment): each scene played from its start with its state checked in
// the first frame that reaches each time of a table: the map label, the Burger ship's glide, rest,
// turn and return, the eggs' life and the splat, the camera's pan, the station's sign, the music
// cut and "musicYolk", and the boss chicken's flight.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CutsceneTestSupport.h"
#include "effects/EggSplat.h"
#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneBossChicken.h"
#include "effects/cutscene/CutsceneBurger.h"
#include "effects/cutscene/CutsceneGrennoxReveal.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneMilkyWay.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "effects/cutscene/CutsceneSparkle.h"
#include "effects/cutscene/CutsceneSun.h"
#include "render/BlenderCamera.h"
#include "render/NamedResources.h"
#include "support/MathConstants.h"

namespace {

// W/2 and H/2 of the tests' screen.

using NewGameCutscenesTest = StoryCutsceneTest;

}  // namespace

TEST_F(NewGameCutscenesTest, TheMilkyWayLabelsEarthAtTheRoutesEndToTheTheme) {
  CutsceneMilkyWay scene;
  // The checks that follow run before a single frame is played, so the theme has to be started by
  // the activation itself.
  scene.onActivate(true);
  EXPECT_EQ(music[u"musicTheme"].get(), env->audio->pCurrentMusic);
  EXPECT_TRUE(playing(*music[u"musicTheme"]));
  // The route is evaluated at its own total length, which gives its end point. The label is
  // compared with that point instead of a fixed position, so the test still holds if the route is
  // redrawn.
  Vector3f end;
  scene.route.evaluate(end, scene.route.totalLength, nullptr);

  playChecking(scene, STORY_FRAME,
               {
                   {11.4, "no label yet", [&] { EXPECT_TRUE(actorsOf<SpeechBubble>(scene).empty()); }},
                   {11.5, "the label over Earth with a pop",
                    [&] {
                      const auto labels = actorsOf<SpeechBubble>(scene);
                      ASSERT_EQ(1u, labels.size());
                      EXPECT_EQ(1, labels[0]->style);
                      EXPECT_EQ(end - Vector3f(15.0f, 0.0f, 0.0f), labels[0]->position);
                      // At least one voice is asked for, not exactly one, so a second pop sounding
                      // at the same moment does not fail the row.
                      EXPECT_GE(voicesInUse(u"pop"), 1);
                    }},
                   {16.5, "covered within a second", [&] { EXPECT_EQ(1.0f, transition.target); }},
               });
}

TEST_F(NewGameCutscenesTest, TheBurgerShipGlidesRestsTurnsAndGoesBack) {
  // Some music must already be playing here: only then can the check after activation tell a scene
  // that leaves the current music alone from one that stops it or starts its own.
  env->audio->setCurrentMusic(music[u"musicTheme"].get());
  CutsceneBurger scene;
  scene.onActivate(true);
  EXPECT_EQ(music[u"musicTheme"].get(), env->audio->pCurrentMusic) << "the music before plays on";
  BlenderCamera& camera = *scene.getBlenderCamera();
  // The camera stands at depth -400 (d = 400): Earth's centre on the bottom edge at depth -100.
  ASSERT_EQ(-400.0f, camera.position.z);
  // Worked through: depth -100 lies 300 in front of the camera, where half the screen's height
  // covers 240 × 300 / 400 = 180 units. A centre at y = -180 is therefore exactly on the bottom
  // edge.
  EXPECT_EQ(Vector3f(0.0f, -180.0f, -100.0f), scene.earth->position);
  // With W2 = 400 the camera starts at -800, and the row at 61.0 s expects it at 800, so the pan
  // covers two screen widths.
  EXPECT_EQ(-2 * W2, camera.position.x);
  EXPECT_EQ(scene.ship, scene.speaker);

  // The resting place is (725, -50): 75 to the left of the camera's final x of 800 and a little
  // below the middle. The rows compare with it exactly, so the ship has to land on this point and
  // not just near it.
  const Vector3f table(2 * W2 - 75.0f, -50.0f, 0.0f);
  playChecking(
      scene, STORY_FRAME,
      {
          {30.0, "gliding to the table",
           [&] {
             // Only the bounds are checked on the way, which leaves the glide's easing free to
             // change. The height is exact because the ship keeps it throughout the glide.
             EXPECT_GT(scene.ship->position.x, 0.0f);
             EXPECT_LT(scene.ship->position.x, table.x);
             EXPECT_EQ(-50.0f, scene.ship->position.y);
           }},
          {55.0, "idling", [&] { EXPECT_EQ(0.25f, scene.ship->thrust.to); }},
          {60.1, "at rest from 60.1 s", [&] { EXPECT_EQ(table, scene.ship->position); }},
          {61.0, "the pan is over", [&] { EXPECT_FLOAT_EQ(2 * W2, camera.position.x); }},
          {69.0, "a sparkle behind the sun", [&] { EXPECT_EQ(1u, actorsOf<CutsceneSparkle>(scene).size()); }},
          {91.9, "still at rest, turning",
           [&] {
             // The ship turns on the spot: the heading is almost at PI while the position has not
             // moved. A glide that began before the turn was over would fail here.
             EXPECT_EQ(table, scene.ship->position);
             EXPECT_GT(scene.ship->heading, 3.0f);
           }},
          {92.0, "turned round, the glide back starts",
           [&] {
             EXPECT_NEAR(PI, scene.ship->heading, 0.01f);
             EXPECT_EQ(table, scene.ship->position);
             // The thrust's target is back at 1 from the 0.25 it had while idling, in the same
             // frame in which the glide back starts from the table.
             EXPECT_EQ(1.0f, scene.ship->thrust.to);
           }},
          {94.5, "gliding back",
           [&] {
             EXPECT_GT(scene.ship->position.x, 0.0f);
             EXPECT_LT(scene.ship->position.x, table.x);
           }},
          {97.0 - STORY_FRAME, "nearly back at the sun",
           [&] {
             // This row is the last frame before 97.0 s. The transition already has its target at
             // 1 here, because in the next frame the ship jumps from near x = 0 back to the table,
             // and the covered screen has to hide that jump.
             EXPECT_LT(scene.ship->position.x, 10.0f);
             EXPECT_EQ(1.0f, transition.target);
           }},
          {97.0, "behind the covered screen, back at the table", [&] { EXPECT_EQ(table, scene.ship->position); }},
      });
  EXPECT_TRUE(scene.bFinished);
}

TEST_F(NewGameCutscenesTest, TheBurgerEggsLiveFiveSecondsAndOneSplatsWhereItWas) {
  CutsceneBurger scene;
  // Where egg B flies: from (0, H/2) to (-W/2, 0), straight, growing with the square of s.
  const auto eggBAt = [](double time) {
    // s goes from 0 to 1 in the five seconds after 15.1 s. At s = 0.5, for example, the egg is at
    // (-200, 120).
    const auto s = static_cast<float>((time - 15.1) / 5.0);
    return Vector3f(-W2 * s, H2 - H2 * s, 0.0f);
  };
  playChecking(scene, STORY_FRAME,
               {
                   {15.0, "no eggs yet",
                    [&] {
                      EXPECT_EQ(nullptr, scene.eggA);
                      EXPECT_EQ(nullptr, scene.eggB);
                    }},
                   {15.1, "two eggs",
                    [&] {
                      ASSERT_NE(nullptr, scene.eggA);
                      ASSERT_NE(nullptr, scene.eggB);
                      EXPECT_EQ(scene.actorLayer, scene.eggA->parent);
                      EXPECT_EQ(scene.actorLayer, scene.eggB->parent);
                    }},
                   {17.6, "half way",
                    [&] {
                      ASSERT_NE(nullptr, scene.eggB);
                      // The scene's own time is used, not the row's 17.6: frames fall on multiples
                      // of 1/64 s, so the first one to reach the row is at 17.609375 s. The
                      // difference is larger than the tolerances below.
                      const auto s = static_cast<float>((scene.time - 15.1) / 5.0);
                      const Vector3f at = eggBAt(scene.time);
                      EXPECT_NEAR(at.x, scene.eggB->position.x, 1e-3f);
                      EXPECT_NEAR(at.y, scene.eggB->position.y, 1e-3f);
                      EXPECT_NEAR(s * s, scene.eggB->scale.x, 1e-5f);
                      EXPECT_NEAR(0.5f * s * s, scene.eggA->scale.x, 1e-5f);
                      // Egg A's angle follows the scene's time, not its own age, so it is about
                      // 35.2 radians here although the egg is only 2.5 s old.
                      EXPECT_FLOAT_EQ(static_cast<float>(2.0 * scene.time), scene.eggA->rotation.z);
                      EXPECT_LT(scene.eggB->rotation.z, -3.0f * 2.5f) << "spun back at three radians a second and more";
                    }},
                   {20.1, "splat where egg B was in the frame before",
                    [&] {
                      EXPECT_EQ(nullptr, scene.eggA);
                      EXPECT_EQ(nullptr, scene.eggB);
                      const auto splats = actorsOf<EggSplat>(scene);
                      ASSERT_EQ(1u, splats.size());
                      // The frame that reaches 20.1 s is at 20.109375 s, when s would already be
                      // past 1. The splat takes the place from one frame earlier, where s =
                      // 0.99875 and the egg is at about (-399.5, 0.3). One frame moves the egg
                      // 1.25 units in x, so the tolerance tells the two frames apart.
                      const Vector3f at = eggBAt(scene.time - STORY_FRAME);
                      EXPECT_NEAR(at.x, splats[0]->position.x, 1e-3f);
                      EXPECT_NEAR(at.y, splats[0]->position.y, 1e-3f);
                      EXPECT_FLOAT_EQ(1.25f, splats[0]->scale.x);
                      // Null pointers in the scene do not prove that the eggs have left the layer,
                      // so the remaining actors are searched for the egg's skin as well.
                      for (Renderable* actor : actorsOf<Renderable>(scene))
                        EXPECT_NE(findSkin(u"introEgg:0"), actor->pSkin) << "the eggs are gone";
                    }},
               });
}

TEST_F(NewGameCutscenesTest, TheGrennoxRevealCutsTheMusicAndSendsTheBoss) {
  env->audio->setCurrentMusic(music[u"musicTheme"].get());
  CutsceneGrennoxReveal scene;
  scene.onActivate(true);
  EXPECT_EQ(music[u"musicTheme"].get(), env->audio->pCurrentMusic) << "no music of its own at first";
  EXPECT_EQ(-W2, scene.getBlenderCamera()->position.x);
  EXPECT_EQ(Vector3f(-4.5f * W2, 0.0f, 0.0f), scene.grennoxStar->position);
  EXPECT_EQ(-1.0f, scene.grennoxStar->scale.x);
  EXPECT_EQ(PI, scene.ship->heading);
  // at(0) throws when there is no sun, so a missing one fails the test instead of reading past the
  // end of the list.
  EXPECT_EQ(Vector3f(2.0f, 2.0f, 1.0f), actorsOf<CutsceneSun>(scene).at(0)->scale);

  playChecking(scene, STORY_FRAME,
               {
                   {2.0, "the sign bobs under the station",
                    [&] {
                      EXPECT_FLOAT_EQ(-4.1f * W2, scene.sign->position.x);
                      // The sign swings 4 units either way about y = -120; at 2.0 s it is at about
                      // -121.7. Its x of -1640 is 160 to the right of the station's centre at
                      // -1800.
                      EXPECT_FLOAT_EQ(4.0f * std::cos(static_cast<float>(scene.time)) - 120.0f, scene.sign->position.y);
                    }},
                   {3.9, "the theme plays", [&] { EXPECT_EQ(music[u"musicTheme"].get(), env->audio->pCurrentMusic); }},
                   {4.0, "the needle scratch cuts it",
                    [&] {
                      // The current music is cleared at once, while the stream itself is still
                      // sliding in volume. Both are checked, because a null pointer alone would
                      // not show that the old theme is being faded.
                      EXPECT_EQ(nullptr, env->audio->pCurrentMusic);
                      EXPECT_TRUE(mixer().channelIsSliding(music[u"musicTheme"]->pStream, platform::AUDIO_ATTRIB_VOL));
                      EXPECT_GE(voicesInUse(u"needleScratch"), 1);
                      EXPECT_EQ(0.5f, scene.ship->thrust.speed);
                    }},
                   {5.5, "the ship rests past the sun",
                    [&] {
                      EXPECT_NEAR(-3.5f * W2, scene.ship->position.x, 0.1f);
                      EXPECT_EQ(70.0f, scene.ship->position.y);
                    }},
                   {10.0, "musicYolk from its start",
                    [&] {
                      EXPECT_EQ(music[u"musicYolk"].get(), env->audio->pCurrentMusic);
                      EXPECT_TRUE(playing(*music[u"musicYolk"]));
                    }},
                   {20.25, "the dish swings",
                    [&] { EXPECT_EQ(Vector3f(55.0f, 57.0f, 0.0f), scene.grennoxStar->dishOffset.to); }},
                   {34.2, "no boss yet", [&] { EXPECT_EQ(nullptr, scene.bossChicken); }},
                   {34.25, "the boss, tilted and of no size",
                    [&] {
                      ASSERT_NE(nullptr, scene.bossChicken);
                      EXPECT_EQ(0.0f, scene.bossChicken->size);
                      EXPECT_EQ(-PI / 8, scene.bossChicken->rotation.z);
                    }},
                   {40.25, "half way, three quarters grown",
                    [&] {
                      // Growth starts at 35.25 s, one second after the boss appears, and takes ten
                      // seconds. At 40.25 s u is 0.5, so the size is 1 - 0.25 = 0.75.
                      const float u = static_cast<float>((scene.time - 35.25) / 10.0);
                      EXPECT_NEAR(1.0f - (1.0f - u) * (1.0f - u), scene.bossChicken->size, 1e-5f);
                    }},
                   {45.25 - STORY_FRAME, "before the ship",
                    [&] {
                      // The flight is measured on home, the point it moves, and ends 50 to the
                      // left of the ship. One frame before the end u is 1 - 1/640, so the size is
                      // already within 0.000003 of 1.
                      EXPECT_NEAR(scene.ship->position.x - 50.0f, scene.bossChicken->home.x, 1.0f);
                      EXPECT_NEAR(70.0f, scene.bossChicken->home.y, 1.0f);
                      EXPECT_NEAR(1.0f, scene.bossChicken->size, 1e-3f);
                    }},
               });
  EXPECT_TRUE(scene.bFinished);
  EXPECT_EQ(music[u"musicYolk"].get(), env->audio->pCurrentMusic) << "it plays on after the scene";
}
