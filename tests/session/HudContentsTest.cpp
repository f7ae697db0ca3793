// The HUD's contents on a client, ticked by hand and drawn on the recording device, its draws read
// back as data: the score's count-up, the stack of bonus notices, the side of the panels and the
// touch buttons, the scoreboard of a network game, the overheat warning, the progress bar, the
// debug lines, and what a server's copy or a record without a ship draws.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/TextUtils.h"
#include "generated/TextKey.h"
#include "player/HudBar.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "render/FontCache.h"
#include "render/FontGDI.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/TextAlignFlags.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ReadingOrderLayout.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/HudContext.h"
#include "session/PlayerInfo.h"
#include "support/GlyphPages.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::RecordingEffects;
using sessiontest::SessionHarness;
using DrawRecord = platform::RecordingGraphicsDevice::DrawRecord;

// One textured draw, named by what it shows: a skin ("hud:0") or a glyph of a font.
struct Drawn {
  std::string what;  // the skin's name, or the font's for a glyph
  // Zero marks a draw that is no glyph. textsOf ends the current text at such a draw.
  char16_t glyph = 0;
  // The y axis points up, so top is the larger value. identify sorts the corners, which keeps left
  // below right even for a mirrored quad.
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;  // in the HUD's world
  // The first entry of the world matrix; -1 tells a panel mirrored to the other side from one
  // drawn as it is.
  float scaleX = 1.0f;
  std::uint32_t colour = 0;
  Vector3f centre() const { return Vector3f((left + right) / 2.0f, (top + bottom) / 2.0f, 0.0f); }
};

// A text as its glyphs show it.
struct Shown {
  std::string font;
  UString text;
  std::uint32_t colour;
  // left comes from the first glyph and right from the last, while middle is the half height of
  // the first glyph's quad.
  float left, right, middle;
};

// Turns recorded draws back into something a test can read. draw renders one role's HUD and
// identify names every quad by its texture and corner; textsOf then joins glyphs into texts, and
// the small filters pick out what a test is about. Ticking and drawing are separate steps, so a
// test can change a field and see whether the HUD reads it at the draw or at the tick.
class HudContents : public SessionHarness {
 protected:
  // Set in the constructor because SetUp, which runs later, opens the session with these options.
  HudContents() { options.gameType = NetRole::GAME_LOCAL; }

  void SetUp() override {
    SessionHarness::SetUp();
    // The reading order lives in the engine, which other tests use too. It is kept here so that a
    // test may change it freely.
    savedLayout = engine->menuState.readingOrderLayout;
  }
  void TearDown() override {
    engine->menuState.readingOrderLayout = savedLayout;
    SessionHarness::TearDown();
  }

  // Needs a role whose controller already exists and whose hud really is a HudContext; the result
  // of the cast is dereferenced without a test.
  HudContext& hud(NetRole& role) { return *dynamic_cast<HudContext*>(controller(role)->hud); }

  // The role's copy of its player's ship, with the heat reserve.
  PlayerObject& shipOf(NetRole& role, float heat = 1.0f) {
    // Goes through the player's record, so it works only while record 0 has its ship. A test that
    // detaches the ship must fetch this reference beforehand.
    auto* ship = dynamic_cast<PlayerObject*>(player(role, 0)->ship.get());
    EXPECT_NE(nullptr, ship);
    ship->heat = heat;
    return *ship;
  }

  // time is the absolute clock, which picks the scoreboard's column, and dt is the step that moves
  // counts and scrolling. Tests pass a dt of 0 to refresh the contents without moving them on.
  void tick(NetRole& role, double time, double dt) {
    asRole(role, [&] { hud(role).tickContents(time, dt); });
  }

  // What one draw of the role's HUD shows.
  std::vector<Drawn> draw(NetRole& role) {
    // Dropping the earlier records first makes the result cover this one rendering alone.
    device->clearRecords();
    asRole(role, [&] { hud(role).render(); });
    return identify(device->draws());
  }

