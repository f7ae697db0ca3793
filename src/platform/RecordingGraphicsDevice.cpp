/*
 * Stands in for a Direct3D device without a GPU: calls that change something are recorded as text
 * lines, checked, and carried out on plain memory. CreateDevice and Reset set up the presentation,
 * the back buffer pixels and the state tracker; the Set methods then feed that tracker, and
 * DrawPrimitive copies its contents and the vertices into a draw record instead of rasterising.
 * Clear does fill pixels, which ReadBackBuffer copies out. A failure planned under a method's name
 * is used up by one call, and a lost device accepts draws without effect until a Reset succeeds.
 */
#include "platform/RecordingGraphicsDevice.h"

#include <SDL_pixels.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/MemoryTexture.h"
#include "platform/MemoryVertexBuffer.h"

namespace platform {

namespace {

// One row of the constant-to-name tables below.
struct Name {
  DWORD value;
  const char* text;
};

// Searches the rows in order; a value without a row comes out in decimal, so the log still tells
// unknown constants apart.
std::string nameOf(DWORD value, std::initializer_list<Name> names) {
  for (const Name& name : names)
    if (name.value == value) return name.text;
  return std::to_string(value);
}

// This table decides only the wording of the log; whether a state is accepted is up to the state
// tracker.
std::string renderStateName(D3DRENDERSTATETYPE state) {
  return nameOf(state, {{D3DRS_ZENABLE, "D3DRS_ZENABLE"},
                        {D3DRS_FILLMODE, "D3DRS_FILLMODE"},
                        {D3DRS_SHADEMODE, "D3DRS_SHADEMODE"},
                        {D3DRS_ZWRITEENABLE, "D3DRS_ZWRITEENABLE"},
                        {D3DRS_ALPHATESTENABLE, "D3DRS_ALPHATESTENABLE"},
                        {D3DRS_LASTPIXEL, "D3DRS_LASTPIXEL"},
                        {D3DRS_SRCBLEND, "D3DRS_SRCBLEND"},
                        {D3DRS_DESTBLEND, "D3DRS_DESTBLEND"},
                        {D3DRS_CULLMODE, "D3DRS_CULLMODE"},
                        {D3DRS_ZFUNC, "D3DRS_ZFUNC"},
                        {D3DRS_ALPHAREF, "D3DRS_ALPHAREF"},
                        {D3DRS_ALPHAFUNC, "D3DRS_ALPHAFUNC"},
                        {D3DRS_DITHERENABLE, "D3DRS_DITHERENABLE"},
                        {D3DRS_ALPHABLENDENABLE, "D3DRS_ALPHABLENDENABLE"},
                        {D3DRS_FOGENABLE, "D3DRS_FOGENABLE"},
                        {D3DRS_SPECULARENABLE, "D3DRS_SPECULARENABLE"},
                        {D3DRS_TEXTUREFACTOR, "D3DRS_TEXTUREFACTOR"},
                        {D3DRS_LIGHTING, "D3DRS_LIGHTING"},
                        {D3DRS_AMBIENT, "D3DRS_AMBIENT"},
                        {D3DRS_COLORVERTEX, "D3DRS_COLORVERTEX"},
                        {D3DRS_BLENDOP, "D3DRS_BLENDOP"}});
}

std::string stageStateName(D3DTEXTURESTAGESTATETYPE type) {
  return nameOf(type, {{D3DTSS_COLOROP, "D3DTSS_COLOROP"},
                       {D3DTSS_COLORARG1, "D3DTSS_COLORARG1"},
                       {D3DTSS_COLORARG2, "D3DTSS_COLORARG2"},
                       {D3DTSS_ALPHAOP, "D3DTSS_ALPHAOP"},
                       {D3DTSS_ALPHAARG1, "D3DTSS_ALPHAARG1"},
                       {D3DTSS_ALPHAARG2, "D3DTSS_ALPHAARG2"},
                       {D3DTSS_TEXCOORDINDEX, "D3DTSS_TEXCOORDINDEX"}});
}

std::string samplerStateName(D3DSAMPLERSTATETYPE type) {
  return nameOf(type, {{D3DSAMP_ADDRESSU, "D3DSAMP_ADDRESSU"},
                       {D3DSAMP_ADDRESSV, "D3DSAMP_ADDRESSV"},
                       {D3DSAMP_ADDRESSW, "D3DSAMP_ADDRESSW"},
                       {D3DSAMP_BORDERCOLOR, "D3DSAMP_BORDERCOLOR"},
                       {D3DSAMP_MAGFILTER, "D3DSAMP_MAGFILTER"},
                       {D3DSAMP_MINFILTER, "D3DSAMP_MINFILTER"},
                       {D3DSAMP_MIPFILTER, "D3DSAMP_MIPFILTER"}});
}

// Other transforms, such as texture matrices, are logged by number.
std::string transformName(D3DTRANSFORMSTATETYPE type) {
  return nameOf(type,
                {{D3DTS_WORLD, "D3DTS_WORLD"}, {D3DTS_VIEW, "D3DTS_VIEW"}, {D3DTS_PROJECTION, "D3DTS_PROJECTION"}});
}

std::string primitiveName(D3DPRIMITIVETYPE type) {
  return nameOf(type, {{D3DPT_POINTLIST, "D3DPT_POINTLIST"},
                       {D3DPT_LINELIST, "D3DPT_LINELIST"},
                       {D3DPT_LINESTRIP, "D3DPT_LINESTRIP"},
                       {D3DPT_TRIANGLELIST, "D3DPT_TRIANGLELIST"},
                       {D3DPT_TRIANGLESTRIP, "D3DPT_TRIANGLESTRIP"},
                       {D3DPT_TRIANGLEFAN, "D3DPT_TRIANGLEFAN"}});
}

// Pads to eight digits, so 255 reads 0x000000ff; those ten characters and the terminator fit the
// array.
std::string hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// Joins the arguments with a comma and a space: number(0) and number(5) under the name Foo give
// Foo(0, 5). A change of spacing here changes the log lines of all methods that use it.
std::string call(const char* name, std::initializer_list<std::string> arguments) {
  std::string line = std::string(name) + "(";
  bool first = true;
  for (const std::string& argument : arguments) {
    if (!first) line += ", ";
    line += argument;
    first = false;
  }
  return line + ")";
}

std::string number(std::uint64_t value) { return std::to_string(value); }

// The modes offered when no configuration is given. SDL's RGB888 takes four bytes a pixel, one of
// them unused.
std::vector<DisplayModeList::SourceMode> defaultModes() {
  std::vector<DisplayModeList::SourceMode> modes;
  // The first pair names its type to fix the element type of the list; the bare braces after it
  // convert to that.
  for (auto [width, height] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}})
    modes.push_back({width, height, 60, SDL_PIXELFORMAT_RGB888});
  return modes;
}

