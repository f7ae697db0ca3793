#pragma once
// The layout values that mirror a screen for the reading order of the current language: the sign
// to multiply x positions with, the text flags (FontQuad's: 1 top, 2 left, 4 horizontal centre,
// 8 right, 16 vertical centre, 32 bottom) of the start and end edges, and the caption locations
// (numeric-keypad positions) of the start and end sides. Every menu sets them when it is built;
// the screens, the HUD and the career screens read them.

#include <cstdint>

struct ReadingOrderLayout {
  // The values of a reading order: left to right (false) or right to left (true).
  static ReadingOrderLayout forReadingOrder(bool bRightToLeft);

  std::int32_t layoutSign = 1;
  float layoutSignF = 1.0f;
  std::int32_t alignStart = 2;
  std::int32_t alignEnd = 8;
  std::int32_t alignTopStart = 3;
  std::int32_t alignTopEnd = 9;
  std::int32_t alignMiddleStart = 18;
  std::int32_t alignMiddleEnd = 24;
  std::int32_t alignBottomStart = 34;
  std::int32_t alignBottomEnd = 40;
  std::int32_t captionStart = 4;
  std::int32_t captionEnd = 6;

  bool operator==(const ReadingOrderLayout&) const = default;
};
