#pragma once
// How the Direct3D state maps onto OpenGL: formats, primitives, blend factors, filters, address
// modes, the viewport and the clip-space matrix. Pure functions, with no context needed.

#include <GL/glcorearb.h>

#include "platform/GraphicsTypes.h"

namespace platform {

// How the pixels of a texture format are given to OpenGL.
struct GlTextureFormat {
  GLint internalFormat;
  GLenum format;
  GLenum type;
  // The format has no alpha: the texture's alpha reads 1.
  bool opaque;
};

// False for a format no texture can have.
bool glTextureFormatOf(D3DFORMAT format, GlTextureFormat* result);
// GL_POINTS … GL_TRIANGLE_FAN; false for an unknown type.
bool glPrimitiveOf(D3DPRIMITIVETYPE type, GLenum* mode);
// GL_ONE, GL_SRC_ALPHA, …; D3DBLEND_ONE for an unknown factor.
GLenum glBlendFactorOf(DWORD blend);
// GL_NEAREST for D3DTEXF_POINT (and none), GL_LINEAR for the rest.
GLint glFilterOf(DWORD filter);
// GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER.
GLint glAddressModeOf(DWORD address);

// A rectangle in OpenGL window coordinates (origin bottom left).
struct GlRect {
  GLint x, y;
  GLsizei width, height;
};
// A rectangle given from the top of a render target targetHeight pixels high.
GlRect glRectFromTop(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height, UINT targetHeight);

// The matrix the vertex shader applies to row vectors: world × view × projection, then the
// differences between the two pipelines. Direct3D clips depth to 0..w where OpenGL clips to -w..w,
// so z becomes 2z − w. Direct3D 9 puts pixel centres on whole coordinates where OpenGL puts them
// half a pixel further, so x moves half a pixel right and y half a pixel down in the viewport.
D3DMATRIX clipSpaceMatrix(const D3DMATRIX& worldViewProjection, const D3DVIEWPORT9& viewport);

}  // namespace platform
