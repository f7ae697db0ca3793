// The pause menu of a session: the pause keys that open it on the server, the close keys and
// buttons on the clients, the game standing still while it is open, and the other players'
// pointers that a network game shows over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemConfigCheckbox.h"
#include "frontend/OverlayPointer.h"
#include "net/NetRole.h"
#include "platform/InputTypes.h"
#include "platform/RecordingGraphicsDevice.h"
#include "render/FontCache.h"
#include "render/FontCacheEntry.h"
#include "render/FontGDI.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "support/LogCapture.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

class InGameMenuTest : public SessionHarness {
 protected:
  // The pause menu open on the machine; null when none is.
  OverlayPointer* menuOn(NetRole& role) { return xafCast<OverlayPointer>(root(role)->contextOverlay); }
  bool openEverywhere() {
    const std::vector<NetRole*> all = machines();
    return std::all_of(all.begin(), all.end(), [&](NetRole* role) { return menuOn(*role); });
  }
  bool closedEverywhere() {
    const std::vector<NetRole*> all = machines();
    return std::none_of(all.begin(), all.end(), [&](NetRole* role) { return root(*role)->contextOverlay; });
  }
  void hold(int code, bool bDown) { input->keys[static_cast<std::size_t>(code)] = bDown ? 0x80 : 0; }
  // Down for a frame, then up for one.
  void press(int code) {
    hold(code, true);
    frame();
    hold(code, false);
    frame();
  }
  // A mouse player's pointer at (x, y), then Escape: true once the pause menu is open on his machine.
  bool pauseWithPointerAt(Client& by, float x, float y) {
    XafInput& keys = *xaf->pXafInput;
    keys.setInputMode(INPUT_MODE_MOUSE);
    keys.setMousePosition(x, y, 0.0f);
    press(platform::DIK_ESCAPE);
    return runUntil([&] { return menuOn(by) != nullptr; }, 30);
  }
  int pauseMenusOnServer() {
    int count = 0;
    for (const auto& [uid, object] : server().objectMap) count += xafCast<OverlayPointer>(object) ? 1 : 0;
    return count;
  }
};

TEST_F(InGameMenuTest, EscapeOpensTheMenuEverywhereAndTheGameStandsStillUntilASecondPressClosesIt) {
  Client& ann = join(u"Ann");
  frames(6);
  hold(platform::DIK_ESCAPE, true);
  ASSERT_TRUE(runUntil([&] { return openEverywhere(); }, 30));
  // Held on: the press that opened it does not close it, and nothing ticks the game.
  const double serverClock = controller(server())->timeInState;
  const double clientClock = controller(ann)->timeInState;
  const std::int32_t controlsFrame = player(server(), 0)->lastControlsFrame;
  frames(30);
  EXPECT_TRUE(openEverywhere()) << "held keeps it open";
  EXPECT_EQ(serverClock, controller(server())->timeInState);
  EXPECT_EQ(clientClock, controller(ann)->timeInState);
  EXPECT_GT(player(server(), 0)->lastControlsFrame, controlsFrame) << "the controls still flow";

  hold(platform::DIK_ESCAPE, false);
  frame();
  hold(platform::DIK_ESCAPE, true);
  ASSERT_TRUE(runUntil([&] { return closedEverywhere(); }, 6)) << "closed by the next network tick";
  hold(platform::DIK_ESCAPE, false);
  frames(30);
  EXPECT_TRUE(closedEverywhere()) << "the closing press does not reach the game and open it again";
  EXPECT_GT(controller(server())->timeInState, serverClock) << "the game runs on";
  EXPECT_EQ(0, pauseMenusOnServer());
}

