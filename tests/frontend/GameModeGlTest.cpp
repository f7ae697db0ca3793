// The game-mode screen and the name dialog's letter grid on the real OpenGL device, drawn from the
// built main archive with the built 1252 fonts (the radio mark and the backspace arrow are icon
// glyphs of the font), driven by injected clicks and touches, their frames read back.
// tests/e2e/game_mode_screens.sh runs this on a virtual X server.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/AssetList.h"
#include "frontend/ContextEnterName.h"
#include "frontend/ContextStartGame.h"
#include "frontend/MenuItemNameEdit.h"
#include "frontend/MenuItemRadio.h"
#include "platform/ScriptedInputSystem.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "support/MenuGlTestSupport.h"

using namespace menutest;

namespace {

constexpr std::uint32_t BACKGROUND = 0xff102030u;

class GameModeGlTest : public MenuGlTest {
 protected:
  GameModeGlTest() : MenuGlTest(u"game-mode-gl.cfg.static") {
    createInputSystem = [] { return std::make_unique<platform::ScriptedInputSystem>(); };
  }

  void SetUp() override {
    MenuGlTest::SetUp();
    if (setUpStopped()) return;
    useBuiltMenuArt();
    addClickSounds();
    world.globals->gameConfiguration->bFullScreen = false;
    turns(1);
  }

  void tap(float x, float y) {
    XafInput& input = *engine->pXafInput;
    const Vector3f at = windowPoint(input, x, y);
    input.onTouchDown(1, static_cast<int>(at.x), static_cast<int>(at.y));
    turns(1);
    input.onTouchUp(1, static_cast<int>(at.x), static_cast<int>(at.y));
    turns(1);
  }
  // The pointer off every item, and time for highlights and wobbles to settle.
  void rest() {
    mouseMove(*engine->pXafInput, 390.0f, -235.0f);
    turns(30);
  }

  // Pixels other than the background inside the world rectangle.
  int drawn(const PixelImage& frame, int left, int right, int bottom, int top) const {
    int count = 0;
    for (int y = bottom; y < top; ++y)
      for (int x = left; x < right; ++x) count += worldPixel(frame, x, y) != BACKGROUND;
    return count;
  }
  ContextStartGame* pushGameModeScreen() {
    auto* screen = new ContextStartGame;
    screen->clearColor = UColor(BACKGROUND);
    world.root->push(screen);
    return screen;
  }
};

TEST_F(GameModeGlTest, TheMarkFollowsTheChosenMode) {
  ContextStartGame* screen = pushGameModeScreen();
  rest();
  // The radios' rows, top down.
  std::vector<int> rows;
  for (BasicLink* child = screen->firstChild; child; child = child->next)
    if (auto* radio = dynamic_cast<MenuItemRadio*>(child)) rows.push_back(static_cast<int>(radio->position.y));
  ASSERT_EQ(static_cast<std::size_t>(ContextStartGame::MODE_COUNT), rows.size());
  const PixelImage before = drawContext(*world.root);
  EXPECT_GT(drawn(before, -100, 100, 185, 215), 50) << "the title";
  EXPECT_GT(drawn(before, -170, 100, rows[0] - 25, rows[0] - 5), 20) << "the first description";
  EXPECT_GT(drawn(before, 320, 400, -235, -205), 100) << "Next";

  click(-200.0f, static_cast<float>(rows[3]));  // the fourth radio: friends over the Internet
  rest();
  const PixelImage after = drawContext(*world.root);
  ASSERT_EQ(3, screen->selection);
  // The radios stand at x = -200: the mark left the first and came to the fourth.
  for (int i = 0; i < ContextStartGame::MODE_COUNT; ++i) {
    const int changed = differences(before, after, -215, -185, rows[i] - 15, rows[i] + 15);
    if (i == 0 || i == 3)
      EXPECT_GT(changed, 20) << "radio " << i;
    else
      EXPECT_EQ(0, changed) << "radio " << i;
  }
  EXPECT_EQ(0, differences(before, after, -170, 390, -180, 215)) << "the descriptions and the title stay";
}

TEST_F(GameModeGlTest, TheNameGridIsTappedOverTheScreenBelow) {
  pushGameModeScreen();
  rest();
  auto* dialog = new ContextEnterName(false);
  world.root->push(dialog);
  rest();
  const PixelImage keyboard = drawContext(*world.root);
  // The game-mode screen's Cancel (160 wide at (-305, -200)) shows left of the 640-wide dialog.
  EXPECT_GT(drawn(keyboard, -384, -322, -215, -185), 100) << "the screen below shows beside the dialog";

  // A touch outside the dialog brings the grid.
  tap(-380.0f, -225.0f);
  turns(30);
  const PixelImage grid = drawContext(*world.root);
  EXPECT_GT(differences(keyboard, grid, -260, 260, -125, 75), 2000) << "the 28 keys";
  EXPECT_GT(differences(keyboard, grid, 200, 245, -115, -85), 20) << "the backspace arrow";

  for (char16_t letter : {u'a', u'n', u'n'}) {
    MenuItemNameEdit* key = nullptr;
    for (BasicLink* child = dialog->firstChild; child && !key; child = child->next)
      if (auto* item = dynamic_cast<MenuItemNameEdit*>(child); item && item->value == letter) key = item;
    ASSERT_NE(nullptr, key);
    tap(key->position.x, key->position.y);
  }
  turns(30);
  EXPECT_EQ(u"ann", dialog->name);
  const PixelImage named = drawContext(*world.root);
  EXPECT_GT(differences(grid, named, -100, 100, 130, 170), 50) << "the name row";
  EXPECT_GT(drawn(named, -384, -322, -215, -185), 100) << "the screen below still shows";
}

}  // namespace
