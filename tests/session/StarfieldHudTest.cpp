// The controller's starfield and HUD on a server and its clients: the layers each machine builds,
// the speed and hyperspace fades, the camera's wrap, the debug fill, and the HUD's message lines
// with their fonts, places and the roles that tick and draw them.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/InputTypes.h"
#include "render/BlenderCamera.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/HudContext.h"
#include "session/StarfieldContext.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// Each client's starfield is ticked directly with steps chosen here, so the fades can be checked
// against exact numbers; where replication matters, the tests run whole frames instead.
class StarfieldTest : public SessionHarness {
 protected:
  // The cast gives null when the controller's context is not a StarfieldContext. The tests use the
  // result unchecked, so a wrong type stops them at once.
  StarfieldContext* starfield(NetRole& role) { return dynamic_cast<StarfieldContext*>(controller(role)->starfield); }

  // Counts the direct children by walking the sibling links; what hangs below a layer is not
  // counted.
  int layerCount(NetRole& role) {
    int n = 0;
    for (BasicLink* link = starfield(role)->firstChild; link; link = link->next) ++n;
    return n;
  }

  // The context's own tick on a client, by a step of seconds.
  void tickBy(NetRole& role, double seconds) {
    asRole(role, [&] { starfield(role)->tickContents(0.0, seconds); });
  }

  // A constant speed from now on.
  static void holdSpeed(StarfieldContext& field, const Vector3f& speed) {
    // With both ends equal and the progress at its end, the fade has nothing left to change. The
    // value itself is not set here: the next tick works it out before it moves the camera.
    field.velocity.from = speed;
    field.velocity.to = speed;
    field.velocity.progress = 1.0f;
  }
};

TEST_F(StarfieldTest, TheSpeedFadesLinearlyOverFourSecondsFromWhereItIs) {
  Client& ann = join(u"Ann");
  StarfieldContext& field = *starfield(ann);
  // A full fade to 25 gives the later steps a known start, whatever the speed was before. The
  // check on it is an ASSERT because the numbers below are computed from 25.
  field.local_setSpeed(Vector3f(0.0f, 25.0f, 0.0f), false);
  tickBy(ann, 4.0);
  ASSERT_EQ(25.0f, field.velocity.value.y);

  field.local_setSpeed(Vector3f(0.0f, 3000.0f, 0.0f), false);
  tickBy(ann, 2.0);
  // Halfway through the four seconds: 25 + (3000 - 25) × 2 / 4 = 1512.5. The values here are exact
  // in a float, so they can be compared without a tolerance.
  EXPECT_EQ(1512.5f, field.velocity.value.y);
  tickBy(ann, 2.0);
  EXPECT_EQ(3000.0f, field.velocity.value.y);

  // A second change halfway through the first starts from the speed reached.
  field.local_setSpeed(Vector3f(0.0f, 25.0f, 0.0f), false);
  tickBy(ann, 2.0);
  EXPECT_EQ(1512.5f, field.velocity.value.y);
  field.local_setSpeed(Vector3f(0.0f, 0.0f, 0.0f), false);
  tickBy(ann, 2.0);
  // Half of 1512.5, the speed at the moment of the change. A fade from the old target of 25 would
  // give 12.5 here, and one from 3000 would give 1500.
  EXPECT_EQ(756.25f, field.velocity.value.y);
  tickBy(ann, 2.0);
  EXPECT_EQ(0.0f, field.velocity.value.y);
}

TEST_F(StarfieldTest, TheCameraHomeMovesWithTheSpeedAndWrapsOnlyAbove762) {
  Client& ann = join(u"Ann");
  StarfieldContext& field = *starfield(ann);
  BlenderCamera& camera = *field.getBlenderCamera();
  struct Case {
    float startY;
    Vector3f speed;
    Vector3f expected;
  };
  // With a tick of one second the speed is also the distance moved. In the third case 700 + 1000 =
  // 1700, and taking off 762 once leaves 938, which is still above the bound and stays there until
  // a later tick.
  const Case cases[] = {
      {761.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 762.0f, -400.0f}},     // exactly 762 stays
      {761.5f, {0.0f, 1.0f, 0.0f}, {0.0f, 0.5f, -400.0f}},       // 762.5 becomes 0.5
      {700.0f, {0.0f, 1000.0f, 0.0f}, {0.0f, 938.0f, -400.0f}},  // once only
      {10.0f, {0.0f, -500.0f, 0.0f}, {0.0f, -490.0f, -400.0f}},  // never downwards
      {0.0f, {2000.0f, 0.0f, 0.0f}, {2000.0f, 0.0f, -400.0f}},   // x does not wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startY);
    // The home is set afresh for each case, since the tick before it has moved it.
    camera.home = Vector3f(0.0f, c.startY, -400.0f);
    holdSpeed(field, c.speed);
    tickBy(ann, 1.0);
    EXPECT_EQ(c.expected, camera.home);
  }
}

