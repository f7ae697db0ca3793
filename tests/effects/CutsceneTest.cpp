// Cutscenes on the headless engine: the cue rule of the script tables, the narrator's three lines,
// speech bubbles over the speaker, camera moves, the music switch, the scene table and the scene
// player's skipping from one scene to the next, and the piece rule over every narrated text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CutsceneTestSupport.h"
#include "effects/Messenger.h"
#include "effects/SpeechBubble.h"
#include "effects/cutscene/ContextCutscene.h"
#include "effects/cutscene/CutscenePlayer.h"
#include "effects/cutscene/CutsceneScript.h"
#include "player/GameEffects.h"
#include "render/BlenderCamera.h"
#include "render/NamedResources.h"
#include "support/FatalText.h"

namespace {

// What the scripts' own actions saw, in order.
std::vector<std::string>& events() {
  // The list is shared by the script actions and the listed scenes' destructors, so it outlives
  // any single scene.
  static std::vector<std::string> list;
  return list;
}

// std::to_string prints six decimals, which hides the tiny errors left by summing frame steps, so
// the tests can compare whole strings.
void record(ContextCutscene& scene, const char* what) {
  events().push_back(std::string(what) + " at " + std::to_string(scene.time));
}

// Glyphs on messenger n: the pieces in these tests have no spaces, so one glyph a character.
std::int32_t glyphsOn(const ContextCutscene& scene, std::int32_t n) { return scene.getMessenger(n)->countChildren(); }

// The event list lives as long as the program, so SetUp empties it before each test.
class CutsceneScriptTest : public CutsceneTest {
 protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    events().clear();
  }
};

}  // namespace

// A cue is due when total - dt < cue <= total. The open lower end keeps two neighbouring frames
// from both firing it, and it also shuts out a cue at 0, since no frame starts before 0.
TEST_F(CutsceneScriptTest, ACueFiresOnceInTheFirstFrameThatReachesItsTime) {
  struct Case {
    double cue, total, dt;
    bool bDue;
  } cases[] = {
      {5.5, 5.9, 0.5, true},    // the frame from 5.4 steps over 5.5
      {5.5, 5.5, 0.1, true},    // lands on it
      {5.5, 5.4, 0.5, false},   // not yet
      {5.5, 6.0, 0.5, false},   // fired in the frame before
      {0.0, 0.5, 0.5, false},   // a cue at 0 never fires
      {0.001, 0.5, 0.5, true},  // which is why scripts write 0.001
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.bDue, CutsceneScript::isDue(c.cue, c.total, c.dt)) << c.cue << " at " << c.total << " after " << c.dt;

  // Two cues share the time 5.5 to show that cues due in the same frame run in table order.
  const CutsceneScript script(u"TestScene",
                              {
                                  CutsceneScript::call(0.0, u"never", [](ContextCutscene& s) { record(s, "zero"); }),
                                  CutsceneScript::call(5.5, u"first", [](ContextCutscene& s) { record(s, "first"); }),
                                  CutsceneScript::call(5.5, u"second", [](ContextCutscene& s) { record(s, "second"); }),
                                  CutsceneScript::end(7.0),
                              });
  ContextCutscene scene;
  scene.script = &script;
  // The odd first step shifts the half-second frames to 5.4 and 5.9, so none of them lands on 5.5
  // and the cue must be caught by being stepped over. The 30 frames that follow reach well past
  // the end at 7.0.
  play(scene, 0.4, 1);
  play(scene, 0.5, 30);
  EXPECT_EQ((std::vector<std::string>{"first at 5.900000", "second at 5.900000"}), events());
  EXPECT_TRUE(scene.bFinished);
}

