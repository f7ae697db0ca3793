// The story scenes, with their art, sounds and music loaded from the built archives by the loader's
// own steps, drawn on the real OpenGL device at a key moment of each, read back and kept in the test
// program's folder under "captures/": the map's label over Earth, the hero's lunch at the burger,
// the boss chicken on its way, the big beam pushing the pan, the way home on the map, the ship
// coming out of the hole; the star map half way through a leg and the prop of each road scene; the
// pizza saucer under fire, the station reports, Saturn back home, the comets, the starship and the
// meteor swarm; the ending's station breaking apart and "THE END" over Earth. In each frame the key
// actor is drawn where the scene put it.
// tests/e2e/story_cutscenes.sh runs these on a virtual X server with Mesa's software renderer;
// without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "effects/ShockwaveRing.h"
#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneAlmostComplete.h"
#include "effects/cutscene/CutsceneAsteroidSkid.h"
#include "effects/cutscene/CutsceneBackHome.h"
#include "effects/cutscene/CutsceneBlackHole.h"
#include "effects/cutscene/CutsceneBossChicken.h"
#include "effects/cutscene/CutsceneBurger.h"
#include "effects/cutscene/CutsceneComeBack.h"
#include "effects/cutscene/CutsceneComet.h"
#include "effects/cutscene/CutsceneComets.h"
#include "effects/cutscene/CutsceneConstruction.h"
#include "effects/cutscene/CutsceneFarSide.h"
#include "effects/cutscene/CutsceneGrennoxReveal.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneHomecoming.h"
#include "effects/cutscene/CutsceneLostAgain.h"
#include "effects/cutscene/CutsceneLostInSpace.h"
#include "effects/cutscene/CutsceneMemories.h"
#include "effects/cutscene/CutsceneMeteor.h"
#include "effects/cutscene/CutsceneMilkyWay.h"
#include "effects/cutscene/CutsceneOperationalSoon.h"
#include "effects/cutscene/CutsceneOvertaken.h"
#include "effects/cutscene/CutscenePizza.h"
#include "effects/cutscene/CutsceneRouteTrail.h"
#include "effects/cutscene/CutsceneSaucer.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "effects/cutscene/CutsceneStarMap.h"
#include "effects/cutscene/CutsceneTaperBeam.h"
#include "effects/cutscene/CutsceneVictory.h"
#include "frontend/Loader.h"
#include "frontend/LoaderManifest.h"
#include "language/Language.h"
#include "render/BlenderCamera.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/TextLabel.h"
#include "runtime/XafTimer.h"

namespace {

// Everything the six scenes find by name, as the loader loads it.
const std::set<std::u16string> SCENE_ASSETS = {
    u"starfield",
    u"spaceship360",
    u"exhaust",
    u"exhaustSpaceship",
    u"circleBlur",
    u"sun",
    u"sunCorona",
    u"earth",
    u"spaceBurger",
    u"introEgg",
    u"splatWhite",
    u"splatYolk",
    u"introGrennox",
    u"underConstruction",
    u"introBoss",
    u"chickenWings",
    u"fryingPan",
    u"taperBeamYolk",
    u"flareSmall",
    u"blackHole",
    u"energyPull",
    u"galaxy",
    u"glint",
    u"ladder",
    u"gui-game-speechBubble",
    u"speechBeep",
    u"pop",
    u"needleScratch",
    u"yolkBeamSound",
    u"yolkBeamCharge",
    u"loseClothing",
    u"plasmaMiss",
    u"eggSplat",
    u"glassSqueak",
    u"musicTheme",
    u"musicYolk",
    u"mapMarker",
    u"roadSignFood",
    u"confusingSign",
    u"billboard",
    u"asteroid",
    u"skid",
    u"grandOpening",
    u"saturn",
    u"enterprise",
    u"comet",
    u"cometTail",
    u"asteroidLava",
    u"flyingSaucer",
    u"explosion",
    u"smoke",
    u"flareBig",
    u"spark",
    u"saucerEngine",
    u"doorBell",
    u"explosionPlayer",
    u"bonk",
    u"rock1",
    u"cometWhoosh",
    u"hyperspaceEngine",
    u"ring2",
    u"explosionMedium",
    u"explosionBoss",
};

class StoryCutsceneGlTest : public GlEngineTest {
 protected:
  StoryCutsceneGlTest() : GlEngineTest(u"story-cutscene-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltScreens();
    if (setUpStopped()) return;
    globals = std::make_unique<Global>();
    globals->contextManager = new ContextManager;
    globals->resourceHolder = new XafBase;
    useBuiltMenuArt(*globals);
    globals->fontSmallOutline = &loadFont(u"fontSmallOutline", u"gfx/font/1252/font-small-outline-1.tga");
    loadTexture(Texture::TEXTURE_HALVE, u"pellavin-edition/gfx/gui/game/progressbar.tga", u"gui-game-progressBar");
    std::vector<LoaderStep> steps;
    for (const LoaderStep& step : LoaderManifest::steps())
      if (step.name && SCENE_ASSETS.count(step.name)) steps.push_back(step);
    ASSERT_EQ(SCENE_ASSETS.size(), steps.size()) << "every asset has its load step";
    Loader loader(steps);
    for (std::size_t i = 0; i < steps.size(); ++i) loader.loadStuff(false);
  }