  std::vector<Drawn> identify(const std::vector<DrawRecord>& records) {
    // Quads by device texture and top-left texture coordinate; textures are resident once drawn.
    std::map<std::tuple<const void*, float, float>, std::pair<std::string, char16_t>> known;
    // Skips quads without a device texture, as these cannot have been drawn. The map must
    // therefore be built after the rendering, not before it.
    auto add = [&](const Quad* quad, const std::string& what, char16_t glyph) {
      if (quad && quad->pTexture && quad->pTexture->dxTexture)
        known[{quad->pTexture->dxTexture.get(), quad->texCoords.uMin, quad->texCoords.vMin}] = {what, glyph};
    };
    for (const char* name : {"hud", "progressBoss", "crosshair", "hud-touchscreen", "gui-game-scoreboard"}) {
      Texture* texture = findTexture(fromUtf8(name));
      for (std::size_t i = 0; i < texture->skins.size(); ++i)
        add(dynamic_cast<const Quad*>(texture->skins[i].get()), std::string(name) + ":" + std::to_string(i), 0);
    }
    for (const char* name : {"fontSmall", "fontMedium", "fontLarge"}) {
      FontQuad* font = findFont(fromUtf8(name));
      // Runs over the visible ASCII characters and leaves out the space, which textsOf works out
      // from gaps instead.
      for (char16_t c = u'!'; c <= u'~'; ++c) add(dynamic_cast<const Quad*>(font->getSymbol(c).pBaseQuad), name, c);
    }
    std::vector<Drawn> drawn;
    for (const DrawRecord& record : records) {
      Drawn d;
      // A draw without vertices or with an unlisted texture is kept as "?" with glyph 0. It still
      // counts as a draw and still separates two texts.
      auto found = record.vertices.empty() ? known.end()
                                           : known.find({record.texture, record.vertices[0].u, record.vertices[0].v});
      d.what = found == known.end() ? std::string("?") : found->second.first;
      d.glyph = found == known.end() ? 0 : found->second.second;
      if (record.vertices.size() >= 4) {
        // Vertices 0 and 3 are opposite corners of the quad. A negative scale swaps them, hence
        // the min and max below.
        const Vector3f a = worldOf(record, 0), b = worldOf(record, 3);
        d.left = std::min(a.x, b.x), d.right = std::max(a.x, b.x);
        d.top = std::max(a.y, b.y), d.bottom = std::min(a.y, b.y);
      }
      d.scaleX = record.world.m[0][0];
      d.colour = record.textureFactor;
      drawn.push_back(d);
    }
    return drawn;
  }

  static Vector3f worldOf(const DrawRecord& draw, std::size_t i) {
    const platform::DeviceVertex& v = draw.vertices.at(i);
    const platform::D3DMATRIX& m = draw.world;
    // Multiplies the vertex as a row vector, so the fourth matrix row holds the translation. Depth
    // is set to zero because tests compare places in the plane, before any camera is applied.
    return Vector3f(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
                    v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1], 0.0f);
  }

  // The texts among the draws: runs of glyphs of one font, colour and line, a space where a gap
  // is wider than a glyph's spacing, and a new text wherever anything else is drawn between.
  static std::vector<Shown> textsOf(const std::vector<Drawn>& drawn) {
    std::vector<Shown> texts;
    const Drawn* previous = nullptr;
    for (const Drawn& d : drawn) {
      if (!d.glyph) {
        previous = nullptr;
        continue;
      }
      // Glyphs join when font, colour and top edge match exactly, the glyph lies further right,
      // and the gap stays under 20 pixels. A column starting 30 pixels on becomes a text of its
      // own.
      const bool bSameText = previous && previous->what == d.what && previous->colour == d.colour &&
                             previous->top == d.top && d.left > previous->left && d.left - previous->right < 20.0f;
      if (bSameText) {
        // Neighbouring glyphs lie about a pixel apart, so a gap of 1 adds nothing, while one of 5
        // reads as a single space however wide it is.
        if (d.left - previous->right > 2.0f) texts.back().text += u' ';
        texts.back().text += d.glyph;
        texts.back().right = d.right;
      } else {
        texts.push_back(Shown{d.what, UString(1, d.glyph), d.colour, d.left, d.right, (d.top + d.bottom) / 2.0f});
      }
      previous = &d;
    }
    return texts;
  }

  // The one text shown in the font that starts like prefix; fails when there is not exactly one.
  static Shown textStarting(const std::vector<Shown>& texts, const std::string& font, const UString& prefix) {
    // An empty prefix matches every text in the font. Used that way, the helper also checks that
    // the font shows one text and no more.
    std::vector<Shown> found;
    for (const Shown& s : texts)
      if (s.font == font && s.text.starts_with(prefix)) found.push_back(s);
    EXPECT_EQ(1u, found.size()) << font << " " << toUtf8(prefix);
    // The failed expectation above does not stop the test, so an empty Shown is returned in place
    // of reading the front of an empty list.
    return found.empty() ? Shown{} : found.front();
  }

  // The texts in the font and colour, in drawing order.
  static std::vector<Shown> textsIn(const std::vector<Shown>& texts, const std::string& font, std::uint32_t colour) {
    std::vector<Shown> found;
    // The colour must match in full, alpha included. This is how white lines are told from the
    // panels' counters, which have the alpha c0.
    for (const Shown& s : texts)
      if (s.font == font && s.colour == colour) found.push_back(s);
    return found;
  }

  static std::vector<Drawn> skinsNamed(const std::vector<Drawn>& drawn, const std::string& name) {
    std::vector<Drawn> found;
    for (const Drawn& d : drawn)
      if (d.what == name) found.push_back(d);
    return found;
  }

  ReadingOrderLayout savedLayout;
};