TEST_F(InGameMenuTest, EachPauseKeyOpensOneMenuWhoeverPressesIt) {
  join(u"Ann");
  Client& ben = join(u"Ben");
  global->gameConfiguration->joystickMenu = {16, 0};  // the first player's menu button on a key
  struct Case {
    const char* name;
    std::function<void()> pause;
  };
  const Case cases[] = {
      {"Escape on both machines in one frame", [&] { press(platform::DIK_ESCAPE); }},
      {"Pause", [&] { press(platform::DIK_PAUSE); }},
      {"the configured menu button", [&] { press(16); }},
      // What the HUD's touch pause button sends.
      // What the HUD's touch pause button latches on the client.
      {"the touch pause button", [&] { player(ben, 1)->keyLatch = PlayerInfo::TOUCH_PAUSE_KEY; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.pause();
    ASSERT_TRUE(runUntil([&] { return openEverywhere(); }, 30));
    EXPECT_EQ(1, pauseMenusOnServer());
    onServer([&] { root(server())->closeContextOverlay(); });
    ASSERT_TRUE(runUntil([&] { return closedEverywhere(); }, 12));
    EXPECT_EQ(0, pauseMenusOnServer());
  }
  press(30);  // a key no pause is bound to
  frames(12);
  EXPECT_TRUE(closedEverywhere());
}

TEST_F(InGameMenuTest, ResumeClosesTheMenuAndQuitEndsTheGameOnceTheCloseDelayHasPassed) {
  LogCapture log;
  const auto count = [&](const std::string& text) {
    const std::vector<std::string> texts = log.texts();
    return std::count(texts.begin(), texts.end(), text);
  };
  const std::string shown = "OverlayPointer::onActivate(): Showing the pause menu.";
  const std::string closed = "OverlayPointer::onDeactivate(): Closing the pause menu.";
  Client& ann = join(u"Ann");
  press(platform::DIK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return menuOn(ann) != nullptr; }, 30));
  // At once, a click is the press that opened the menu.
  menuOn(ann)->quitButton->bClicked = true;
  frame();
  EXPECT_EQ(NetRole::QUIT_NONE, ann.quitReason);
  frames(10);
  menuOn(ann)->quitButton->bClicked = true;
  frame();
  EXPECT_EQ(NetRole::QUIT_USER, ann.quitReason);
  EXPECT_EQ(NetRole::QUIT_NONE, server().quitReason);
  EXPECT_TRUE(openEverywhere()) << "the network manager ends the game, not the menu";

  EXPECT_EQ(0, count(closed));

  menuOn(ann)->resumeButton->bClicked = true;
  ASSERT_TRUE(runUntil([&] { return closedEverywhere(); }, 6));
  // Each machine that showed the menu says that it closed it.
  EXPECT_LT(0, count(shown));
  EXPECT_EQ(count(shown), count(closed));
}

// Two players on one computer: the first player's role draws the pause menu over the frozen game
// with his panels; the second player's role draws only its HUD, which stays while the game is
// paused. A story between planets covers the whole screen: neither HUD shows over it.
class TwoOnOneComputerMenuTest : public InGameMenuTest {
 protected:
  TwoOnOneComputerMenuTest() { options.gameType = NetRole::GAME_DOUBLE; }
};

TEST_F(TwoOnOneComputerMenuTest, ThePauseMenuKeepsTheSecondPlayersPanelsAndAStoryCoversThem) {
  join(u"One");
  Client& second = joinSecondLocal(u"Two");
  struct CountingDraw : XafBase {
    void render() override { ++draws; }
    int draws = 0;
  };
  auto* counter = new CountingDraw;
  controller(second)->hud->addChild(counter);
  auto drawSecond = [&] {
    const int before = counter->draws;
    asRole(second, [&] { root(second)->render(); });
    return counter->draws - before;
  };
  EXPECT_EQ(1, drawSecond()) << "in play";
  press(platform::DIK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return openEverywhere(); }, 30));
  EXPECT_EQ(1, drawSecond()) << "paused";

  // The same overlay slot holding a story.
  Context* menu = root(second)->contextOverlay;
  auto* story = new Context;
  root(second)->contextOverlay = story;
  EXPECT_EQ(0, drawSecond()) << "under a story";
  root(second)->contextOverlay = menu;
  delete story;
}