  void TearDown() override {
    globals.reset();
    if (engine) engine->pFrameDevice = nullptr;
    GlEngineTest::TearDown();
  }

  // The scene played in frames of 1/32 s until its clock reaches the time, drawn without ticking
  // again, read back and kept as captures/<name>.tga.
  PixelImage playAndCapture(ContextCutscene& scene, double time, const std::string& name) {
    scene.clearColor = UColor(CLEAR);
    engine->timer->previousFrameStart = 0.0;
    engine->timer->frameStart = 1.0 / 32;
    while (scene.time < time) scene.update(0.0, 0.0);
    const PixelImage frame = frameOf(scene);
    keepCapture(frame, name);
    return frame;
  }
  PixelImage frameOf(Context& scene) {
    EXPECT_EQ(platform::D3D_OK, graphics->testCooperativeLevel());
    graphics->beginFrame();
    scene.render();
    return finishFrame();
  }

  // The box, in screen pixels, where two frames differ clearly.
  struct Box {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN, count = 0;
    // Whether the point lies in the box grown by the margin.
    bool near(int x, int y, int margin) const {
      return count > 0 && x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
    }
  };
  Box differences(const PixelImage& a, const PixelImage& b) const {
    Box box;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x)
        if (channelStep(screenPixel(a, x, y), screenPixel(b, x, y)) > 60) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
          ++box.count;
        }
    return box;
  }
  // The screen pixel of a point at depth 0 of the actor layer seen by the scene's camera, or of the
  // text layer, whose camera stays at the origin (800 × 480 pixels).
  static std::pair<int, int> onScreen(ContextCutscene& scene, const Renderable& actor) {
    const Vector3f& at = actor.position;
    const Vector3f eye = actor.getParentObject() == scene.textLayer ? Vector3f() : scene.getBlenderCamera()->position;
    return {static_cast<int>(at.x - eye.x) + 400, 240 - static_cast<int>(at.y - eye.y)};
  }

  // The first actor of a kind on the scene's actor layer; null when there is none.
  template <class Actor>
  static Actor* actorOf(ContextCutscene& scene) {
    for (BasicLink* child = scene.actorLayer->firstChild; child; child = child->next)
      if (auto* actor = dynamic_cast<Actor*>(static_cast<XafBase*>(child))) return actor;
    return nullptr;
  }

  // A scene at a moment and the actor the moment is about.
  struct Case {
    const char* name;
    double time;
    std::function<ContextCutscene*()> make;
    std::function<Renderable*(ContextCutscene&)> keyActor;
  };
  // The scene played to the moment and captured: the background fills the screen, and the key actor
  // is drawn where the scene put it.
  void checkKeyMoment(const Case& c) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ContextCutscene> scene(c.make());
    const PixelImage frame = playAndCapture(*scene, c.time, std::string("story-") + c.name);
    int uncovered = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) uncovered += screenPixel(frame, x, y) == CLEAR;
    EXPECT_EQ(0, uncovered) << "the background fills the screen";

    Renderable* actor = c.keyActor(*scene);
    ASSERT_NE(nullptr, actor);
    XafBase* parent = actor->getParentObject();
    parent->removeChild(actor);
    const PixelImage without = frameOf(*scene);
    parent->addChild(actor);
    const Box drawn = differences(frame, without);
    const auto [x, y] = onScreen(*scene, *actor);
    EXPECT_GT(drawn.count, 30) << "the key actor is drawn";
    EXPECT_TRUE(drawn.near(x, y, 24)) << "at (" << x << ", " << y << ") on the screen, drawn in [" << drawn.left << ", "
                                      << drawn.right << "] x [" << drawn.top << ", " << drawn.bottom << "]";
  }

  std::unique_ptr<Global> globals;
};

}  // namespace

