// The zone warning rings on the headless engine: the tape's repeats and radii, the segment count
// by detail level, the label, the turn, the fade from the timer before each advance, the label
// fading in step, the deletion, and the two variants' texts and colours.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EffectArtTest.h"
#include "effects/DangerZoneStrip.h"
#include "effects/SafeZoneStrip.h"
#include "effects/WarningStrip.h"
#include "render/SegmentedQuad.h"
#include "render/TextLabel.h"

namespace {

constexpr UColor PURPLE(0xff8000ffu);

using WarningStripTest = EffectArtTest;

}  // namespace

TEST_F(WarningStripTest, TheTapeRepeatsOncePer256UnitsOfCircumferenceInQuarterSteps) {
  struct Case {
    float radius;
    float repeats;
  };
  // c = 2πR: 62.8 (none), 64.1 (a quarter), 628.3 (9 quarters), 1608.5 (25 quarters).
  for (const Case c :
       {Case{0.0f, 0.0f}, Case{10.0f, 0.0f}, Case{10.2f, 0.25f}, Case{100.0f, 2.25f}, Case{256.0f, 6.25f}}) {
    SCOPED_TRACE(c.radius);
    EXPECT_EQ(c.repeats, WarningStrip::textureRepeats(c.radius));
    WarningStrip strip(Vector3f(), c.radius, PURPLE, u"ZONE");
    const VertexBuffer& buffer = strip.ring->vertexBuffer;
    EXPECT_FLOAT_EQ(c.repeats, buffer.vertexData[buffer.vertices - 1].u) << "the closing pair ends the repeats";
  }
}

TEST_F(WarningStripTest, TheRingHas64SegmentsOr32OnLowDetailWithTheTapeCentredOnTheRadius) {
  for (const bool bHigh : {true, false}) {
    SCOPED_TRACE(bHigh);
    graphics->bTextShadows = bHigh;
    WarningStrip strip(Vector3f(30.0f, -40.0f, 0.0f), 100.0f, PURPLE, u"ZONE");
    const int segments = bHigh ? 64 : 32;
    EXPECT_EQ(segments, strip.ring->segmentCount);
    const auto draws = drawsOf(strip);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(std::size_t(2 * segments + 2), draws[0].vertices.size());
    // Pair 0 on the +x axis: the tape's 16 rows from radius 108 to 92.
    EXPECT_FLOAT_EQ(108.0f, draws[0].vertices[0].x);
    EXPECT_FLOAT_EQ(92.0f, draws[0].vertices[1].x);
    EXPECT_EQ(PURPLE, strip.color);
    EXPECT_EQ(Vector3f(30.0f, -40.0f, 0.0f), strip.position);
    EXPECT_GT(draws.size(), 1u) << "the label is drawn after the ring";
  }
}

TEST_F(WarningStripTest, TheLabelIsCentredBothWaysInTheRingsColour) {
  WarningStrip strip(Vector3f(5.0f, 6.0f, 0.0f), 50.0f, PURPLE, u"ZONE");
  ASSERT_EQ(strip.label.get(), strip.firstChild);
  EXPECT_EQ(u"ZONE", strip.label->text);
  EXPECT_EQ(font.get(), strip.label->pFont);
  EXPECT_EQ(0x15, strip.label->flags);
  EXPECT_FALSE(strip.label->bShadow);
  EXPECT_EQ(PURPLE, strip.label->color);
  EXPECT_EQ(Vector3f(5.0f, 6.0f, 0.0f), strip.label->position);
  EXPECT_EQ(-1, strip.objectUID);
}

TEST_F(WarningStripTest, FadesByTheTimerBeforeEachAdvanceInStepWithItsLabelAndGoesAfterThreeSeconds) {
  WarningStrip strip(Vector3f(), 50.0f, PURPLE, u"ZONE");
  const double dt = 0.25;
  // The ring's alpha in ticks 0 .. 12: timers 0, 0.25, … 3.0 before each advance.
  const std::vector<int> expected = {0, 127, 255, 255, 255, 255, 255, 255, 255, 255, 255, 127, 0};
  int labelAlphaBefore = -1;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    strip.tick(static_cast<double>(i) * dt, dt);
    EXPECT_EQ(expected[i], strip.color.getAlpha());
    if (labelAlphaBefore >= 0) {
      EXPECT_EQ(labelAlphaBefore, strip.color.getAlpha()) << "the label leads the ring by one tick";
    }
    EXPECT_NEAR(0.125 * dt * static_cast<double>(i + 1), strip.rotation.z, 1e-5);
    EXPECT_EQ(i == expected.size() - 1, strip.bDeleted) << "deleted once the timer passes 3 s";
    if (strip.label) labelAlphaBefore = strip.label->color.getAlpha();
  }
  EXPECT_FALSE(strip.label) << "the label ended with its lifetime";
}

TEST_F(WarningStripTest, SafeAndDangerZonesPresetTheirTextAndColour) {
  SafeZoneStrip safe(Vector3f(), 40.0f);
  DangerZoneStrip danger(Vector3f(), 40.0f);
  EXPECT_EQ(u"SAFE ZONE", safe.label->text);
  EXPECT_EQ(UColor(0xff00ff00u), safe.color);
  EXPECT_EQ(u"DANGER ZONE!", danger.label->text);
  EXPECT_EQ(UColor(0xffffad00u), danger.color);
  EXPECT_EQ(UColor(0xffffad00u), danger.label->color);
}
