#pragma once
// What the file manager knows of one file held in an archive (or, while archives are being built,
// of one file recorded for an archive).

#include <cstdint>

#include "core/UString.h"

struct WadEntry {
  UString name;     // the name callers open it by, such as "gfx/gui/game/mousepointer.tga"
  UString wadName;  // the archive that holds it (or will hold it)
  std::int32_t offset = 0;
  std::int32_t size = 0;        // its length once decompressed
  std::int32_t storedSize = 0;  // its length in the archive; equal to size when stored plainly

  bool isCompressed() const { return storedSize != size; }
};
