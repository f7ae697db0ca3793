/*
 * Drives the engine's debug overlay on a recording graphics device and checks what comes out in
 * two ways: texts are looked up in the debug font's cache, graphs are read back as untextured line
 * strips. A test writes known clock values, counters or history slots into the engine, calls
 * drawOverlay with a level, then compares. The level is a bit mask: 1 gives the frame line, 2 the
 * clock, timings, counters and input, 4 the graphs. The last test goes through a whole engine
 * frame instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "render/Camera.h"
#include "render/Console.h"
#include "render/DebugOverlay.h"
#include "render/FontCache.h"
#include "render/FontGDI.h"
#include "runtime/XafAudio.h"
#include "runtime/XafInput.h"
#include "runtime/XafTimer.h"
#include "support/RenderTestSupport.h"

namespace {

class DebugOverlayTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    console = dynamic_cast<Console*>(engine->pConsole);
    ASSERT_NE(nullptr, console);
    console->onPresentationRestored();
    view = console->pCamera->getViewRect(0.0f);
    engine->bRelease = false;
  }

  // Clears the device records first, so lineStrips sees only the draws of this call. A missing
  // overlay function fails the test here, but the ASSERT leaves only this helper and the caller
  // runs on.
  void drawOverlay(std::int32_t level) {
    engine->debugLevel = level;
    device->clearRecords();
    ASSERT_NE(nullptr, engine->drawDebugOverlay);
    engine->drawDebugOverlay(*engine);
  }
  // Asks the font cache, not the draw records, so a text drawn earlier in the same test and still
  // cached counts as drawn too.
  bool drawn(const UString& text) {
    return static_cast<FontGDI*>(engine->pDebugFont)->pFontCache->findText(text) != nullptr;
  }
  // The untextured line strips drawn, in order.
  std::vector<const platform::RecordingGraphicsDevice::DrawRecord*> lineStrips() const {
    // The pointers lead into the device's own records, so they must be used before the next
    // clearRecords.
    std::vector<const platform::RecordingGraphicsDevice::DrawRecord*> strips;
    for (const auto& draw : device->draws())
      if (draw.type == platform::D3DPT_LINESTRIP && !draw.texture) strips.push_back(&draw);
    return strips;
  }

  Console* console = nullptr;
  WorldRect view;
};

TEST(DebugOverlayScale, TheMemoryScaleHalvesUntilTheTotalFits) {
  struct Case {
    double megabytes;
    float height, scale;
  };
  // The scale starts at 16 units per megabyte and halves while megabytes times scale exceeds the
  // height. An exact fit is kept: 30 MB at 16 is 480 and stays, 60 MB at 8 is 480 too, but 61 MB
  // would need 488 and drops to 4.
  const Case cases[] = {{40.0, 480.0f, 8.0f},  {30.0, 480.0f, 16.0f}, {0.0, 480.0f, 16.0f},
                        {100.0, 480.0f, 4.0f}, {61.0, 480.0f, 4.0f},  {60.0, 480.0f, 8.0f}};
  for (const Case& c : cases) EXPECT_EQ(c.scale, DebugOverlay::memoryScale(c.megabytes, c.height)) << c.megabytes;
}

TEST_F(DebugOverlayTest, BitOneDrawsTheFrameLine) {
  // The average is the total work time over the frames: 0.02 s / 4 = 5 ms. The first fps figure is
  // the inverse of the time from tick to HUD start: 1 / 0.01 s = 100.
  engine->frameNumber = 4;
  engine->totalWorkTime = 0.02;
  engine->tickStartTime = 1.0;
  engine->hudStartTime = 1.01;
  engine->measuredFps = 50.0;
  engine->timer->lateness = 0.002;
  drawOverlay(1);
  const double audio = engine->pXafAudio ? engine->pXafAudio->getSystem().getCPU() : 0.0;
  EXPECT_TRUE(drawn(formatString(u"frame: fps=100.0(forced=50.0), avg=5.0ms, accuracy=2.0ms, audio=%.2lf%%", audio)));
  EXPECT_FALSE(drawn(u"global clock: 0.000 , delta 0.000"));
  EXPECT_TRUE(lineStrips().empty());
}

TEST_F(DebugOverlayTest, BitTwoDrawsTheClockTimingsCountersAndInput) {
  engine->tickStartTime = 2.0;
  // Half-way values: the truncation to milliseconds does not hang on a rounding error.
  engine->consoleStartTime = 2.0045;
  // Each stage lasts until the next one starts: tick 4.5 ms, console 2.5, render 10.5. They print
  // as 4, 2 and 10, cut off and not rounded.
  engine->renderStartTime = 2.0070;
  engine->hudStartTime = 2.0175;
  engine->hudTime = 0.0015;
  // These belong to the end of the previous turn, hence the values below 2.0: present 3.2 ms, wait
  // 17.3 ms, and misc is the gap from frameEndTime to frameStartTime, 79.5 ms.
  engine->presentStartTime = 1.9;
  engine->waitStartTime = 1.9032;
  engine->frameEndTime = 1.9205;
  engine->frameStartTime = 2.0;
  engine->keptCounters = {3, 5, 120, 2, 7, 1, 9};
  engine->timer->frameStart = 12.5;
  XafInput* input = engine->pXafInput;
  input->keyState.fill(0);
  input->keyState[256 + 48 * 1 + 16 + 2] = 0x80;  // joystick slot 1, button 2
  input->keyState[256 + 48 * 1 + 16 + 31] = 0x80;
  drawOverlay(2);
  EXPECT_TRUE(drawn(formatString(u"global clock: 12.500 , delta %.3lf", engine->getDebugFrameStep())));
  EXPECT_TRUE(drawn(u"tick( 4ms), console( 2ms), render(10ms), hud( 1ms), present( 3ms), timerwait(17ms), misc(79ms)"));
  EXPECT_TRUE(drawn(u"3/5 renderables, 120 vertices, 2 vbuffer writes, 7 update visuals, 1 invXforms, 9 collisions"));
  EXPECT_TRUE(
      drawn(formatString(u"inputMode %d. mouse: %.3lf,%.3lf,%.3lf", input->inputMode, double(input->pointerPosition.x),
                         double(input->pointerPosition.y), double(input->pointerPosition.z))));
  EXPECT_TRUE(drawn(u"button:    |   "));
  EXPECT_TRUE(drawn(u"joystick 1: analogue=(0.000,0.000) pad=(0.000,0.000) buttonPresses: 2 31 "));
  EXPECT_TRUE(drawn(u"joystick 3: analogue=(0.000,0.000) pad=(0.000,0.000) buttonPresses: "));
  EXPECT_FALSE(drawn(u"frame: fps=100.0(forced=50.0), avg=5.0ms, accuracy=2.0ms, audio=0.00%"));
}

TEST_F(DebugOverlayTest, BitFourDrawsTheWorkTimeAndTheStackedMemoryGraphs) {
  // The histories are rings of 512 slots indexed by the frame number: 600 - 512 = 88.
  engine->frameNumber = 600;  // slot 88
  engine->workTimeHistory[88] = 17;
  engine->workTimeHistory[87] = 5;
  engine->timer->frameInterval = 1.0 / 60.0;
  const std::int32_t megabyte = 1048576;
  engine->textureBytesHistory[88] = 4 * megabyte;
  engine->imageBytesHistory[88] = 1 * megabyte;
  engine->streamBytesHistory[88] = 2 * megabyte;
  engine->sampleBytesHistory[88] = 3 * megabyte;
  engine->textureBytesHistory[87] = 2 * megabyte;
  drawOverlay(4);

  const auto strips = lineStrips();
  // One strip for the work time, one for the target line and four for memory, in that order.
  ASSERT_EQ(6u, strips.size());
  const auto& work = strips[0]->vertices;
  ASSERT_EQ(512u, work.size());
  // The newest slot sits at the right edge and older ones follow leftwards, one unit per frame and
  // one unit of height per millisecond.
  EXPECT_FLOAT_EQ(view.right, work[0].x);
  EXPECT_FLOAT_EQ(view.bottom + 17.0f, work[0].y);
  EXPECT_FLOAT_EQ(view.right - 1.0f, work[1].x);
  EXPECT_FLOAT_EQ(view.bottom + 5.0f, work[1].y);
  EXPECT_FLOAT_EQ(view.bottom, work[2].y);
  EXPECT_EQ(0xffff0000u, work[0].color);
  const auto& target = strips[1]->vertices;
  ASSERT_EQ(2u, target.size());
  EXPECT_FLOAT_EQ(view.right - 512.0f, target[0].x);
  EXPECT_NEAR(view.bottom + 1000.0f / 60.0f, target[0].y, 1e-3);
  EXPECT_EQ(0x80ff0000u, target[0].color);
  EXPECT_TRUE(drawn(u"17ms"));

  const float scale = DebugOverlay::memoryScale(10.0, view.top - view.bottom);
  // Each series is drawn on top of the sum of those before it: 4, 4 + 1, 5 + 2, 7 + 3. The last
  // one is therefore the total and the only opaque line.
  const float stacked[4] = {4, 5, 7, 10};  // tex, + image, + stream, + sfx
  const std::uint32_t colors[4] = {0x8000ff00u, 0x8000ff00u, 0x8000ff00u, 0xff00ff00u};
  for (int k = 0; k < 4; ++k) {
    const auto& series = strips[2 + k]->vertices;
    ASSERT_EQ(512u, series.size());
    EXPECT_FLOAT_EQ(view.bottom + scale * stacked[k], series[0].y) << k;
    EXPECT_FLOAT_EQ(view.bottom + scale * 2.0f, series[1].y) << k;  // only the textures one turn before
    EXPECT_EQ(colors[k], series[0].color);
  }
  for (const char16_t* label : {u"tex 4.0", u"image 1.0", u"stream 2.0", u"sfx 3.0", u"10.0MB"})
    EXPECT_TRUE(drawn(label)) << toUtf8(label);
}

TEST_F(DebugOverlayTest, TheTurnDrawsTheOverlayOnlyWithADebugLevel) {
  engine->debugLevel = 0;
  device->clearRecords();
  engine->frame(nullptr);
  EXPECT_TRUE(lineStrips().empty());
  engine->debugLevel = 4;
  device->clearRecords();
  engine->frame(nullptr);
  EXPECT_EQ(6u, lineStrips().size());
}

}  // namespace
