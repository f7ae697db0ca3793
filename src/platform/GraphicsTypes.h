#pragma once
// The vocabulary of the graphics device: the Direct3D 9 constants, structures and result codes that
// the engine draws with, as our own definitions. The numeric values are the ones the engine's logs,
// settings and format helpers were written against, so they keep their Direct3D 9 values.

#include <cstdint>

namespace platform {

// ---- Scalar types --------------------------------------------------------------------------------
using HRESULT = std::int32_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using WORD = std::uint16_t;
// 0xAARRGGBB.
using D3DCOLOR = std::uint32_t;

// ---- Result codes --------------------------------------------------------------------------------
inline constexpr HRESULT makeD3DResult(std::uint32_t code) { return static_cast<HRESULT>(0x88760000u | code); }
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = makeD3DResult(2072);
inline constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = makeD3DResult(2073);
inline constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = makeD3DResult(2074);
inline constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = makeD3DResult(2075);
inline constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = makeD3DResult(2076);
inline constexpr HRESULT D3DERR_TOOMANYOPERATIONS = makeD3DResult(2077);
inline constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = makeD3DResult(2078);
inline constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = makeD3DResult(2079);
inline constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = makeD3DResult(2081);
inline constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = makeD3DResult(2082);
inline constexpr HRESULT D3DERR_CONFLICTINGTEXTUREPALETTE = makeD3DResult(2086);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = makeD3DResult(2087);
inline constexpr HRESULT D3DERR_NOTFOUND = makeD3DResult(2150);
inline constexpr HRESULT D3DERR_MOREDATA = makeD3DResult(2151);
inline constexpr HRESULT D3DERR_DEVICELOST = makeD3DResult(2152);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = makeD3DResult(2153);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = makeD3DResult(2154);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = makeD3DResult(380);
inline constexpr HRESULT D3DERR_INVALIDDEVICE = makeD3DResult(2155);
inline constexpr HRESULT D3DERR_INVALIDCALL = makeD3DResult(2156);
inline constexpr HRESULT D3DERR_DRIVERINVALIDCALL = makeD3DResult(2157);
inline constexpr HRESULT D3DERR_WASSTILLDRAWING = makeD3DResult(540);
inline constexpr HRESULT D3DERR_DEVICEREMOVED = makeD3DResult(2160);
inline constexpr HRESULT D3DXERR_CANNOTMODIFYINDEXBUFFER = makeD3DResult(2900);
inline constexpr HRESULT D3DXERR_INVALIDMESH = makeD3DResult(2901);
inline constexpr HRESULT D3DXERR_CANNOTATTRSORT = makeD3DResult(2902);
inline constexpr HRESULT D3DXERR_SKINNINGNOTSUPPORTED = makeD3DResult(2903);
inline constexpr HRESULT D3DXERR_TOOMANYINFLUENCES = makeD3DResult(2904);
inline constexpr HRESULT D3DXERR_INVALIDDATA = makeD3DResult(2905);
inline constexpr HRESULT D3DXERR_LOADEDMESHASNODATA = makeD3DResult(2906);
inline constexpr HRESULT D3DXERR_DUPLICATENAMEDFRAGMENT = makeD3DResult(2907);
inline constexpr HRESULT D3DXERR_CANNOTREMOVELASTITEM = makeD3DResult(2908);

inline constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline constexpr bool FAILED(HRESULT result) { return result < 0; }
// The symbolic name of a result code ("D3DERR_DEVICELOST"), or "Unknown" for a code not listed above.
const char* DXGetErrorString(HRESULT result);

// ---- Adapter, device type and creation -----------------------------------------------------------
inline constexpr UINT D3DADAPTER_DEFAULT = 0;
inline constexpr UINT D3D_SDK_VERSION = 31;

enum D3DDEVTYPE : std::uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

inline constexpr DWORD D3DCREATE_MULTITHREADED = 0x00000004;
inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
inline constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
inline constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

// ---- Formats -------------------------------------------------------------------------------------
inline constexpr std::uint32_t makeFourCC(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

enum D3DFORMAT : std::uint32_t {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_R3G3B2 = 27,
  D3DFMT_A8 = 28,
  D3DFMT_A8R3G3B2 = 29,
  D3DFMT_X4R4G4B4 = 30,
  D3DFMT_A2B10G10R10 = 31,
  D3DFMT_A8B8G8R8 = 32,
  D3DFMT_X8B8G8R8 = 33,
  D3DFMT_G16R16 = 34,
  D3DFMT_A2R10G10B10 = 35,
  D3DFMT_A16B16G16R16 = 36,
  D3DFMT_A8P8 = 40,
  D3DFMT_P8 = 41,
  D3DFMT_L8 = 50,
  D3DFMT_A8L8 = 51,
  D3DFMT_A4L4 = 52,
  D3DFMT_V8U8 = 60,
  D3DFMT_L6V5U5 = 61,
  D3DFMT_X8L8V8U8 = 62,
  D3DFMT_Q8W8V8U8 = 63,
  D3DFMT_V16U16 = 64,
  D3DFMT_A2W10V10U10 = 67,
  D3DFMT_UYVY = makeFourCC('U', 'Y', 'V', 'Y'),
  D3DFMT_YUY2 = makeFourCC('Y', 'U', 'Y', '2'),
  D3DFMT_DXT1 = makeFourCC('D', 'X', 'T', '1'),
  D3DFMT_DXT2 = makeFourCC('D', 'X', 'T', '2'),
  D3DFMT_DXT3 = makeFourCC('D', 'X', 'T', '3'),
  D3DFMT_DXT4 = makeFourCC('D', 'X', 'T', '4'),
  D3DFMT_DXT5 = makeFourCC('D', 'X', 'T', '5'),
  D3DFMT_D16_LOCKABLE = 70,
  D3DFMT_D32 = 71,
  D3DFMT_D15S1 = 73,
  D3DFMT_D24S8 = 75,
  D3DFMT_D24X8 = 77,
  D3DFMT_D24X4S4 = 79,
  D3DFMT_D16 = 80,
  D3DFMT_VERTEXDATA = 100,
  D3DFMT_INDEX16 = 101,
  D3DFMT_INDEX32 = 102,
};

// Bytes per pixel of the colour formats textures and back buffers can have here; 0 for the rest.
UINT bytesPerPixel(D3DFORMAT format);
// True for the formats a texture can be created in: A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5,
// A1R5G5B5, A4R4G4B4 and X4R4G4B4.
bool isTextureFormat(D3DFORMAT format);
// True for the formats a back buffer can be presented in: X8R8G8B8, A8R8G8B8, R5G6B5, X1R5G5B5.
bool isBackBufferFormat(D3DFORMAT format);
// One pixel of a texture format from an A8R8G8B8 colour: channels are cut to their width, and a
// one-bit alpha is set from 128 on.
std::uint32_t packColor(D3DCOLOR color, D3DFORMAT format);
// One pixel of a texture format as an A8R8G8B8 colour: narrow channels are widened by repeating
// their high bits, and formats without alpha read alpha 0xff.
D3DCOLOR unpackColor(std::uint32_t pixel, D3DFORMAT format);

// ---- Resources -----------------------------------------------------------------------------------
enum D3DPOOL : std::uint32_t {
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_MANAGED = 1,
  D3DPOOL_SYSTEMMEM = 2,
  D3DPOOL_SCRATCH = 3,
};

enum D3DRESOURCETYPE : std::uint32_t {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_VERTEXBUFFER = 6,
};

inline constexpr DWORD D3DUSAGE_RENDERTARGET = 0x00000001;
inline constexpr DWORD D3DUSAGE_WRITEONLY = 0x00000008;
inline constexpr DWORD D3DUSAGE_DYNAMIC = 0x00000200;

inline constexpr DWORD D3DLOCK_READONLY = 0x00000010;
inline constexpr DWORD D3DLOCK_NOSYSLOCK = 0x00000800;
inline constexpr DWORD D3DLOCK_NOOVERWRITE = 0x00001000;
inline constexpr DWORD D3DLOCK_DISCARD = 0x00002000;

// The flexible vertex format bits the engine's vertex uses.
inline constexpr DWORD D3DFVF_XYZ = 0x002;
inline constexpr DWORD D3DFVF_DIFFUSE = 0x040;
inline constexpr DWORD D3DFVF_TEX1 = 0x100;
// The one vertex format the device draws: position, ARGB colour, one texture coordinate pair.
inline constexpr DWORD D3DFVF_XAFVERTEX = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The memory layout of a D3DFVF_XAFVERTEX vertex: 24 bytes, stream stride 24.
struct DeviceVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};
static_assert(sizeof(DeviceVertex) == 24, "the vertex format fixes 24 bytes");

// ---- Structures ----------------------------------------------------------------------------------
// Windows' rectangle: left, top, right, bottom; right and bottom are exclusive.
struct RECT {
  std::int32_t left, top, right, bottom;
};

struct D3DRECT {
  std::int32_t x1, y1, x2, y2;
};

struct D3DLOCKED_RECT {
  std::int32_t Pitch;
  void* pBits;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Width;
  UINT Height;
};

struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  DWORD FVF;
};

struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

inline constexpr int MAX_DEVICE_IDENTIFIER_STRING = 512;

// Strings are UTF-8.
struct D3DADAPTER_IDENTIFIER9 {
  char Driver[MAX_DEVICE_IDENTIFIER_STRING];
  char Description[MAX_DEVICE_IDENTIFIER_STRING];
  char DeviceName[32];
  // Four 16-bit words from the most significant: product, version, sub-version, build.
  std::int64_t DriverVersion;
  DWORD VendorId;
  DWORD DeviceId;
  DWORD SubSysId;
  DWORD Revision;
  GUID DeviceIdentifier;
  DWORD WHQLLevel;
};

enum D3DMULTISAMPLE_TYPE : std::uint32_t { D3DMULTISAMPLE_NONE = 0 };

enum D3DSWAPEFFECT : std::uint32_t {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
};

inline constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
inline constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x00000001;
inline constexpr UINT D3DPRESENT_INTERVAL_TWO = 0x00000002;
inline constexpr UINT D3DPRESENT_INTERVAL_THREE = 0x00000004;
inline constexpr UINT D3DPRESENT_INTERVAL_FOUR = 0x00000008;
inline constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  D3DSWAPEFFECT SwapEffect;
  void* hDeviceWindow;
  bool Windowed;
  bool EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT PresentationInterval;
};

