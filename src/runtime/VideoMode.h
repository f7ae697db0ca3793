#pragma once
// One display size the adapter offers, with its aspect ratio reduced for display ("1280x1024
// (5:4)"). The graphics service keeps them as the children of its mode list, in ascending order,
// for the video options. Not registered: it reports XafBase's class.

#include <cstdint>

#include "core/UString.h"
#include "core/XafBase.h"

class VideoMode : public XafBase {
 public:
  // Stores the size and reduces its aspect ratio.
  VideoMode(std::int32_t width, std::int32_t height);

  // "%dx%d" when the aspect did not reduce, else "%dx%d (%d:%d)".
  UString describe() const;

  std::int32_t width;
  std::int32_t height;
  std::int32_t aspectX;
  std::int32_t aspectY;
};
