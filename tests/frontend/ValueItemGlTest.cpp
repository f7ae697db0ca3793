// A fixture settings screen with one value item of each kind on the real OpenGL device, drawn from
// the built main archive with the built 1252 fonts (their mark and arrow glyphs), edited by
// injected clicks, keys and typed characters. The frames read back before and after the edits
// differ on every edited row and nowhere else, and the key capture box covers the screen while it
// waits. tests/e2e/value_items.sh runs this on a virtual X server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetList.h"
#include "core/FileManager.h"
#include "frontend/ContextKeyCapture.h"
#include "frontend/MenuItemBar.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MenuItemChoice.h"
#include "frontend/MenuItemConfigCheckbox.h"
#include "frontend/MenuItemKey.h"
#include "frontend/MenuItemMouseButton.h"
#include "frontend/MenuItemNameEdit.h"
#include "frontend/MenuItemTextChoice.h"
#include "frontend/TextEntryItem.h"
#include "generated/TextKey.h"
#include "platform/InputTypes.h"
#include "platform/ScriptedInputSystem.h"
#include "runtime/GameConfiguration.h"
#include "support/MenuGlTestSupport.h"

using namespace menutest;

namespace {

constexpr std::uint32_t ITEM_BACKGROUND = 0xff102030u;

class ValueItemGlTest : public MenuGlTest {
 protected:
  ValueItemGlTest() : MenuGlTest(u"value-items-gl.cfg.static") {
    createInputSystem = [this] {
      auto system = std::make_unique<platform::ScriptedInputSystem>();
      keyboard = system.get();
      return system;
    };
  }

  void SetUp() override {
    MenuGlTest::SetUp();
    if (setUpStopped()) return;
    useBuiltMenuArt();
    addClickSounds();
    options = world.globals->gameConfiguration;
    // What applying the configuration hands to the window must match it: the test's window stays.
    options->bFullScreen = false;
    // The first read acquires the keyboard.
    turns(1);
  }

  void key(int code, bool bDown) { keyboard->keys[code] = bDown ? 0x80 : 0; }
  // The pointer off every item, and time for the highlights to fade.
  void rest() {
    mouseMove(*engine->pXafInput, 390.0f, -235.0f);
    turns(20);
  }

  platform::ScriptedInputSystem* keyboard = nullptr;
  GameConfiguration* options = nullptr;
};

TEST_F(ValueItemGlTest, TheFixtureSettingsScreenIsEditedByClicksKeysAndTyping) {
  auto* menu = new ContextMenu;
  menu->bAutoDelete = true;
  menu->clearColor = UColor(ITEM_BACKGROUND);
  bool bHints = false;
  options->bShowFps = false;
  std::int32_t count = 3;
  std::int32_t difficulty = 0;
  const std::vector<UString> difficulties = {u"Easy", u"Normal", u"Hard"};
  options->mouseFireButton = 0;
  options->mouseMissileButton = 1;
  options->soundVolume = 10;
  UString name = u"Ann";
  char16_t pending = 0;
  // One row per item, 50 apart; the on-screen key stands beside the entry field.
  struct Row {
    MenuItem* item;
    float y;
  };
  const std::vector<Row> rows = {
      {new MenuItemCheckbox(60.0f, 200.0f, 0.0f, &bHints, u"Hints", u""), 200.0f},
      {new MenuItemConfigCheckbox(60.0f, 150.0f, 0.0f, &options->bShowFps, u"Frame rate", u""), 150.0f},
      {new MenuItemChoice(60.0f, 100.0f, 0.0f, &count, 0, 10, 1, u"Count", u""), 100.0f},
      {new MenuItemTextChoice(60.0f, 50.0f, 0.0f, &difficulty, 0, 2, &difficulties, u"Difficulty", u""), 50.0f},
      {new MenuItemMouseButton(60.0f, 0.0f, 0.0f, &options->mouseFireButton, 0, 2, ENUMCONTROLSMOUSEBUTTON0, u"Fire",
                               u""),
       0.0f},
      {new MenuItemBar(60.0f, -50.0f, 0.0f, &options->soundVolume, 0, 24, u"Sound", u""), -50.0f},
      {new MenuItemKey(60.0f, -100.0f, 0.0f, &options->keyLeft[0], u"Left", u""), -100.0f},
      {new TextEntryItem(60.0f, -150.0f, 0.0f, &name, 12, u"Name", u""), -150.0f},
  };
  for (const Row& row : rows) menu->addItem(row.item);
  auto* onScreenKey = new MenuItemNameEdit(60.0f, -205.0f, 0.0f, &pending, u'Q', u"Q", u"");
  onScreenKey->setWidth(60);
  menu->addItem(onScreenKey);
  world.root->push(menu);
  rest();
  const PixelImage before = drawContext(*world.root);

  // The arrows stand 24 units inside the 256-wide frames: the right one at x = 60 + 104.
  constexpr float RIGHT = 164.0f;
  click(60.0f, 200.0f);
  click(60.0f, 150.0f);
  click(RIGHT, 100.0f);
  click(RIGHT, 50.0f);
  click(RIGHT, 0.0f);
  click(RIGHT, -50.0f);
  click(60.0f, -100.0f);
  auto* capture = dynamic_cast<ContextKeyCapture*>(world.root->getTop());
  ASSERT_NE(nullptr, capture);
  const PixelImage waiting = drawContext(*world.root);
  key(platform::DIK_A, true);
  turns(1);
  key(platform::DIK_A, false);
  turns(2);
  EXPECT_EQ(menu, world.root->getTop());
  mouseMove(*engine->pXafInput, 60.0f, -150.0f);
  turns(1);
  for (char16_t c : {u'i', u'e', u'~'}) {
    engine->pXafInput->charTyped(c);
    turns(1);
  }
  click(60.0f, -205.0f);
  rest();
  const PixelImage after = drawContext(*world.root);

  EXPECT_TRUE(bHints);
  EXPECT_TRUE(options->bShowFps);
  EXPECT_EQ(4, count);
  EXPECT_EQ(1, difficulty);
  EXPECT_EQ(1, options->mouseFireButton);
  EXPECT_EQ(0, options->mouseMissileButton) << "the missile took the fire action's old button";
  EXPECT_EQ(11, options->soundVolume);
  EXPECT_EQ(platform::DIK_A, options->keyLeft[0]);
  EXPECT_EQ(0, options->keyLeft[1]) << "A was player 2's left key";
  EXPECT_EQ(u"Annie", name) << "the tilde is refused";
  EXPECT_EQ(u'Q', pending);

  // Every row changed inside its frame (the value's part of it), nothing changed around the rows.
  for (const Row& row : rows) {
    const int y = static_cast<int>(row.y);
    const int halfWidth = static_cast<int>(row.item->frameWidth() / 2.0f) - 4;
    EXPECT_GT(differences(before, after, 60 - halfWidth, 60 + halfWidth, y - 15, y + 15), 10)
        << toUtf8(row.item->caption);
  }
  EXPECT_EQ(0, differences(before, after, -390, -200, -235, 235)) << "left of the captions";
  EXPECT_EQ(0, differences(before, after, 200, 390, -235, 215)) << "right of the frames";
  EXPECT_GT(differences(before, after, 300, 400, 220, 240), 10) << "the frame rate the configuration box turned on";
  // The capture box covers the middle of the screen; the screen below still shows at its edge.
  EXPECT_GT(differences(before, waiting, -60, 60, -20, 20), 100);
  EXPECT_EQ(worldPixel(before, -395, 235), worldPixel(waiting, -395, 235));
}

}  // namespace
