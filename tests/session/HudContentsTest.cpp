// The HUD's contents on a client, ticked by hand and drawn on the recording device, its draws read
// back as data: the score's count-up, the stack of bonus notices, the side of the panels and the
// touch buttons, the scoreboard of a network game, the overheat warning, the progress bar, the
// debug lines, and what a server's copy or a record without a ship draws.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "SessionHarness.h"
#include "core/CoreServices.h"
#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "generated/TextKey.h"
#include "player/HudBar.h"
#include "render/FontGDI.h"
#include "render/FontCache.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ReadingOrderLayout.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/HudContext.h"
#include "session/PlayerInfo.h"

namespace {

using sessiontest::RecordingEffects;
using sessiontest::SessionHarness;
using DrawRecord = platform::RecordingGraphicsDevice::DrawRecord;

// A ship as the HUD reads it.
class ShipDouble : public XafBase {
 public:
  HudContext::ShipGauges gauges;
};

bool readShipDouble(XafBase& ship, HudContext::ShipGauges& gauges) {
  auto* double_ = dynamic_cast<ShipDouble*>(&ship);
  if (double_) gauges = double_->gauges;
  return double_ != nullptr;
}

// One textured draw, named by what it shows: a skin ("hud:0") or a glyph of a font.
struct Drawn {
  std::string what;  // the skin's name, or the font's for a glyph
  char16_t glyph = 0;
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;  // in the HUD's world
  float scaleX = 1.0f;
  std::uint32_t colour = 0;
  Vector3f centre() const { return Vector3f((left + right) / 2.0f, (top + bottom) / 2.0f, 0.0f); }
};

// A text as its glyphs show it.
struct Shown {
  std::string font;
  UString text;
  std::uint32_t colour;
  float left, right, middle;
};

class HudContents : public SessionHarness {
 protected:
  HudContents() { options.gameType = NetRole::GAME_LOCAL; }

  void SetUp() override {
    SessionHarness::SetUp();
    previousReader = HudContext::fillShipReader(&readShipDouble);
    savedLayout = engine->menuState.readingOrderLayout;
  }
  void TearDown() override {
    HudContext::fillShipReader(previousReader);
    engine->menuState.readingOrderLayout = savedLayout;
    SessionHarness::TearDown();
  }

  HudContext& hud(NetRole& role) { return *dynamic_cast<HudContext*>(controller(role)->hud); }

  // A ship for the role's player with the reserve; the record owns it and deletes it.
  ShipDouble& giveShip(NetRole& role, float heat = 1.0f) {
    auto* ship = new ShipDouble;
    ship->gauges.heat = heat;
    player(role, 0)->ship.set(ship);
    return *ship;
  }

  void tick(NetRole& role, double time, double dt) {
    asRole(role, [&] { hud(role).tickContents(time, dt); });
  }

  // What one draw of the role's HUD shows.
  std::vector<Drawn> draw(NetRole& role) {
    device->clearRecords();
    asRole(role, [&] { hud(role).render(); });
    return identify(device->draws());
  }

