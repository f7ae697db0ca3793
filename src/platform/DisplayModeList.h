#pragma once
// The adapter's display modes by Direct3D format, built from the modes SDL reports for a display.
// Each format lists its modes in ascending order of width, height and refresh rate, without
// duplicates; a display mode counts for the Direct3D format of the same channel layout (a 24- or
// 32-bit mode for D3DFMT_X8R8G8B8, as Direct3D never lists display modes with alpha).

#include <cstdint>
#include <vector>

#include "platform/GraphicsTypes.h"

namespace platform {

class DisplayModeList {
 public:
  // One mode as SDL_DisplayMode gives it; pixelFormat is an SDL_PIXELFORMAT_ value.
  struct SourceMode {
    int width;
    int height;
    int refreshRate;
    std::uint32_t pixelFormat;
  };

  DisplayModeList() = default;
  explicit DisplayModeList(const std::vector<SourceMode>& sourceModes);

  // The Direct3D display format of an SDL pixel format; D3DFMT_UNKNOWN when none matches.
  static D3DFORMAT displayFormatOf(std::uint32_t sdlPixelFormat);

  // Number of modes listed in format.
  UINT count(D3DFORMAT format) const;
  // Mode number index of format; false when there is no such mode.
  bool get(D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) const;

 private:
  std::vector<D3DDISPLAYMODE> modes;
};

}  // namespace platform