TEST_F(StarfieldTest, TheHyperspaceLayerFadesInAndOutOverFourSeconds) {
  Client& ann = join(u"Ann");
  StarfieldContext& field = *starfield(ann);
  // An ASSERT, because the alpha reader below goes through this pointer.
  ASSERT_NE(nullptr, field.hyperspaceLayer);
  EXPECT_EQ(2, layerCount(ann));
  EXPECT_EQ(field.hyperspaceLayer, field.lastChild) << "in front of the base layer";
  // The alpha is the top byte of the packed colour. The layer is read again at each call, so the
  // result follows the ticks.
  auto alpha = [&] { return field.hyperspaceLayer->color.argb >> 24; };
  EXPECT_EQ(0u, alpha());
  field.local_setSpeed(Vector3f(0.0f, 3000.0f, 0.0f), true);
  const std::uint32_t rgb = field.hyperspaceLayer->color.argb & 0x00ffffffu;
  const double steps[] = {2.0, 2.0, 1.0};
  // Half of 255 is 127.5, cut to 127. The third step runs a second past the end of the fade and
  // must stay at 255 rather than spill over into the colour bytes or start again from 0.
  const std::uint32_t expected[] = {127u, 255u, 255u};
  for (int i = 0; i < 3; ++i) {
    tickBy(ann, steps[i]);
    EXPECT_EQ(expected[i], alpha()) << i;
  }
  EXPECT_EQ(rgb, field.hyperspaceLayer->color.argb & 0x00ffffffu) << "only the alpha changes";
  field.local_setSpeed(Vector3f(0.0f, 25.0f, 0.0f), false);
  // Two of the four seconds on the way out leave half the alpha again, the same 127 as on the way
  // in.
  tickBy(ann, 2.0);
  EXPECT_EQ(127u, alpha());
}

TEST_F(StarfieldTest, TheServersCopyNeverMovesAndAClientReceivesTheSpeedWithoutZ) {
  Client& ann = join(u"Ann");
  onServer([&] { starfield(server())->setSpeed(Vector3f(0.0f, 300.0f, 7.0f), true); });
  // Two seconds at 60 frames a second, about half a fade: enough for the client's camera to have
  // moved and its hyperspace layer to have begun to show.
  frames(120);
  StarfieldContext& served = *starfield(server());
  EXPECT_EQ(Vector3f(0.0f, 0.0f, -400.0f), served.getBlenderCamera()->home);
  // The call made on the server leaves its own copy's target at zero; the speed takes effect on
  // the client.
  EXPECT_EQ(Vector3f(), served.velocity.to);
  EXPECT_EQ(nullptr, served.hyperspaceLayer);
  EXPECT_EQ(1, layerCount(server()));

  StarfieldContext& shown = *starfield(ann);
  // The target is compared, not the current value, so the fade need not have ended. The z of 7
  // given on the server must arrive as 0, or the camera would drift from its depth of -400.
  EXPECT_EQ(Vector3f(0.0f, 300.0f, 0.0f), shown.velocity.to);
  EXPECT_GT(shown.getBlenderCamera()->home.y, 0.0f);
  EXPECT_EQ(-400.0f, shown.getBlenderCamera()->home.z);
  EXPECT_GT(shown.hyperspaceLayer->color.argb >> 24, 0u);
  EXPECT_TRUE(worldsIdentical());
}

