/*
 * Logs what a Direct3D 9 device reports about itself, and turns pixel formats into names and bit
 * sizes. The adapter part asks the device for its identifier and logs each line under a function
 * name; the capability part makes no device call, takes a filled D3DCAPS9 and logs plain tabbed
 * lines. Flag members are decoded through constant tables pairing a bit with a name, while limits
 * go out as numbers. The tables are read-only, so the calls can come in any order. formatBits
 * relies on formatName for its message about a format it does not handle.
 */
#include "runtime/AdapterReport.h"

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"

using namespace platform;

namespace {

// One flag of a capability member, by its constant's name without the family prefix.
struct CapsFlag {
  // The mask that logFlags tests against the member's value.
  DWORD bit;
  const char16_t* name;
};

using FlagTable = std::initializer_list<CapsFlag>;

// The flag families, in the order the report lists them.
const FlagTable CAPS_FLAGS = {{D3DCAPS_READ_SCANLINE, u"READ_SCANLINE"}};
// Bits of the member that have no row in its table leave no trace in the log. A namespace-scope
// initializer_list set straight from braces keeps its rows alive for the whole run; one assigned
// later from a temporary list would not.
const FlagTable CAPS2_FLAGS = {{D3DCAPS2_CANCALIBRATEGAMMA, u"CANCALIBRATEGAMMA"},
                               {D3DCAPS2_FULLSCREENGAMMA, u"FULLSCREENGAMMA"}};
// The names keep their INTERVAL_ part because the prefix given to logFlags is just D3DPRESENT_. A
// value of 0x80000001 lists IMMEDIATE and ONE as set, and TWO, THREE and FOUR as unsupported.
const FlagTable PRESENT_FLAGS = {{D3DPRESENT_INTERVAL_IMMEDIATE, u"INTERVAL_IMMEDIATE"},
                                 {D3DPRESENT_INTERVAL_ONE, u"INTERVAL_ONE"},
                                 {D3DPRESENT_INTERVAL_TWO, u"INTERVAL_TWO"},
                                 {D3DPRESENT_INTERVAL_THREE, u"INTERVAL_THREE"},
                                 {D3DPRESENT_INTERVAL_FOUR, u"INTERVAL_FOUR"}};
const FlagTable CURSOR_FLAGS = {{D3DCURSORCAPS_COLOR, u"COLOR"}, {D3DCURSORCAPS_LOWRES, u"LOWRES"}};
// The rows are sorted by name, so the names in a log line come out alphabetically and not in the
// order of their bits.
const FlagTable DEV_FLAGS = {{D3DDEVCAPS_CANBLTSYSTONONLOCAL, u"CANBLTSYSTONONLOCAL"},
                             {D3DDEVCAPS_CANRENDERAFTERFLIP, u"CANRENDERAFTERFLIP"},
                             {D3DDEVCAPS_DRAWPRIMTLVERTEX, u"DRAWPRIMTLVERTEX"},
                             {D3DDEVCAPS_EXECUTESYSTEMMEMORY, u"EXECUTESYSTEMMEMORY"},
                             {D3DDEVCAPS_EXECUTEVIDEOMEMORY, u"EXECUTEVIDEOMEMORY"},
                             {D3DDEVCAPS_HWRASTERIZATION, u"HWRASTERIZATION"},
                             {D3DDEVCAPS_HWTRANSFORMANDLIGHT, u"HWTRANSFORMANDLIGHT"},
                             {D3DDEVCAPS_NPATCHES, u"NPATCHES"},
                             {D3DDEVCAPS_PUREDEVICE, u"PUREDEVICE"},
                             {D3DDEVCAPS_QUINTICRTPATCHES, u"QUINTICRTPATCHES"},
                             {D3DDEVCAPS_RTPATCHES, u"RTPATCHES"},
                             {D3DDEVCAPS_RTPATCHHANDLEZERO, u"RTPATCHHANDLEZERO"},
                             {D3DDEVCAPS_SEPARATETEXTUREMEMORIES, u"SEPARATETEXTUREMEMORIES"},
                             {D3DDEVCAPS_TEXTURENONLOCALVIDMEM, u"TEXTURENONLOCALVIDMEM"},
                             {D3DDEVCAPS_TEXTURESYSTEMMEMORY, u"TEXTURESYSTEMMEMORY"},
                             {D3DDEVCAPS_TEXTUREVIDEOMEMORY, u"TEXTUREVIDEOMEMORY"},
                             {D3DDEVCAPS_TLVERTEXSYSTEMMEMORY, u"TLVERTEXSYSTEMMEMORY"},
                             {D3DDEVCAPS_TLVERTEXVIDEOMEMORY, u"TLVERTEXVIDEOMEMORY"}};
const FlagTable MISC_FLAGS = {
    {D3DPMISCCAPS_BLENDOP, u"BLENDOP"},         {D3DPMISCCAPS_CLIPPLANESCALEDPOINTS, u"CLIPPLANESCALEDPOINTS"},
    {D3DPMISCCAPS_CLIPTLVERTS, u"CLIPTLVERTS"}, {D3DPMISCCAPS_COLORWRITEENABLE, u"COLORWRITEENABLE"},
    {D3DPMISCCAPS_CULLCCW, u"CULLCCW"},         {D3DPMISCCAPS_CULLCW, u"CULLCW"},
    {D3DPMISCCAPS_CULLNONE, u"CULLNONE"},       {D3DPMISCCAPS_MASKZ, u"MASKZ"},
    {D3DPMISCCAPS_TSSARGTEMP, u"TSSARGTEMP"}};
const FlagTable RASTER_FLAGS = {{D3DPRASTERCAPS_ANISOTROPY, u"ANISOTROPY"},
                                {D3DPRASTERCAPS_COLORPERSPECTIVE, u"COLORPERSPECTIVE"},
                                {D3DPRASTERCAPS_DITHER, u"DITHER"},
                                {D3DPRASTERCAPS_FOGRANGE, u"FOGRANGE"},
                                {D3DPRASTERCAPS_FOGTABLE, u"FOGTABLE"},
                                {D3DPRASTERCAPS_FOGVERTEX, u"FOGVERTEX"},
                                {D3DPRASTERCAPS_MIPMAPLODBIAS, u"MIPMAPLODBIAS"},
                                {D3DPRASTERCAPS_WBUFFER, u"WBUFFER"},
                                {D3DPRASTERCAPS_WFOG, u"WFOG"},
                                {D3DPRASTERCAPS_ZBUFFERLESSHSR, u"ZBUFFERLESSHSR"},
                                {D3DPRASTERCAPS_ZFOG, u"ZFOG"},
                                {D3DPRASTERCAPS_ZTEST, u"ZTEST"}};
// Serves both the depth test (ZCmpCaps) and the alpha test (AlphaCmpCaps), so a change here alters
// two entries of the report.
const FlagTable CMP_FLAGS = {{D3DPCMPCAPS_ALWAYS, u"ALWAYS"},   {D3DPCMPCAPS_EQUAL, u"EQUAL"},
                             {D3DPCMPCAPS_GREATER, u"GREATER"}, {D3DPCMPCAPS_GREATEREQUAL, u"GREATEREQUAL"},
                             {D3DPCMPCAPS_LESS, u"LESS"},       {D3DPCMPCAPS_LESSEQUAL, u"LESSEQUAL"},
                             {D3DPCMPCAPS_NEVER, u"NEVER"},     {D3DPCMPCAPS_NOTEQUAL, u"NOTEQUAL"}};
// Shared by the source and the destination blend factors; which of the two a line is about can be
// told from the member name alone, as the prefix is the same.
const FlagTable BLEND_FLAGS = {{D3DPBLENDCAPS_BOTHINVSRCALPHA, u"BOTHINVSRCALPHA"},
                               {D3DPBLENDCAPS_BOTHSRCALPHA, u"BOTHSRCALPHA"},
                               {D3DPBLENDCAPS_DESTALPHA, u"DESTALPHA"},
                               {D3DPBLENDCAPS_DESTCOLOR, u"DESTCOLOR"},
                               {D3DPBLENDCAPS_INVDESTALPHA, u"INVDESTALPHA"},
                               {D3DPBLENDCAPS_INVDESTCOLOR, u"INVDESTCOLOR"},
                               {D3DPBLENDCAPS_INVSRCALPHA, u"INVSRCALPHA"},
                               {D3DPBLENDCAPS_INVSRCCOLOR, u"INVSRCCOLOR"},
                               {D3DPBLENDCAPS_ONE, u"ONE"},
                               {D3DPBLENDCAPS_SRCALPHA, u"SRCALPHA"},
                               {D3DPBLENDCAPS_SRCALPHASAT, u"SRCALPHASAT"},
                               {D3DPBLENDCAPS_SRCCOLOR, u"SRCCOLOR"},
                               {D3DPBLENDCAPS_ZERO, u"ZERO"}};
const FlagTable SHADE_FLAGS = {{D3DPSHADECAPS_ALPHAGOURAUDBLEND, u"ALPHAGOURAUDBLEND"},
                               {D3DPSHADECAPS_COLORGOURAUDRGB, u"COLORGOURAUDRGB"},
                               {D3DPSHADECAPS_FOGGOURAUD, u"FOGGOURAUD"},
                               {D3DPSHADECAPS_SPECULARGOURAUDRGB, u"SPECULARGOURAUDRGB"}};
const FlagTable TEXTURE_FLAGS = {{D3DPTEXTURECAPS_ALPHA, u"ALPHA"},
                                 {D3DPTEXTURECAPS_ALPHAPALETTE, u"ALPHAPALETTE"},
                                 {D3DPTEXTURECAPS_CUBEMAP, u"CUBEMAP"},
                                 {D3DPTEXTURECAPS_CUBEMAP_POW2, u"CUBEMAP_POW2"},
                                 {D3DPTEXTURECAPS_MIPCUBEMAP, u"MIPCUBEMAP"},
                                 {D3DPTEXTURECAPS_MIPMAP, u"MIPMAP"},
                                 {D3DPTEXTURECAPS_MIPVOLUMEMAP, u"MIPVOLUMEMAP"},
                                 {D3DPTEXTURECAPS_NONPOW2CONDITIONAL, u"NONPOW2CONDITIONAL"},
                                 {D3DPTEXTURECAPS_PERSPECTIVE, u"PERSPECTIVE"},
                                 {D3DPTEXTURECAPS_POW2, u"POW2"},
                                 {D3DPTEXTURECAPS_PROJECTED, u"PROJECTED"},
                                 {D3DPTEXTURECAPS_SQUAREONLY, u"SQUAREONLY"},
                                 {D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE, u"TEXREPEATNOTSCALEDBYSIZE"},
                                 {D3DPTEXTURECAPS_VOLUMEMAP, u"VOLUMEMAP"},
                                 {D3DPTEXTURECAPS_VOLUMEMAP_POW2, u"VOLUMEMAP_POW2"}};
// One table for plain, cube and volume textures. MAGF, MINF and MIPF in the names stand for
// enlarging, shrinking and choosing between mip levels.
const FlagTable FILTER_FLAGS = {{D3DPTFILTERCAPS_MAGFANISOTROPIC, u"MAGFANISOTROPIC"},
                                {D3DPTFILTERCAPS_MAGFLINEAR, u"MAGFLINEAR"},
                                {D3DPTFILTERCAPS_MAGFPOINT, u"MAGFPOINT"},
                                {D3DPTFILTERCAPS_MINFANISOTROPIC, u"MINFANISOTROPIC"},
                                {D3DPTFILTERCAPS_MINFLINEAR, u"MINFLINEAR"},
                                {D3DPTFILTERCAPS_MINFPOINT, u"MINFPOINT"},
                                {D3DPTFILTERCAPS_MIPFLINEAR, u"MIPFLINEAR"},
                                {D3DPTFILTERCAPS_MIPFPOINT, u"MIPFPOINT"}};
const FlagTable ADDRESS_FLAGS = {{D3DPTADDRESSCAPS_BORDER, u"BORDER"},
                                 {D3DPTADDRESSCAPS_CLAMP, u"CLAMP"},
                                 {D3DPTADDRESSCAPS_INDEPENDENTUV, u"INDEPENDENTUV"},
                                 {D3DPTADDRESSCAPS_MIRROR, u"MIRROR"},
                                 {D3DPTADDRESSCAPS_MIRRORONCE, u"MIRRORONCE"},
                                 {D3DPTADDRESSCAPS_WRAP, u"WRAP"}};
const FlagTable LINE_FLAGS = {{D3DLINECAPS_ALPHACMP, u"ALPHACMP"},
                              {D3DLINECAPS_BLEND, u"BLEND"},
                              {D3DLINECAPS_FOG, u"FOG"},
                              {D3DLINECAPS_TEXTURE, u"TEXTURE"},
                              {D3DLINECAPS_ZTEST, u"ZTEST"}};
const FlagTable STENCIL_FLAGS = {{D3DSTENCILCAPS_DECR, u"DECR"},       {D3DSTENCILCAPS_DECRSAT, u"DECRSAT"},
                                 {D3DSTENCILCAPS_INCR, u"INCR"},       {D3DSTENCILCAPS_INCRSAT, u"INCRSAT"},
                                 {D3DSTENCILCAPS_INVERT, u"INVERT"},   {D3DSTENCILCAPS_KEEP, u"KEEP"},
                                 {D3DSTENCILCAPS_REPLACE, u"REPLACE"}, {D3DSTENCILCAPS_ZERO, u"ZERO"}};
// These flags sit in the upper half of FVFCaps. The lower 16 bits hold a number and not flags, so
// dumpDeviceCaps logs them on a separate line.
const FlagTable FVF_FLAGS = {{D3DFVFCAPS_DONOTSTRIPELEMENTS, u"DONOTSTRIPELEMENTS"}, {D3DFVFCAPS_PSIZE, u"PSIZE"}};
// These are capability bits and not D3DTEXTUREOP values: D3DTOP_MODULATE is 4, while its
// capability bit is 1 << 3 = 0x8. The two sets of constants must not be mixed in this table.
const FlagTable TEXOP_FLAGS = {{D3DTEXOPCAPS_ADD, u"ADD"},
                               {D3DTEXOPCAPS_ADDSIGNED, u"ADDSIGNED"},
                               {D3DTEXOPCAPS_ADDSIGNED2X, u"ADDSIGNED2X"},
                               {D3DTEXOPCAPS_ADDSMOOTH, u"ADDSMOOTH"},
                               {D3DTEXOPCAPS_BLENDCURRENTALPHA, u"BLENDCURRENTALPHA"},
                               {D3DTEXOPCAPS_BLENDDIFFUSEALPHA, u"BLENDDIFFUSEALPHA"},
                               {D3DTEXOPCAPS_BLENDFACTORALPHA, u"BLENDFACTORALPHA"},
                               {D3DTEXOPCAPS_BLENDTEXTUREALPHA, u"BLENDTEXTUREALPHA"},
                               {D3DTEXOPCAPS_BLENDTEXTUREALPHAPM, u"BLENDTEXTUREALPHAPM"},
                               {D3DTEXOPCAPS_BUMPENVMAP, u"BUMPENVMAP"},
                               {D3DTEXOPCAPS_BUMPENVMAPLUMINANCE, u"BUMPENVMAPLUMINANCE"},
                               {D3DTEXOPCAPS_DISABLE, u"DISABLE"},
                               {D3DTEXOPCAPS_DOTPRODUCT3, u"DOTPRODUCT3"},
                               {D3DTEXOPCAPS_LERP, u"LERP"},
                               {D3DTEXOPCAPS_MODULATE, u"MODULATE"},
                               {D3DTEXOPCAPS_MODULATE2X, u"MODULATE2X"},
                               {D3DTEXOPCAPS_MODULATE4X, u"MODULATE4X"},
                               {D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR, u"MODULATEALPHA_ADDCOLOR"},
                               {D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA, u"MODULATECOLOR_ADDALPHA"},
                               {D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR, u"MODULATEINVALPHA_ADDCOLOR"},
                               {D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA, u"MODULATEINVCOLOR_ADDALPHA"},
                               {D3DTEXOPCAPS_MULTIPLYADD, u"MULTIPLYADD"},
                               {D3DTEXOPCAPS_PREMODULATE, u"PREMODULATE"},
                               {D3DTEXOPCAPS_SELECTARG1, u"SELECTARG1"},
                               {D3DTEXOPCAPS_SELECTARG2, u"SELECTARG2"},
                               {D3DTEXOPCAPS_SUBTRACT, u"SUBTRACT"}};
const FlagTable VERTEX_FLAGS = {{D3DVTXPCAPS_DIRECTIONALLIGHTS, u"DIRECTIONALLIGHTS"},
                                {D3DVTXPCAPS_LOCALVIEWER, u"LOCALVIEWER"},
                                {D3DVTXPCAPS_MATERIALSOURCE7, u"MATERIALSOURCE7"},
                                {D3DVTXPCAPS_POSITIONALLIGHTS, u"POSITIONALLIGHTS"},
                                {D3DVTXPCAPS_TEXGEN, u"TEXGEN"},
                                {D3DVTXPCAPS_TWEENING, u"TWEENING"}};

// The names of the 42 formats the report knows, without their "D3DFMT_" prefix.
struct FormatName {
  D3DFORMAT format;
  const char16_t* name;
};

// formatName searches this from the top and takes the first match, so the order affects neither
// the result nor anything else as long as each format appears once.
constexpr FormatName FORMAT_NAMES[] = {
    {D3DFMT_UNKNOWN, u"UNKNOWN"},
    {D3DFMT_R8G8B8, u"R8G8B8"},
    {D3DFMT_A8R8G8B8, u"A8R8G8B8"},
    {D3DFMT_X8R8G8B8, u"X8R8G8B8"},
    {D3DFMT_R5G6B5, u"R5G6B5"},
    {D3DFMT_X1R5G5B5, u"X1R5G5B5"},
    {D3DFMT_A1R5G5B5, u"A1R5G5B5"},
    {D3DFMT_A4R4G4B4, u"A4R4G4B4"},
    {D3DFMT_R3G3B2, u"R3G3B2"},
    {D3DFMT_A8, u"A8"},
    {D3DFMT_A8R3G3B2, u"A8R3G3B2"},
    {D3DFMT_X4R4G4B4, u"X4R4G4B4"},
    {D3DFMT_A2B10G10R10, u"A2B10G10R10"},
    {D3DFMT_G16R16, u"G16R16"},
    {D3DFMT_A8P8, u"A8P8"},
    {D3DFMT_P8, u"P8"},
    {D3DFMT_L8, u"L8"},
    {D3DFMT_A8L8, u"A8L8"},
    {D3DFMT_A4L4, u"A4L4"},
    {D3DFMT_V8U8, u"V8U8"},
    {D3DFMT_L6V5U5, u"L6V5U5"},
    {D3DFMT_X8L8V8U8, u"X8L8V8U8"},
    {D3DFMT_Q8W8V8U8, u"Q8W8V8U8"},
    {D3DFMT_V16U16, u"V16U16"},
    {D3DFMT_A2W10V10U10, u"A2W10V10U10"},
    {D3DFMT_UYVY, u"UYVY"},
    {D3DFMT_YUY2, u"YUY2"},
    {D3DFMT_DXT1, u"DXT1"},
    {D3DFMT_DXT2, u"DXT2"},
    {D3DFMT_DXT3, u"DXT3"},
    {D3DFMT_DXT4, u"DXT4"},
    {D3DFMT_DXT5, u"DXT5"},
    {D3DFMT_D16_LOCKABLE, u"D16_LOCKABLE"},
    {D3DFMT_D32, u"D32"},
    {D3DFMT_D15S1, u"D15S1"},
    {D3DFMT_D24S8, u"D24S8"},
    {D3DFMT_D16, u"D16"},
    {D3DFMT_D24X8, u"D24X8"},
    {D3DFMT_D24X4S4, u"D24X4S4"},
    {D3DFMT_VERTEXDATA, u"VERTEXDATA"},
    {D3DFMT_INDEX16, u"INDEX16"},
    {D3DFMT_INDEX32, u"INDEX32"},
};
// Adding or removing a row stops the build until the count here is changed as well.
static_assert(std::size(FORMAT_NAMES) == 42, "the report names 42 formats");

// A report line as it stands, without a function name.
void logLine(const UString& text) {
  if (Logger* logger = coreServices().logger) logger->log(u"%s", text);
}

// The function name is a fixed string, so it does not follow a renaming of the method that calls
// this.
void logAdapterLine(const UString& text) { logMessage("XafGraphics::dumpAdapterInfo", text); }

// Sorts the table's flags into two lists in one pass and logs the set ones on the member's line,
// the others on a second line. With CursorCaps = 1 the first line reads "CursorCaps:
// D3DCURSORCAPS_COLOR" and the second names D3DCURSORCAPS_LOWRES as unsupported. A value of 0
// still gives the first line, with nothing after the colon.
void logFlags(std::u16string_view member, std::u16string_view prefix, DWORD value, const FlagTable& flags) {
  UString set;
  UString clear;
  for (const CapsFlag& flag : flags) {
    // Any bit in common counts as set, which fits tables whose rows each hold a single bit; a row
    // combining several bits would be listed as set when just one of them is there.
    UString& list = (value & flag.bit) ? set : clear;
    // Each name brings its own leading space, which is why the format of the set line has none
    // after the colon.
    list += u' ';
    list += prefix;
    list += flag.name;
  }
  logLine(formatString(u"\t%s:%s", member, set));
  // When every flag of the table is set there is nothing to list, and the second line is left out.
  if (!clear.empty()) logLine(formatString(u"\t%s %s", u"(unsupported)", clear));
}

// Printed unsigned, so a limit with its top bit set, such as 0xffffffff, reads 4294967295 and not
// -1.
void logNumber(std::u16string_view member, DWORD value) { logLine(formatString(u"\t%s: %u", member, value)); }
void logFloat(std::u16string_view member, float value) { logLine(formatString(u"\t%s: %f", member, value)); }
// Hexadecimal keeps the packed shader version readable: vertex shader 3.0 is 0xfffe0300, with
// major 3 and minor 0 in the two low bytes, where decimal would show 4294836992.
void logVersion(std::u16string_view member, DWORD value) { logLine(formatString(u"\t%s: 0x%x", member, value)); }

}  // namespace