  std::vector<Drawn> identify(const std::vector<DrawRecord>& records) {
    // Quads by device texture and top-left texture coordinate; textures are resident once drawn.
    std::map<std::tuple<const void*, float, float>, std::pair<std::string, char16_t>> known;
    ResourceManager& resources = *coreServices().resourceManager;
    auto add = [&](const Quad* quad, const std::string& what, char16_t glyph) {
      if (quad && quad->pTexture && quad->pTexture->dxTexture)
        known[{quad->pTexture->dxTexture.get(), quad->texCoords.uMin, quad->texCoords.vMin}] = {what, glyph};
    };
    for (const char* name : {"hud", "progressBoss", "crosshair", "hud-touchscreen", "gui-game-scoreboard"}) {
      auto* texture = dynamic_cast<Texture*>(resources.find(true, fromUtf8(name)));
      for (std::size_t i = 0; i < texture->skins.size(); ++i)
        add(dynamic_cast<const Quad*>(texture->skins[i].get()), std::string(name) + ":" + std::to_string(i), 0);
    }
    for (const char* name : {"fontSmall", "fontMedium", "fontLarge"}) {
      auto* font = dynamic_cast<FontQuad*>(resources.find(true, fromUtf8(name)));
      for (char16_t c = u'!'; c <= u'~'; ++c) add(dynamic_cast<const Quad*>(font->getSymbol(c).pBaseQuad), name, c);
    }
    std::vector<Drawn> drawn;
    for (const DrawRecord& record : records) {
      Drawn d;
      auto found = record.vertices.empty()
                       ? known.end()
                       : known.find({record.texture, record.vertices[0].u, record.vertices[0].v});
      d.what = found == known.end() ? std::string("?") : found->second.first;
      d.glyph = found == known.end() ? 0 : found->second.second;
      if (record.vertices.size() >= 4) {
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
      const bool bSameText = previous && previous->what == d.what && previous->colour == d.colour &&
                             previous->top == d.top && d.left > previous->left && d.left - previous->right < 20.0f;
      if (bSameText) {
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
    std::vector<Shown> found;
    for (const Shown& s : texts)
      if (s.font == font && s.text.starts_with(prefix)) found.push_back(s);
    EXPECT_EQ(1u, found.size()) << font << " " << toUtf8(prefix);
    return found.empty() ? Shown{} : found.front();
  }

  static std::vector<Drawn> skinsNamed(const std::vector<Drawn>& drawn, const std::string& name) {
    std::vector<Drawn> found;
    for (const Drawn& d : drawn)
      if (d.what == name) found.push_back(d);
    return found;
  }

  HudContext::ShipReader previousReader = nullptr;
  ReadingOrderLayout savedLayout;
};

TEST_F(HudContents, TheScoreCountsUpToItsValuePlusThreeAndNeverShowsMoreThanTheScore) {
  Client& ann = join(u"Ann");
  giveShip(ann);
  HudContext& shown = hud(ann);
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
  const Step steps[] = {
      {0, 0.5, u"7,717"},        // 12,348 × 0.625
      {20000, 0.5, u"15,395"},   // from 7,717.5 toward 20,003, restarted where the count stood
      {0, 0.5, u"20,000"},       // 20,003 reached, 20,000 shown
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
  EXPECT_EQ(12348.0f, shown.shownScore.value);
  EXPECT_EQ(UString(u"12,345"), scoreText());
}

TEST_F(HudContents, SevenNoticesStackFiveAndTheOthersFollowAsTheOldestScrollAway) {
  Client& ann = join(u"Ann");
  HudContext& shown = hud(ann);
  asRole(ann, [&] {
    for (int i = 0; i < 7; ++i) shown.addBonusPopup(UColor(0x80ff0000u), u"Extra life!", u"50,000");
  });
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
  EXPECT_EQ(7.5f, shown.popupScroll);
  tickTo(8);
  EXPECT_EQ(30.0f, shown.popupScroll) << "not past a row yet";
  const float risen[] = {160.0f, 160.0f, 160.0f, 160.0f, 160.0f, 167.0f, 175.0f, 182.0f};
  EXPECT_EQ(std::size(risen), notices[1]->anchors.size());
  for (std::size_t i = 0; i < notices[1]->anchors.size(); ++i) EXPECT_EQ(risen[i], notices[1]->anchors[i].y) << i;
  tickTo(9);
  EXPECT_EQ(0.0f, shown.popupScroll);
  EXPECT_EQ(6, shown.bonusPopups.countChildren()) << "the oldest went";
  EXPECT_EQ(190.0f, notices[1]->anchors.back().y) << "reaching the first row as the oldest goes";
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
  EXPECT_EQ(6, shown.bonusPopups.countChildren());
  tickTo(14);
  EXPECT_EQ(5, shown.bonusPopups.countChildren());
  tickTo(15);
  ASSERT_EQ(1u, notices[6]->anchors.size());
  EXPECT_EQ(70.0f, notices[6]->anchors[0].y);
}

}  // namespace
