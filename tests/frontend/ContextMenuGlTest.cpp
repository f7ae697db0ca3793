// The navigation markers of a menu on the real OpenGL device, read back: drawn at every navigation
// point while the debug lock is open, blinking while the keys navigate, and never with the lock
// closed. tests/e2e/menu.sh runs these on a virtual X server.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "frontend/ContextMenu.h"
#include "runtime/Xaf.h"
#include "support/GlEngineTest.h"
#include "support/MenuTestSupport.h"

using namespace menutest;

namespace {

constexpr std::uint32_t BLUE = 0xff0000ffu;
constexpr std::uint32_t BLACK = 0xff000000u;
constexpr std::uint32_t MAGENTA = 0xffff00ffu;

// The navigation points in pointer coordinates (x from the left, y up from the bottom).
constexpr std::pair<int, int> POINTS[] = {{200, 100}, {600, 400}, {650, 400}};

class ContextMenuGlTest : public GlEngineTest {
 protected:
  ContextMenuGlTest() : GlEngineTest(u"menu-gl.cfg.static") {}

  // A menu on blue with an item at the first point and one at the other two.
  void build(ContextMenu& menu) {
    menu.clearColor = UColor(BLUE);
    menu.addItem(new PointItem({{200, 100, 0}}));
    menu.addItem(new PointItem({{600, 400, 0}, {650, 400, 0}}));
  }

  // The pixel at a pointer point plus an offset in pixels (dy up).
  std::uint32_t at(const PixelImage& frame, std::pair<int, int> point, int dx = 0, int dy = 0) const {
    return screenPixel(frame, point.first + dx, 480 - point.second - dy);
  }

  // A 10 × 10 marker of the colour centred on every point, and blue around it.
  void expectMarkers(const PixelImage& frame, std::uint32_t color) {
    for (const auto& point : POINTS) {
      const std::string where = std::to_string(point.first) + "," + std::to_string(point.second);
      EXPECT_EQ(color, at(frame, point)) << where;
      EXPECT_EQ(color, at(frame, point, -4, 4)) << where;
      EXPECT_EQ(color, at(frame, point, 4, -4)) << where;
      EXPECT_EQ(BLUE, at(frame, point, 8, 0)) << where;
      EXPECT_EQ(BLUE, at(frame, point, 0, -8)) << where;
    }
    EXPECT_EQ(BLUE, screenPixel(frame, 400, 240));
  }
};

TEST_F(ContextMenuGlTest, MarkersShowAtTheNavigationPointsOnlyWhileTheDebugLockIsOpen) {
  ContextMenu menu;
  build(menu);

  engine->bRelease = true;
  const PixelImage closed = drawContext(menu);
  for (const auto& point : POINTS) EXPECT_EQ(BLUE, at(closed, point)) << point.first << "," << point.second;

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