// Describes the default adapter, whichever one the device was created on. Each value gets a log
// line of its own, in a fixed order after the heading.
void AdapterReport::dumpAdapterInfo(GraphicsDevice& device) {
  D3DADAPTER_IDENTIFIER9 identifier{};
  const HRESULT result = device.GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier);
  // On failure the identifier holds nothing worth printing, so a single line with the name of the
  // error replaces the whole report, heading included.
  if (FAILED(result)) {
    logAdapterLine(formatString(u"GetAdapterIdentifier() returned %s.", getHRESULTString(result)));
    return;
  }
  // The strings are UTF-8 and may fill their arrays without a terminating zero.
  auto text = [](const char* chars, std::size_t capacity) {
    return fromUtf8(std::string_view(chars, ::strnlen(chars, capacity)));
  };
  // The driver version packs four 16-bit numbers, highest first; each shift brings one to the
  // bottom and the mask drops those above it. 0x0006000E000A07D0 gives product 6, version 14,
  // subversion 10 and build 2000.
  const std::uint64_t version = static_cast<std::uint64_t>(identifier.DriverVersion);
  const unsigned product = static_cast<unsigned>((version >> 48) & 0xffff);
  const unsigned major = static_cast<unsigned>((version >> 32) & 0xffff);
  const unsigned minor = static_cast<unsigned>((version >> 16) & 0xffff);
  const unsigned build = static_cast<unsigned>(version & 0xffff);
  const GUID& guid = identifier.DeviceIdentifier;

  logAdapterLine(u"Adapter information:");
  // sizeof yields the full capacity because Driver and Description are arrays inside the
  // structure; with a pointer it would give the pointer's size and cut the text short.
  logAdapterLine(formatString(u"%s: %s", u"Driver", text(identifier.Driver, sizeof identifier.Driver)));
  logAdapterLine(formatString(u"%s: %s", u"Description", text(identifier.Description, sizeof identifier.Description)));
  // The same four numbers are logged twice, since driver versions are quoted in both notations: a
  // build of 0x07d0 here is 2000 on the next line.
  logAdapterLine(formatString(u"%s: Product(0x%04x), Version(0x%04x), SubVersion(0x%04x), Build(0x%04x)",
                              u"DriverVersion (hex)", product, major, minor, build));
  logAdapterLine(formatString(u"%s: Product(%d), Version(%d), SubVersion(%d), Build(%d)", u"DriverVersion (decimal)",
                              product, major, minor, build));
  logAdapterLine(formatString(u"%s: 0x%lx", u"VendorId", identifier.VendorId));
  logAdapterLine(formatString(u"%s: 0x%lx", u"DeviceId", identifier.DeviceId));
  logAdapterLine(formatString(u"%s: 0x%lx", u"SubSysId", identifier.SubSysId));
  logAdapterLine(formatString(u"%s: 0x%lx", u"Revision", identifier.Revision));
  // Zero padding keeps each part at its full width. The eight bytes of Data4 are printed as one
  // run, giving groups of 8, 4, 4 and 16 digits, so the text differs from the usual five-group
  // GUID form, which has a further dash after the second of these bytes.
  logAdapterLine(formatString(u"%s: %08lx-%04x-%04x-%02x%02x%02x%02x%02x%02x%02x%02x", u"DeviceIdentifier", guid.Data1,
                              guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                              guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]));
  // Logged as the raw number, without decoding.
  logAdapterLine(formatString(u"WHQLLevel: 0x%lx", identifier.WHQLLevel));
}