// Keeps the configuration's own defaults except for the mode list and two identifier strings;
// snprintf cuts each string to its field and terminates it.
RecordingGraphicsDevice::Configuration defaultConfiguration() {
  RecordingGraphicsDevice::Configuration configuration;
  configuration.displayModes = defaultModes();
  std::snprintf(configuration.identifier.Driver, sizeof configuration.identifier.Driver, "recording");
  std::snprintf(configuration.identifier.Description, sizeof configuration.identifier.Description,
                "Recording graphics device");
  return configuration;
}

}  // namespace

RecordingGraphicsDevice::RecordingGraphicsDevice() : RecordingGraphicsDevice(defaultConfiguration()) {}

// In the initializer list, configuration means the parameter, so modes is built from the caller's
// object whatever order the members are declared in.
RecordingGraphicsDevice::RecordingGraphicsDevice(const Configuration& configuration)
    : configuration(configuration), modes(configuration.displayModes) {}

// Called in the destructor's body, so it runs while the state tracker and the logs still exist. A
// MemoryVertexBuffer whose device() is null refuses Lock.
RecordingGraphicsDevice::~RecordingGraphicsDevice() { detachResources(); }

// Takes the entry out as it finds it, so a planned failure hits one call and the next goes
// through. Callers use the result as a condition, which works because D3D_OK is zero. A check that
// returns before this call leaves the plan pending for a later one.
HRESULT RecordingGraphicsDevice::plannedFailure(const std::string& name) {
  auto found = pendingFailures.find(name);
  if (found == pendingFailures.end()) return D3D_OK;
  HRESULT result = found->second;
  pendingFailures.erase(found);
  return result;
}

