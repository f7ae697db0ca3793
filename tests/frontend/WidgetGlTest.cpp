// A fixture screen of the front end's widgets on the real OpenGL device, drawn from the built
// main archive and clicked through injected pointer input: a button, a radio button, a link, a
// dialog frame, a progress bar at one half and a Yes/No box. The frames read back show the
// nine-patch corners at their source size whatever the frame's size, and the bar filled to half
// its width. tests/e2e/widgets.sh runs these on a virtual X server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/AssetList.h"
#include "core/FileManager.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/DialogFrame.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemLink.h"
#include "frontend/MenuItemRadio.h"
#include "frontend/PercentageBar.h"
#include "render/NamedResources.h"
#include "render/NinePatchFrame.h"
#include "render/Texture.h"
#include "runtime/OwnLinks.h"
#include "support/BrowserStandIn.h"
#include "support/MenuGlTestSupport.h"

using namespace menutest;

namespace {

constexpr std::uint32_t WIDGET_BACKGROUND = 0xff102030u;

class WidgetGlTest : public MenuGlTest {
 protected:
  WidgetGlTest() : MenuGlTest(u"widget-gl.cfg.static") {}

  void SetUp() override {
    MenuGlTest::SetUp();
    if (setUpStopped()) return;
    loadTexture(0, u"pellavin-edition/gfx/gui/game/button.tga", u"gui-game-button");
    loadTexture(0, u"pellavin-edition/gfx/gui/game/editbox.tga", u"gui-game-editbox");
    loadTexture(Texture::TEXTURE_HALVE, u"pellavin-edition/gfx/gui/game/progressbar.tga", u"gui-game-progressBar");
    addClickSounds();
  }
};

TEST_F(WidgetGlTest, TheFixtureScreenDrawsFromTheArchiveAndAnswersThePointer) {
  auto* menu = new ContextMenu;
  menu->bAutoDelete = true;
  menu->clearColor = UColor(WIDGET_BACKGROUND);
  // Two dialog frames of different sizes: their corners must match pixel for pixel.
  auto* small = new DialogFrame(-250.0f, 150.0f, 0.0f, 200.0f, 120.0f, false, UString());
  auto* large = new DialogFrame(150.0f, 120.0f, 0.0f, 360.0f, 180.0f, false, UString());
  menu->addChild(small);
  menu->addChild(large);
  // The same bar at one half, full and empty.
  Texture& barTexture = *findTexture(u"gui-game-progressBar");
  PercentageBar* bars[3];
  const float values[3] = {0.5f, 1.0f, 0.0f};
  for (int i = 0; i < 3; ++i) {
    bars[i] = new PercentageBar(&barTexture, 0, 1);
    bars[i]->setPosition(-200.0f, -20.0f - 30.0f * static_cast<float>(i), 0.0f);
    bars[i]->setValue(values[i]);
    menu->addChild(bars[i]);
  }
  auto* button = new MenuItemButton(150.0f, -40.0f, 0.0f, u"Button", u"");
  std::int32_t choice = 0;
  auto* radio = new MenuItemRadio(150.0f, -100.0f, 0.0f, &choice, 3, u"Radio", u"");
  auto* link = new MenuItemLink(150.0f, -160.0f, 0.0f, u"Link", u"");
  link->url = OWN_HELP_URL;
  auto* confirmed = new MenuItemButton(-200.0f, -180.0f, 0.0f, u"Confirm", u"Does it after a question");
  confirmed->confirmText = u"Sure?";
  for (MenuItem* item : {static_cast<MenuItem*>(button), static_cast<MenuItem*>(radio), static_cast<MenuItem*>(link),
                         static_cast<MenuItem*>(confirmed)})
    menu->addItem(item);
  world.root->push(menu);
  turns(2);

  const PixelImage frame = drawContext(*world.root);
  // The corners: left 25 and top 20 texels at the top left, right 20 and bottom 25 at the bottom
  // right, at their source size in both frames.
  auto corner = [&](DialogFrame& f, int dx, int dy, bool bTopLeft) {
    const int left = static_cast<int>(f.position.x - f.pSkin->width / 2),
              right = static_cast<int>(f.position.x + f.pSkin->width / 2);
    const int top = static_cast<int>(f.position.y + f.pSkin->height / 2),
              bottom = static_cast<int>(f.position.y - f.pSkin->height / 2);
    return bTopLeft ? worldPixel(frame, left + dx, top - dy) : worldPixel(frame, right - 1 - dx, bottom + 1 + dy);
  };
  int differing = 0, framed = 0;
  for (bool bTopLeft : {true, false})
    for (int dy = 0; dy < 20; ++dy)
      for (int dx = 0; dx < 20; ++dx) {
        const std::uint32_t a = corner(*small, dx, dy, bTopLeft), b = corner(*large, dx, dy, bTopLeft);
        differing += a != b;
        framed += a != (WIDGET_BACKGROUND | 0xff000000u);
      }
  EXPECT_EQ(0, differing) << "the corners keep their size";
  EXPECT_GT(framed, 100) << "the frames were drawn";

  // The half bar matches the full one on the left half of the fill and the empty one on the right.
  const auto& fillSkin = *barTexture.skins[1];
  const int fillLeft = static_cast<int>(-200.0f - fillSkin.width / 2.0f);
  const int fillWidth = static_cast<int>(fillSkin.width);
  int leftMatches = 0, rightMatches = 0, fullDiffersFromEmpty = 0;
  for (int x = 2; x < fillWidth - 2; ++x) {
    const int column = fillLeft + x;
    const std::uint32_t half = worldPixel(frame, column, -20), full = worldPixel(frame, column, -50),
                        empty = worldPixel(frame, column, -80);
    fullDiffersFromEmpty += full != empty;
    if (x < fillWidth / 2 - 1) leftMatches += half == full;
    if (x > fillWidth / 2 + 1) rightMatches += half == empty;
  }
  EXPECT_GT(fullDiffersFromEmpty, fillWidth / 2) << "the fill shows";
  EXPECT_EQ(fillWidth / 2 - 3, leftMatches) << "filled on the left half";
  EXPECT_EQ(fillWidth - 2 - (fillWidth / 2 + 2), rightMatches) << "empty on the right half";

  // The pointer clicks the button, the radio button and the link.
  click(150.0f, -40.0f);
  EXPECT_TRUE(button->bClicked);
  click(150.0f, -100.0f);
  EXPECT_EQ(3, choice);
  BrowserStandIn browser;
  click(150.0f, -160.0f);
  EXPECT_EQ(menu, world.root->getTop()) << "the link asks nothing";
  EXPECT_EQ((std::vector<UString>{OWN_HELP_URL}), browser.opened);
  EXPECT_TRUE(world.root->bQuit);
  EXPECT_EQ(menu, world.root->getTop());

  // The hovered button's hint shows on the bottom line, centred.
  mouseMove(*engine->pXafInput, -200.0f, -180.0f);
  turns(2);
  EXPECT_GT(differences(frame, drawContext(*world.root), -120, 120, -239, -222), 20) << "the hint shows";

  // The confirmation box draws over the screen and answers Yes. The button under the pointer lies
  // below the box: no hint of it shows.
  click(-200.0f, -180.0f);
  auto* box = dynamic_cast<ContextMessageBox*>(world.root->getTop());
  ASSERT_NE(nullptr, box);
  const PixelImage boxed = drawContext(*world.root);
  EXPECT_EQ(0, differences(frame, boxed, -120, 120, -239, -222)) << "a hint of an item the box covers";
  EXPECT_NE(frame.at(graphics->viewport.left + 400, graphics->viewport.top + 240),
            boxed.at(graphics->viewport.left + 400, graphics->viewport.top + 240))
      << "the box covers the screen's centre";
  EXPECT_EQ(worldPixel(frame, -390, 230), worldPixel(boxed, -390, 230)) << "the screen below still shows";
  click(box->firstButton->position.x, box->firstButton->position.y);
  turns(2);
  EXPECT_TRUE(confirmed->bClicked);
  EXPECT_EQ(menu, world.root->getTop());
}

}  // namespace