// A range runs while start <= total < end: with half-second frames the one from 1.0 to 2.0 runs at
// 1.0 and 1.5 but not at 2.0. Within a frame the entries run in table order, so the range comes
// after the start cue and before the middle one. An everyFrame entry has no end and still runs in
// the frame that finishes the scene.
TEST_F(CutsceneScriptTest, ARangeRunsInEveryFrameOfItsSpanInItsPlaceAmongTheCues) {
  const CutsceneScript script(
      u"TestScene",
      {
          CutsceneScript::everyFrame(u"first", [](ContextCutscene& s, double, double) { record(s, "every"); }),
          CutsceneScript::call(1.0, u"start", [](ContextCutscene& s) { record(s, "start"); }),
          CutsceneScript::during(1.0, 2.0, u"range",
                                 [](ContextCutscene&, double total, double dt) {
                                   // The action receives the scene's time and the frame's step,
                                   // and both are logged to check that they arrive in that order.
                                   events().push_back("range " + std::to_string(total) + " after " +
                                                      std::to_string(dt));
                                 }),
          CutsceneScript::call(1.5, u"middle", [](ContextCutscene& s) { record(s, "middle"); }),
          CutsceneScript::end(2.5),
      });
  ContextCutscene scene;
  scene.script = &script;
  play(scene, 0.5, 5);
  EXPECT_EQ(
      (std::vector<std::string>{"every at 0.500000", "every at 1.000000", "start at 1.000000",
                                "range 1.000000 after 0.500000", "every at 1.500000", "range 1.500000 after 0.500000",
                                "middle at 1.500000", "every at 2.000000", "every at 2.500000"}),
      events())
      << "the range's end is not in it";
  EXPECT_TRUE(scene.bFinished);
}

TEST_F(CutsceneScriptTest, ACameraCueReadsItsPlaceAndAMusicCutFadesForItsTime) {
  // Being static, the variable can be read by the lambda without a capture. Its value changes
  // after the table is built, so the camera only reaches x = 75 if the place is read when the cue
  // fires.
  static float placeX = 0.0f;
  const CutsceneScript script(u"TestScene", {
                                                CutsceneScript::camera(
                                                    0.1, [] { return Vector3f(placeX, 30.0f, 99.0f); }, 6, 0.0),
                                                CutsceneScript::musicOut(0.1, 0.1),
                                            });
  ContextCutscene scene;
  scene.script = &script;
  scene.getBlenderCamera()->setPosition(0.0f, 0.0f, -400.0f);
  env->audio->setCurrentMusic(music[u"musicA"].get());
  placeX = 75.0f;  // after the table was made
  play(scene, 0.25, 1);
  // Only x and y come from the cue. The camera keeps its own z of -400 and ignores the 99.
  EXPECT_EQ(Vector3f(75.0f, 30.0f, -400.0f), scene.getBlenderCamera()->position);
  // The music stops being the current one at once, while its stream sounds on until the fade is
  // over.
  EXPECT_EQ(nullptr, env->audio->pCurrentMusic);
  // RATE / 20 samples are 0.05 s, half of the 0.1 s fade. The next call brings the total to 0.15
  // s, past its end.
  env->render(RATE / 20);
  EXPECT_TRUE(playing(*music[u"musicA"])) << "half way through its fade";
  env->render(RATE / 10);
  EXPECT_FALSE(playing(*music[u"musicA"])) << "silent after a tenth of a second";
}

// Messenger 1 is the lowest line, 30 above the bottom edge: -480 / 2 + 30 = -210. Each further
// line is the glyph height plus 2 higher, here 12, which gives -198 and -186.
TEST_F(CutsceneScriptTest, NarratorLinesStandAboveTheBottomEdgeAndStay) {
  ContextCutscene scene;
  // H = 480, L = the glyph height.
  const float expectedY[] = {-210.0f, -198.0f, -186.0f};
  for (std::int32_t n = 1; n <= 3; ++n) {
    Messenger* line = scene.getMessenger(n);
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(scene.textLayer, line->parent);
    EXPECT_EQ(Vector3f(0.0f, expectedY[n - 1], 0.0f), line->position) << n;
    EXPECT_EQ(font.get(), line->pFont);
    EXPECT_TRUE(line->bAnimated);
  }
  // The text lasts 0.1 s and the scene runs for 5 s, so all its glyphs have gone by the time they
  // are counted.
  scene.sayLine(0, u"abc", 0.1);
  play(scene, 0.5, 10);
  EXPECT_EQ(0, glyphsOn(scene, 1));
  EXPECT_FALSE(scene.getMessenger(1)->bDeleted) << "an empty narrator line is kept for the next text";
  // Messengers are numbered from 1 to 3, and any number next to that range yields null.
  EXPECT_EQ(nullptr, scene.getMessenger(0));
  EXPECT_EQ(nullptr, scene.getMessenger(4));
}