// Empties the two logs only: device state, pending failures, the count of presents and the
// resource counts carry on.
void RecordingGraphicsDevice::clearRecords() {
  callLog.clear();
  drawLog.clear();
}

// Pixels lie row by row without padding: at a width of 640, pixel (3, 2) is element 2 * 640 + 3 =
// 1283. Coordinates outside give 0, which differs from the opaque black of a fresh back buffer.
D3DCOLOR RecordingGraphicsDevice::backBufferPixel(UINT x, UINT y) const {
  if (x >= presentation.BackBufferWidth || y >= presentation.BackBufferHeight) return 0;
  return backBufferPixels[static_cast<std::size_t>(y) * presentation.BackBufferWidth + x];
}

// ---- Adapter ---------------------------------------------------------------------------------------

HRESULT RecordingGraphicsDevice::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) {
  // The plan is taken before the arguments are checked, so a call with a null pointer uses it up
  // too.
  if (HRESULT failure = plannedFailure("GetAdapterIdentifier")) return failure;
  if (adapter != D3DADAPTER_DEFAULT || !identifier) return D3DERR_INVALIDCALL;
  *identifier = configuration.identifier;
  return D3D_OK;
}

HRESULT RecordingGraphicsDevice::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
  if (HRESULT failure = plannedFailure("GetDeviceCaps")) return failure;
  if (adapter != D3DADAPTER_DEFAULT || !caps) return D3DERR_INVALIDCALL;
  // Comes after the adapter and pointer checks, so a wrong device type is reported as not
  // available only when those two are right.
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  *caps = configuration.caps;
  return D3D_OK;
}

UINT RecordingGraphicsDevice::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
  return adapter == D3DADAPTER_DEFAULT ? modes.count(format) : 0;
}

HRESULT RecordingGraphicsDevice::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                                  D3DDISPLAYMODE* displayMode) {
  if (adapter != D3DADAPTER_DEFAULT || !displayMode) return D3DERR_INVALIDCALL;
  // Tells two failures apart: a format without modes is not available, while a mode that get
  // refuses for a format with modes is an invalid call.
  if (modes.count(format) == 0) return D3DERR_NOTAVAILABLE;
  return modes.get(format, mode, displayMode) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Answers with the configured desktop mode, after a fullscreen CreateDevice as well.
HRESULT RecordingGraphicsDevice::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
  if (HRESULT failure = plannedFailure("GetAdapterDisplayMode")) return failure;
  if (adapter != D3DADAPTER_DEFAULT || !displayMode) return D3DERR_INVALIDCALL;
  *displayMode = configuration.desktopMode;
  return D3D_OK;
}

// ---- Presentation ----------------------------------------------------------------------------------

HRESULT RecordingGraphicsDevice::applyPresentation(D3DPRESENT_PARAMETERS& parameters) {
  // A windowed device may leave the format open and gets the desktop's. The parameters are a
  // reference, so the caller sees the choice, even when a check below fails. In fullscreen an
  // unknown format reaches the format check as it is.
  if (parameters.Windowed && parameters.BackBufferFormat == D3DFMT_UNKNOWN)
    parameters.BackBufferFormat = configuration.desktopMode.Format;
  // All checks come before the members are written, so a refused Reset keeps the old size and
  // pixels. The size limit holds the buffer to 16384 * 16384 = 268435456 pixels, or 1 GiB. A back
  // buffer count of 0 passes just as 1 does.
  if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0 || parameters.BackBufferWidth > 16384 ||
      parameters.BackBufferHeight > 16384 || !isBackBufferFormat(parameters.BackBufferFormat) ||
      parameters.BackBufferCount > 1 || parameters.EnableAutoDepthStencil)
    return D3DERR_INVALIDCALL;
  presentation = parameters;
  // Starts out as opaque black. The array has to change together with presentation, because pixel
  // indices are computed from the width stored there.
  backBufferPixels.assign(static_cast<std::size_t>(parameters.BackBufferWidth) * parameters.BackBufferHeight,
                          0xff000000u);
  state.reset(parameters.BackBufferWidth, parameters.BackBufferHeight);
  return D3D_OK;
}