TEST_F(InGameMenuTest, TheMuteBoxIsTheConfigurationsAndAMousePlayersPointerComesBack) {
  Client& ann = join(u"Ann");
  ASSERT_TRUE(pauseWithPointerAt(ann, 123.0f, 45.0f));
  XafInput& keys = *xaf->pXafInput;
  // The input maps the pointer to the screen's pixels and back.
  EXPECT_NEAR(123.0f, menuOn(ann)->savedPointer.x, 0.5f);
  EXPECT_NEAR(45.0f, menuOn(ann)->savedPointer.y, 0.5f);
  auto* mute = dynamic_cast<MenuItemConfigCheckbox*>(static_cast<XafBase*>(menuOn(ann)->lastChild));
  ASSERT_NE(nullptr, mute);
  EXPECT_EQ(&global->gameConfiguration->bMuteAudio, mute->variable);
  EXPECT_EQ(MenuItem::CAPTION_RIGHT, mute->captionLocation);
  keys.setMousePosition(400.0f, 300.0f, 0.0f);
  frames(10);
  press(platform::DIK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return closedEverywhere(); }, 12));
  EXPECT_NEAR(123.0f, keys.pointerPosition.x, 0.5f);
  EXPECT_NEAR(45.0f, keys.pointerPosition.y, 0.5f);
}

// A player who joins while the game is paused finds the menu open, opened on his machine as on the
// others: the pointer saved for the resume, the game standing still, and the menu's close working
// for him as for everyone.
TEST_F(InGameMenuTest, APlayerWhoJoinsAPausedGameHasTheMenuOpenedOnHisMachineToo) {
  Client& ann = join(u"Ann");
  ASSERT_TRUE(pauseWithPointerAt(ann, 200.0f, 100.0f));
  XafInput& keys = *xaf->pXafInput;
  const std::int32_t openerUID = menuOn(ann)->objectUID;
  Client& ben = join(u"Ben");
  frame();
  ASSERT_NE(nullptr, menuOn(ben));
  EXPECT_EQ(openerUID, menuOn(ben)->objectUID) << "the menu that was open, not another";
  EXPECT_EQ(INPUT_MODE_MOUSE, menuOn(ben)->savedInputMode) << "the menu was never opened on the joining machine";
  EXPECT_NEAR(200.0f, menuOn(ben)->savedPointer.x, 0.5f);
  EXPECT_NEAR(100.0f, menuOn(ben)->savedPointer.y, 0.5f);
  const double clock = controller(ben)->timeInState;
  frames(10);
  EXPECT_EQ(clock, controller(ben)->timeInState) << "the game stands still on the joining machine";
  keys.setMousePosition(400.0f, 300.0f, 0.0f);
  frames(10);
  press(platform::DIK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return closedEverywhere(); }, 12));
  EXPECT_NEAR(200.0f, keys.pointerPosition.x, 0.5f) << "the pointer as it was when he came";
  EXPECT_EQ(0, pauseMenusOnServer());
}

// What one draw of the open menu on a machine shows of the players: the pointer sprites' count,
// the colours of what the bitmap font drew, and the colours each name was drawn in from the system
// font's cache.
struct PlayersDrawn {
  int pointers = 0;
  std::vector<std::uint32_t> bitmapColours;
  std::map<UString, std::vector<std::uint32_t>> nameColours;
};

class NetworkMenuTest : public InGameMenuTest {
 protected:
  // Whether every vertex of a draw reads texels of the cache row.
  static bool inRow(const platform::RecordingGraphicsDevice::DrawRecord& record, const FontCacheEntry& row) {
    const float width = static_cast<float>(row.pQuad->pTexture->realWidth);
    const float height = static_cast<float>(row.pQuad->pTexture->realHeight);
    const auto within = [](float texel, std::int32_t low, std::int32_t high) {
      return texel >= static_cast<float>(low) - 0.5f && texel <= static_cast<float>(high) + 0.5f;
    };
    return !record.vertices.empty() &&
           std::all_of(record.vertices.begin(), record.vertices.end(), [&](const platform::DeviceVertex& vertex) {
             return within(vertex.u * width, row.cacheBounds.left, row.cacheBounds.right) &&
                    within(vertex.v * height, row.cacheBounds.top, row.cacheBounds.bottom);
           });
  }

