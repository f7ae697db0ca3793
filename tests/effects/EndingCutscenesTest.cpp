// The ending's two scenes on the headless engine (800 × 480, frames of 1/64 s, a fixed local seed,
// the tests' audio environment): the victory lines read back from what the narrator's messengers,
// the bubbles and the text layer show, once each in order and "THE END" last, each long enough to
// read; the station breaking apart, its committee scattering and the ship flying clear; the way
// home to Earth and the burger, "THE END" fading in and held, and the music fading at the end.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "CutsceneTestSupport.h"
#include "core/TextFormat.h"
#include "effects/BigFlare.h"
#include "effects/Messenger.h"
#include "effects/MessengerGlyph.h"
#include "effects/ShockwaveRing.h"
#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneBossChicken.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneHomecoming.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneSparkle.h"
#include "effects/cutscene/CutsceneVictory.h"
#include "generated/TextKey.h"
#include "render/BlenderCamera.h"
#include "render/ExplosionBurst.h"
#include "render/Global.h"
#include "render/SmokeBurst.h"
#include "render/TextAlignFlags.h"
#include "render/TextBlock.h"
#include "render/TextLabel.h"
#include "render/TextLine.h"
#include "render/TextSpan.h"
#include "runtime/GameConfiguration.h"
#include "support/MathConstants.h"

namespace {

constexpr std::int32_t FIRST_WIN = CUTSCENEWIN1X1;
constexpr std::int32_t LAST_WIN = CUTSCENEWIN1X23;
// The English text a second that a cue must leave time to read.
constexpr double READING_RATE = 15.0;

class EndingCutscenesTest : public StoryCutsceneTest {
 protected:
  // A text a scene showed: where, and when.
  struct Shown {
    std::string where;  // "narrator", "bubble" or "label"
    UString text;
    double time;
  };

  // Reads what each frame of a scene newly shows: a narrated line (the pieces that messengers 3
  // to 1 start in one frame, top down, joined by '|'), a bubble's lines joined by '|', or a label
  // of the text layer. A messenger starts a line when its first glyph is one that pops up at once
  // (its glyphs go one by one as the line ends); the glyphs are read back through the font, whose
  // glyphs are one a character (the space has none).
  class Recorder {
   public:
    Recorder(FontQuad& font, ContextCutscene& scene) : scene(scene) {
      for (char16_t c = u'!'; c <= u'~'; ++c) characters[font.getSymbol(c).pBaseQuad] = c;
    }

    void afterFrame(std::vector<Shown>& shown) {
      UString narrated;
      for (std::int32_t n = 3; n >= 1; --n) {
        Messenger* line = scene.getMessenger(n);
        BasicLink* first = line->firstChild;
        if (first && first != lineStart[n] &&
            static_cast<MessengerGlyph&>(*static_cast<XafBase*>(first)).delay == 0.0) {
          if (!narrated.empty()) narrated += u'|';
          narrated += readGlyphs(*line);
          startedAt[n] = scene.time;
        }
        lineStart[n] = first;
      }
      if (!narrated.empty()) {
        // Every messenger that takes no piece of the new line is empty: no piece of a line before
        // stays beside it.
        for (std::int32_t n = 1; n <= 3; ++n) {
          if (startedAt[n] != scene.time) {
            EXPECT_EQ(nullptr, scene.getMessenger(n)->firstChild) << "messenger " << n;
          }
        }
        shown.push_back({"narrator", narrated, scene.time});
      }

      std::set<XafBase*> present;
      for (XafBase* layer : {scene.actorLayer, static_cast<XafBase*>(scene.textLayer)})
        for (BasicLink* child = layer->firstChild; child; child = child->next) {
          auto* object = static_cast<XafBase*>(child);
          present.insert(object);
          if (seen.count(object)) continue;
          if (auto* bubble = dynamic_cast<SpeechBubble*>(object))
            shown.push_back({"bubble", readBubble(*bubble), scene.time});
          if (auto* label = dynamic_cast<TextLabel*>(object)) shown.push_back({"label", label->text, scene.time});
        }
      seen = present;
    }