struct D3DGAMMARAMP {
  WORD red[256];
  WORD green[256];
  WORD blue[256];
};

// Origin at the top left of the render target, in pixels; depth range 0 to 1.
struct D3DVIEWPORT9 {
  DWORD X;
  DWORD Y;
  DWORD Width;
  DWORD Height;
  float MinZ;
  float MaxZ;
};

// A 4×4 matrix applied to row vectors (p' = p × M); m[3] is the translation row.
struct D3DMATRIX {
  float m[4][4];
};

// ---- Transforms ----------------------------------------------------------------------------------
enum D3DTRANSFORMSTATETYPE : std::uint32_t {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  D3DTS_WORLD = 256,
};

// ---- Render states -------------------------------------------------------------------------------
enum D3DRENDERSTATETYPE : std::uint32_t {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_LASTPIXEL = 16,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_SPECULARENABLE = 29,
  D3DRS_TEXTUREFACTOR = 60,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_COLORVERTEX = 141,
  D3DRS_BLENDOP = 171,
};

enum D3DBLEND : std::uint32_t {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
};

enum D3DCMPFUNC : std::uint32_t {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};

enum D3DCULL : std::uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

enum D3DFILLMODE : std::uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };

enum D3DSHADEMODE : std::uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };

enum D3DBLENDOP : std::uint32_t { D3DBLENDOP_ADD = 1 };

// ---- Texture stage states ------------------------------------------------------------------------
enum D3DTEXTURESTAGESTATETYPE : std::uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_TEXCOORDINDEX = 11,
};

enum D3DTEXTUREOP : std::uint32_t {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
  D3DTOP_ADDSIGNED = 8,
  D3DTOP_ADDSIGNED2X = 9,
  D3DTOP_SUBTRACT = 10,
  D3DTOP_ADDSMOOTH = 11,
};

// Texture arguments: a selector in the low bits, modifiers above.
inline constexpr DWORD D3DTA_SELECTMASK = 0x0000000f;
inline constexpr DWORD D3DTA_DIFFUSE = 0x00000000;
inline constexpr DWORD D3DTA_CURRENT = 0x00000001;
inline constexpr DWORD D3DTA_TEXTURE = 0x00000002;
inline constexpr DWORD D3DTA_TFACTOR = 0x00000003;
inline constexpr DWORD D3DTA_SPECULAR = 0x00000004;
inline constexpr DWORD D3DTA_TEMP = 0x00000005;
inline constexpr DWORD D3DTA_CONSTANT = 0x00000006;
inline constexpr DWORD D3DTA_COMPLEMENT = 0x00000010;
inline constexpr DWORD D3DTA_ALPHAREPLICATE = 0x00000020;

// ---- Sampler states ------------------------------------------------------------------------------
enum D3DSAMPLERSTATETYPE : std::uint32_t {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_ADDRESSW = 3,
  D3DSAMP_BORDERCOLOR = 4,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
};

enum D3DTEXTUREADDRESS : std::uint32_t {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4,
  D3DTADDRESS_MIRRORONCE = 5,
};

enum D3DTEXTUREFILTERTYPE : std::uint32_t {
  D3DTEXF_NONE = 0,
  D3DTEXF_POINT = 1,
  D3DTEXF_LINEAR = 2,
  D3DTEXF_ANISOTROPIC = 3,
};

// ---- Drawing -------------------------------------------------------------------------------------
enum D3DPRIMITIVETYPE : std::uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// The number of vertices that primitiveCount primitives of the type use; 0 for an unknown type.
UINT vertexCountOf(D3DPRIMITIVETYPE type, UINT primitiveCount);

inline constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
inline constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
inline constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;

// Packs four 0-255 channels into a D3DCOLOR.
inline constexpr D3DCOLOR D3DCOLOR_ARGB(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return ((a & 0xff) << 24) | ((r & 0xff) << 16) | ((g & 0xff) << 8) | (b & 0xff);
}

// The identity matrix.
D3DMATRIX identityMatrix();
// a × b for row vectors: applying the result equals applying a, then b.
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b);

}  // namespace platform