// A controller without its starfield (only a peer's could be one) skips a speed change with one
// console line and goes on; a starfield takes it.
TEST_F(StarfieldTest, ASpeedChangeWithoutAStarfieldIsSkippedWithOneLine) {
  Client& ann = join(u"Ann");
  // Counts over the whole console so far, so the later checks compare running totals, not new
  // lines.
  const auto skipped = [&] {
    return std::count_if(console.begin(), console.end(), [](const UString& line) {
      return line.find(u"StarfieldContext::setSpeedOf |   No starfield: the speed change is skipped.") != UString::npos;
    });
  };
  const Vector3f cruise(0.0f, 300.0f, 0.0f);
  // Two ways of having no starfield: a null pointer, and a context that exists but is of another
  // type.
  for (ContextBlender* notStars : {static_cast<ContextBlender*>(nullptr), controller(server())->worldContext})
    onServer([&] { StarfieldContext::setSpeedOf(notStars, cruise, true); });
  EXPECT_EQ(2, skipped());
  onServer([&] { StarfieldContext::setSpeedOf(controller(server())->starfield, cruise, false); });
  frames(6);
  // Still the two lines from before: the call with a real starfield adds none.
  EXPECT_EQ(2, skipped());
  EXPECT_EQ(cruise, starfield(ann)->velocity.to);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(StarfieldTest, BuiltAtLowDetailAClientHasOneLayerForLife) {
  global->gameConfiguration->detail = 0;
  Client& ann = join(u"Ann");
  // The detail goes back up as soon as the client is built. The layer stays missing, which shows
  // that the setting is read at construction and not again later.
  global->gameConfiguration->detail = 1;
  EXPECT_EQ(nullptr, starfield(ann)->hyperspaceLayer);
  EXPECT_EQ(1, layerCount(ann));
  // Hyperspace is asked for on a client that has no layer for it, so the speed change and the
  // ticks must cope with the null pointer.
  onServer([&] { starfield(server())->setSpeed(Vector3f(0.0f, 300.0f, 0.0f), true); });
  frames(60);
  EXPECT_EQ(1, layerCount(ann));
  EXPECT_GT(starfield(ann)->getBlenderCamera()->home.y, 0.0f) << "the camera still moves";
  for (const auto& made : effects.starfieldLayers) {
    if (made.role == &ann) {
      EXPECT_FALSE(made.bFlag);
    }
  }
}

TEST_F(StarfieldTest, WithDebugAccessOpenAClientShowsTheStarsOnlyWhileF3IsHeld) {
  Client& ann = join(u"Ann");
  starfield(ann)->getBlenderCamera()->setPosition(30.0f, 100.0f, -400.0f);
  frames(1);
  // What one draw of the starfield shows: the layers' textured draws, or the fill's vertices.
  struct Drawn {
    std::size_t textured = 0;
    std::vector<platform::DeviceVertex> fill;
  };
  // The records are cleared first, so that what is counted comes from this one render call. A draw
  // without a texture is taken as the fill, and its vertices are kept.
  auto draw = [&](NetRole& role) {
    device->clearRecords();
    asRole(role, [&] { starfield(role)->render(); });
    Drawn drawn;
    for (const auto& record : device->draws()) {
      if (record.texture)
        drawn.textured += 1;
      else
        drawn.fill = record.vertices;
    }
    return drawn;
  };
  struct Case {
    const char* what;
    bool bRelease;
    bool bF3;
    bool bServer;
    bool bFill;
  };
  const Case cases[] = {
      {"release build", true, false, false, false},
      {"debug access open", false, false, false, true},
      {"debug access open, F3 held", false, true, false, false},
      {"the server's copy", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->bRelease = c.bRelease;
    // 0x80 is the bit that marks a key as down in the keyboard state. The poll must follow, as it
    // is what carries the change into the input the starfield asks.
    input->keys[platform::DIK_F3] = c.bF3 ? 0x80 : 0;
    engine->pXafInput->poll();
    const Drawn drawn = draw(c.bServer ? static_cast<NetRole&>(server()) : static_cast<NetRole&>(ann));
    if (!c.bFill) {
      EXPECT_GE(drawn.textured, 1u);
      EXPECT_TRUE(drawn.fill.empty());
      continue;
    }
    EXPECT_EQ(0u, drawn.textured);
    ASSERT_EQ(4u, drawn.fill.size());
    EXPECT_EQ(StarfieldContext::DEBUG_FILL, drawn.fill[0].color);
    // The view at depth 0 around the camera: the 800 × 480 logical screen.
    EXPECT_FLOAT_EQ(-370.0f, drawn.fill[0].x);
    // The camera stands at (30, 100), and half the screen is 400 × 240. The first vertex is the
    // top left, 30 - 400 = -370 and 100 + 240 = 340; the last is the opposite corner, 430 and
    // -140.
    EXPECT_FLOAT_EQ(340.0f, drawn.fill[0].y);
    EXPECT_FLOAT_EQ(430.0f, drawn.fill[3].x);
    EXPECT_FLOAT_EQ(-140.0f, drawn.fill[3].y);
  }
  // The last case leaves bRelease false, so it is set again here and the key is let go.
  engine->bRelease = true;
  input->keys[platform::DIK_F3] = 0;
}

class HudTest : public SessionHarness {
 protected:
  HudContext* hud(NetRole& role) { return dynamic_cast<HudContext*>(controller(role)->hud); }
};

TEST_F(HudTest, TheControllerBuildsStarfieldWorldAndHudInThatOrderOnEveryMachine) {
  Client& ann = join(u"Ann");
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann)}) {
    GameController* gc = controller(*role);
    ASSERT_TRUE(gc->isConstructed());
    std::vector<XafBase*> children;
    // The list holds the children in the order they were added, so the indices below check the
    // order of building.
    for (BasicLink* link = gc->firstChild; link; link = link->next) children.push_back(static_cast<XafBase*>(link));
    ASSERT_EQ(3u, children.size());
    EXPECT_EQ(gc->starfield, children[0]);
    EXPECT_EQ(gc->worldContext, children[1]);
    EXPECT_EQ(gc->hud, children[2]);
    EXPECT_EQ(u"_1cef93a5", gc->starfield->getClass()->getName());
    EXPECT_EQ(u"_eabb58a6", gc->hud->getClass()->getName());
    // The starfield takes the number right after the controller's. Something numbered between the
    // two on one machine alone would shift the numbers of what follows.
    EXPECT_EQ(gc->objectUID + 1, gc->starfield->objectUID) << "the starfield is made first";
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(HudTest, TheFiveLinesTakeTheirFontsPlacesAndTextModes) {
  // The message lines as the effects made them, in order.
  struct Line {
    FontQuad* font;
    Vector3f position;
    bool bAnimated;
    bool bRemoveWhenEmpty;
  };
  // Stands in for the effects while the HUD is built: it notes the arguments of each line and
  // hands back a plain object for the HUD to hold.
  struct Lines : sessiontest::RecordingEffects {
    XafBase* makeMessenger(FontQuad* font, const Vector3f& position, bool bAnimated, bool bRemoveWhenEmpty) override {
      made.push_back({font, position, bAnimated, bRemoveWhenEmpty});
      return new XafBase;
    }
    std::vector<Line> made;
  } lines;
  // The seam returns the effects it held before. They are put back right after the HUD is built,
  // because the recorder is a local and must not stay in use beyond this test.
  GameEffects* kept = GameEffectsSeam::fill(&lines);
  HudContext built;
  GameEffectsSeam::fill(kept);
  auto font = [](const char16_t* name) { return findFont(name); };
  const Line expected[] = {
      {font(u"fontMedium"), {0.0f, 105.0f, 0.0f}, true, false},
      {font(u"fontLarge"), {0.0f, 50.0f, 0.0f}, true, false},
      {font(u"fontMedium"), {0.0f, 10.0f, 0.0f}, true, false},
      {font(u"fontSmall"), {0.0f, -210.0f, 0.0f}, false, false},
      {font(u"fontSmall"), {0.0f, -230.0f, 0.0f}, false, false},
  };
  ASSERT_EQ(5u, lines.made.size());
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].font, lines.made[i].font);
    EXPECT_EQ(expected[i].position, lines.made[i].position);
    EXPECT_EQ(expected[i].bAnimated, lines.made[i].bAnimated);
    EXPECT_EQ(expected[i].bRemoveWhenEmpty, lines.made[i].bRemoveWhenEmpty);
  }
  // The numbers have a gap from 4 to 7, so a lookup by plain index would be wrong. Numbers in the
  // gap or outside the range give null.
  const std::int32_t numbers[] = {1, 2, 3, 8, 9};
  XafBase* members[] = {built.messenger1.get(), built.messenger2.get(), built.messenger3.get(), built.messenger8.get(),
                        built.messenger9.get()};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(members[i], built.getMessenger(numbers[i]));
  for (std::int32_t other : {0, 4, 7, 10, -1}) EXPECT_EQ(nullptr, built.getMessenger(other));
}

