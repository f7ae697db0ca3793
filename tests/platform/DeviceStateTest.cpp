/*
 * Checks DeviceState as a plain record of Direct3D settings, with no graphics device behind it.
 * The tests set values and read them back, and cover the defaults, the return to them on reset,
 * and the refusal of values out of range. Unsupported stage and filter settings are treated
 * differently: they are stored first and reported later by validate. The last test covers the
 * combined matrix that the separate transforms produce.
 */
#include "platform/DeviceState.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DeviceState, StartsFromDirect3DDefaults) {
  DeviceState state(640, 480);
  EXPECT_EQ(state.renderState(D3DRS_ALPHABLENDENABLE), 0u);
  EXPECT_EQ(state.renderState(D3DRS_SRCBLEND), DWORD{D3DBLEND_ONE});
  EXPECT_EQ(state.renderState(D3DRS_CULLMODE), DWORD{D3DCULL_CCW});
  EXPECT_EQ(state.renderState(D3DRS_TEXTUREFACTOR), 0xffffffffu);
  EXPECT_EQ(state.renderState(D3DRS_LIGHTING), 1u);
  // Stage 0 starts out modulating while stage 1 is disabled, so a fresh state uses a single
  // texture stage.
  EXPECT_EQ(state.textureStageState(0, D3DTSS_COLOROP), DWORD{D3DTOP_MODULATE});
  EXPECT_EQ(state.textureStageState(0, D3DTSS_ALPHAOP), DWORD{D3DTOP_SELECTARG1});
  EXPECT_EQ(state.textureStageState(1, D3DTSS_COLOROP), DWORD{D3DTOP_DISABLE});
  EXPECT_EQ(state.samplerState(0, D3DSAMP_ADDRESSU), DWORD{D3DTADDRESS_WRAP});
  EXPECT_EQ(state.samplerState(0, D3DSAMP_MAGFILTER), DWORD{D3DTEXF_POINT});
  EXPECT_EQ(state.viewport().Width, 640u);
  EXPECT_EQ(state.viewport().Height, 480u);
  EXPECT_FLOAT_EQ(state.transform(D3DTS_WORLD)->m[2][2], 1.0f);
}

TEST(DeviceState, ResetForgetsEverythingSet) {
  DeviceState state(100, 100);
  state.setRenderState(D3DRS_ALPHABLENDENABLE, 1);
  state.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  D3DMATRIX moved = identityMatrix();
  // Vectors are rows here, so the fourth row holds the translation and this entry moves along x.
  moved.m[3][0] = 3.0f;
  state.setTransform(D3DTS_VIEW, moved);
  // The new size matters as well: the viewport must follow it instead of keeping 100 × 100.
  state.reset(200, 50);
  EXPECT_EQ(state.renderState(D3DRS_ALPHABLENDENABLE), 0u);
  EXPECT_EQ(state.textureStageState(0, D3DTSS_COLOROP), DWORD{D3DTOP_MODULATE});
  EXPECT_FLOAT_EQ(state.transform(D3DTS_VIEW)->m[3][0], 0.0f);
  EXPECT_EQ(state.viewport().Width, 200u);
  EXPECT_EQ(state.viewport().Height, 50u);
}

TEST(DeviceState, RefusesViewportsOutsideTheTargetAndNumbersOutOfRange) {
  DeviceState state(800, 600);
  // Fits, since 100 + 600 = 700 is within 800 and 77 + 460 = 537 is within 600.
  EXPECT_TRUE(state.setViewport({100, 77, 600, 460, 0.0f, 1.0f}));
  // One pixel too wide: 100 + 701 = 801.
  EXPECT_FALSE(state.setViewport({100, 77, 701, 460, 0.0f, 1.0f}));
  EXPECT_FALSE(state.setViewport({0, 0, 0, 10, 0.0f, 1.0f}));
  EXPECT_FALSE(state.setViewport({0, 0, 10, 10, 0.5f, 0.25f}));
  // In 32 bits 0xffffffff + 2 wraps round to 1, so a check that simply adds X and Width would let
  // this through.
  EXPECT_FALSE(state.setViewport({0xffffffffu, 0, 2, 10, 0.0f, 1.0f}));
  // A refused viewport leaves the last accepted one in place.
  EXPECT_EQ(state.viewport().X, 100u);
  EXPECT_FALSE(state.setRenderState(static_cast<D3DRENDERSTATETYPE>(256), 1));
  EXPECT_FALSE(state.setTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE));
  EXPECT_FALSE(state.setTransform(static_cast<D3DTRANSFORMSTATETYPE>(16), identityMatrix()));
  EXPECT_EQ(state.transform(static_cast<D3DTRANSFORMSTATETYPE>(16)), nullptr);
  EXPECT_FALSE(state.setStreamSource(1, nullptr, 0, 24));
}

TEST(DeviceState, ValidatesWhatTheShaderCanReproduce) {
  struct Case {
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
    HRESULT expected;
  };
  const Case cases[] = {
      {D3DTSS_COLOROP, D3DTOP_MODULATE, D3D_OK},
      {D3DTSS_COLOROP, D3DTOP_SELECTARG2, D3D_OK},
      {D3DTSS_COLOROP, D3DTOP_ADDSMOOTH, D3DERR_UNSUPPORTEDCOLOROPERATION},
      {D3DTSS_COLORARG1, D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3D_OK},
      {D3DTSS_COLORARG1, D3DTA_SPECULAR, D3DERR_UNSUPPORTEDCOLORARG},
      {D3DTSS_ALPHAOP, D3DTOP_MODULATE4X, D3D_OK},
      {D3DTSS_ALPHAOP, D3DTOP_DISABLE, D3DERR_UNSUPPORTEDALPHAOPERATION},
      {D3DTSS_ALPHAARG2, D3DTA_TEMP, D3DERR_UNSUPPORTEDALPHAARG},
  };
  for (const Case& c : cases) {
    // A fresh state for each case leaves one setting away from the defaults, so the result can be
    // put down to it. An argument is judged even if the operation does not read it: D3DTA_TEMP as
    // alpha argument 2 is refused although the default alpha operation selects argument 1.
    DeviceState state(64, 64);
    state.setTextureStageState(0, c.type, c.value);
    EXPECT_EQ(state.validate(), c.expected) << c.type << " " << c.value;
  }
  DeviceState state(64, 64);
  // Stage 0 is still active by default, so this asks for a second stage.
  state.setTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  EXPECT_EQ(state.validate(), D3DERR_TOOMANYOPERATIONS);
  DeviceState filtered(64, 64);
  filtered.setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  EXPECT_EQ(filtered.validate(), D3DERR_UNSUPPORTEDTEXTUREFILTER);
}

TEST(DeviceState, WorldViewProjectionAppliesWorldFirst) {
  DeviceState state(64, 64);
  D3DMATRIX world = identityMatrix();
  world.m[3][0] = 1.0f;
  D3DMATRIX view = identityMatrix();
  view.m[0][0] = 3.0f;
  D3DMATRIX projection = identityMatrix();
  projection.m[3][0] = 10.0f;
  // The values are chosen so that the order shows: applied the other way round, the origin would
  // go to 10, then 30, then 31.
  state.setTransform(D3DTS_WORLD, world);
  state.setTransform(D3DTS_VIEW, view);
  state.setTransform(D3DTS_PROJECTION, projection);
  // The origin: moved to 1, scaled to 3, moved to 13.
  EXPECT_FLOAT_EQ(state.worldViewProjection().m[3][0], 13.0f);
}
