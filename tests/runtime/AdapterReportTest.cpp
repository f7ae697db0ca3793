/*
 * Checks the text that AdapterReport writes about pixel formats, device capabilities and the
 * adapter, by capturing log lines and comparing them with exact strings. The input is made by
 * hand: format values, a zeroed D3DCAPS9 with a few members set, and an identifier served by a
 * recording device. A LogCapture is created before the reporting call whose lines it collects. The
 * number and order of lines matter as well as their wording, so reporting one more capability
 * member changes the expected totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/RecordingGraphicsDevice.h"
#include "runtime/AdapterReport.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

// A bit count of 0 marks a format that formatBits() does not handle, even if it has a name, as
// D3DFMT_DXT5 does. A format without a name is shown by its enum number: the 32 in unknown(32) is
// the value of D3DFMT_A8B8G8R8, not a width.
TEST(AdapterReport, FormatNamesAndBits) {
  struct Case {
    D3DFORMAT format;
    const char* name;
    int bits;
  };
  const Case cases[] = {
      {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8", 32},
      {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", 32},
      {D3DFMT_A2B10G10R10, "D3DFMT_A2B10G10R10", 32},
      {D3DFMT_R5G6B5, "D3DFMT_R5G6B5", 16},
      {D3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5", 16},
      {D3DFMT_A1R5G5B5, "D3DFMT_A1R5G5B5", 16},
      {D3DFMT_A4R4G4B4, "D3DFMT_A4R4G4B4", 16},
      {D3DFMT_A8R3G3B2, "D3DFMT_A8R3G3B2", 16},
      {D3DFMT_X4R4G4B4, "D3DFMT_X4R4G4B4", 16},
      {D3DFMT_R8G8B8, "D3DFMT_R8G8B8", 0},
      {D3DFMT_R3G3B2, "D3DFMT_R3G3B2", 0},
      {D3DFMT_DXT5, "D3DFMT_DXT5", 0},
      {D3DFMT_INDEX32, "D3DFMT_INDEX32", 0},
      {D3DFMT_UNKNOWN, "D3DFMT_UNKNOWN", 0},
      {D3DFMT_A16B16G16R16, "unknown(36)", 0},
      {D3DFMT_A8B8G8R8, "unknown(32)", 0},
  };
  // One capture spans the whole loop, so the total of 7 also shows that formatName() and the nine
  // handled formats log nothing.
  LogCapture log;
  for (const Case& c : cases) {
    EXPECT_EQ(c.name, toUtf8(AdapterReport::formatName(c.format)));
    EXPECT_EQ(c.bits, AdapterReport::formatBits(c.format)) << c.name;
  }
  const std::vector<std::string> lines = log.texts();
  EXPECT_EQ(7u, lines.size());  // one line for each unhandled format
  EXPECT_EQ("XafGraphics::D3DFORMAT2bits(): Unhandled pixel format: D3DFMT_R8G8B8", lines.front());
  EXPECT_EQ("XafGraphics::D3DFORMAT2bits(): Unhandled pixel format: unknown(32)", lines.back());
}

TEST(AdapterReport, FlagMembersListSetThenUnsupportedFlags) {
  // Zeroed first, so members not set below print as 0 or as an empty flag list.
  D3DCAPS9 caps{};
  caps.DeviceType = D3DDEVTYPE_REF;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps.Caps = D3DCAPS_READ_SCANLINE;
  // The low 16 bits of FVFCaps are a count, not flags, so the 2 is expected on a line of its own.
  // The bit 0x00010000 is outside that count and must not add anything to the list of set flags.
  caps.FVFCaps = D3DFVFCAPS_PSIZE | 0x00010002;
  // This and the next two members cover three number styles: plain decimal, six decimal places and
  // hexadecimal.
  caps.MaxTextureWidth = 4096;
  caps.GuardBandLeft = -8192.0f;
  caps.VertexShaderVersion = 0xfffe0300;
  LogCapture log;
  AdapterReport::dumpDeviceCaps(caps);
  const std::vector<std::string> lines = log.texts();

  // Each text as the log writes it: the tab in front of every report line belongs to the text.
  auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  // has() only tells that a line is present; the checks on the first two lines and the last one
  // fix their position.
  EXPECT_EQ("\tDeviceType: D3DDEVTYPE_REF", lines.front());
  EXPECT_EQ("\tAdapterOrdinal: 0", lines[1]);
  EXPECT_TRUE(has("\tDevCaps: D3DDEVCAPS_HWTRANSFORMANDLIGHT"));
  EXPECT_TRUE(
      has("\t(unsupported)  D3DDEVCAPS_CANBLTSYSTONONLOCAL D3DDEVCAPS_CANRENDERAFTERFLIP "
          "D3DDEVCAPS_DRAWPRIMTLVERTEX D3DDEVCAPS_EXECUTESYSTEMMEMORY D3DDEVCAPS_EXECUTEVIDEOMEMORY "
          "D3DDEVCAPS_HWRASTERIZATION D3DDEVCAPS_NPATCHES D3DDEVCAPS_PUREDEVICE D3DDEVCAPS_QUINTICRTPATCHES "
          "D3DDEVCAPS_RTPATCHES D3DDEVCAPS_RTPATCHHANDLEZERO D3DDEVCAPS_SEPARATETEXTUREMEMORIES "
          "D3DDEVCAPS_TEXTURENONLOCALVIDMEM D3DDEVCAPS_TEXTURESYSTEMMEMORY D3DDEVCAPS_TEXTUREVIDEOMEMORY "
          "D3DDEVCAPS_TLVERTEXSYSTEMMEMORY D3DDEVCAPS_TLVERTEXVIDEOMEMORY"));
  // A member with every flag set has no second line; one with none has an empty first list.
  const auto caps1 = std::find(lines.begin(), lines.end(), "\tCaps: D3DCAPS_READ_SCANLINE");
  // Must stop the test when the line is missing, because the next checks step past this iterator
  // and read from it.
  ASSERT_NE(lines.end(), caps1);
  // Caps has no unsupported line, so Caps2 follows directly. An empty list ends at the colon,
  // without a trailing blank.
  EXPECT_EQ("\tCaps2:", *(caps1 + 1));
  EXPECT_EQ("\t(unsupported)  D3DCAPS2_CANCALIBRATEGAMMA D3DCAPS2_FULLSCREENGAMMA", *(caps1 + 2));
  EXPECT_TRUE(has("\tFVFCaps: D3DFVFCAPS_PSIZE"));
  EXPECT_TRUE(has("\tFVFCaps & D3DFVFCAPS_TEXCOORDCOUNTMASK: 2"));
  EXPECT_TRUE(has("\tMaxTextureWidth: 4096"));
  EXPECT_TRUE(has("\tGuardBandLeft: -8192.000000"));
  EXPECT_TRUE(has("\tVertexShaderVersion: 0xfffe0300"));
  EXPECT_EQ("\tPixelShader1xMaxValue: 0.000000", lines.back());
  // 53 members, and an "(unsupported)" line for each of the 23 flag members but Caps, whose one flag is set.
  const auto unsupported = std::count_if(lines.begin(), lines.end(),
                                         [](const std::string& line) { return line.starts_with("\t(unsupported)"); });
  EXPECT_EQ(22, unsupported);
  EXPECT_EQ(53u + 22u, lines.size());
}

TEST(AdapterReport, AdapterIdentifierLines) {
  // The identifier is filled in before the device is built from it. The ids left alone here are
  // expected as 0x0.
  RecordingGraphicsDevice::Configuration adapter;
  // The last two bytes are one accented letter in UTF-8 and must come through the log unchanged.
  std::snprintf(adapter.identifier.Driver, sizeof adapter.identifier.Driver, "Mesa \xC3\xA9");
  std::snprintf(adapter.identifier.Description, sizeof adapter.identifier.Description, "llvmpipe");
  // Four 16-bit parts packed from the top: 0x0006, 0x0014, 0x0000 and 0x0bb8, which read 6, 20, 0
  // and 3000 in decimal.
  adapter.identifier.DriverVersion = static_cast<std::int64_t>(0x0006001400000BB8ull);
  adapter.identifier.VendorId = 0x10de;
  // The last eight bytes are printed as one run of 16 digits, without the usual dash after the
  // first two.
  adapter.identifier.DeviceIdentifier =
      GUID{0xd7b71e3e, 0x4a5c, 0x11cf, {0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f, 0x70, 0x81}};
  adapter.identifier.WHQLLevel = 1;
  RecordingGraphicsDevice device(adapter);
  LogCapture log;
  AdapterReport::dumpAdapterInfo(device);
  const std::vector<std::string> expected = {
      "XafGraphics::dumpAdapterInfo(): Adapter information:",
      "XafGraphics::dumpAdapterInfo(): Driver: Mesa \xC3\xA9",
      "XafGraphics::dumpAdapterInfo(): Description: llvmpipe",
      "XafGraphics::dumpAdapterInfo(): DriverVersion (hex): Product(0x0006), Version(0x0014), SubVersion(0x0000), "
      "Build(0x0bb8)",
      "XafGraphics::dumpAdapterInfo(): DriverVersion (decimal): Product(6), Version(20), SubVersion(0), Build(3000)",
      "XafGraphics::dumpAdapterInfo(): VendorId: 0x10de",
      "XafGraphics::dumpAdapterInfo(): DeviceId: 0x0",
      "XafGraphics::dumpAdapterInfo(): SubSysId: 0x0",
      "XafGraphics::dumpAdapterInfo(): Revision: 0x0",
      "XafGraphics::dumpAdapterInfo(): DeviceIdentifier: d7b71e3e-4a5c-11cf-1a2b3c4d5e6f7081",
      "XafGraphics::dumpAdapterInfo(): WHQLLevel: 0x1",
  };
  EXPECT_EQ(expected, log.texts());

  device.failNextCall("GetAdapterIdentifier", D3DERR_INVALIDCALL);
  LogCapture failed(u"failed.log");
  AdapterReport::dumpAdapterInfo(device);
  // When the query fails this is the only line; even the heading is left out.
  EXPECT_EQ(std::vector<std::string>{"XafGraphics::dumpAdapterInfo(): GetAdapterIdentifier() returned "
                                     "D3DERR_INVALIDCALL (0x8876086c)."},
            failed.texts());
}

}  // namespace