HRESULT RecordingGraphicsDevice::CreateDevice(UINT adapter, D3DDEVTYPE type, DWORD behaviourFlags,
                                              D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  // Recorded ahead of the checks that follow, so a refused creation shows in the log too; only
  // null parameters leave no line, since their size is read here.
  record(call("CreateDevice", {number(parameters->BackBufferWidth), number(parameters->BackBufferHeight),
                               parameters->Windowed ? "windowed" : "fullscreen"}));
  if (HRESULT failure = plannedFailure("CreateDevice")) return failure;
  // A second creation is refused; a live device changes its size through Reset.
  if (created || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  HRESULT result = applyPresentation(*parameters);
  if (FAILED(result)) return result;
  // Reached only once the presentation has been accepted, so after a refusal CreateDevice may be
  // tried again.
  creationFlags = behaviourFlags;
  created = true;
  return D3D_OK;
}

HRESULT RecordingGraphicsDevice::TestCooperativeLevel() {
  if (!created) return D3DERR_INVALIDCALL;
  return loss;
}

HRESULT RecordingGraphicsDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  record(call("Reset", {number(parameters->BackBufferWidth), number(parameters->BackBufferHeight),
                        parameters->Windowed ? "windowed" : "fullscreen"}));
  if (!created || inScene) return D3DERR_INVALIDCALL;
  // Returns before the planned failure is looked up, so a plan for Reset waits until the device is
  // no longer in the lost state.
  if (loss == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
  if (HRESULT failure = plannedFailure("Reset")) {
    // A failed Reset, whether planned or caused by its parameters, leaves the device waiting for
    // another: Present fails and draws have no effect until one succeeds.
    loss = D3DERR_DEVICENOTRESET;
    return failure;
  }
  HRESULT result = applyPresentation(*parameters);
  loss = FAILED(result) ? D3DERR_DEVICENOTRESET : D3D_OK;
  return result;
}

HRESULT RecordingGraphicsDevice::Present() {
  record("Present()");
  if (!created || inScene) return D3DERR_INVALIDCALL;
  // Both loss states give the same answer here; TestCooperativeLevel is the call that tells them
  // apart.
  if (loss != D3D_OK) return D3DERR_DEVICELOST;
  if (HRESULT failure = plannedFailure("Present")) return failure;
  // Counts successful presents only, unlike the log, which has a line for the refused ones too.
  ++presents;
  return D3D_OK;
}

// A fixed 256 MiB, however many textures exist.
UINT RecordingGraphicsDevice::GetAvailableTextureMem() { return 256u * 1024 * 1024; }

void RecordingGraphicsDevice::SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) {
  record(call("SetGammaRamp", {number(swapChain), number(flags)}));
  // The log line is already written, so a null ramp is recorded but leaves the last ramp in place.
  if (!ramp) return;
  lastGammaRamp = *ramp;
  hasGammaRamp = true;
}