   private:
    UString readGlyphs(Messenger& line) {
      UString text;
      for (BasicLink* child = line.firstChild; child; child = child->next) {
        const auto& glyph = static_cast<MessengerGlyph&>(*static_cast<XafBase*>(child));
        text += glyph.pSkin ? characters.at(glyph.pSkin) : u' ';
      }
      return text;
    }
    static UString readBubble(SpeechBubble& bubble) {
      UString text;
      for (TextLine* line : bubble.pTextBlock->getLines()) {
        if (!text.empty()) text += u'|';
        for (TextSpan* span : line->getSpans()) text += span->text;
      }
      return text;
    }

    ContextCutscene& scene;
    std::map<const void*, char16_t> characters;
    BasicLink* lineStart[4] = {};
    double startedAt[4] = {};
    std::set<XafBase*> seen;
  };

  // Plays the scene to its end, recording what it shows, and checks that it ended at its length;
  // the checks, in order of time, are made in the first frame that reaches each.
  void playRecording(ContextCutscene& scene, double length, std::vector<Shown>& shown, std::vector<Check> checks = {}) {
    Recorder recorder(*font, scene);
    scene.transition = &transition;
    setFrameStep(STORY_FRAME);
    std::size_t next = 0;
    while (!scene.bFinished) {
      scene.update(0.0, 0.0);
      recorder.afterFrame(shown);
      for (; next < checks.size() && checks[next].time <= scene.time; ++next) {
        SCOPED_TRACE(testing::Message() << checks[next].state << " at " << scene.time << " s");
        checks[next].check();
      }
    }
    EXPECT_EQ(checks.size(), next) << "the scene ended before a check";
    EXPECT_EQ(length, scene.time) << "the scene ends by itself at its length";
  }

  static void expectNear(const Vector3f& expected, const Vector3f& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
  }
  float volumeOf(SoundStream& stream) {
    float volume = -1.0f;
    EXPECT_TRUE(mixer().channelGetAttribute(stream.pStream, platform::AUDIO_ATTRIB_VOL, volume));
    return volume;
  }
};

}  // namespace

TEST_F(EndingCutscenesTest, TheVictoryLinesShowOnceEachInOrderAndTheEndComesLast) {
  SoundStream& theme = *music[u"musicTheme"];
  std::vector<Shown> shown;
  {
    CutsceneVictory victory;
    victory.onActivate(true);
    EXPECT_EQ(&theme, env->audio->pCurrentMusic);
    playRecording(victory, CutsceneVictory::LENGTH, shown,
                  {{CutsceneVictory::LENGTH - 0.5, "the theme plays on into the next scene", [&] {
                      EXPECT_EQ(&theme, env->audio->pCurrentMusic);
                      EXPECT_EQ(1.0f, transition.target) << "covered";
                    }}});
  }
  const std::size_t inVictory = shown.size();
  transition.target = 0.0f;
  CutsceneHomecoming homecoming;
  homecoming.onActivate(true);
  EXPECT_TRUE(playing(theme)) << "not started again";
  playRecording(homecoming, CutsceneHomecoming::LENGTH, shown,
                {{CutsceneHomecoming::COVER_TIME - STORY_FRAME, "the theme still current",
                  [&] {
                    EXPECT_EQ(&theme, env->audio->pCurrentMusic);
                    EXPECT_EQ(1.0f, volumeOf(theme));
                  }},
                 {CutsceneHomecoming::COVER_TIME, "the theme fading with the cover", [&] {
                    EXPECT_EQ(nullptr, env->audio->pCurrentMusic);
                    EXPECT_EQ(1.0f, transition.target);
                  }}});
  env->render(RATE / 2);
  const float halfWay = volumeOf(theme);
  EXPECT_GT(halfWay, 0.0f);
  EXPECT_LT(halfWay, 1.0f) << "fading, not cut";
  env->render(2 * RATE);
  EXPECT_FALSE(playing(theme) && volumeOf(theme) > 0.0f) << "faded out";

  // The 23 lines in order, then "THE END": the narrated ones as the messengers show them, the
  // bubbles' as their lines break.
  ASSERT_EQ(std::size_t(LAST_WIN - FIRST_WIN + 2), shown.size());
  EXPECT_GE(inVictory, 5u);
  EXPECT_GE(shown.size() - inVictory, 5u) << "the lines are spread over both scenes";
  for (std::int32_t key = FIRST_WIN; key <= LAST_WIN; ++key) {
    const Shown& s = shown[static_cast<std::size_t>(key - FIRST_WIN)];
    SCOPED_TRACE(s.where + " at " + std::to_string(s.time) + " s");
    EXPECT_EQ(ContextCutscene::textOf(key), s.text) << "line " << key - FIRST_WIN + 1;
    EXPECT_NE("label", s.where);
  }
  EXPECT_EQ("label", shown.back().where);
  EXPECT_EQ(u"THE END", shown.back().text);
  EXPECT_EQ(CutsceneHomecoming::THE_END_TIME, shown.back().time);
}

