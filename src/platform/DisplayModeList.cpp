/*
 * Translates SDL's modes into Direct3D ones, then sorts them and drops duplicates once, in the
 * constructor. The lookups then scan one vector that holds all formats, and mode numbers count
 * only the entries of the format asked for.
 */
#include "platform/DisplayModeList.h"

#include <SDL_pixels.h>

#include <algorithm>
#include <tuple>

namespace platform {

DisplayModeList::DisplayModeList(const std::vector<SourceMode>& sourceModes) {
  for (const SourceMode& source : sourceModes) {
    D3DFORMAT format = displayFormatOf(source.pixelFormat);
    // Modes without a Direct3D format or a real size are left out. An unusable refresh rate does
    // not disqualify a mode: a negative one becomes 0.
    if (format == D3DFMT_UNKNOWN || source.width <= 0 || source.height <= 0) continue;
    modes.push_back(D3DDISPLAYMODE{static_cast<UINT>(source.width), static_cast<UINT>(source.height),
                                   static_cast<UINT>(std::max(0, source.refreshRate)), format});
  }
  // Format leads the key, so each format's modes lie together. One key serves both steps, because
  // unique removes only neighbours and relies on the sort to bring equal modes together.
  auto key = [](const D3DDISPLAYMODE& mode) {
    return std::make_tuple(mode.Format, mode.Width, mode.Height, mode.RefreshRate);
  };
  std::sort(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  modes.erase(std::unique(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) == key(b); }),
              modes.end());
}

D3DFORMAT DisplayModeList::displayFormatOf(std::uint32_t sdlPixelFormat) {
  // FourCC codes carry no layout or bit count, so they must go before the macros below read those
  // fields.
  if (sdlPixelFormat == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(sdlPixelFormat)) return D3DFMT_UNKNOWN;
  int bits = SDL_BITSPERPIXEL(sdlPixelFormat);
  if (SDL_ISPIXELFORMAT_PACKED(sdlPixelFormat)) {
    switch (SDL_PIXELLAYOUT(sdlPixelFormat)) {
      case SDL_PACKEDLAYOUT_8888:
        return bits >= 24 ? D3DFMT_X8R8G8B8 : D3DFMT_UNKNOWN;
      case SDL_PACKEDLAYOUT_565:
        return D3DFMT_R5G6B5;
      case SDL_PACKEDLAYOUT_1555:
      case SDL_PACKEDLAYOUT_5551:
        // SDL counts 15 bits without alpha and 16 with it.
        return bits == 15 || bits == 16 ? D3DFMT_X1R5G5B5 : D3DFMT_UNKNOWN;
      case SDL_PACKEDLAYOUT_2101010:
        return D3DFMT_A2R10G10B10;
      default:
        return D3DFMT_UNKNOWN;
    }
  }
  if (SDL_ISPIXELFORMAT_ARRAY(sdlPixelFormat) && bits == 24) return D3DFMT_X8R8G8B8;
  return D3DFMT_UNKNOWN;
}

UINT DisplayModeList::count(D3DFORMAT format) const {
  return static_cast<UINT>(
      std::count_if(modes.begin(), modes.end(), [&](const auto& mode) { return mode.Format == format; }));
}

bool DisplayModeList::get(D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) const {
  for (const D3DDISPLAYMODE& candidate : modes) {
    if (candidate.Format != format) continue;
    if (index == 0) {
      // A null mode still answers whether the index exists.
      if (mode) *mode = candidate;
      return true;
    }
    --index;
  }
  return false;
}

}  // namespace platform
