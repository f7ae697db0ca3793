/*
 * Checks how VideoMode reduces a width and height to an aspect ratio, first through the text of
 * describe() and then through aspectX and aspectY close to the edges of the matching tolerance.
 */
#include <gtest/gtest.h>

#include "core/TextUtils.h"
#include "runtime/VideoMode.h"

namespace {

TEST(VideoMode, DescriptionsNameTheReducedAspect) {
  struct Case {
    int width, height;
    const char* description;
  };
  // Sizes near no known ratio, such as 1024x600 at about 1.707, are described by size alone, and a
  // height of 0 must end there too.
  const Case cases[] = {
      {1280, 1024, "1280x1024 (5:4)"},  {640, 480, "640x480 (4:3)"},
      {720, 480, "720x480 (3:2)"},      {1280, 800, "1280x800 (16:10)"},
      {800, 480, "800x480 (5:3)"},      {1366, 768, "1366x768 (16:9)"},
      {1920, 1080, "1920x1080 (16:9)"}, {1600, 800, "1600x800 (2:1)"},
      {1024, 600, "1024x600"},          {2560, 1080, "2560x1080"},
      {480, 480, "480x480 (1:1)"},      {3840, 1080, "3840x1080"},
      {1152, 864, "1152x864 (4:3)"},    {100, 0, "100x0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.description, toUtf8(VideoMode(c.width, c.height).describe())) << c.width << "x" << c.height;
  }
}

TEST(VideoMode, RatiosOnlyNearTheTruncatedConstantsMatch) {
  // 4/3 is 1.3333, within 0.01 of 1.33; 1.345 is not, and 1.7 falls between 1.66 and 1.77.
  EXPECT_EQ(4, VideoMode(1024, 768).aspectX);
  // Without a match aspectX keeps the full width.
  EXPECT_EQ(1345, VideoMode(1345, 1000).aspectX);
  EXPECT_EQ(1700, VideoMode(1700, 1000).aspectX);
  // 1.765 is within 0.01 of 1.77 but not of 1.66.
  const VideoMode wide(1765, 1000);
  EXPECT_EQ(16, wide.aspectX);
  EXPECT_EQ(9, wide.aspectY);
}

}  // namespace