// The text is split at its bars and the pieces go to descending messenger numbers, which is
// downwards on the screen. With a first of 0 the start is the number of pieces, so the last piece
// always ends on messenger 1: "aa|bbbbb" puts aa on 2 and bbbbb on 1. An empty piece still takes a
// messenger and clears it.
TEST_F(CutsceneScriptTest, SayLinePutsOnePiecePerMessengerTopDown) {
  struct Case {
    const char16_t* text;
    std::int32_t first;
    std::int32_t glyphs[3];  // on messengers 1, 2, 3
  } cases[] = {
      {u"aaaa", 0, {4, 9, 9}},     {u"aa|bbbbb", 0, {5, 2, 9}},
      {u"a|bb|ccc", 0, {3, 2, 1}}, {u"", 0, {0, 9, 9}},  // clears messenger 1 only
      {u"aa|", 0, {0, 2, 9}},                            // a closing bar gives a last empty piece
      {u"a||ccc", 0, {3, 0, 1}},                         // two bars give an empty piece between
      {u"aa|bbb", 3, {9, 3, 2}},                         // from messenger 3 down, 1 untouched
  };
  for (const Case& c : cases) {
    ContextCutscene scene;
    // Nine glyphs of filler on each messenger make it visible which ones sayLine replaced: a count
    // of 9 means untouched.
    for (std::int32_t n = 1; n <= 3; ++n) scene.narratorHelper(n, u"zzzzzzzzz", 5.0);
    scene.sayLine(c.first, c.text, 5.0);
    for (std::int32_t n = 1; n <= 3; ++n)
      EXPECT_EQ(c.glyphs[n - 1], glyphsOn(scene, n)) << toUtf8(c.text) << " messenger " << n;
  }

  ContextCutscene scene;
  // Four pieces would start at messenger 4, which does not exist.
  EXPECT_NE(std::string::npos, fatalText([&] { scene.sayLine(0, u"a|b|c|d", 5.0); }).find("Unknown messenger."));
  // Starting at 2, the third piece would need messenger 0. The number of pieces must not exceed
  // the messenger they start from.
  EXPECT_NE(std::string::npos, fatalText([&] { scene.sayLine(2, u"a|b|c", 5.0); }).find("Unknown messenger."));
  const std::string text = fatalText([&] { scene.narratorHelper(4, u"a", 5.0); });
  EXPECT_NE(std::string::npos, text.find("ContextCutscene::narratorHelper")) << text;
}

// The bubble opens 20 above the speaker and 20 to its right, or to its left when mirrored: from
// (100, 50) to (120, 70) or (80, 70). Mirroring is done with a negative x scale.
TEST_F(CutsceneScriptTest, ABubbleOpensBesideTheSpeakerWithABeep) {
  struct Case {
    bool bMirrored;
    Vector3f at;
    float scaleX;
  } cases[] = {{false, {120.0f, 70.0f, 0.0f}, 1.0f}, {true, {80.0f, 70.0f, 0.0f}, -1.0f}};
  for (const Case& c : cases) {
    ContextCutscene scene;
    Renderable ship;
    ship.setPosition(100.0f, 50.0f, 0.0f);
    scene.speaker = &ship;
    // Counted anew for each case, because the beep of the case before may still be sounding.
    const int voices = mixer().countPlaying();
    scene.addSpeechBubble(c.bMirrored, u"Hello", 3.0);
    auto* bubble = dynamic_cast<SpeechBubble*>(scene.actorLayer->lastChild);
    ASSERT_NE(nullptr, bubble);
    EXPECT_EQ(0, bubble->style);
    EXPECT_EQ(c.at, bubble->position);
    EXPECT_EQ(Vector3f(c.scaleX, 1.0f, 1.0f), bubble->scale);
    EXPECT_DOUBLE_EQ(3.0, bubble->timeLeft);
    EXPECT_EQ(voices + 1, mixer().countPlaying()) << "speechBeep";
    // The bubble stays where it opened.
    ship.setPosition(0.0f, 0.0f, 0.0f);
    play(scene, 0.1, 2);
    EXPECT_EQ(c.at, bubble->position);
  }

  // Without a speaker there is no place for a bubble, so the call adds nothing and makes no sound
  // either.
  ContextCutscene alone;
  const int voices = mixer().countPlaying();
  alone.addSpeechBubble(false, u"Hello", 3.0);
  EXPECT_EQ(nullptr, alone.actorLayer->firstChild);
  EXPECT_EQ(voices, mixer().countPlaying());
}

