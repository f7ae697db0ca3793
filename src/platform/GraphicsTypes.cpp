/*
 * Stateless helpers for result codes, pixel formats, vertex counts and matrices. The set of
 * texture formats is defined by which formats have a nonzero pixel size, and packing and unpacking
 * handle that same set. Packing drops low bits and unpacking fills them back in from the high
 * ones, so a colour may change slightly on its first trip through a narrow format but not on later
 * ones.
 */
#include "platform/GraphicsTypes.h"

namespace platform {

const char* DXGetErrorString(HRESULT result) {
  struct Entry {
    HRESULT code;
    const char* name;
  };
  static constexpr Entry names[] = {
      {D3D_OK, "S_OK"},
      {S_FALSE, "S_FALSE"},
      {E_FAIL, "E_FAIL"},
      {E_NOTIMPL, "E_NOTIMPL"},
      {E_NOINTERFACE, "E_NOINTERFACE"},
      {E_POINTER, "E_POINTER"},
      {E_ABORT, "E_ABORT"},
      {E_UNEXPECTED, "E_UNEXPECTED"},
      {E_ACCESSDENIED, "E_ACCESSDENIED"},
      {E_HANDLE, "E_HANDLE"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
      {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
      {D3DERR_UNSUPPORTEDCOLORARG, "D3DERR_UNSUPPORTEDCOLORARG"},
      {D3DERR_UNSUPPORTEDALPHAOPERATION, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
      {D3DERR_UNSUPPORTEDALPHAARG, "D3DERR_UNSUPPORTEDALPHAARG"},
      {D3DERR_TOOMANYOPERATIONS, "D3DERR_TOOMANYOPERATIONS"},
      {D3DERR_CONFLICTINGTEXTUREFILTER, "D3DERR_CONFLICTINGTEXTUREFILTER"},
      {D3DERR_UNSUPPORTEDFACTORVALUE, "D3DERR_UNSUPPORTEDFACTORVALUE"},
      {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE"},
      {D3DERR_UNSUPPORTEDTEXTUREFILTER, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
      {D3DERR_CONFLICTINGTEXTUREPALETTE, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
      {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
      {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
      {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
      {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
      {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
      {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
      {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
      {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE"},
      {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
      {D3DERR_DRIVERINVALIDCALL, "D3DERR_DRIVERINVALIDCALL"},
      {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING"},
      {D3DERR_DEVICEREMOVED, "D3DERR_DEVICEREMOVED"},
      {D3DXERR_CANNOTMODIFYINDEXBUFFER, "D3DXERR_CANNOTMODIFYINDEXBUFFER"},
      {D3DXERR_INVALIDMESH, "D3DXERR_INVALIDMESH"},
      {D3DXERR_CANNOTATTRSORT, "D3DXERR_CANNOTATTRSORT"},
      {D3DXERR_SKINNINGNOTSUPPORTED, "D3DXERR_SKINNINGNOTSUPPORTED"},
      {D3DXERR_TOOMANYINFLUENCES, "D3DXERR_TOOMANYINFLUENCES"},
      {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
      {D3DXERR_LOADEDMESHASNODATA, "D3DXERR_LOADEDMESHASNODATA"},
      {D3DXERR_DUPLICATENAMEDFRAGMENT, "D3DXERR_DUPLICATENAMEDFRAGMENT"},
      {D3DXERR_CANNOTREMOVELASTITEM, "D3DXERR_CANNOTREMOVELASTITEM"},
  };
  // The first match wins. S_OK and D3D_OK are both 0, so success reads "S_OK". The returned text
  // is a literal that the caller must not free.
  for (const Entry& entry : names)
    if (entry.code == result) return entry.name;
  return "Unknown";
}

UINT bytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      return 2;
    default:
      // Zero also means "not a texture format" to isTextureFormat, so even R8G8B8 lands here. A
      // format given a size above becomes a texture format and then needs cases in packColor,
      // unpackColor and glTextureFormatOf too.
      return 0;
  }
}

bool isTextureFormat(D3DFORMAT format) { return bytesPerPixel(format) != 0; }

bool isBackBufferFormat(D3DFORMAT format) {
  // Narrower than the texture formats: A1R5G5B5 and both 4-bit formats are left out.
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

namespace {

std::uint32_t channel(D3DCOLOR color, int shift) { return (color >> shift) & 0xff; }

// Widens a channel of the given width to 8 bits by repeating its high bits.
std::uint32_t widen(std::uint32_t value, int bits) {
  // Five-bit 0x10 becomes 0x80, then 0x80 | 0x04 = 0x84. Zero stays 0 and the largest value
  // reaches 0xff, which a plain shift would leave at 0xf8. The width must be at least 1, or the
  // loop would not advance.
  std::uint32_t result = value << (8 - bits);
  for (int filled = bits; filled < 8; filled += bits) result |= result >> filled;
  return result & 0xff;
}

}  // namespace

std::uint32_t packColor(D3DCOLOR color, D3DFORMAT format) {
  std::uint32_t a = channel(color, 24), r = channel(color, 16), g = channel(color, 8), b = channel(color, 0);
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return color;
    case D3DFMT_X8R8G8B8:
      // The unused bits of X formats are set to ones, so the same pixel read as the matching A
      // format is opaque.
      return color | 0xff000000u;
    case D3DFMT_R5G6B5:
      // Channels are truncated, not rounded: 0xff804020 gives 16, 16 and 4, packed as 0x8204.
      return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case D3DFMT_X1R5G5B5:
      return 0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case D3DFMT_A1R5G5B5:
      return (a >= 128 ? 0x8000u : 0u) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case D3DFMT_A4R4G4B4:
      return ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    case D3DFMT_X4R4G4B4:
      return 0xf000u | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    default:
      // Zero is also a valid pixel, so a caller that must tell the two apart has to check
      // isTextureFormat first.
      return 0;
  }
}

D3DCOLOR unpackColor(std::uint32_t pixel, D3DFORMAT format) {
  auto argb = [](std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return D3DCOLOR_ARGB(a, r, g, b);
  };
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return pixel;
    case D3DFMT_X8R8G8B8:
      return pixel | 0xff000000u;
    case D3DFMT_R5G6B5:
      // 0x8204 comes back as 0xff844121, close to the 0xff804020 it was packed from. Packing that
      // result again gives 0x8204.
      return argb(0xff, widen((pixel >> 11) & 0x1f, 5), widen((pixel >> 5) & 0x3f, 6), widen(pixel & 0x1f, 5));
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      // The single alpha bit becomes 0 or 0xff, with nothing between; X1R5G5B5 ignores the bit.
      std::uint32_t a = format == D3DFMT_X1R5G5B5 || (pixel & 0x8000u) ? 0xff : 0;
      return argb(a, widen((pixel >> 10) & 0x1f, 5), widen((pixel >> 5) & 0x1f, 5), widen(pixel & 0x1f, 5));
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
      std::uint32_t a = format == D3DFMT_X4R4G4B4 ? 0xff : widen((pixel >> 12) & 0xf, 4);
      return argb(a, widen((pixel >> 8) & 0xf, 4), widen((pixel >> 4) & 0xf, 4), widen(pixel & 0xf, 4));
    }
    default:
      return 0;
  }
}

UINT vertexCountOf(D3DPRIMITIVETYPE type, UINT primitiveCount) {
  switch (type) {
    case D3DPT_POINTLIST:
      return primitiveCount;
    case D3DPT_LINELIST:
      return primitiveCount * 2;
    case D3DPT_LINESTRIP:
      // A strip shares vertices, so 4 lines need 5 and, below, 4 triangles need 6. The zero test
      // keeps an empty draw from claiming the 1 or 2 starting vertices. The arithmetic is unsigned
      // 32-bit and wraps for huge counts.
      return primitiveCount == 0 ? 0 : primitiveCount + 1;
    case D3DPT_TRIANGLELIST:
      return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return primitiveCount == 0 ? 0 : primitiveCount + 2;
  }
  // Reached by a value outside the enumeration, such as one cast from an integer.
  return 0;
}

D3DMATRIX identityMatrix() {
  D3DMATRIX result{};
  for (int i = 0; i < 4; ++i) result.m[i][i] = 1.0f;
  return result;
}

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  // Building into a local lets a caller assign the product back to either operand.
  D3DMATRIX result{};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      // Row of a times column of b: with row vectors, a takes effect first, so swapping the
      // operands changes the transform.
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][column];
      result.m[row][column] = sum;
    }
  return result;
}

}  // namespace platform