TEST_F(EndingCutscenesTest, EachVictoryLineHasTimeToBeReadBeforeTheNextLine) {
  // The cues of the lines in both scripts, by key.
  struct Cue {
    const CutsceneScript::Cue* cue;
    const CutsceneScript* script;
  };
  std::map<std::int32_t, std::vector<Cue>> cues;
  for (const CutsceneScript* script : CutsceneScript::all())
    for (const CutsceneScript::Cue& cue : script->cues)
      if (cue.key >= FIRST_WIN && cue.key <= LAST_WIN) cues[cue.key].push_back({&cue, script});
  ASSERT_EQ(std::size_t(LAST_WIN - FIRST_WIN + 1), cues.size()) << "every line has its cue";

  const CutsceneScript::Cue* before = nullptr;
  for (const auto& [key, found] : cues) {
    ASSERT_EQ(1u, found.size()) << "line " << key - FIRST_WIN + 1 << " shows once";
    const CutsceneScript::Cue& cue = *found[0].cue;
    SCOPED_TRACE(toUtf8(ContextCutscene::textOf(key)));
    UString letters = ContextCutscene::textOf(key);
    std::erase(letters, u'|');
    EXPECT_GE(cue.seconds * READING_RATE, static_cast<double>(letters.size()));
    // A narrated line keeps its messengers a second longer as its glyphs pop in one by one.
    if (before && before->time < cue.time) {
      const double lasts = before->seconds + (before->action == CutsceneScript::Action::SAY ? 1.0 : 0.0);
      EXPECT_LE(before->time + lasts, cue.time) << "the line before is gone";
    }
    before = &cue;
  }
}

TEST_F(EndingCutscenesTest, TheStationBreaksApartAndItsCommitteeScatters) {
  for (std::int32_t detail : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "detail " << detail);
    env->render(RATE);  // the sounds of the run before end
    Global globals;
    globals.gameConfiguration->detail = detail;
    CutsceneVictory scene;
    const Vector3f station(0.5f * W2, 0.0f, 0.0f);
    EXPECT_EQ(station, scene.grennoxStar->position);
    ASSERT_EQ(5u, scene.committee.size());
    EXPECT_EQ(scene.ship, scene.speaker);
    std::vector<Vector3f> homes;
    for (CutsceneBossChicken* chicken : scene.committee) homes.push_back(chicken->home);

    playChecking(scene, STORY_FRAME,
                 {
                     {1.0, "a first explosion over the station",
                      [&] {
                        ASSERT_EQ(1u, actorsOf<ExplosionBurst>(scene).size());
                        EXPECT_EQ(1, voicesInUse(u"explosionMedium"));
                        EXPECT_GT(scene.getBlenderCamera()->shakeDuration, 0.0);
                      }},
                     {6.0, "the flare gathering at the heart",
                      [&] {
                        ASSERT_NE(nullptr, scene.flare);
                        EXPECT_EQ(station, scene.flare->basePoint);
                        EXPECT_FALSE(scene.bBroken);
                        for (std::size_t i = 0; i < homes.size(); ++i) EXPECT_EQ(homes[i], scene.committee[i]->home);
                      }},
                     {8.0 - STORY_FRAME, "the ship clear of the station, facing left",
                      [&] {
                        EXPECT_LT(scene.ship->position.x, -0.7f * W2);
                        EXPECT_EQ(PI, scene.ship->heading);
                      }},
                     {8.0, "the blast",
                      [&] {
                        EXPECT_TRUE(scene.bBroken);
                        EXPECT_EQ(nullptr, scene.flare);
                        EXPECT_TRUE(actorsOf<BigFlare>(scene).empty() || actorsOf<BigFlare>(scene)[0]->bDeleted);
                        const auto rings = actorsOf<ShockwaveRing>(scene);
                        ASSERT_EQ(1u, rings.size());
                        EXPECT_EQ(station, rings[0]->position);
                        EXPECT_EQ(detail, static_cast<std::int32_t>(actorsOf<SmokeBurst>(scene).size()));
                        EXPECT_EQ(1, voicesInUse(u"explosionBoss"));
                        EXPECT_EQ(1.0, scene.getBlenderCamera()->shakeDuration);
                      }},
                     {20.0, "the parts drifting apart and fading, the chickens running away and shrinking",
                      [&] {
                        const CutsceneGrennoxStar& star = *scene.grennoxStar;
                        EXPECT_GT((star.body.position - star.stageOverlay.position).length(), 300.0f);
                        EXPECT_GT((star.dish.position - CutsceneGrennoxStar::DISH_HOME).length(), 300.0f);
                        EXPECT_EQ(0u, star.body.color.getAlpha());
                        EXPECT_EQ(0u, star.dish.color.getAlpha());
                        for (std::size_t i = 0; i < homes.size(); ++i) {
                          const CutsceneBossChicken& chicken = *scene.committee[i];
                          EXPECT_GT((chicken.home - station).length(), (homes[i] - station).length() + 300.0f) << i;
                          EXPECT_GT(chicken.home.x, homes[i].x) << "away from the ship";
                          EXPECT_LT(chicken.size, CutsceneVictory::CHICKEN_SIZE);
                        }
                      }},
                     {12.0, "the ship turned to watch", [&] { EXPECT_NEAR(0.0f, scene.ship->heading, 1e-6f); }},
                     {48.75, "the ship turned home", [&] { EXPECT_NEAR(PI, scene.ship->heading, 1e-6f); }},
                     {51.0, "flying off", [&] { EXPECT_LT(scene.ship->position.x, -1.8f * W2); }},
                 });
    EXPECT_EQ(CutsceneVictory::LENGTH, scene.time);
  }
}

