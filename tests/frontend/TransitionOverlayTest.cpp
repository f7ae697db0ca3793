// The transition overlay on the recording device: its progress on its layer's clock, and the
// double spiral it draws: two arms half a turn apart, each a band of 256 vertices drawn opaque
// and, on High detail only, two soft edges blended; the band starts just beyond the screen's
// corner and is 150 units wide along its whole length at full progress.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "frontend/TransitionOverlay.h"
#include "render/Context.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafTimer.h"
#include "support/RenderTestSupport.h"

namespace {

using Draw = platform::RecordingGraphicsDevice::DrawRecord;

// From the screen's centre to a corner of the 800 × 480 screen.
const float CORNER = std::sqrt(400.0f * 400.0f + 240.0f * 240.0f);

float radiusOf(const platform::DeviceVertex& v) { return std::hypot(v.x, v.y); }

class TransitionOverlayTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    globals = std::make_unique<Global>();
    overlay = new TransitionOverlay;
    layer.addChild(overlay);
  }
  void TearDown() override {
    globals.reset();
    RenderTest::TearDown();
  }

  void tickLayer(double step) {
    engine->timer->previousFrameStart = 0.0;
    engine->timer->frameStart = step;
    layer.tick(0.0, 0.0);
  }
  std::vector<Draw> drawAt(float progress) {
    overlay->progress = overlay->target = progress;
    device->clearRecords();
    layer.render();
    return device->draws();
  }

  std::unique_ptr<Global> globals;
  Context layer;
  TransitionOverlay* overlay = nullptr;
};

TEST_F(TransitionOverlayTest, ProgressFollowsTheTargetOnTheLayersClock) {
  overlay->target = 1.0f;
  for (int i = 0; i < 3; ++i) tickLayer(0.25);
  EXPECT_FLOAT_EQ(0.75f, overlay->progress);
  tickLayer(0.25);
  EXPECT_FLOAT_EQ(1.0f, overlay->progress);
  // The layer's clock caps a long frame at half a second.
  overlay->target = 0.0f;
  tickLayer(3.0);
  EXPECT_FLOAT_EQ(0.5f, overlay->progress);
  tickLayer(0.5);
  EXPECT_FLOAT_EQ(0.0f, overlay->progress);

  // Progress 0 draws nothing, even with a target above it.
  overlay->target = 0.5f;
  device->clearRecords();
  layer.render();
  EXPECT_TRUE(device->draws().empty());
  // Both set to 1 cover at once and stay.
  overlay->progress = overlay->target = 1.0f;
  tickLayer(0.25);
  EXPECT_FLOAT_EQ(1.0f, overlay->progress);
  device->clearRecords();
  layer.render();
  EXPECT_EQ(6u, device->draws().size());
}

TEST_F(TransitionOverlayTest, TwoArmsHalfATurnApartEachABandAndTwoSoftEdges) {
  const std::vector<Draw> draws = drawAt(0.5f);
  ASSERT_EQ(6u, draws.size());
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const Draw& draw = draws[i];
    EXPECT_EQ(platform::D3DPT_TRIANGLESTRIP, draw.type);
    EXPECT_EQ(254u, draw.primitiveCount);
    ASSERT_EQ(256u, draw.vertices.size());
    EXPECT_EQ(nullptr, draw.texture);
    // The vertices' colours reach the screen.
    EXPECT_EQ(platform::D3DTOP_MODULATE, draw.colorOp);
    EXPECT_EQ(platform::D3DTOP_MODULATE, draw.alphaOp);
    // The band first, opaque; then the edges, blended.
    EXPECT_EQ(i % 3 != 0, draw.alphaBlend) << i;
  }
  // The same strips under rolls a quarter and five quarters of a half turn.
  const float half = std::sqrt(0.5f);
  EXPECT_NEAR(half, std::abs(draws[0].world.m[0][0]), 1e-5f);
  EXPECT_NEAR(half, std::abs(draws[0].world.m[0][1]), 1e-5f);
  EXPECT_NEAR(-draws[0].world.m[0][0], draws[3].world.m[0][0], 1e-5f);
  EXPECT_NEAR(-draws[0].world.m[0][1], draws[3].world.m[0][1], 1e-5f);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(draws[0].vertices[v].x, draws[3].vertices[v].x);

  // Colours: the band black, the outer edge clear outside, the inner edge clear inside.
  for (int v = 0; v < 256; v += 2) {
    EXPECT_EQ(0xff000000u, draws[0].vertices[v].color);
    EXPECT_EQ(0xff000000u, draws[0].vertices[v + 1].color);
    EXPECT_EQ(0x00000000u, draws[1].vertices[v].color);
    EXPECT_EQ(0xff000000u, draws[1].vertices[v + 1].color);
    EXPECT_EQ(0xff000000u, draws[2].vertices[v].color);
    EXPECT_EQ(0x00000000u, draws[2].vertices[v + 1].color);
  }
}