// A message line that counts its ticks and draws.
class CountingLine : public XafBase {
 public:
  void tick(double, double) override { ++ticks; }
  void render() override { ++draws; }
  int ticks = 0;
  int draws = 0;
};

class TwoOnOneComputerHud : public HudTest {
 protected:
  // Set in the constructor, so that the game type is in place before the session starts.
  TwoOnOneComputerHud() { options.gameType = NetRole::GAME_DOUBLE; }
};

TEST_F(TwoOnOneComputerHud, TheLinesTickAndDrawOnClientsOnlyAndNotOnTheSecondLocalRole) {
  Client& first = join(u"One");
  Client& second = joinSecondLocal(u"Two");
  struct Case {
    const char* what;
    NetRole* role;
    bool bTicks;
    bool bDraws;
  };
  // The second local player's HUD still ticks, so its lines keep their time, but it draws nothing.
  const Case cases[] = {
      {"the server", &server(), false, false},
      {"the first local player", &first, true, true},
      {"the second local player", &second, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudContext& shown = *hud(*c.role);
    auto* line = new CountingLine;
    // The HUD takes ownership of the line here; the raw pointer is kept to read the counters while
    // the HUD still holds it.
    shown.messenger9.reset(line);
    asRole(*c.role, [&] {
      shown.tickContents(0.0, 0.1);
      shown.renderContents();
    });
    EXPECT_EQ(c.bTicks ? 1 : 0, line->ticks);
    EXPECT_EQ(c.bDraws ? 1 : 0, line->draws);
  }
}

}  // namespace
