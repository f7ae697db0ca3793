/*
 * Checks the functions that carry Direct3D 9 conventions over to OpenGL: clip-space matrices,
 * rectangles, texture formats and single state values. The two matrix tests push a point through
 * the translated matrix with transform and divide by w themselves, so no GL context is needed. The
 * remaining tests compare returned values with constants.
 */
#include "platform/GlTranslation.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// p × M for a row vector p.
void transform(const D3DMATRIX& m, const float p[4], float out[4]) {
  for (int column = 0; column < 4; ++column) {
    out[column] = 0.0f;
    // Row 3 is scaled by p[3], so a translation in that row grows with w and survives the later
    // divide.
    for (int k = 0; k < 4; ++k) out[column] += p[k] * m.m[k][column];
  }
}

// Where OpenGL puts a clip-space point in window pixels (x right, y up).
void toWindow(const float clip[4], const D3DVIEWPORT9& viewport, float* x, float* y) {
  *x = (clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(viewport.Width);
  *y = (clip[1] / clip[3] + 1.0f) * 0.5f * static_cast<float>(viewport.Height);
}

}  // namespace

TEST(GlTranslation, PixelCentresOfDirect3DLandOnPixelCentresOfOpenGL) {
  const D3DVIEWPORT9 viewport{0, 0, 8, 4, 0.0f, 1.0f};
  // Direct3D: pixel (column 2, row 1 from the top) has its centre at (2, 1) in screen space,
  // which an identity transform reaches from these normalised coordinates.
  float ndcX = 2.0f / 8.0f * 2.0f - 1.0f, ndcY = 1.0f - 1.0f / 4.0f * 2.0f;
  // Without a shift the point would land at (2, 3) in OpenGL pixels, so the matrix has to move it
  // half a pixel right and half a pixel down. The second w shows that the shift is multiplied by
  // w; a fixed one would shrink to a third after the divide.
  for (float w : {1.0f, 3.0f}) {
    float point[4] = {ndcX * w, ndcY * w, 0.5f * w, w}, clip[4], x, y;
    transform(clipSpaceMatrix(identityMatrix(), viewport), point, clip);
    toWindow(clip, viewport, &x, &y);
    // OpenGL: the same pixel is column 2, row 4 − 1 − 1 = 2 from the bottom, centre (2.5, 2.5).
    EXPECT_NEAR(x, 2.5f, 1e-5f);
    EXPECT_NEAR(y, 2.5f, 1e-5f);
  }
}

TEST(GlTranslation, DepthZeroToOneBecomesMinusOneToOne) {
  const D3DVIEWPORT9 viewport{0, 0, 100, 100, 0.0f, 1.0f};
  D3DMATRIX matrix = clipSpaceMatrix(identityMatrix(), viewport);
  // The mapping is z' = 2z − w with w unchanged: for 0.5 the point has z 1 and w 2, giving 2 − 2 =
  // 0.
  for (auto [z, expected] : {std::pair{0.0f, -1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}}) {
    float point[4] = {0.0f, 0.0f, z * 2.0f, 2.0f}, clip[4];
    transform(matrix, point, clip);
    EXPECT_NEAR(clip[2] / clip[3], expected, 1e-6f);
    EXPECT_FLOAT_EQ(clip[3], 2.0f);
  }
}

TEST(GlTranslation, RectanglesFromTheTopFlipToTheBottom) {
  // The flipped y is 768 − 77 − 614 = 77, the same as the input, so this case alone cannot show a
  // flip. The last one does: 100 − 0 − 20 = 80.
  GlRect rect = glRectFromTop(10, 77, 1024, 614, 768);
  EXPECT_EQ(rect.x, 10);
  EXPECT_EQ(rect.y, 77);
  EXPECT_EQ(rect.width, 1024);
  EXPECT_EQ(rect.height, 614);
  EXPECT_EQ(glRectFromTop(0, 0, 100, 20, 100).y, 80);
}

TEST(GlTranslation, TextureFormats) {
  struct Case {
    D3DFORMAT format;
    GLenum type;
    bool opaque;
  };
  // A format counts as opaque when it has no alpha bits, as with X8R8G8B8 and R5G6B5.
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, GL_UNSIGNED_INT_8_8_8_8_REV, false},   {D3DFMT_X8R8G8B8, GL_UNSIGNED_INT_8_8_8_8_REV, true},
      {D3DFMT_R5G6B5, GL_UNSIGNED_SHORT_5_6_5, true},          {D3DFMT_A1R5G5B5, GL_UNSIGNED_SHORT_1_5_5_5_REV, false},
      {D3DFMT_A4R4G4B4, GL_UNSIGNED_SHORT_4_4_4_4_REV, false},
  };
  for (const Case& c : cases) {
    GlTextureFormat format{};
    ASSERT_TRUE(glTextureFormatOf(c.format, &format)) << c.format;
    EXPECT_EQ(format.type, c.type);
    EXPECT_EQ(format.opaque, c.opaque);
  }
  GlTextureFormat unused{};
  EXPECT_FALSE(glTextureFormatOf(D3DFMT_DXT5, &unused));
}

TEST(GlTranslation, StateValues) {
  EXPECT_EQ(glBlendFactorOf(D3DBLEND_SRCALPHA), GLenum{GL_SRC_ALPHA});
  EXPECT_EQ(glBlendFactorOf(D3DBLEND_INVSRCALPHA), GLenum{GL_ONE_MINUS_SRC_ALPHA});
  EXPECT_EQ(glBlendFactorOf(D3DBLEND_ZERO), GLenum{GL_ZERO});
  EXPECT_EQ(glFilterOf(D3DTEXF_POINT), GL_NEAREST);
  EXPECT_EQ(glFilterOf(D3DTEXF_LINEAR), GL_LINEAR);
  EXPECT_EQ(glAddressModeOf(D3DTADDRESS_WRAP), GL_REPEAT);
  EXPECT_EQ(glAddressModeOf(D3DTADDRESS_CLAMP), GL_CLAMP_TO_EDGE);
  // Zero is GL_POINTS, so the fan value read below must have come from the call.
  GLenum mode = 0;
  EXPECT_TRUE(glPrimitiveOf(D3DPT_TRIANGLEFAN, &mode));
  EXPECT_EQ(mode, GLenum{GL_TRIANGLE_FAN});
  EXPECT_FALSE(glPrimitiveOf(static_cast<D3DPRIMITIVETYPE>(0), &mode));
}