TEST_F(HudContents, TheScoreCountsUpToItsValuePlusThreeAndNeverShowsMoreThanTheScore) {
  Client& ann = join(u"Ann");
  shipOf(ann);
  HudContext& shown = hud(ann);
  // Starts the count from a known zero, whatever the frames during the join have already done to
  // it.
  shown.shownScore.set(0.0f);
  auto scoreText = [&] {
    const Shown score = textStarting(textsOf(draw(ann)), "fontMedium", u"");
    // Grows toward the left edge from 92 pixels inside it, on the top panel's line.
    EXPECT_EQ(-308.0f, score.right);
    EXPECT_EQ(224.0f, score.middle);
    EXPECT_EQ(0xffffffffu, score.colour);
    return score.text;
  };
  player(ann, 0)->score = 12345;
  struct Step {
    std::int32_t score;  // set before the tick; 0 keeps it
    double dt;
    const char16_t* shown;
  };
  // The count runs evenly for 0.8 s toward the score plus 3, so 0.5 s covers 0.625 of the way. In
  // the second row that is 7,717.5 + 12,285.5 × 0.625 = 15,395.9, shown with the fraction cut off.
  // In the third the 0.8 s are over and the count stops at its target.
  const Step steps[] = {
      {0, 0.5, u"7,717"},       // 12,348 × 0.625
      {20000, 0.5, u"15,395"},  // from 7,717.5 toward 20,003, restarted where the count stood
      {0, 0.5, u"20,000"},      // 20,003 reached, 20,000 shown
      {0, 0.5, u"20,000"},
  };
  double time = 0.0;
  for (const Step& step : steps) {
    SCOPED_TRACE(time);
    if (step.score) player(ann, 0)->score = step.score;
    tick(ann, time, step.dt);
    time += step.dt;
    EXPECT_EQ(UString(step.shown), scoreText());
  }

  // Without any count left, 0.8 s take 0 to 12,345 and the overshoot never shows.
  shown.shownScore.set(0.0f);
  player(ann, 0)->score = 12345;
  tick(ann, time, 0.8);
  // The stored count does reach score plus 3. The limit applies when the text is made, which is
  // why the next line reads 12,345.
  EXPECT_EQ(12348.0f, shown.shownScore.value);
  EXPECT_EQ(UString(u"12,345"), scoreText());
}

TEST_F(HudContents, SevenNoticesStackFiveAndTheOthersFollowAsTheOldestScrollAway) {
  Client& ann = join(u"Ann");
  HudContext& shown = hud(ann);
  asRole(ann, [&] {
    for (int i = 0; i < 7; ++i) shown.addBonusPopup(UColor(0x80ff0000u), u"Extra life!", u"50,000");
  });
  // Pointers are collected while all seven are in the list. The list deletes a notice that has
  // scrolled away, so notices[0] must not be touched after the ninth tick, nor notices[1] after
  // the fourteenth.
  std::vector<RecordingEffects::Notice*> notices;
  for (BasicLink* link = shown.bonusPopups.firstChild; link; link = link->next)
    notices.push_back(dynamic_cast<RecordingEffects::Notice*>(static_cast<XafBase*>(link)));
  ASSERT_EQ(7u, notices.size());
  for (const auto& popup : effects.popups) {
    EXPECT_EQ(-1, popup.side);
    EXPECT_FALSE(popup.bNarrow);
  }

  // Nothing shows before its first tick.
  draw(ann);
  for (auto* notice : notices) EXPECT_EQ(0, notice->draws);

  tick(ann, 0.0, 0.25);
  const float rows[] = {190.0f, 160.0f, 130.0f, 100.0f, 70.0f};  // H/2 - 50, then 30 apart
  for (std::size_t i = 0; i < 5; ++i) {
    // A notice records an anchor each time the HUD places it. One anchor therefore means one tick
    // on screen, and none means the notice is still waiting for a row.
    ASSERT_EQ(1u, notices[i]->anchors.size()) << i;
    EXPECT_EQ(Vector3f(-400.0f, rows[i], 0.0f), notices[i]->anchors[0]) << i;
  }
  EXPECT_TRUE(notices[5]->anchors.empty());
  EXPECT_TRUE(notices[6]->anchors.empty());
  draw(ann);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(i < 5 ? 1 : 0, notices[i]->draws) << i;

  // A second's hold, then 30 px/s: the fifth quarter-second scrolls; past 30 px the oldest goes.
  int ticks = 1;
  auto tickTo = [&](int last) {
    for (; ticks < last; ++ticks) tick(ann, 0.25 * ticks, 0.25);
  };
  tickTo(4);
  EXPECT_EQ(0.0f, shown.popupScroll) << "held for a second";
  tickTo(5);
  // 30 pixels a second for a quarter second gives 7.5. Four such ticks make exactly 30, and a row
  // must be exceeded, not just reached, before the oldest notice goes.
  EXPECT_EQ(7.5f, shown.popupScroll);
  tickTo(8);
  EXPECT_EQ(30.0f, shown.popupScroll) << "not past a row yet";
  // Notices are placed before the scroll advances, so the fifth tick still shows 160. The next
  // three add 7.5, 15 and 22.5, cut to whole pixels: 167, 175 and 182.
  const float risen[] = {160.0f, 160.0f, 160.0f, 160.0f, 160.0f, 167.0f, 175.0f, 182.0f};
  EXPECT_EQ(std::size(risen), notices[1]->anchors.size());
  for (std::size_t i = 0; i < notices[1]->anchors.size(); ++i) EXPECT_EQ(risen[i], notices[1]->anchors[i].y) << i;
  tickTo(9);
  // The ninth tick places the second notice a full 30 higher, at 190. The scroll then passes 30,
  // so the oldest is removed and the scroll returns to zero, and the notices keep their places
  // without a jump.
  EXPECT_EQ(0.0f, shown.popupScroll);
  EXPECT_EQ(6, shown.bonusPopups.countChildren()) << "the oldest went";
  EXPECT_EQ(190.0f, notices[1]->anchors.back().y) << "reaching the first row as the oldest goes";
  // The rows were given out before the oldest was removed, so the sixth notice has to wait for the
  // tenth tick.
  EXPECT_TRUE(notices[5]->anchors.empty());

  tickTo(10);
  ASSERT_EQ(1u, notices[5]->anchors.size());
  EXPECT_EQ(Vector3f(-400.0f, 70.0f, 0.0f), notices[5]->anchors[0]);
  EXPECT_TRUE(notices[6]->anchors.empty()) << "the seventh waits for the second to go";
  draw(ann);
  EXPECT_EQ(1, notices[5]->draws);
  EXPECT_EQ(0, notices[6]->draws);

  // The next one held long enough already: it scrolls at once and goes four ticks later.
  tickTo(13);
  // Ticks 10 to 13 scroll by 7.5 each and end at exactly 30, so the second notice is still there.
  // The fourteenth takes it past the row.
  EXPECT_EQ(6, shown.bonusPopups.countChildren());
  tickTo(14);
  EXPECT_EQ(5, shown.bonusPopups.countChildren());
  tickTo(15);
  ASSERT_EQ(1u, notices[6]->anchors.size());
  EXPECT_EQ(70.0f, notices[6]->anchors[0].y);
}

