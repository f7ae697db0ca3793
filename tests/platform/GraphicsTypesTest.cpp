#include "platform/GraphicsTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace platform;

TEST(GraphicsTypes, ResultCodesKeepTheirDirect3DValuesAndNames) {
  struct Case {
    HRESULT code;
    std::uint32_t value;
    const char* name;
  };
  const Case cases[] = {
      {D3D_OK, 0, "S_OK"},
      {D3DERR_DEVICELOST, 0x88760868u, "D3DERR_DEVICELOST"},
      {D3DERR_DEVICENOTRESET, 0x88760869u, "D3DERR_DEVICENOTRESET"},
      {D3DERR_NOTAVAILABLE, 0x8876086Au, "D3DERR_NOTAVAILABLE"},
      {D3DERR_INVALIDCALL, 0x8876086Cu, "D3DERR_INVALIDCALL"},
      {D3DERR_OUTOFVIDEOMEMORY, 0x8876017Cu, "D3DERR_OUTOFVIDEOMEMORY"},
      {D3DERR_WRONGTEXTUREFORMAT, 0x88760818u, "D3DERR_WRONGTEXTUREFORMAT"},
      {E_OUTOFMEMORY, 0x8007000Eu, "E_OUTOFMEMORY"},
  };
  for (const Case& c : cases) {
    // HRESULT is signed and the failure codes have their top bit set, so they are compared as
    // unsigned numbers. That bit is also what FAILED tests, which is why S_FALSE still counts as
    // success below.
    EXPECT_EQ(static_cast<std::uint32_t>(c.code), c.value) << c.name;
    EXPECT_STREQ(DXGetErrorString(c.code), c.name);
  }
  EXPECT_STREQ(DXGetErrorString(static_cast<HRESULT>(0x88761234u)), "Unknown");
  EXPECT_TRUE(FAILED(D3DERR_DEVICENOTRESET));
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

TEST(GraphicsTypes, VertexCountsPerPrimitiveType) {
  struct Case {
    D3DPRIMITIVETYPE type;
    UINT primitives;
    UINT vertices;
  };
  // Strips and fans share vertices: 3 strip lines need 3 + 1 and 4 fan triangles 4 + 2. With no
  // primitives the extra vertices must go too, giving 0, and an unknown type also gives 0.
  const Case cases[] = {
      {D3DPT_POINTLIST, 5, 5},   {D3DPT_LINELIST, 3, 6},     {D3DPT_LINESTRIP, 3, 4},
      {D3DPT_LINESTRIP, 0, 0},   {D3DPT_TRIANGLELIST, 2, 6}, {D3DPT_TRIANGLESTRIP, 2, 4},
      {D3DPT_TRIANGLEFAN, 4, 6}, {D3DPT_TRIANGLEFAN, 0, 0},  {static_cast<D3DPRIMITIVETYPE>(9), 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vertexCountOf(c.type, c.primitives), c.vertices) << c.type;
}

TEST(GraphicsTypes, PixelPackingByFormat) {
  struct Case {
    D3DFORMAT format;
    D3DCOLOR color;
    std::uint32_t packed;
    D3DCOLOR unpacked;
  };
  // For R5G6B5, 0x80ff8040 keeps red 31, green 32 and blue 8, packed as 0xf800 + 0x400 + 8 =
  // 0xfc08. Widening turns 32 into 0x82 and 8 into 0x42, so the trip is lossy. One-bit alpha takes
  // the top bit: 0x7f gives 0 and 0x80 gives 1. Formats with an X pack that part as ones and read
  // opaque.
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, 0x80112233u, 0x80112233u, 0x80112233u},
      {D3DFMT_X8R8G8B8, 0x00112233u, 0xff112233u, 0xff112233u},
      {D3DFMT_R5G6B5, 0x80ff8040u, 0xfc08u, 0xffff8242u},
      {D3DFMT_A1R5G5B5, 0x7fffffffu, 0x7fffu, 0x00ffffffu},
      {D3DFMT_A1R5G5B5, 0x80000000u, 0x8000u, 0xff000000u},
      {D3DFMT_X1R5G5B5, 0x00ff0000u, 0xfc00u, 0xffff0000u},
      {D3DFMT_A4R4G4B4, 0x8844ccffu, 0x84cfu, 0x8844ccffu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(packColor(c.color, c.format), c.packed) << c.format;
    EXPECT_EQ(unpackColor(c.packed, c.format), c.unpacked) << c.format;
  }
  EXPECT_EQ(bytesPerPixel(D3DFMT_R5G6B5), 2u);
  EXPECT_FALSE(isTextureFormat(D3DFMT_DXT1));
  EXPECT_TRUE(isBackBufferFormat(D3DFMT_X1R5G5B5));
  EXPECT_FALSE(isBackBufferFormat(D3DFMT_A4R4G4B4));
}

// For the row vector (1, 0, 0, 1) the new x is m[0][0] + m[3][0], hence the sums below.
// multiply(a, b) applies a first: 2 + 5 against 2 + 10.
TEST(GraphicsTypes, MatricesApplyToRowVectorsInOrder) {
  D3DMATRIX scale = identityMatrix();
  scale.m[0][0] = 2.0f;
  D3DMATRIX translate = identityMatrix();
  translate.m[3][0] = 5.0f;
  // A point at x = 1: scaled then translated gives 7, translated then scaled gives 12.
  EXPECT_FLOAT_EQ(multiply(scale, translate).m[3][0] + multiply(scale, translate).m[0][0], 7.0f);
  EXPECT_FLOAT_EQ(multiply(translate, scale).m[3][0] + multiply(translate, scale).m[0][0], 12.0f);
}
