/*
 * Checks the arithmetic that places a back buffer inside a drawable and converts mouse-style
 * positions between window and back buffer. Each mapping comes from fit, which takes the back
 * buffer, drawable and window sizes in that order; destination is then compared in drawable
 * pixels, while the two conversions work in window units. No window or device is created.
 */
#include "platform/ClientMapping.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ClientMapping, FitsTheBackBufferKeepingItsAspect) {
  struct Case {
    int backWidth, backHeight, drawableWidth, drawableHeight;
    ClientMapping::Area area;
  };
  // The smaller of the two axis ratios sets the scale and the leftover is split evenly. For 1920 ×
  // 1080 that is min(2.4, 1.8), so the width is 800 × 1.8 = 1440 and x is (1920 - 1440) / 2 = 240.
  const Case cases[] = {
      {800, 600, 800, 600, {0, 0, 800, 600}},
      {800, 600, 1920, 1080, {240, 0, 1440, 1080}},  // pillarbox
      {1280, 720, 1280, 1024, {0, 152, 1280, 720}},  // letterbox
      {1024, 768, 512, 384, {0, 0, 512, 384}},       // same aspect, smaller
  };
  for (const Case& c : cases) {
    ClientMapping mapping = ClientMapping::fit(c.backWidth, c.backHeight, c.drawableWidth, c.drawableHeight,
                                               c.drawableWidth, c.drawableHeight);
    const ClientMapping::Area& area = mapping.destination();
    EXPECT_EQ(area.x, c.area.x);
    EXPECT_EQ(area.y, c.area.y);
    EXPECT_EQ(area.width, c.area.width);
    EXPECT_EQ(area.height, c.area.height);
  }
}

TEST(ClientMapping, MapsWindowPositionsToBackBufferPixelsAndBack) {
  // 800 × 600 shown pillarboxed in a 1920 × 1080 desktop: scale 1.8, bars of 240.
  ClientMapping mapping = ClientMapping::fit(800, 600, 1920, 1080, 1920, 1080);
  int x, y;
  mapping.windowToClient(240.0f, 0.0f, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The last window pixel must still land in the last back buffer pixel: (1679 - 240) / 1.8 =
  // 799.4 and 1079 / 1.8 = 599.4.
  mapping.windowToClient(1679.0f, 1079.0f, &x, &y);
  EXPECT_EQ(x, 799);
  EXPECT_EQ(y, 599);
  mapping.windowToClient(100.0f, 540.0f, &x, &y);  // on the left bar: outside the back buffer
  EXPECT_LT(x, 0);
  EXPECT_EQ(y, 300);
  // The way to the window has to round up for this to hold. Client 1 lies at 241.8; cut down to
  // 241 it would come back as 0.55, pixel 0, while 242 gives 1.1, pixel 1.
  for (int client : {0, 1, 399, 799}) {
    int windowX, windowY, backX, backY;
    mapping.clientToWindow(static_cast<float>(client), static_cast<float>(client % 600), &windowX, &windowY);
    mapping.windowToClient(static_cast<float>(windowX), static_cast<float>(windowY), &backX, &backY);
    EXPECT_EQ(backX, client);
    EXPECT_EQ(backY, client % 600);
  }
}

TEST(ClientMapping, HighDensityWindowsScaleToDrawablePixels) {
  // A 400 × 300 window whose drawable has twice as many pixels, showing an 800 × 600 back buffer.
  ClientMapping mapping = ClientMapping::fit(800, 600, 800, 600, 400, 300);
  int x, y;
  mapping.windowToClient(200.0f, 150.0f, &x, &y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
}

TEST(ClientMapping, IdentityUntilSetAndForDegenerateSizes) {
  ClientMapping identity;
  int x, y;
  // Negative positions round down, not towards zero, so -3.2 becomes -4 and positions just outside
  // never count as pixel 0.
  identity.windowToClient(12.7f, -3.2f, &x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, -4);
  EXPECT_TRUE(ClientMapping::fit(0, 600, 800, 600, 800, 600).isIdentity());
  EXPECT_TRUE(ClientMapping::fit(800, 600, 800, 0, 800, 600).isIdentity());
}