TEST_F(StoryCutsceneGlTest, SixStoryScenesAtTheirKeyMoments) {
  const Case cases[] = {
      {"milky-way-earth", 12.5, [] { return new CutsceneMilkyWay; },
       [](ContextCutscene& s) { return actorOf<SpeechBubble>(s); }},
      {"burger-lunch", 61.5, [] { return new CutsceneBurger; },
       [](ContextCutscene& s) { return static_cast<CutsceneBurger&>(s).ship; }},
      {"grennox-boss", 39.5, [] { return new CutsceneGrennoxReveal; },
       [](ContextCutscene& s) { return static_cast<CutsceneGrennoxReveal&>(s).bossChicken; }},
      {"black-hole-push", 27.0, [] { return new CutsceneBlackHole; },
       [](ContextCutscene& s) { return static_cast<CutsceneBlackHole&>(s).bigBeam; }},
      {"lost-in-space-way-home", 21.0, [] { return new CutsceneLostInSpace; },
       [](ContextCutscene& s) { return static_cast<CutsceneLostInSpace&>(s).arrow; }},
      {"far-side-emerging", 7.5, [] { return new CutsceneFarSide; },
       [](ContextCutscene& s) { return static_cast<CutsceneFarSide&>(s).ship; }},
  };
  for (const Case& c : cases) checkKeyMoment(c);
}

TEST_F(StoryCutsceneGlTest, TheStarMapAndTheRoadScenesAtTheirKeyMoments) {
  const Case cases[] = {
      {"star-map-half-way", 8.0, [] { return new CutsceneStarMap(4, findSoundStream(u"musicTheme")); },
       [](ContextCutscene& s) { return static_cast<CutsceneStarMap&>(s).ship; }},
      {"come-back-snack", 20.5, [] { return new CutsceneComeBack; },
       [](ContextCutscene& s) { return static_cast<CutsceneRoad&>(s).sign; }},
      {"lost-again-sign", 28.5, [] { return new CutsceneLostAgain; },
       [](ContextCutscene& s) { return static_cast<CutsceneRoad&>(s).sign; }},
      {"memories-billboard", 24.5, [] { return new CutsceneMemories; },
       [](ContextCutscene& s) { return static_cast<CutsceneRoad&>(s).sign; }},
      {"asteroid-skid-swerve", 5.5, [] { return new CutsceneAsteroidSkid; },
       [](ContextCutscene& s) { return static_cast<CutsceneRoad&>(s).sign; }},
  };
  for (const Case& c : cases) checkKeyMoment(c);
}

TEST_F(StoryCutsceneGlTest, TheSolarSystemAndFlightScenesAtTheirKeyMoments) {
  const Case cases[] = {
      {"pizza-beams", 46.5, [] { return new CutscenePizza; },
       [](ContextCutscene& s) { return static_cast<CutscenePizza&>(s).saucer; }},
      {"construction-report", 21.0, [] { return new CutsceneConstruction; },
       [](ContextCutscene& s) { return static_cast<CutsceneStationScene&>(s).grennoxStar; }},
      {"almost-complete-report", 21.0, [] { return new CutsceneAlmostComplete; },
       [](ContextCutscene& s) { return static_cast<CutsceneStationScene&>(s).grennoxStar; }},
      {"back-home-saturn", 13.5, [] { return new CutsceneBackHome; },
       [](ContextCutscene& s) { return static_cast<CutsceneBackHome&>(s).saturn; }},
      {"operational-soon-opening", 11.0, [] { return new CutsceneOperationalSoon; },
       [](ContextCutscene& s) { return static_cast<CutsceneStationScene&>(s).sign; }},
      {"comets-overtaking", 7.0, [] { return new CutsceneComets; },
       [](ContextCutscene& s) { return actorOf<CutsceneComet>(s); }},
      {"overtaken-crew", 10.5, [] { return new CutsceneOvertaken; },
       [](ContextCutscene& s) { return static_cast<CutsceneOvertaken&>(s).starship; }},
      {"meteor-swarm", 36.0, [] { return new CutsceneMeteor; },
       [](ContextCutscene& s) { return static_cast<CutsceneMeteor&>(s).ship; }},
  };
  for (const Case& c : cases) checkKeyMoment(c);
}

TEST_F(StoryCutsceneGlTest, TheEndingScenesAtTheirKeyMoments) {
  const Case cases[] = {
      {"victory-breaking-apart", 9.25, [] { return new CutsceneVictory; },
       [](ContextCutscene& s) { return actorOf<ShockwaveRing>(s); }},
      {"homecoming-the-end", 54.0, [] { return new CutsceneHomecoming; },
       [](ContextCutscene& s) { return static_cast<CutsceneHomecoming&>(s).theEnd; }},
  };
  for (const Case& c : cases) checkKeyMoment(c);
}