  PlayersDrawn drawMenu(NetRole& role, const std::vector<UString>& names) {
    const void* pointerTexture = findTexture(u"mousePointer")->dxTexture.get();
    FontQuad* font = findFont(u"fontSmall");
    const void* fontTexture = dynamic_cast<const Quad*>(font->getSymbol(u'A').pBaseQuad)->pTexture->dxTexture.get();
    device->clearRecords();
    asRole(role, [&] { root(role)->render(); });
    PlayersDrawn drawn;
    const auto note = [](std::vector<std::uint32_t>& colours, std::uint32_t colour) {
      if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
    };
    for (const auto& record : device->draws()) {
      if (record.texture == pointerTexture) ++drawn.pointers;
      if (record.texture == fontTexture) note(drawn.bitmapColours, record.textureFactor);
      // A name is drawn from the row its whole text was cached in: the rows share the cache's
      // texture, so the draw's texels must lie in that row.
      for (const UString& name : names)
        if (const FontCacheEntry* row = font->getGDIFont()->pFontCache->findText(name);
            row && record.texture == row->pQuad->pTexture->dxTexture.get() && inRow(record, *row))
          note(drawn.nameColours[name], record.textureFactor);
    }
    return drawn;
  }
};

// On a machine set to English, names in scripts the bitmap font lacks are drawn whole by the system
// font, each in its player's colour, next to its pointer; the machine's own player has neither.
TEST_F(NetworkMenuTest, ALanGameOfThreeShowsTheOtherTwoPointersWithTheirNamesAndASoloGameNone) {
  ASSERT_EQ(0, xaf->pLanguage->current);
  const std::vector<UString> names = {u"Ann", u"\uAE40\uBBFC", u"\u0141ucja"};
  Client& ann = join(names[0]);
  join(names[1]);
  join(names[2]);
  press(platform::DIK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return openEverywhere(); }, 30));
  const PlayersDrawn drawn = drawMenu(ann, names);
  EXPECT_EQ(2, drawn.pointers);
  for (std::int32_t id : {1, 2}) {
    const std::uint32_t colour = PlayerInfo::playerID2color(id).argb;
    ASSERT_TRUE(drawn.nameColours.contains(names[id])) << "player " << id << "'s name is not drawn whole";
    // Behind the menu the HUD's scoreboard shows every name too, in its own colour.
    const std::vector<std::uint32_t>& colours = drawn.nameColours.at(names[id]);
    EXPECT_NE(colours.end(), std::find(colours.begin(), colours.end(), colour)) << "player " << id;
    EXPECT_EQ(drawn.bitmapColours.end(), std::find(drawn.bitmapColours.begin(), drawn.bitmapColours.end(), colour))
        << "player " << id << "'s name is not made of the bitmap font's glyphs";
  }
  const std::uint32_t annsColour = PlayerInfo::playerID2color(0).argb;
  for (const auto& [name, colours] : drawn.nameColours)
    EXPECT_EQ(colours.end(), std::find(colours.begin(), colours.end(), annsColour)) << "not Ann's own pointer";

  options.gameType = NetRole::GAME_LOCAL;
  restartSession();
  Client& solo = join(u"Solo");
  press(platform::DIK_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return menuOn(solo) != nullptr; }, 30));
  const PlayersDrawn alone = drawMenu(solo, {u"Solo"});
  EXPECT_EQ(0, alone.pointers);
  EXPECT_TRUE(alone.nameColours.empty());
}

}  // namespace