HRESULT RecordingGraphicsDevice::ReadBackBuffer(void* destination, UINT pitch) {
  record("ReadBackBuffer()");
  if (HRESULT failure = plannedFailure("ReadBackBuffer")) return failure;
  UINT width = presentation.BackBufferWidth;
  // Each row needs four bytes a pixel, so a width of 640 asks for a pitch of at least 2560. With a
  // larger pitch, the bytes between rows are left untouched.
  if (!created || !destination || pitch < width * 4) return D3DERR_INVALIDCALL;
  // Alpha is handed out only for A8R8G8B8. With another format, a pixel cleared to 0x00102030 is
  // read here as 0xff102030, while backBufferPixel still gives the stored value.
  bool opaque = presentation.BackBufferFormat != D3DFMT_A8R8G8B8;
  for (UINT y = 0; y < presentation.BackBufferHeight; ++y) {
    auto* row = static_cast<std::uint8_t*>(destination) + static_cast<std::size_t>(y) * pitch;
    for (UINT x = 0; x < width; ++x) {
      D3DCOLOR color = backBufferPixels[static_cast<std::size_t>(y) * width + x];
      if (opaque) color |= 0xff000000u;
      // Copied bytewise because neither the destination nor the pitch has to be a multiple of
      // four. The bytes are in the machine's order: blue first on a little-endian one.
      std::memcpy(row + x * 4, &color, 4);
    }
  }
  return D3D_OK;
}

// ---- Resources -------------------------------------------------------------------------------------

HRESULT RecordingGraphicsDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                               D3DPOOL pool, std::unique_ptr<GraphicsTexture>* texture) {
  record(call("CreateTexture", {number(width), number(height), number(levels), number(format)}));
  if (HRESULT failure = plannedFailure("CreateTexture")) return failure;
  // Level counts 0 and 1 both pass, and the number is not handed on to MemoryTexture. The size
  // limits come from the configured caps, so a configuration can make large textures fail.
  if (!created || !texture || levels > 1 || width == 0 || height == 0 || width > configuration.caps.MaxTextureWidth ||
      height > configuration.caps.MaxTextureHeight)
    return D3DERR_INVALIDCALL;
  if (!isTextureFormat(format)) return D3DERR_WRONGTEXTUREFORMAT;
  *texture = std::make_unique<MemoryTexture>(this, width, height, format, usage, pool);
  // Counted after the texture exists, so an allocation that throws leaves the count as it was.
  ++textureCount;
  return D3D_OK;
}

HRESULT RecordingGraphicsDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                    std::unique_ptr<GraphicsVertexBuffer>* vertexBuffer) {
  record(call("CreateVertexBuffer", {number(length), hex(usage), hex(fvf), number(pool)}));
  if (HRESULT failure = plannedFailure("CreateVertexBuffer")) return failure;
  // Length 0 is refused because MemoryVertexBuffer requires at least one byte.
  if (!created || !vertexBuffer || length == 0) return D3DERR_INVALIDCALL;
  *vertexBuffer = std::make_unique<MemoryVertexBuffer>(this, length, usage, fvf, pool);
  ++vertexBufferCount;
  return D3D_OK;
}

// Balances the counts raised by CreateTexture and CreateVertexBuffer. The tracker has to be told
// as well, since DrawPrimitive takes the bound texture and buffer from it and would otherwise meet
// a dangling pointer.
void RecordingGraphicsDevice::resourceDestroyed(GraphicsResource* resource) {
  if (resource->kind() == GraphicsResource::Kind::texture) --textureCount;
  if (resource->kind() == GraphicsResource::Kind::vertexBuffer) --vertexBufferCount;
  state.forget(resource);
}

// ---- State -----------------------------------------------------------------------------------------