// Both moves run at the same time on one camera. The shorter one is over after a second, and the
// longer one then decides where the camera comes to rest, so x returns to 0 although the first
// move pulled it towards 100.
TEST_F(CutsceneScriptTest, CameraMovesStartedTogetherEndAtTheLastTarget) {
  ContextCutscene scene;
  BlenderCamera& camera = *scene.getBlenderCamera();
  camera.setPosition(0.0f, 0.0f, -400.0f);
  scene.addCameraMove(Vector3f(100.0f, 0.0f, 55.0f), 6, 1.0);
  scene.addCameraMove(Vector3f(0.0f, 200.0f, 0.0f), 3, 2.0);
  play(scene, 0.25, 4);
  EXPECT_GT(camera.position.x, 0.0f) << "under way towards the first target too";
  play(scene, 0.25, 4);
  EXPECT_EQ(Vector3f(0.0f, 200.0f, -400.0f), camera.position) << "the target's z is not used";
  // Moves are children of the camera, which lets the child count show whether a finished one was
  // removed.
  EXPECT_EQ(1, camera.countChildren()) << "the finished first move went";

  ContextCutscene cut;
  cut.getBlenderCamera()->setPosition(10.0f, 10.0f, -400.0f);
  cut.addCameraMove(Vector3f(-50.0f, 30.0f, 0.0f), 6, 0.0);
  // A single short frame must be enough to arrive at the target.
  play(cut, 0.02, 1);
  EXPECT_EQ(Vector3f(-50.0f, 30.0f, -400.0f), cut.getBlenderCamera()->position) << "a zero duration cuts at once";
}

// The steps are chosen so that each frame covers its own group of cues: 0.25 passes the two texts,
// 0.35 the bubble and the camera, 0.45 the sound, 0.55 the fade and the music.
TEST_F(CutsceneScriptTest, TheCueActionsReachTheirTargets) {
  // The texts below are stored under language 0, so that must be the current language for the cues
  // to find them.
  engine->pLanguage->current = 0;
  FontTexts& table = texts;
  table.texts[0][700] = u"aa|bbb";
  table.texts[0][701] = u"Hi";
  const CutsceneScript script(u"TestScene", {
                                                CutsceneScript::say(0.1, 700, 4.0),
                                                CutsceneScript::say(0.2, 701, 4.0, 3),
                                                CutsceneScript::bubble(0.3, 701, 2.0, true),
                                                CutsceneScript::camera(0.3, 40.0f, 20.0f, 6, 0.0),
                                                CutsceneScript::sound(0.4, u"speechBeep"),
                                                CutsceneScript::fadeOut(0.5),
                                                CutsceneScript::musicOut(0.5),
                                            });
  ContextCutscene scene;
  scene.script = &script;
  scene.transition = &transition;
  Renderable ship;
  scene.speaker = &ship;
  env->audio->setCurrentMusic(music[u"musicA"].get());

  play(scene, 0.25, 1);
  EXPECT_EQ(3, glyphsOn(scene, 1));
  EXPECT_EQ(2, glyphsOn(scene, 2));
  // This text is a single piece started at messenger 3, so the two lines said before it stay as
  // they are.
  EXPECT_EQ(2, glyphsOn(scene, 3)) << "said from messenger 3";
  play(scene, 0.1, 1);
  auto* bubble = dynamic_cast<SpeechBubble*>(scene.actorLayer->lastChild);
  ASSERT_NE(nullptr, bubble);
  EXPECT_EQ(-1.0f, bubble->scale.x);
  EXPECT_EQ(40.0f, scene.getBlenderCamera()->position.x);
  // Taken after the bubble has opened, so its beep is already counted and the next voice can only
  // come from the sound cue.
  const int voices = mixer().countPlaying();
  play(scene, 0.1, 1);
  EXPECT_EQ(voices + 1, mixer().countPlaying());
  // A target of 0 uncovers the scene and 1 covers it. Checking it just before the fade cue shows
  // that none of the earlier cues touched it.
  EXPECT_EQ(0.0f, transition.target);
  play(scene, 0.1, 1);
  EXPECT_EQ(1.0f, transition.target);
  EXPECT_EQ(nullptr, env->audio->pCurrentMusic);
  // The stream is still sliding in volume, so the music was faded and not cut off.
  EXPECT_TRUE(mixer().channelIsSliding(music[u"musicA"]->pStream, platform::AUDIO_ATTRIB_VOL));
}