TEST_F(TransitionOverlayTest, TheSpiralGrowsInwardsThenWidensToAFullBand) {
  struct Case {
    float progress;
    float outerStart;  // the band's outer radius at the arm's outer end
    float innerEnd;    // its radius at the arm's inner end
  };
  const Case cases[] = {
      // Half the arm's length at a quarter: it ends one turn in, half way to the centre.
      {0.25f, CORNER + 18.75f, CORNER / 2.0f},
      {0.5f, CORNER + 37.5f, 0.0f},
      {1.0f, CORNER + 75.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const std::vector<Draw> draws = drawAt(c.progress);
    ASSERT_EQ(6u, draws.size());
    const auto& band = draws[0].vertices;
    const auto& outer = draws[1].vertices;
    const auto& inner = draws[2].vertices;
    // Just beyond the corner, starting along +x.
    EXPECT_NEAR(c.outerStart, radiusOf(band[0]), 1e-3f) << c.progress;
    EXPECT_GT(radiusOf(band[0]), CORNER);
    EXPECT_NEAR(0.0f, band[0].y, 1e-3f);
    // The inner end tapers to nothing before the second half widens it.
    EXPECT_NEAR(c.innerEnd, radiusOf(band[254]), 1e-3f) << c.progress;
    EXPECT_NEAR(c.innerEnd, radiusOf(band[255]), 1e-3f) << c.progress;
    if (c.innerEnd > 0.0f) {
      EXPECT_NEAR(0.0f, std::atan2(band[254].y, band[254].x), 1e-3f);
    }
    // The soft edges: a quarter of the band's width beyond it, and a unit inside it.
    const float width = radiusOf(band[0]) - radiusOf(band[1]);
    EXPECT_NEAR(150.0f * c.progress, width, 1e-3f);
    EXPECT_NEAR(radiusOf(band[0]) + width / 4.0f, radiusOf(outer[0]), 1e-3f);
    EXPECT_NEAR(radiusOf(band[0]) - 1.0f, radiusOf(outer[1]), 1e-3f);
    EXPECT_NEAR(radiusOf(band[1]) + 1.0f, radiusOf(inner[0]), 1e-3f);
    EXPECT_NEAR(radiusOf(band[1]) - width / 4.0f, radiusOf(inner[1]), 1e-3f);
  }

  // At full progress the band is 150 wide along its whole length, down to where it meets the centre.
  const std::vector<Draw> full = drawAt(1.0f);
  const auto& band = full[0].vertices;
  int measured = 0;
  for (int v = 0; v < 256; v += 2) {
    const float outerRadius = radiusOf(band[v]);
    if (outerRadius < 150.0f) {
      EXPECT_EQ(0.0f, radiusOf(band[v + 1])) << v;
      continue;
    }
    EXPECT_NEAR(150.0f, outerRadius - radiusOf(band[v + 1]), 1e-3f) << v;
    ++measured;
  }
  EXPECT_GT(measured, 90);
}

TEST_F(TransitionOverlayTest, LowDetailDrawsHardEdgedBandsOnly) {
  globals->gameConfiguration->detail = 0;
  const std::vector<Draw> draws = drawAt(1.0f);
  ASSERT_EQ(2u, draws.size());
  for (const Draw& draw : draws) {
    EXPECT_FALSE(draw.alphaBlend);
    EXPECT_EQ(0xff000000u, draw.vertices[0].color);
    EXPECT_EQ(0xff000000u, draw.vertices[1].color);
  }
}

}  // namespace
