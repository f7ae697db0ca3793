// The navigation markers of a menu on the real OpenGL device, read back: drawn at every navigation
// point while the debug lock is open, blinking while the keys navigate, and never with the lock
// closed. tests/e2e/menu.sh runs these under xvfb-run.

#include <gtest/gtest.h>

#include "../render/RenderGlTestSupport.h"
#include "MenuTestSupport.h"
#include "frontend/ContextMenu.h"
#include "runtime/Xaf.h"

using namespace menutest;

namespace {

constexpr platform::D3DCOLOR BLACK = 0xff000000u;
constexpr platform::D3DCOLOR MAGENTA = 0xffff00ffu;

class ContextMenuGlTest : public RenderGlTest {
 protected:
  // A menu on blue with items at the pointer points (200, 100) and (600, 400) (world (-200, -140)
  // and (200, 160)), the second with two points, the second of them (650, 400).
  void build(ContextMenu& menu) {
    menu.clearColor = UColor(rendergltest::BLUE);
    menu.addItem(new PointItem({{200, 100, 0}}));
    menu.addItem(new PointItem({{600, 400, 0}, {650, 400, 0}}));
  }

  // The colour at a world point; markers are 10 units wide.
  void expectMarkers(const PixelImage& frame, platform::D3DCOLOR color) {
    for (const auto& [x, y] : {std::pair{-200.0f, -140.0f}, {200.0f, 160.0f}, {250.0f, 160.0f}}) {
      EXPECT_EQ(color, at(frame, x, y)) << x << "," << y;
      EXPECT_EQ(color, at(frame, x - 4, y + 4)) << x << "," << y;
      EXPECT_EQ(color, at(frame, x + 4, y - 4)) << x << "," << y;
      EXPECT_EQ(rendergltest::BLUE, at(frame, x + 7, y)) << x << "," << y;
      EXPECT_EQ(rendergltest::BLUE, at(frame, x, y - 7)) << x << "," << y;
    }
    EXPECT_EQ(rendergltest::BLUE, at(frame, 0, 0));
  }
};

TEST_F(ContextMenuGlTest, MarkersShowAtTheNavigationPointsOnlyWhileTheDebugLockIsOpen) {
  ContextMenu menu;
  build(menu);

  engine->bRelease = true;
  const PixelImage closed = drawContext(menu);
  for (const auto& [x, y] : {std::pair{-200.0f, -140.0f}, {200.0f, 160.0f}, {250.0f, 160.0f}})
    EXPECT_EQ(rendergltest::BLUE, at(closed, x, y)) << x << "," << y;

  engine->bRelease = false;
  expectMarkers(drawContext(menu), BLACK);

  // While the keys navigate, the markers blink magenta in every odd fifth of a second.
  ContextMenu::setMenuNavigationMode(MENU_NAVIGATION_KEYS);
  menu.time = 0.3;
  expectMarkers(drawContext(menu), MAGENTA);
  menu.time = 0.5;
  expectMarkers(drawContext(menu), BLACK);
}

}  // namespace