// Activating a scene compares its music with the current one: the same stream plays on, null
// changes nothing, and a different stream replaces the old one at once.
TEST_F(CutsceneScriptTest, ASceneKeepsTheMusicThatPlaysAndSwitchesAnyOther) {
  SoundStream& a = *music[u"musicA"];
  SoundStream& b = *music[u"musicB"];
  env->audio->setCurrentMusic(&a);
  // A second of sound moves the position away from 0. Otherwise a restart could not be told from
  // playing on.
  env->render(RATE);
  const std::int64_t position = mixer().channelGetPosition(a.pStream);
  ASSERT_GT(position, 0);

  ContextCutscene same;
  same.music = &a;
  same.onActivate(true);
  EXPECT_EQ(position, mixer().channelGetPosition(a.pStream)) << "not restarted";

  ContextCutscene silent;
  silent.onActivate(true);
  EXPECT_EQ(&a, env->audio->pCurrentMusic);

  ContextCutscene other;
  other.music = &b;
  other.onActivate(true);
  EXPECT_EQ(&b, env->audio->pCurrentMusic);
  EXPECT_FALSE(playing(a));
  EXPECT_TRUE(playing(b));

  // Faded out by the scene before, the same music starts again from its beginning.
  other.musicOut();
  // The stream is still audible a quarter of a second into the fade, so the next scene meets music
  // that sounds but is no longer current.
  env->render(RATE / 4);
  ASSERT_TRUE(playing(b));
  ContextCutscene again;
  again.music = &b;
  again.onActivate(true);
  EXPECT_EQ(&b, env->audio->pCurrentMusic);
  // The restart has to cancel the running fade, or the new scene's music would go on sinking into
  // silence.
  EXPECT_FALSE(mixer().channelIsSliding(b.pStream, platform::AUDIO_ATTRIB_VOL));
  EXPECT_EQ(0, mixer().channelGetPosition(b.pStream));
}

namespace {

// Two scenes of the player's test stack: the first plays musicA and would end at 30 s, the second
// plays musicB and ends at 1 s.
const CutsceneScript longScript(u"LongScene", {CutsceneScript::end(30.0)});
const CutsceneScript shortScript(u"ShortScene", {CutsceneScript::end(1.0)});

// Logs its activation, its end and its deletion, so a test can check their order across several
// scenes. The script is kept as a pointer, so the tables passed in must outlive the scene.
class ListedScene : public ContextCutscene {
 public:
  ListedScene(const char* name, const char16_t* musicName, const CutsceneScript* cues) : name(name) {
    music = findSoundStream(musicName);
    script = cues;
  }
  // The name is still valid here, since members are destroyed only after the destructor's body has
  // run.
  ~ListedScene() override { events().push_back(name + " deleted"); }
  void onActivate(bool bFirst) override {
    events().push_back(name + " activated");
    ContextCutscene::onActivate(bFirst);
  }
  void onDeactivate(bool bFinal) override { events().push_back(name + (bFinal ? " ended" : " covered")); }
  std::string name;
};

// The factories have the signature that a row of the scene table expects and ignore their
// argument. The list that receives a scene is the one that deletes it.
ContextCutscene* makeLong(std::int32_t) { return new ListedScene("long", u"musicA", &longScript); }
ContextCutscene* makeShort(std::int32_t) { return new ListedScene("short", u"musicB", &shortScript); }

}  // namespace

TEST_F(CutsceneScriptTest, ASkipEndsTheSceneAndTheNextStartsAtTimeZeroWithItsMusic) {
  // The row stands in for type 9 and has to be in place before the player is made, which builds
  // its scenes from it.
  ScopedSceneRow row(9, {&makeLong, &makeShort});
  CutscenePlayer player(9, &transition);
  EXPECT_EQ(1.0f, transition.progress) << "covered until the first scene starts";
  EXPECT_EQ(1.0f, transition.target);

  setFrameStep(0.5);
  EXPECT_TRUE(player.frame(false));
  EXPECT_EQ(0.0f, transition.target) << "the first scene fades in";
  EXPECT_EQ(music[u"musicA"].get(), env->audio->pCurrentMusic);
  // The waiting scene is already in the list behind the current one. Its pointer is kept to
  // recognise it after the skip.
  auto* next = static_cast<ContextCutscene*>(player.scenes.lastChild);
  EXPECT_EQ(0.0, next->time) << "a waiting scene's clock stands";
  // Together with the first frame this makes four steps of 0.5 s, so the clock reads 2.0, far from
  // the scene's own end at 30.
  for (int i = 0; i < 3; ++i) player.frame(false);
  EXPECT_EQ(2.0, player.getCurrent()->time);

  // Set by hand, so that finding 0 after the skip proves the next scene started its own fade in.
  transition.target = 1.0f;
  EXPECT_TRUE(player.frame(true));
  EXPECT_EQ(next, player.getCurrent());
  EXPECT_EQ(0.5, next->time) << "from 0, one frame on";
  EXPECT_EQ(0.0f, transition.target);
  EXPECT_EQ(music[u"musicB"].get(), env->audio->pCurrentMusic);
  EXPECT_FALSE(playing(*music[u"musicA"]));

  // This frame brings the scene from 0.5 to 1.0 and fires its end cue, yet still reports true. The
  // following call finds the scene finished and nothing left to play.
  EXPECT_TRUE(player.frame(false));
  EXPECT_FALSE(player.frame(false)) << "its own end cue finished the last scene";
  EXPECT_TRUE(player.isDone());
  // The old scene is ended and deleted before the next is activated, so two scenes are never
  // active together. No scene is logged as covered, because each one leaves for good.
  EXPECT_EQ((std::vector<std::string>{"long activated", "long ended", "long deleted", "short activated", "short ended",
                                      "short deleted"}),
            events());
}

