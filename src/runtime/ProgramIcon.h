#pragma once
// The window's icon until the asset builder supplies one: a small ship drawn in code, pointing up,
// over a transparent background.

#include "core/PixelImage.h"

class ProgramIcon {
 public:
  static constexpr int SIZE = 32;

  // The icon, SIZE by SIZE, A8R8G8B8 rows from the top.
  static PixelImage draw();
};
