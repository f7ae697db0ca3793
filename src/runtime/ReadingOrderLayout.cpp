#include "runtime/ReadingOrderLayout.h"

ReadingOrderLayout ReadingOrderLayout::forReadingOrder(bool bRightToLeft) {
  ReadingOrderLayout layout;  // left to right
  if (!bRightToLeft) return layout;
  // Right to left swaps the start and end edges (left 2 and right 8) and sides (4 and 6).
  layout.layoutSign = -1;
  layout.layoutSignF = -1.0f;
  layout.alignStart = 8;
  layout.alignEnd = 2;
  layout.alignTopStart = 9;
  layout.alignTopEnd = 3;
  layout.alignMiddleStart = 24;
  layout.alignMiddleEnd = 18;
  layout.alignBottomStart = 40;
  layout.alignBottomEnd = 34;
  layout.captionStart = 6;
  layout.captionEnd = 4;
  return layout;
}