TEST_F(HudContents, TheFiringMethodTheRoleAndTheReadingOrderChooseTheSideAndTheButtonsTakeTheOther) {
  Client& ann = join(u"Ann");
  struct Case {
    const char* what;
    std::int32_t gameType;
    bool bSecondClient;
    std::int32_t firingMethod;
    bool bRightToLeft;
    std::int32_t side;
    float edge;  // of the buttons, from the top and the bottom
  };
  const std::int32_t solo = NetRole::GAME_LOCAL, two = NetRole::GAME_DOUBLE;
  // A solo game puts the panels on the left, and a left fire button pushes them right;
  // right-to-left reading mirrors both. With two on one computer the second player has the right
  // side, and a right fire button moves the first player's panels over too.
  const Case cases[] = {
      {"solo, automatic fire", solo, false, 0, false, -1, 30.0f},
      {"solo, fire button left", solo, false, 1, false, 1, 30.0f},
      {"solo, fire button right", solo, false, 2, false, -1, 30.0f},
      {"solo, two fingers", solo, false, 3, false, -1, 30.0f},
      {"solo, right to left", solo, false, 0, true, 1, 30.0f},
      {"solo, right to left, fire button left", solo, false, 1, true, -1, 30.0f},
      {"two on one computer, first player", two, false, 0, false, -1, 60.0f},
      {"two on one computer, second player", two, true, 0, false, 1, 60.0f},
      {"two on one computer, first, fire button right", two, false, 2, false, 1, 60.0f},
      {"two on one computer, first, fire button left", two, false, 1, false, -1, 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    global->gameConfiguration->firingMode = c.firingMethod;
    engine->menuState.readingOrderLayout = ReadingOrderLayout::forReadingOrder(c.bRightToLeft);
    const std::int32_t gameType = ann.gameType;
    // The constructor reads the client's game type and second-client flag, so they are changed
    // only while it runs. They are put back at once because ann is still a live client of a solo
    // session.
    ann.gameType = c.gameType;
    ann.bSecondClient = c.bSecondClient;
    std::unique_ptr<HudContext> built;
    asRole(ann, [&] { built = std::make_unique<HudContext>(); });
    ann.gameType = gameType;
    ann.bSecondClient = false;

    const auto side = static_cast<float>(c.side);
    EXPECT_EQ(c.side, built->side);
    EXPECT_EQ(c.gameType == two, built->bNarrowPopups);
    // The button positions are static members that the constructor sets, so each case reads what
    // the HUD just built has written. With side 1 and edge 30 the menu button stands at (-300,
    // 210).
    EXPECT_EQ(Vector3f(-side * 300.0f, 240.0f - c.edge, 0.0f), HudContext::touchMenuButtonPos);
    EXPECT_EQ(Vector3f(-side * 370.0f, 240.0f - c.edge, 0.0f), HudContext::touchMissileButtonPos);
    EXPECT_EQ(Vector3f(-side * 370.0f, c.edge - 240.0f, 0.0f), HudContext::touchFireButtonPos);
    EXPECT_EQ(Vector3f(side * 228.0f, 226.0f, 0.0f), built->heatBar->position);
    // On the left side is -1 and the bar keeps its scale of 1; on the right it becomes -1.
    EXPECT_EQ(-side, built->heatBar->scale.x) << "mirrored on the right";
    EXPECT_EQ(Vector3f(0.0f, 225.0f, 0.0f), built->progressBar->position);
  }
}

TEST_F(HudContents, WithTheFireButtonLeftThePanelsStandRightAndTheTouchButtonsLeft) {
  // The side of the panels is settled when the HUD is constructed, so the session has to restart
  // after the setting changes.
  global->gameConfiguration->firingMode = 1;
  global->gameConfiguration->controlMethod = 0;
  restartSession();
  Client& ann = join(u"Ann");
  shipOf(ann, 0.5f).weapon->powerLevel = 7;
  PlayerInfo& annsRecord = *player(ann, 0);
  annsRecord.missiles = 2;
  annsRecord.food = 12;
  annsRecord.score = 4321;
  annsRecord.localPointer = Vector3f(10.0f, 20.0f, 0.0f);
  // Puts the count above the score of 4321, to show that the text is limited even when the count
  // starts out too high.
  hud(ann).shownScore.set(5000.0f);
  // The touch buttons and the crosshair are drawn only in this mode. It is set back after the
  // draw, as the input object is shared.
  engine->pXafInput->inputMode = INPUT_MODE_KEYS;
  tick(ann, 0.0, 0.0);
  const std::vector<Drawn> drawn = draw(ann);
  engine->pXafInput->inputMode = INPUT_MODE_MOUSE;

  struct Skin {
    const char* name;
    Vector3f centre;
    float scaleX;
  };
  const Skin skins[] = {
      {"hud:0", {400.0f, 240.0f, 0.0f}, -1.0f},  // the top panel, mirrored
      {"hud:2", {466.0f, -240.0f, 0.0f}, 1.0f},  // the right bottom panel, as drawn
      {"hud-touchscreen:1", {-300.0f, 210.0f, 0.0f}, 1.0f},
      {"hud-touchscreen:3", {-370.0f, 210.0f, 0.0f}, 1.0f},   // with missiles in stock
      {"hud-touchscreen:4", {-370.0f, -210.0f, 0.0f}, 1.0f},  // an on-screen fire button
      {"crosshair:0", {10.0f, 20.0f, 0.0f}, 1.0f},
  };
  for (const Skin& skin : skins) {
    SCOPED_TRACE(skin.name);
    const std::vector<Drawn> found = skinsNamed(drawn, skin.name);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(skin.centre, found[0].centre());
    EXPECT_EQ(skin.scaleX, found[0].scaleX);
  }
  // hud:1 is the bottom panel for the left side. With the panels on the right hud:2 takes its
  // place instead of a mirrored copy.
  EXPECT_TRUE(skinsNamed(drawn, "hud:1").empty());
  EXPECT_EQ(1u, skinsNamed(drawn, "hud:3").size()) << "the heat bar's fill";

  const std::vector<Shown> texts = textsOf(drawn);
  const Shown score = textStarting(texts, "fontMedium", u"");
  EXPECT_EQ(UString(u"4,321"), score.text) << "never more than the score";
  EXPECT_EQ(308.0f, score.left) << "growing toward the right edge";
  // Lives, missiles, power level and food, 40 apart from 207 left of the panel's centre.
  const std::pair<const char16_t*, float> counters[] = {
      {u"5", 259.0f}, {u"2", 299.0f}, {u"7", 339.0f}, {u"12", 379.0f}};
  // The counters are the only small texts expected here, so their number and order are checked
  // together with their places.
  std::vector<Shown> small;
  for (const Shown& t : texts)
    if (t.font == "fontSmall") small.push_back(t);
  ASSERT_EQ(std::size(counters), small.size());
  for (std::size_t i = 0; i < small.size(); ++i) {
    EXPECT_EQ(UString(counters[i].first), small[i].text);
    EXPECT_EQ(counters[i].second, small[i].left);
    EXPECT_EQ(-226.0f, small[i].middle);
    EXPECT_EQ(0xc0ffffffu, small[i].colour);
  }
}

TEST_F(HudContents, TouchButtonsAndTheCrosshairShowOnlyInKeysModeAndAsTheControlsAsk) {
  Client& ann = join(u"Ann");
  struct Case {
    const char* what;
    std::int32_t inputMode;
    std::int32_t missiles;
    std::int32_t firingMethod;
    std::int32_t controlMethod;
    bool bPointerSteering;
    std::vector<std::string> shown;
  };
  const std::int32_t keys = INPUT_MODE_KEYS, mouse = INPUT_MODE_MOUSE;
  // The menu button shows whenever keys mode is on, the missile button needs a missile, and the
  // fire button needs a firing method that has one. The crosshair needs control method 0 as well
  // as the player's own steering flag.
  const Case cases[] = {
      {"mouse mode", mouse, 3, 1, 0, true, {}},
      {"keys mode, automatic fire, no missiles, drag", keys, 0, 0, 1, true, {"hud-touchscreen:1"}},
      {"with a missile", keys, 1, 0, 1, true, {"hud-touchscreen:1", "hud-touchscreen:3"}},
      {"fire button right", keys, 0, 2, 1, true, {"hud-touchscreen:1", "hud-touchscreen:4"}},
      {"two fingers", keys, 0, 3, 1, true, {"hud-touchscreen:1"}},
      {"touch steering", keys, 0, 0, 0, true, {"hud-touchscreen:1", "crosshair:0"}},
      {"touch steering off for the player", keys, 0, 0, 0, false, {"hud-touchscreen:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->pXafInput->inputMode = c.inputMode;
    player(ann, 0)->missiles = c.missiles;
    player(ann, 0)->bPointerSteering = c.bPointerSteering;
    global->gameConfiguration->firingMode = c.firingMethod;
    global->gameConfiguration->controlMethod = c.controlMethod;
    std::vector<std::string> shown;
    // Collected in drawing order and compared as a list, so an extra button fails the case just as
    // a missing one does.
    for (const Drawn& d : draw(ann))
      if (d.what.starts_with("hud-touchscreen") || d.what.starts_with("crosshair")) shown.push_back(d.what);
    EXPECT_EQ(c.shown, shown);
  }
  engine->pXafInput->inputMode = mouse;
}

TEST_F(HudContents, TheOverheatBeepSoundsOncePerOverheatingAndTheBarShowsTheHeat) {
  Client& ann = join(u"Ann");
  PlayerObject& ship = shipOf(ann);
  // The voices are counted from here on, so sounds made while joining do not matter.
  const int before = voicesOf(u"overheatBeep");
  struct Step {
    float heat;
    bool bOverheated;
    int beeps;
  };
  // The first heat below 0.15 beeps and disarms the warning, which keeps 0.1 and 0.0 silent. Going
  // back to exactly 0.3 is not enough to arm it again, so the next 0.14 is silent; after 0.31 the
  // 0.1 beeps a second time.
  const Step steps[] = {
      {1.0f, false, 0},  {0.5f, false, 0}, {0.15f, false, 0},  // not below 0.15
      {0.14f, false, 1}, {0.1f, false, 1}, {0.0f, true, 1},
      {0.12f, true, 1},  {0.3f, false, 1}, {0.14f, false, 1},  // 0.3 does not arm again
      {0.31f, false, 1}, {0.1f, false, 2},
  };
  double time = 0.0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.heat);
    ship.heat = step.heat;
    ship.bOverheated = step.bOverheated;
    tick(ann, time, 0.1);
    time += 0.1;
    EXPECT_EQ(step.beeps, voicesOf(u"overheatBeep") - before);
    // The bar shows the heat used up and not the reserve: a reserve of 0.14 fills it to 0.86. It
    // turns grey while the ship is overheated, whatever its value.
    EXPECT_FLOAT_EQ(1.0f - step.heat, hud(ann).heatBar->getValue());
    EXPECT_EQ(step.bOverheated ? 0xff808080u : 0xffffffffu, hud(ann).heatBar->color.argb);
  }
}

TEST_F(HudContents, AServersHudNeverTicksOrDrawsAndARecordWithoutAShipDrawsNoPanels) {
  Client& ann = join(u"Ann");
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann)}) {
    player(*role, 0)->score = 900;
    hud(*role).shownScore.set(0.0f);
  }
  // A notice on the server's own HUD shows that neither its ticking nor its drawing runs there: no
  // anchor is recorded and the count stays at 0.
  asRole(server(), [&] { hud(server()).addBonusPopup(UColor(0x80ff0000u), u"Extra life!", u""); });
  auto* served = dynamic_cast<RecordingEffects::Notice*>(static_cast<XafBase*>(hud(server()).bonusPopups.firstChild));
  ASSERT_NE(nullptr, served);
  tick(server(), 0.0, 1.0);
  EXPECT_EQ(0.0f, hud(server()).shownScore.value);
  EXPECT_TRUE(served->anchors.empty());
  EXPECT_TRUE(draw(server()).empty());

  // Ann's record has no ship (it has gone, or the record came first): the score counts, but no
  // panel, bar or score shows.
  PlayerObject& ship = shipOf(ann, 0.1f);
  player(ann, 0)->ship.set(nullptr);
  const int beeps = voicesOf(u"overheatBeep");
  tick(ann, 0.0, 1.0);
  // A tick of one second is longer than the 0.8 s of the count, so it ends at 900 + 3 even though
  // no score is drawn.
  EXPECT_EQ(903.0f, hud(ann).shownScore.value);
  std::vector<Drawn> drawn = draw(ann);
  for (const char* panel : {"hud:0", "hud:1", "hud:2", "hud:3"}) EXPECT_TRUE(skinsNamed(drawn, panel).empty()) << panel;
  EXPECT_TRUE(textsOf(drawn).empty());
  EXPECT_EQ(beeps, voicesOf(u"overheatBeep"));

  player(ann, 0)->ship.set(&ship);
  tick(ann, 1.0, 0.1);
  EXPECT_EQ(beeps + 1, voicesOf(u"overheatBeep")) << "the first frame with a ship";
  drawn = draw(ann);
  EXPECT_EQ(1u, skinsNamed(drawn, "hud:0").size());
  EXPECT_EQ(1u, skinsNamed(drawn, "hud:1").size());
  EXPECT_EQ(UString(u"900"), textStarting(textsOf(drawn), "fontMedium", u"").text);
}

