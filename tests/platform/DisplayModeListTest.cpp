/*
 * Checks how the modes SDL reports become the per-format lists that Direct3D callers count and
 * index. The first test builds a list from made-up modes, so the result does not depend on the
 * monitor; the second checks the pixel format translation on which that grouping rests.
 */
#include "platform/DisplayModeList.h"

#include <SDL_pixels.h>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;

TEST(DisplayModeList, ListsModesByFormatInAscendingOrderWithoutDuplicates) {
  // SDL reports the largest modes first; the same size may come at several rates and depths.
  DisplayModeList list({{1920, 1080, 60, SDL_PIXELFORMAT_RGB888},
                        {1920, 1080, 50, SDL_PIXELFORMAT_RGB888},
                        {1280, 1024, 60, SDL_PIXELFORMAT_RGB888},
                        {1280, 720, 60, SDL_PIXELFORMAT_ARGB8888},
                        {1280, 720, 60, SDL_PIXELFORMAT_RGB888},
                        {1024, 768, 60, SDL_PIXELFORMAT_RGB565},
                        {800, 600, 60, SDL_PIXELFORMAT_RGB555},
                        {640, 480, 0, SDL_PIXELFORMAT_RGB24},
                        {320, 200, 60, SDL_PIXELFORMAT_INDEX8}});
  std::vector<std::vector<UINT>> x8r8g8b8;
  for (UINT i = 0; i < list.count(D3DFMT_X8R8G8B8); ++i) {
    D3DDISPLAYMODE mode{};
    ASSERT_TRUE(list.get(D3DFMT_X8R8G8B8, i, &mode));
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    x8r8g8b8.push_back({mode.Width, mode.Height, mode.RefreshRate});
  }
  // Six of the modes count as X8R8G8B8, but five remain: 1280 × 720 at 60 comes once with alpha
  // and once without, and both translate to the same format. The order is by width, then height,
  // then rate, and a rate of 0 is kept as it is.
  const std::vector<std::vector<UINT>> expected = {
      {640, 480, 0}, {1280, 720, 60}, {1280, 1024, 60}, {1920, 1080, 50}, {1920, 1080, 60}};
  EXPECT_EQ(x8r8g8b8, expected);
  // Modes with an alpha channel are listed under X8R8G8B8, so asking for the alpha format finds
  // nothing.
  EXPECT_EQ(list.count(D3DFMT_A8R8G8B8), 0u);
  EXPECT_EQ(list.count(D3DFMT_R5G6B5), 1u);
  EXPECT_EQ(list.count(D3DFMT_X1R5G5B5), 1u);
  D3DDISPLAYMODE mode{};
  // Five entries make 4 the last valid index; the index one past the end is refused.
  EXPECT_FALSE(list.get(D3DFMT_X8R8G8B8, 5, &mode));
  EXPECT_FALSE(list.get(D3DFMT_R5G6B5, 1, &mode));
}

TEST(DisplayModeList, DisplayFormatsOfSdlPixelFormats) {
  EXPECT_EQ(DisplayModeList::displayFormatOf(SDL_PIXELFORMAT_RGB888), D3DFMT_X8R8G8B8);
  EXPECT_EQ(DisplayModeList::displayFormatOf(SDL_PIXELFORMAT_BGRA8888), D3DFMT_X8R8G8B8);
  EXPECT_EQ(DisplayModeList::displayFormatOf(SDL_PIXELFORMAT_RGB565), D3DFMT_R5G6B5);
  EXPECT_EQ(DisplayModeList::displayFormatOf(SDL_PIXELFORMAT_ARGB1555), D3DFMT_X1R5G5B5);
  EXPECT_EQ(DisplayModeList::displayFormatOf(SDL_PIXELFORMAT_ARGB2101010), D3DFMT_A2R10G10B10);
  // Formats without a display counterpart, such as 12-bit colour or YUV, give D3DFMT_UNKNOWN; a
  // pixel format need not be known to be asked about.
  EXPECT_EQ(DisplayModeList::displayFormatOf(SDL_PIXELFORMAT_RGB444), D3DFMT_UNKNOWN);
  EXPECT_EQ(DisplayModeList::displayFormatOf(SDL_PIXELFORMAT_YV12), D3DFMT_UNKNOWN);
  EXPECT_EQ(DisplayModeList::displayFormatOf(SDL_PIXELFORMAT_UNKNOWN), D3DFMT_UNKNOWN);
}