// Goes through the structure member by member, choosing the form by the kind of value: logFlags
// for bit sets, logNumber for counts and limits, logFloat for real numbers and logVersion for
// shader versions. The prefix passed to logFlags has to belong to the same constant family as the
// table beside it, because the logged name is built from the two.
void AdapterReport::dumpDeviceCaps(const D3DCAPS9& caps) {
  // The names start with a space for the same reason as in logFlags. A device type other than
  // these three leaves the part after the colon empty.
  const char16_t* deviceType = caps.DeviceType == D3DDEVTYPE_HAL   ? u" D3DDEVTYPE_HAL"
                               : caps.DeviceType == D3DDEVTYPE_REF ? u" D3DDEVTYPE_REF"
                               : caps.DeviceType == D3DDEVTYPE_SW  ? u" D3DDEVTYPE_SW"
                                                                   : u"";
  logLine(formatString(u"\t%s:%s", u"DeviceType", deviceType));
  logNumber(u"AdapterOrdinal", caps.AdapterOrdinal);
  // The table has one row, so the report shows either that flag as set with no second line, or an
  // empty first line followed by the flag as unsupported.
  logFlags(u"Caps", u"D3DCAPS_", caps.Caps, CAPS_FLAGS);
  logFlags(u"Caps2", u"D3DCAPS2_", caps.Caps2, CAPS2_FLAGS);
  logFlags(u"PresentationIntervals", u"D3DPRESENT_", caps.PresentationIntervals, PRESENT_FLAGS);
  logFlags(u"CursorCaps", u"D3DCURSORCAPS_", caps.CursorCaps, CURSOR_FLAGS);
  logFlags(u"DevCaps", u"D3DDEVCAPS_", caps.DevCaps, DEV_FLAGS);
  logFlags(u"PrimitiveMiscCaps", u"D3DPMISCCAPS_", caps.PrimitiveMiscCaps, MISC_FLAGS);
  logFlags(u"RasterCaps", u"D3DPRASTERCAPS_", caps.RasterCaps, RASTER_FLAGS);
  logFlags(u"ZCmpCaps", u"D3DPCMPCAPS_", caps.ZCmpCaps, CMP_FLAGS);
  logFlags(u"SrcBlendCaps", u"D3DPBLENDCAPS_", caps.SrcBlendCaps, BLEND_FLAGS);
  logFlags(u"DestBlendCaps", u"D3DPBLENDCAPS_", caps.DestBlendCaps, BLEND_FLAGS);
  logFlags(u"AlphaCmpCaps", u"D3DPCMPCAPS_", caps.AlphaCmpCaps, CMP_FLAGS);
  logFlags(u"ShadeCaps", u"D3DPSHADECAPS_", caps.ShadeCaps, SHADE_FLAGS);
  logFlags(u"TextureCaps", u"D3DPTEXTURECAPS_", caps.TextureCaps, TEXTURE_FLAGS);
  // The next three members share a table and a prefix and differ in the kind of texture they
  // describe; a filter can be set in one and missing in another.
  logFlags(u"TextureFilterCaps", u"D3DPTFILTERCAPS_", caps.TextureFilterCaps, FILTER_FLAGS);
  logFlags(u"CubeTextureFilterCaps", u"D3DPTFILTERCAPS_", caps.CubeTextureFilterCaps, FILTER_FLAGS);
  logFlags(u"VolumeTextureFilterCaps", u"D3DPTFILTERCAPS_", caps.VolumeTextureFilterCaps, FILTER_FLAGS);
  logFlags(u"TextureAddressCaps", u"D3DPTADDRESSCAPS_", caps.TextureAddressCaps, ADDRESS_FLAGS);
  logFlags(u"VolumeTextureAddressCaps", u"D3DPTADDRESSCAPS_", caps.VolumeTextureAddressCaps, ADDRESS_FLAGS);
  logFlags(u"LineCaps", u"D3DLINECAPS_", caps.LineCaps, LINE_FLAGS);
  logNumber(u"MaxTextureWidth", caps.MaxTextureWidth);
  logNumber(u"MaxTextureHeight", caps.MaxTextureHeight);
  logNumber(u"MaxVolumeExtent", caps.MaxVolumeExtent);
  logNumber(u"MaxTextureRepeat", caps.MaxTextureRepeat);
  logNumber(u"MaxTextureAspectRatio", caps.MaxTextureAspectRatio);
  logNumber(u"MaxAnisotropy", caps.MaxAnisotropy);
  logFloat(u"MaxVertexW", caps.MaxVertexW);
  logFloat(u"GuardBandLeft", caps.GuardBandLeft);
  logFloat(u"GuardBandTop", caps.GuardBandTop);
  logFloat(u"GuardBandRight", caps.GuardBandRight);
  logFloat(u"GuardBandBottom", caps.GuardBandBottom);
  logFloat(u"ExtentsAdjust", caps.ExtentsAdjust);
  logFlags(u"StencilCaps", u"D3DSTENCILCAPS_", caps.StencilCaps, STENCIL_FLAGS);
  // FVFCaps is logged in two steps, flags first and then the masked number. 0x00100008 lists PSIZE
  // as set and DONOTSTRIPELEMENTS as unsupported, and the line after gives 8, the number of
  // texture coordinate sets.
  logFlags(u"FVFCaps", u"D3DFVFCAPS_", caps.FVFCaps, FVF_FLAGS);
  logNumber(u"FVFCaps & D3DFVFCAPS_TEXCOORDCOUNTMASK", caps.FVFCaps & D3DFVFCAPS_TEXCOORDCOUNTMASK);
  logFlags(u"TextureOpCaps", u"D3DTEXOPCAPS_", caps.TextureOpCaps, TEXOP_FLAGS);
  logNumber(u"MaxTextureBlendStages", caps.MaxTextureBlendStages);
  logNumber(u"MaxSimultaneousTextures", caps.MaxSimultaneousTextures);
  logFlags(u"VertexProcessingCaps", u"D3DVTXPCAPS_", caps.VertexProcessingCaps, VERTEX_FLAGS);
  logNumber(u"MaxActiveLights", caps.MaxActiveLights);
  logNumber(u"MaxUserClipPlanes", caps.MaxUserClipPlanes);
  logNumber(u"MaxVertexBlendMatrices", caps.MaxVertexBlendMatrices);
  logNumber(u"MaxVertexBlendMatrixIndex", caps.MaxVertexBlendMatrixIndex);
  logFloat(u"MaxPointSize", caps.MaxPointSize);
  logNumber(u"MaxPrimitiveCount", caps.MaxPrimitiveCount);
  logNumber(u"MaxVertexIndex", caps.MaxVertexIndex);
  logNumber(u"MaxStreams", caps.MaxStreams);
  logNumber(u"MaxStreamStride", caps.MaxStreamStride);
  logVersion(u"VertexShaderVersion", caps.VertexShaderVersion);
  logNumber(u"MaxVertexShaderConst", caps.MaxVertexShaderConst);
  logVersion(u"PixelShaderVersion", caps.PixelShaderVersion);
  logFloat(u"PixelShader1xMaxValue", caps.PixelShader1xMaxValue);
}

// Gives the full constant name for a format in the table, and otherwise its number: a format with
// the value 32 has no row and becomes "unknown(32)". D3DFMT_UNKNOWN has a row of its own, so it
// comes back as "D3DFMT_UNKNOWN" and not as "unknown(0)".
UString AdapterReport::formatName(D3DFORMAT format) {
  for (const FormatName& entry : FORMAT_NAMES) {
    if (entry.format == format) return UString(u"D3DFMT_") + entry.name;
  }
  return formatString(u"unknown(%d)", static_cast<int>(format));
}

// Bits per pixel for the nine formats listed, with unused X bits counted in: X1R5G5B5 takes 16
// although 15 carry colour. For any other format the result is 0, which a caller has to check
// before using it as a size or a divisor.
int AdapterReport::formatBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2B10G10R10:
      return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
      return 16;
    default:
      // Having a name in FORMAT_NAMES does not give a format a size here: D3DFMT_A8 is logged by
      // name and still returns 0. The message is written on each such call, so repeated queries
      // repeat the line.
      logMessage("XafGraphics::D3DFORMAT2bits", formatString(u"Unhandled pixel format: %s", formatName(format)));
      return 0;
  }
}