// A known type with an empty row simply adds no scenes, while an unknown type is a fatal error.
TEST_F(CutsceneScriptTest, TheSceneTableBuildsATypesScenesInOrder) {
  XafBase list;
  {
    ScopedSceneRow filled(4, {&makeShort, &makeLong});
    GameEffects::get(u"appendScenes").appendScenes(4, list);
    ASSERT_EQ(2, list.countChildren());
    EXPECT_EQ("short", static_cast<ListedScene*>(list.firstChild)->name);
    EXPECT_EQ("long", static_cast<ListedScene*>(list.lastChild)->name);
    // Emptied here so that the count below shows what the empty row adds and nothing else.
    list.destroyChildren();
  }
  ScopedSceneRow empty(4, {});
  GameEffects::get(u"appendScenes").appendScenes(4, list);
  EXPECT_EQ(0, list.countChildren());
  CutscenePlayer player(4, &transition);
  EXPECT_FALSE(player.frame(false)) << "an empty stack is done at once";

  // 0 and 15 lie outside the table's types, and -1 checks that a negative number is caught too and
  // not used as an index.
  for (std::int32_t type : {0, 15, -1})
    EXPECT_NE(std::string::npos,
              fatalText([&] { CutsceneTable::appendScenes(type, list); }).find("Unknown overlay stack"))
        << type;
}

// A text is overlong when it has more pieces than the messenger it starts from. Text 800 may use
// all three lines, so its four pieces in language 3 are reported. Text 801 starts at messenger 2,
// so three pieces in language 5 are already too many although they would fit from 3.
TEST_F(CutsceneScriptTest, OverlongNarrationIsFoundPerLanguage) {
  texts.texts[0][800] = u"a|b|c";
  texts.texts[3][800] = u"a|b|c|d";
  texts.texts[0][801] = u"a|b";
  texts.texts[5][801] = u"a|b|c";
  texts.texts[2][802] = u"a|b|c|d|e";  // a bubble's text: not narrated
  const CutsceneScript script(u"TestScene", {
                                                CutsceneScript::say(1.0, 800, 3.0),
                                                CutsceneScript::say(2.0, 801, 3.0, 2),
                                                CutsceneScript::bubble(3.0, 802, 3.0),
                                            });
  EXPECT_EQ(std::vector<std::int32_t>{}, script.findOverlongNarration(texts, 0));
  EXPECT_EQ(std::vector<std::int32_t>{800}, script.findOverlongNarration(texts, 3));
  EXPECT_EQ(std::vector<std::int32_t>{801}, script.findOverlongNarration(texts, 5));
  // Language 2 holds five pieces for 802, but only say cues are examined.
  EXPECT_EQ(std::vector<std::int32_t>{}, script.findOverlongNarration(texts, 2));
}

// Every narrated text of every scene fits its messengers in every language.
TEST_F(CutsceneScriptTest, EveryNarratedTextFitsTheNarratorsLines) {
  // Reads engineTexts and not texts, into which these tests write strings of their own.
  const TextTable& shipped = *engineTexts;
  // A translation with one bar too many would otherwise show up only when its scene plays, as the
  // fatal error that sayLine raises for a missing messenger.
  for (const CutsceneScript* script : CutsceneScript::all())
    for (std::int32_t language = 0; language < TextTable::LANGUAGECOUNT; ++language)
      EXPECT_EQ(std::vector<std::int32_t>{}, script->findOverlongNarration(shipped, language))
          << toUtf8(script->sceneName) << " in language " << language;
}