TEST_F(HudContents, TheProgressBarShowsTheWavesDamageAndTheDebugLinesTheCounters) {
  Client& ann = join(u"Ann");
  GameController& gc = *controller(ann);
  struct Case {
    const char* what;
    std::int32_t state;
    std::int32_t planet, waveInPlanet;
    std::int32_t health, damage;
    bool bUnlocked;
    bool bBar;
    const char16_t* text;  // none: no text
  };
  const std::int32_t running = GameControllerInterface::STATE_WAVE_RUNNING;
  // The text is damage over spawned health: 50 of 200 gives 25.00%, 100 of 300 gives 33.33%, and
  // 150 of 100 stops at 100.00%. Without damage the bar is drawn empty and has no text. Planet 0's
  // wave 0 and planet 1's wave 9 are last waves and need no unlock.
  const Case cases[] = {
      {"a boss wave", running, 0, 0, 200, 50, false, true, u"25.00%"},
      {"no damage yet", running, 0, 0, 200, 0, false, true, nullptr},
      {"an ordinary wave, locked", running, 1, 3, 200, 50, false, false, nullptr},
      {"an ordinary wave, unlocked", running, 1, 3, 300, 100, true, true, u"33.33%"},
      {"more damage than health", running, 1, 9, 100, 150, false, true, u"100.00%"},
      {"between waves", GameController::STATE_WAVE_CLEARED, 1, 9, 100, 50, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gc.state = c.state;
    gc.planet = c.planet;
    gc.waveInPlanet = c.waveInPlanet;
    gc.waveStats.healthSpawned = c.health;
    gc.waveStats.damageDone = c.damage;
    records->bProgressIndicator = c.bUnlocked;
    // A step of zero lets the HUD take over the new values without moving its counts.
    tick(ann, 0.0, 0.0);
    const std::vector<Drawn> drawn = draw(ann);
    const std::vector<Drawn> bar = skinsNamed(drawn, "progressBoss:0");
    ASSERT_EQ(c.bBar ? 1u : 0u, bar.size());
    if (c.bBar) {
      EXPECT_EQ(Vector3f(0.0f, 225.0f, 0.0f), bar[0].centre());
    }
    EXPECT_EQ(c.bBar && c.damage > 0 ? 1u : 0u, skinsNamed(drawn, "progressBoss:1").size()) << "the fill";
    // The panels' counters are fontSmall too, but not white.
    const std::vector<Shown> texts = textsIn(textsOf(drawn), "fontSmall", 0xffffffffu);
    ASSERT_EQ(c.text ? 1u : 0u, texts.size());
    if (c.text) {
      EXPECT_EQ(UString(c.text), texts[0].text);
      EXPECT_EQ("fontSmall", texts[0].font);
      EXPECT_NEAR(0.0f, (texts[0].left + texts[0].right) / 2.0f, 0.5f) << "centred, to a whole pixel";
      EXPECT_EQ(225.0f, texts[0].middle);
    }
  }

  // Outside a running wave the progress bar and its white percentage are gone, so the white small
  // texts left are the debug lines.
  gc.state = GameController::STATE_WAVE_CLEARED;
  gc.planet = 2;
  gc.planetProgress = 0.25f;
  gc.wave = 15;
  gc.waveProgress = 0.125f;
  gc.waveInPlanet = 4;
  engine->debugLevel = GameController::DEBUG_DRAW_BIT;
  const std::vector<Shown> texts = textsIn(textsOf(draw(ann)), "fontSmall", 0xffffffffu);
  engine->debugLevel = 0;
  // Progress values are shown as percentages, 0.125 as 12.50%, and the last line joins the planet
  // and its wave as 2-4.
  const char16_t* lines[] = {u"planet 2 (25.00%)", u"wave 15 (12.50%)", u"waveInPlanet 2-4"};
  ASSERT_EQ(std::size(lines), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(UString(lines[i]), texts[i].text);
    EXPECT_NEAR(0.0f, (texts[i].left + texts[i].right) / 2.0f, 0.5f) << "centred, to a whole pixel";
    if (i) {
      EXPECT_EQ(texts[i - 1].middle - 20.0f, texts[i].middle);
    }
  }
}

TEST_F(HudContents, AScoreboardNameIsCutToItsLongestBeginningWithin128PixelsAndThreeDots) {
  // Glyphs 10 wide with a spacing of 1: n of them take 11 n - 1 pixels.
  std::unique_ptr<Texture> page = makeUniformPage(94, 10, 12);
  // A font built on a page of equal glyphs gives widths that can be worked out by hand. The page
  // holds the 94 visible ASCII characters from '!' on and must outlive the font that draws from
  // it.
  FontQuad font;
  font.addSourceTexture(page.get(), u'!');
  font.updateScale();
  struct Case {
    UString name;
    UString shown;
  };
  // Eleven glyphs take 11 × 11 - 1 = 120 pixels and fit into 128, while twelve take 131 and do
  // not. The limit is for the name alone: the three dots are added after the cut and may reach
  // beyond it.
  const Case cases[] = {
      {UString(20, u'a'), UString(11, u'a') + u"..."},
      {UString(11, u'a'), UString(11, u'a')},           // 120 pixels: all of it
      {UString(12, u'a'), UString(11, u'a') + u"..."},  // 131 pixels
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    EXPECT_EQ(c.shown, HudContext::fitName(font, c.name));
  }
}

class LanHud : public HudContents {
 protected:
  // Runs after the base constructor and replaces the solo game type it chose, still before SetUp
  // opens the session.
  LanHud() { options.gameType = NetRole::GAME_LAN; }
};

TEST_F(LanHud, TheScoreboardOfThreeStandsAtHalfHeightLess96AndCyclesScoreLivesPing) {
  texts.set(SCORE, u"Score");
  texts.set(LIVES, u"Lives");
  texts.set(PING, u"Ping");
  Client& ann = join(u"Ann");
  join(u"Ben");
  join(u"Cid");
  struct Row {
    std::int32_t score, lives;
    float ping;
  };
  // Ping is kept in seconds and shown in whole milliseconds with the rest cut off, so 0.0456 reads
  // 45ms and not 46ms.
  const Row rows[] = {{1234567, 5, 0.0456f}, {0, 3, 0.1f}, {42, 1, 0.0f}};
  for (std::int32_t id = 0; id < 3; ++id) {
    // Ann's own copies are changed directly. No session frame runs afterwards, so nothing from the
    // server can replace these values before they are drawn.
    PlayerInfo& record = *player(ann, id);
    record.score = rows[id].score;
    record.lives = rows[id].lives;
    record.ping = rows[id].ping;
  }
  player(ann, 2)->name = u"Cidonia-Montgomery-Fairweather";  // 30 glyphs of 4 and a spacing of 1: 149 pixels
  struct Column {
    double time;
    const char16_t* heading;
    std::vector<UString> values;
  };
  // Each column stands for three seconds and the cycle lasts nine: 6.5 falls into the third, and
  // 9.0 begins again with the score.
  const Column columns[] = {
      {0.0, u"Score", {u"1,234,567", u"0", u"42"}},
      {3.0, u"Lives", {u"5", u"3", u"1"}},
      {6.5, u"Ping", {u"45ms", u"100ms", u"0ms"}},
      {9.0, u"Score", {u"1,234,567", u"0", u"42"}},
  };
  FontQuad& small = *findFont(u"fontSmall");
  for (const Column& column : columns) {
    SCOPED_TRACE(column.time);
    tick(ann, column.time, 0.0);
    const std::vector<Drawn> drawn = draw(ann);
    const std::vector<Drawn> board = skinsNamed(drawn, "gui-game-scoreboard:0");
    ASSERT_EQ(1u, board.size());
    EXPECT_EQ(Vector3f(190.0f, 144.0f, 0.0f), board[0].centre());
    EXPECT_EQ(1.0f, board[0].scaleX);

    const std::vector<Shown> texts = textsIn(textsOf(drawn), "fontSmall", 0x7fff8080u);  // light red, half-transparent
    // One heading and three values. The names are missing from this count because they are not
    // drawn as glyph quads of the font's pages.
    ASSERT_EQ(1u + column.values.size(), texts.size());
    EXPECT_EQ(UString(column.heading), texts[0].text);
    // The values end at 395, and the heading starts 200 to the left of that, at 195.
    EXPECT_EQ(195.0f, texts[0].left) << "200 toward the start from the value column";
    for (std::size_t i = 0; i < column.values.size(); ++i) {
      const Shown& value = texts[1 + i];
      EXPECT_EQ(column.values[i], value.text);
      EXPECT_EQ(395.0f, value.right) << "5 inside the right edge";
      if (i) {
        EXPECT_EQ(texts[i].middle - 24.0f, value.middle) << "a row 24 below the one before";
      }
    }
  }
  // The names went through the system font of "fontSmall", the long one cut to 124 pixels and dots.
  FontCache& drawnNames = *small.getGDIFont()->pFontCache;
  for (const char16_t* name : {u"Ann", u"Ben", u"Cidonia-Montgomery-Fairwe..."})
    EXPECT_NE(nullptr, drawnNames.findText(name)) << toUtf8(name);
  // The uncut name must be missing, which shows that the name was shortened before it was drawn
  // and not merely clipped on the screen.
  EXPECT_EQ(nullptr, drawnNames.findText(u"Cidonia-Montgomery-Fairweather"));
}

}  // namespace