TEST_F(EndingCutscenesTest, TheShipGoesHomeToLunchAndTheEndFadesInAndStays) {
  CutsceneHomecoming scene;
  EXPECT_EQ(Vector3f(2.25f * W2, 0.0f, 0.0f), scene.burgerBar->position);
  EXPECT_EQ(-W2, scene.getBlenderCamera()->position.x);
  const Vector3f atEarth(-0.75f * W2, -50.0f, 0.0f), atTable(2.0f * W2 - 75.0f, -50.0f, 0.0f);
  playChecking(scene, STORY_FRAME,
               {
                   {7.0, "at Earth, a frame short", [&] { expectNear(atEarth, scene.ship->position, 0.1f); }},
                   {13.0, "its bubble beside it",
                    [&] {
                      const auto bubbles = actorsOf<SpeechBubble>(scene);
                      ASSERT_EQ(1u, bubbles.size());
                      expectNear(atEarth + Vector3f(20.0f, 20.0f, 0.0f), bubbles[0]->position, 0.1f);
                    }},
                   {30.5, "at the burger's table, the camera with it",
                    [&] {
                      expectNear(atTable, scene.ship->position, 0.1f);
                      EXPECT_NEAR(2.0f * W2, scene.getBlenderCamera()->position.x, 1.0f);
                    }},
                   {31.0, "ordering, the bubble mirrored away from the burger",
                    [&] {
                      const auto bubbles = actorsOf<SpeechBubble>(scene);
                      ASSERT_EQ(1u, bubbles.size());
                      EXPECT_EQ(-1.0f, bubbles[0]->scale.x);
                    }},
                   {41.0, "a glint in the sky", [&] { EXPECT_EQ(1u, actorsOf<CutsceneSparkle>(scene).size()); }},
                   {51.0 - STORY_FRAME, "no end yet", [&] { EXPECT_EQ(nullptr, scene.theEnd); }},
                   {52.0, "the end fading in at the centre",
                    [&] {
                      ASSERT_NE(nullptr, scene.theEnd);
                      EXPECT_EQ(scene.textLayer, scene.theEnd->getParentObject());
                      EXPECT_EQ(Vector3f(), scene.theEnd->position);
                      EXPECT_EQ(TEXT_HCENTRE | TEXT_VCENTRE, scene.theEnd->flags);
                      EXPECT_NEAR(128, scene.theEnd->color.getAlpha(), 8);
                    }},
                   {58.9, "held to the end",
                    [&] {
                      EXPECT_TRUE(scene.theEnd->isLiving());
                      EXPECT_EQ(255u, scene.theEnd->color.getAlpha());
                    }},
               });
  EXPECT_EQ(CutsceneHomecoming::LENGTH, scene.time);
}
