/*
 * Checks the arithmetic that fits the picture to a screen or window: choosing a mode, sizing the
 * window, placing the viewport, scaling and mapping pointer positions. The functions take plain
 * numbers and return plain values, so no device or window is needed. They follow one another in
 * use: a back buffer size leads to a viewport, and the viewport to the scale and the pointer
 * mapping. Expected sizes are whole pixels, so rounding is part of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/PresentationGeometry.h"

namespace {

using Size = PresentationGeometry::Size;
using Bars = PresentationGeometry::Bars;

// Height over width, 0.6. The backBufferAspect checked further down is the other way round, width
// over height.
constexpr float FOV_ASPECT = 480.0f / 800.0f;

TEST(PresentationGeometry, FullScreenTakesTheLargestListedModeThatFits) {
  const std::vector<Size> modes{{800, 600}, {1024, 600}, {1024, 768}, {1280, 1024}};
  struct Case {
    Size requested;
    Size chosen;
  };
  // In the last row nothing fits, as every mode has at least 600 rows, so the smallest mode is the
  // answer there too.
  const Case cases[] = {
      {{1024, 768}, {1024, 768}},                                 // listed
      {{1920, 1080}, {1280, 1024}}, {{1100, 1100}, {1024, 768}},  // 1280 × 1024 is too wide
      {{1900, 2000}, {1280, 1024}},                               // larger than every mode
      {{1100, 700}, {1024, 600}},                                 // both dimensions must fit
      {{640, 480}, {800, 600}},                                   // smaller than every mode: the smallest
      {{1024, 599}, {800, 600}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.chosen, PresentationGeometry::closestListedMode(modes, c.requested.width, c.requested.height))
        << c.requested.width << "x" << c.requested.height;
  }
  // Without any modes the result is an empty size, which a caller has to expect.
  EXPECT_EQ(Size{}, PresentationGeometry::closestListedMode({}, 1024, 768));
}

TEST(PresentationGeometry, WindowsKeepTheLogicalAspectAndFitTheWorkArea) {
  EXPECT_EQ(1152, PresentationGeometry::windowHeightFor(1920, FOV_ASPECT));
  EXPECT_EQ(480, PresentationGeometry::windowHeightFor(800, FOV_ASPECT));
  // 1024 × 0.6 is 614.4, and the fraction is dropped.
  EXPECT_EQ(614, PresentationGeometry::windowHeightFor(1024, FOV_ASPECT));

  struct Case {
    Size requested;
    int availableWidth, availableHeight;
    Size backBuffer;
  };
  // Width is limited first, then height, with the other side scaled along: 1000 × 1900 / 1140 is
  // 1666.67, which becomes 1666. The available space may be negative, and then the minimum size
  // applies.
  const Case cases[] = {
      // 1920 × 1152 on a 1920 × 1040 work area (1900 × 1000 available): first to 1900 × 1140,
      // then to 1666 × 1000.
      {{1920, 1152}, 1900, 1000, {1666, 1000}},
      {{800, 480}, 1900, 1000, {800, 480}},
      {{1025, 615}, 1900, 1000, {1024, 614}},                       // rounded down to even numbers
      {{1000, 600}, 500, 1000, {500, 300}},                         // limited by the width only
      {{800, 480}, 10, -20, PresentationGeometry::MINIMUM_WINDOW},  // no room at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.backBuffer, PresentationGeometry::fitWindow(c.requested, c.availableWidth, c.availableHeight))
        << c.requested.width << "x" << c.requested.height;
  }
}

TEST(PresentationGeometry, ViewportGetsBarsOnlyWhenTheAspectsDifferEnough) {
  struct Case {
    Size backBuffer;
    bool bAllowLetterbox;
    bool bCloseEnough;
    Bars bars;
    Rect viewport;  // left, top, bottom, right
  };
  // In the first row the 614 rows leave 154 over, so the viewport runs from 77 to 77 + 614 = 691.
  // In the fourth, 2560 - 1798 leaves 381 on either side. The rows put the limit for bars
  // somewhere between a difference of 0.111 and one of 0.333.
  const Case cases[] = {
      {{1024, 768}, true, false, Bars::LETTERBOX, {0, 77, 691, 1024}},     // 0.6 × 1024 = 614.4
      {{1280, 720}, true, true, Bars::NONE, {0, 0, 720, 1280}},            // 1.778 is 0.111 away
      {{1920, 1200}, true, true, Bars::NONE, {0, 0, 1200, 1920}},          // 1.6
      {{2560, 1080}, true, false, Bars::PILLARBOX, {381, 0, 1080, 2179}},  // 1799.9999 → 1798 wide
      {{1024, 768}, false, false, Bars::NONE, {0, 0, 768, 1024}},          // stretched instead
      {{2560, 1080}, false, false, Bars::NONE, {0, 0, 1080, 2560}},
      {{800, 480}, true, true, Bars::NONE, {0, 0, 480, 800}},
  };
  for (const Case& c : cases) {
    const PresentationGeometry::ViewportFit fit =
        PresentationGeometry::fitViewport(c.backBuffer, FOV_ASPECT, c.bAllowLetterbox);
    // bCloseEnough depends on the aspects alone: it stays false when bars are not allowed,
    // although the picture then fills the back buffer.
    EXPECT_EQ(c.bCloseEnough, fit.bCloseEnough) << c.backBuffer.width << "x" << c.backBuffer.height;
    EXPECT_EQ(c.bars, fit.bars) << c.backBuffer.width << "x" << c.backBuffer.height;
    EXPECT_EQ(c.viewport, fit.viewport) << c.backBuffer.width << "x" << c.backBuffer.height;
  }
  EXPECT_FLOAT_EQ(1024.0f / 768.0f, PresentationGeometry::fitViewport({1024, 768}, FOV_ASPECT, true).backBufferAspect);
}

TEST(PresentationGeometry, DisplayScaleKeepsPixelSizesBetweenTheThresholds) {
  struct Case {
    int viewportWidth, viewportHeight;
    Vector3f scale;
  };
  // The viewport's size relative to 800 × 480 selects one of three cases. Below 0.85 the scale is
  // the inverse ratio halved, with z at 0.5; from 0.85 it is the plain inverse, so 1000 gives 800
  // / 1000 = 0.8; from 1.5 it is 1. A width of 1198 is a ratio of 1.4975 and still falls in the
  // middle case.
  const Case cases[] = {
      {600, 360, {800.0f / 600 / 2, 480.0f / 360 / 2, 0.5f}},  // (0.6667, 0.6667, 0.5)
      {1000, 600, {0.8f, 0.8f, 1.0f}},
      {680, 408, {800.0f / 680, 480.0f / 408, 1.0f}},  // exactly 0.85
      {1198, 718, {800.0f / 1198, 480.0f / 718, 1.0f}},
      {1200, 720, {1.0f, 1.0f, 1.0f}},
      {1798, 1080, {1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    const Vector3f scale = PresentationGeometry::displayScale(c.viewportWidth, c.viewportHeight, 800, 480);
    EXPECT_FLOAT_EQ(c.scale.x, scale.x) << c.viewportWidth;
    EXPECT_FLOAT_EQ(c.scale.y, scale.y) << c.viewportWidth;
    EXPECT_FLOAT_EQ(c.scale.z, scale.z) << c.viewportWidth;
  }
  EXPECT_NEAR(0.6667f, PresentationGeometry::displayScale(600, 360, 800, 480).x, 1e-4f);
}

TEST(PresentationGeometry, WindowPointsMapIntoScreenUnitsUpwardsAndClamped) {
  const Rect letterboxed{0, 77, 691, 1024};
  struct Case {
    float x, y;
    float screenX, screenY;
  };
  // Window y grows downwards and screen y upwards, so row 77 maps to 480 and row 691 to 0. Row 384
  // lies halfway: 480 × 307 / 614 = 240. Points outside are moved to the nearest edge first, so x
  // = 5000 counts as 1024 and gives 800.
  const Case cases[] = {
      {512, 77, 400, 480},  // top edge of the viewport
      {0, 700, 0, 0},       // below the viewport: its bottom border
      {1024, 691, 800, 0},  // bottom right
      {256, 384, 200, 480.0f * (384.0f - 691.0f) / (77.0f - 691.0f)},
      {-50, 0, 0, 480},  // outside on the left and in the top bar
      {5000, 384, 800, 480.0f * (384.0f - 691.0f) / (77.0f - 691.0f)},
  };
  for (const Case& c : cases) {
    const Vector3f point = PresentationGeometry::windowToScreen(letterboxed, 800, 480, c.x, c.y, 0.25f);
    EXPECT_FLOAT_EQ(c.screenX, point.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(c.screenY, point.y) << c.x << "," << c.y;
    // z is passed through unchanged.
    EXPECT_FLOAT_EQ(0.25f, point.z);
  }
  // An empty viewport maps everything to its origin rather than dividing by zero.
  const Vector3f empty = PresentationGeometry::windowToScreen(Rect{}, 800, 480, 30, 40, 1);
  EXPECT_EQ((Vector3f{0, 0, 1}), empty);
}

}  // namespace