HRESULT RecordingGraphicsDevice::SetRenderState(D3DRENDERSTATETYPE renderState, DWORD value) {
  // Colours are logged in hex, where the channels can be read: 0xff00ff00 instead of 4278255360.
  bool isColor = renderState == D3DRS_TEXTUREFACTOR || renderState == D3DRS_AMBIENT;
  record(call("SetRenderState", {renderStateName(renderState), isColor ? hex(value) : number(value)}));
  // Testing created first keeps a state set before CreateDevice away from the tracker, though the
  // attempt is in the log.
  return created && state.setRenderState(renderState, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Like the other getters for device state, this records nothing, so reading a state back does not
// disturb the log.
HRESULT RecordingGraphicsDevice::GetRenderState(D3DRENDERSTATETYPE renderState, DWORD* value) {
  return created && state.getRenderState(renderState, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  record(call("SetTextureStageState", {number(stage), stageStateName(type), number(value)}));
  return created && state.setTextureStageState(stage, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  return created && state.getTextureStageState(stage, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  record(call("SetSamplerState", {number(sampler), samplerStateName(type), number(value)}));
  return created && state.setSamplerState(sampler, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  return created && state.getSamplerState(sampler, type, value) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::SetTexture(DWORD stage, GraphicsTexture* texture) {
  // The texture is logged as a word and not as a pointer, which keeps the line the same from run
  // to run.
  record(call("SetTexture", {number(stage), texture ? "texture" : "null"}));
  // Null is allowed through to the tracker; a texture made by another device is not.
  if (!created || (texture && texture->device() != this)) return D3DERR_INVALIDCALL;
  return state.setTexture(stage, texture) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::SetFVF(DWORD fvf) {
  record(call("SetFVF", {hex(fvf)}));
  if (!created) return D3DERR_INVALIDCALL;
  state.setFVF(fvf);
  return D3D_OK;
}

HRESULT RecordingGraphicsDevice::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  record(call("SetTransform", {transformName(type)}));
  // The order matters: the matrix is dereferenced only after the null test. Its values are missing
  // from the log line, but draw records carry the matrices in force.
  return created && matrix && state.setTransform(type, *matrix) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
  return created && state.getTransform(type, matrix) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::SetViewport(const D3DVIEWPORT9* viewport) {
  // Has to come before recording, which reads the fields; a null viewport therefore leaves no
  // line.
  if (!viewport) return D3DERR_INVALIDCALL;
  record(call("SetViewport",
              {number(viewport->X), number(viewport->Y), number(viewport->Width), number(viewport->Height)}));
  return created && state.setViewport(*viewport) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::GetViewport(D3DVIEWPORT9* viewport) {
  return created && state.getViewport(viewport) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::ValidateDevice(DWORD* passes) {
  record("ValidateDevice()");
  if (!created || !passes) return D3DERR_INVALIDCALL;
  *passes = 1;
  // The pass count has been set to 1 by now, even when validate refuses the state.
  return state.validate();
}

// ---- Drawing ---------------------------------------------------------------------------------------

HRESULT RecordingGraphicsDevice::BeginScene() {
  record("BeginScene()");
  // Scenes do not nest. An open scene also blocks Reset and Present, so EndScene must come before
  // either. The loss state is not looked at, so scenes open and close on a lost device too.
  if (!created || inScene) return D3DERR_INVALIDCALL;
  inScene = true;
  return D3D_OK;
}

HRESULT RecordingGraphicsDevice::EndScene() {
  record("EndScene()");
  if (!created || !inScene) return D3DERR_INVALIDCALL;
  inScene = false;
  return D3D_OK;
}

HRESULT RecordingGraphicsDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
  record(call("Clear", {number(count), hex(flags), hex(color)}));
  // Depth and stencil clears are refused, in line with applyPresentation, which accepts no
  // automatic depth buffer.
  if (!created || (count > 0 && !rects) || (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) return D3DERR_INVALIDCALL;
  // Without the target flag, or on a lost device, the call succeeds and the pixels stay as they
  // are.
  if (loss != D3D_OK || !(flags & D3DCLEAR_TARGET)) return D3D_OK;
  const D3DVIEWPORT9& viewport = state.viewport();
  // Signed 64-bit values hold the unsigned viewport and the signed rectangle corners alike, so
  // left plus width cannot overflow and a negative corner compares correctly.
  std::int64_t left = viewport.X, top = viewport.Y;
  std::int64_t right = left + viewport.Width, bottom = top + viewport.Height;
  // A count of 0 still makes one pass, which fills the whole viewport.
  for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i) {
    std::int64_t x1 = left, y1 = top, x2 = right, y2 = bottom;
    if (count > 0) {
      // Cuts the rectangle to the viewport: one from -10 to 50 in a viewport from 20 to 100 fills
      // columns 20 to 49. A rectangle wholly outside ends up with its start at or past its end and
      // fills nothing.
      x1 = std::max<std::int64_t>(x1, rects[i].x1);
      y1 = std::max<std::int64_t>(y1, rects[i].y1);
      x2 = std::min<std::int64_t>(x2, rects[i].x2);
      y2 = std::min<std::int64_t>(y2, rects[i].y2);
    }
    for (std::int64_t y = y1; y < y2; ++y)
      for (std::int64_t x = x1; x < x2; ++x)
        backBufferPixels[static_cast<std::size_t>(y * presentation.BackBufferWidth + x)] = color;
  }
  return D3D_OK;
}

HRESULT RecordingGraphicsDevice::SetStreamSource(UINT stream, GraphicsVertexBuffer* vertexBuffer, UINT offset,
                                                 UINT stride) {
  record(call("SetStreamSource", {number(stream), vertexBuffer ? "buffer" : "null", number(offset), number(stride)}));
  // DrawPrimitive casts the bound buffer to MemoryVertexBuffer, the type that CreateVertexBuffer
  // makes, so a buffer of another device must not get in.
  if (!created || (vertexBuffer && vertexBuffer->device() != this)) return D3DERR_INVALIDCALL;
  return state.setStreamSource(stream, vertexBuffer, offset, stride) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT RecordingGraphicsDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  record(call("DrawPrimitive", {primitiveName(type), number(startVertex), number(primitiveCount)}));
  if (!created || !inScene) return D3DERR_INVALIDCALL;
  UINT vertexCount = 0;
  // Also yields the number of vertices the draw reads: in Direct3D, 2 triangles take 6 as a list
  // but 4 as a strip or fan. Whatever error it gives, the caller sees an invalid call.
  if (state.checkDraw(type, startVertex, primitiveCount, vertexCount) != D3D_OK) return D3DERR_INVALIDCALL;
  // An empty draw, or one on a lost device, succeeds and is in the call log but gets no draw
  // record.
  if (vertexCount == 0 || loss != D3D_OK) return D3D_OK;
  auto* buffer = static_cast<MemoryVertexBuffer*>(state.streamSource());
  const UINT stride = state.streamStride();

  // A snapshot, so later Set calls do not alter the states and matrices of earlier records. Values
  // are matched to fields by position, so this list has to follow the order in which DrawRecord
  // declares them. Of the texture stages and samplers only number 0 is kept.
  DrawRecord draw{type,
                  startVertex,
                  primitiveCount,
                  state.texture(0),
                  state.renderState(D3DRS_TEXTUREFACTOR),
                  state.renderState(D3DRS_ALPHABLENDENABLE) != 0,
                  state.renderState(D3DRS_ALPHATESTENABLE) != 0,
                  state.textureStageState(0, D3DTSS_COLOROP),
                  state.textureStageState(0, D3DTSS_ALPHAOP),
                  state.samplerState(0, D3DSAMP_MAGFILTER),
                  *state.transform(D3DTS_WORLD),
                  *state.transform(D3DTS_VIEW),
                  *state.transform(D3DTS_PROJECTION),
                  state.viewport(),
                  {}};
  draw.vertices.resize(vertexCount);
  // Copies the vertices out, so the record survives a later Lock that rewrites the buffer. The
  // stride spaces the vertices, while sizeof(DeviceVertex) sets how much of each is taken. With
  // stream offset 64, start vertex 4 and stride 32, vertex 1 is read from byte 64 + 5 * 32 = 224.
  for (UINT i = 0; i < vertexCount; ++i)
    std::memcpy(&draw.vertices[i],
                buffer->bytes() + state.streamOffset() + (static_cast<std::size_t>(startVertex) + i) * stride,
                sizeof(DeviceVertex));
  drawLog.push_back(std::move(draw));
  return D3D_OK;
}

}  // namespace platform
