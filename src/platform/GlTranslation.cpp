/*
 * Switches and small formulas turn Direct3D 9 values into their OpenGL counterparts, keeping no
 * state between calls. The format and primitive lookups report an unknown value by returning false
 * and leave the output untouched, while the blend, filter and address lookups always return
 * something usable. The rectangle and matrix functions absorb the differences in origin, depth
 * range and pixel centre.
 */
#include "platform/GlTranslation.h"

namespace platform {

bool glTextureFormatOf(D3DFORMAT format, GlTextureFormat* result) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      *result = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
      return true;
    case D3DFMT_X8R8G8B8:
      *result = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true};
      return true;
    case D3DFMT_R5G6B5:
      *result = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true};
      return true;
    case D3DFMT_A1R5G5B5:
      *result = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
      return true;
    case D3DFMT_X1R5G5B5:
      *result = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true};
      return true;
    case D3DFMT_A4R4G4B4:
      *result = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
      return true;
    case D3DFMT_X4R4G4B4:
      *result = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true};
      return true;
    default:
      return false;
  }
}

bool glPrimitiveOf(D3DPRIMITIVETYPE type, GLenum* mode) {
  switch (type) {
    case D3DPT_POINTLIST:
      *mode = GL_POINTS;
      return true;
    case D3DPT_LINELIST:
      *mode = GL_LINES;
      return true;
    case D3DPT_LINESTRIP:
      *mode = GL_LINE_STRIP;
      return true;
    case D3DPT_TRIANGLELIST:
      *mode = GL_TRIANGLES;
      return true;
    case D3DPT_TRIANGLESTRIP:
      *mode = GL_TRIANGLE_STRIP;
      return true;
    case D3DPT_TRIANGLEFAN:
      *mode = GL_TRIANGLE_FAN;
      return true;
  }
  return false;
}

GLenum glBlendFactorOf(DWORD blend) {
  switch (blend) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    default:
      return GL_ONE;
  }
}

// Anisotropic filtering also becomes GL_LINEAR.
GLint glFilterOf(DWORD filter) { return filter == D3DTEXF_NONE || filter == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR; }

GLint glAddressModeOf(DWORD address) {
  switch (address) {
    case D3DTADDRESS_MIRROR:
    case D3DTADDRESS_MIRRORONCE:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

GlRect glRectFromTop(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height, UINT targetHeight) {
  // With a target 480 high, top 10 and height 100 give y = 370. Signed 64-bit arithmetic lets a
  // rectangle reaching below the target go negative: top 400 gives -20.
  return GlRect{static_cast<GLint>(left), static_cast<GLint>(static_cast<std::int64_t>(targetHeight) - top - height),
                static_cast<GLsizei>(width), static_cast<GLsizei>(height)};
}

D3DMATRIX clipSpaceMatrix(const D3DMATRIX& worldViewProjection, const D3DVIEWPORT9& viewport) {
  // Row-vector form of: x' = x + w·dx, y' = y + w·dy, z' = 2z − w, w' = w.
  D3DMATRIX adjust = identityMatrix();
  adjust.m[2][2] = 2.0f;
  // Clip space spans 2 units across the viewport, so half a pixel is 1 / Width: 0.00125 for 800.
  // Sitting in the w row, the shift is multiplied by w and survives the perspective divide. An
  // empty viewport gets no shift, avoiding a division by zero.
  adjust.m[3][0] = viewport.Width ? 1.0f / static_cast<float>(viewport.Width) : 0.0f;
  adjust.m[3][1] = viewport.Height ? -1.0f / static_cast<float>(viewport.Height) : 0.0f;
  adjust.m[3][2] = -1.0f;
  // The adjustment must come second because it acts on clip coordinates.
  return multiply(worldViewProjection, adjust);
}

}  // namespace platform
