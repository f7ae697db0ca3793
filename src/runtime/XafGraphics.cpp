/*
 * Owns the graphics device: chooses a back buffer and viewport for the wanted video mode, creates
 * or resets the device with them, frames each turn's drawing and takes screenshots. Creation and
 * reset both go through buildPresentParameters, where calcClosestMatchParameters writes the mode
 * it settled on back into the fields; restorePresentation then sets the render state and the
 * window from those fields. A changed setting is stored at once, but the reset it needs is only
 * requested through requestReset. After a fatal error the device is gone while the object lives
 * on, so the frame methods test for it.
 */
#include "runtime/XafGraphics.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/MemoryIniFile.h"
#include "core/ObjectList.h"
#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "platform/GlGraphicsDevice.h"
#include "platform/RecordingGraphicsDevice.h"
#include "platform/Window.h"
#include "runtime/AdapterReport.h"
#include "runtime/VideoMode.h"

using namespace platform;

XAF_REGISTER_CLASS_NO_FACTORY(XafGraphics, XafGraphics)

namespace {

constexpr char16_t SECTION[] = u"XafGraphics";

// The formats a back buffer may have, in the order they are tried.
constexpr D3DFORMAT CANDIDATE_FORMATS[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};

// Colours of the whole-buffer clear in beginFrame, as alpha, red, green, blue. They stay visible
// in the bars beside the game's viewport: black normally, red while the debug lock is open.
constexpr D3DCOLOR BAR_COLOR = 0xff000000;
constexpr D3DCOLOR DEBUG_BAR_COLOR = 0xffff0000;
constexpr int JPEG_QUALITY = 60;

// Takes the function name as an argument, so that helpers such as startDevice can log under the
// constructor's name.
void logAs(std::string_view function, const UString& text) { logMessage(function, text); }

const char16_t* presentationName(bool bFullScreen) { return bFullScreen ? u"fullscreen" : u"windowed"; }

// A failed device call during start-up, reported in the assertion form with the call as written.
[[noreturn]] void deviceCallFailed(const char16_t* statement, HRESULT result, int line) {
  // The line comes from the caller, because __LINE__ here would name this helper instead of the
  // failed call.
  ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", getHRESULTString(result),
                      statement, u"XafGraphics::XafGraphics", getFileName(fromUtf8(__FILE__)), line);
}

// The same report for failures described by a message instead of a result code.
[[noreturn]] void startFailed(const char16_t* message, int line) {
  ErrorManager::error(u"Error: %s\n Function: %s()\n File: %s\n Line: %d", message, u"XafGraphics::XafGraphics",
                      getFileName(fromUtf8(__FILE__)), line);
}

// Runs in the constructor's initialiser list, so a null configuration is caught before the
// reference member is bound to it.
MemoryIniFile& requiredConfig(MemoryIniFile* config) {
  XAF_ASSERT(config != nullptr);
  return *config;
}

// Without a window the engine gets a recording device. With one, a failed creation is logged here
// and null returned, which startDevice turns into the fatal start-up report.
std::unique_ptr<GraphicsDevice> makeDefaultDevice(Window* window) {
  if (!window) return std::make_unique<RecordingGraphicsDevice>();
  std::string error;
  std::unique_ptr<GraphicsDevice> device = GlGraphicsDevice::create(*window, &error);
  if (!device) logAs("XafGraphics::XafGraphics", fromUtf8(error));
  return device;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

XafGraphics::XafGraphics(const XafGraphicsSetup& setup)
    : config(requiredConfig(setup.config)),
      window(setup.window),
      requestReset(setup.requestReset),
      isDebugLockOpenSource(setup.isDebugLockOpen) {
  const std::string_view self = "XafGraphics::XafGraphics";
  logAs(self, u"Starting...");
  // The size of the game's own coordinate space, whatever the video mode; displayScale and
  // windowToScreen relate it to the viewport.
  screenWidth = 800;
  screenHeight = 480;
  readConfig();
  // Has to follow readConfig, which would overwrite these three fields.
  if (hasParameter(u"-safe")) {
    videoModeWidth = 800;
    videoModeHeight = 600;
    bFullScreen = false;
  }
  // Height over width, here 480 / 800 = 0.6. It must be set before startDevice, whose window and
  // viewport calculations use it.
  fovAspect = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  startDevice(setup);
  logAs(self, u"Started.");
}

// Leaves full screen with a real reset while the device still exists, which also restores the
// window and notifies the engine's objects.
XafGraphics::~XafGraphics() {
  if (dxDevice && bFullScreen) {
    bFullScreen = false;
    restorePresentation(true);
  }
  FatalErrorHooks& hooks = coreServices().fatalErrorHooks;
  // The hook captures this object, so it is cleared before the device and the object go away.
  hooks.releaseGraphics = nullptr;
  dxDevice.reset();
  videoModes.destroyChildren();
}

void XafGraphics::readConfig() {
  // A missing key is written with its default, then read back.
  videoModeWidth = config.readInt(SECTION, u"videoModeWidth", -1);
  // The default -1 of both sizes stands for the desktop's size, which startDevice fills in once it
  // knows it.
  videoModeHeight = config.readInt(SECTION, u"videoModeHeight", -1);
  texelAlignment[0] = static_cast<float>(config.readDouble(SECTION, u"texelAlignment.x", 0.5));
  texelAlignment[1] = static_cast<float>(config.readDouble(SECTION, u"texelAlignment.y", -0.5));
  texelAlignment[2] = static_cast<float>(config.readDouble(SECTION, u"texelAlignment.z", 0.0));
  bFullScreen = config.readBool(SECTION, u"bFullScreen", true);
  bBilinearFilter = config.readBool(SECTION, u"bBilinearFilter", true);
  bUseHardwareTL = config.readBool(SECTION, u"bUseHardwareTL", true);
  bUseVSync = config.readBool(SECTION, u"bUseVSync", false);
  bEnableFontCache = config.readBool(SECTION, u"bEnableFontCache", true);
  bSimulate256x256TextureHW = config.readBool(SECTION, u"bSimulate256x256TextureHW", true);
  bAllowLetterbox = config.readBool(SECTION, u"bAllowLetterbox", true);
}

// The order matters: the capabilities decide the vertex processing, the mode list feeds the
// full-screen choice, and the desktop mode and work area limit the window. All of them must be
// known before buildPresentParameters runs. Any failure on the way is fatal.
void XafGraphics::startDevice(const XafGraphicsSetup& setup) {
  const std::string_view self = "XafGraphics::XafGraphics";
  dxDevice = setup.createDevice ? setup.createDevice() : makeDefaultDevice(window);
  if (!dxDevice)
    startFailed(u"Could not create DirectX object. Make sure you have DirectX 9.0c (or later) installed.", __LINE__);
  if (FAILED(dxDevice->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)))
    startFailed(u"Cannot find Direct3D hardware acceleration on your primary display device.", __LINE__);

  dumpAdapterInfo();
  dumpDeviceCaps();
  listAdapterModes();

  // Needs both the user's setting and the device's capability; otherwise the device is created
  // with software vertex processing.
  const bool bAllowTL = bUseHardwareTL && (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  logAs(self, bAllowTL ? u"Using hardware T&L." : u"Hardware T&L is not available (or disabled).");

  if (HRESULT result = dxDevice->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode); FAILED(result))
    deviceCallFailed(u"dxD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode)", result, __LINE__);
  logAs(self, formatString(u"Desktop resolution is %dx%d %s @ %d Hz.", desktopMode.Width, desktopMode.Height,
                           D3DFORMAT2string(desktopMode.Format), desktopMode.RefreshRate));
  // Each side is replaced on its own: a configured width of 1024 with height -1 on a 1920x1080
  // desktop gives 1024x1080 as the requested mode.
  if (videoModeWidth < 0) videoModeWidth = static_cast<std::int32_t>(desktopMode.Width);
  if (videoModeHeight < 0) videoModeHeight = static_cast<std::int32_t>(desktopMode.Height);
  // Without a window the whole desktop counts as the work area.
  workArea =
      window ? window->getWorkArea()
             : RECT{0, 0, static_cast<std::int32_t>(desktopMode.Width), static_cast<std::int32_t>(desktopMode.Height)};
  // An empty or inverted area would leave no room for a window in calcClosestMatchParameters, so
  // the desktop's size takes its place.
  if (workArea.right <= workArea.left || workArea.bottom <= workArea.top)
    workArea = RECT{0, 0, static_cast<std::int32_t>(desktopMode.Width), static_cast<std::int32_t>(desktopMode.Height)};

  D3DPRESENT_PARAMETERS parameters;
  buildPresentParameters(parameters);
  const DWORD behaviour = bAllowTL ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  if (HRESULT result = dxDevice->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, behaviour, &parameters);
      FAILED(result))
    deviceCallFailed(
        u"dxD3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, xaf->hWindowHandle, bAllowTL ? "
        u"D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING, &d3dpp, &dxDevice)",
        result, __LINE__);
  logAs(self, formatString(u"Available texture memory: %lu", dxDevice->GetAvailableTextureMem()));

  // Installed only once the device has been created; an error before this point finds no hook of
  // this object to call. The destructor removes it.
  coreServices().fatalErrorHooks.releaseGraphics = [this](const UString& path) { releaseForFatalError(path); };
  resetGammaRamp();
  // The device was just created with these parameters, so only the render state, scale and window
  // are set: no reset and no notification.
  restorePresentation(false);
}

// Logs each mode the adapter reports but lists each size once, since addVideoMode drops repeats:
// 800x600 at 60 Hz and at 75 Hz gives two log lines and one entry.
void XafGraphics::listAdapterModes() {
  const std::string_view self = "XafGraphics::XafGraphics";
  logAs(self, u"Supported adapter modes:");
  for (D3DFORMAT format : CANDIDATE_FORMATS) {
    const UINT count = dxDevice->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
    for (UINT i = 0; i < count; ++i) {
      D3DDISPLAYMODE mode;
      if (FAILED(dxDevice->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &mode))) continue;
      logAs(self,
            formatString(u" %dx%d %s @ %d Hz.", mode.Width, mode.Height, D3DFORMAT2string(format), mode.RefreshRate));
      addVideoMode(static_cast<std::int32_t>(mode.Width), static_cast<std::int32_t>(mode.Height));
    }
  }
  // Two small sizes are added while the debug lock is open, whether or not the adapter reports
  // them.
  if (isDebugLockOpen()) {
    addVideoMode(320, 240);
    addVideoMode(480, 360);
  }
  logAs(self, u"Sorted adapter modes:");
  // addVideoMode inserts in order, so a plain walk prints the sorted list.
  for (BasicLink* link = videoModes.firstChild; link; link = link->next)
    logAs(self, formatString(u" %s", static_cast<VideoMode*>(link)->describe()));
}

// ---------------------------------------------------------------------------------------------
// Each frame

std::int32_t XafGraphics::testCooperativeLevel() {
  // A released device is reported as lost, so a caller that checks the result does not take it for
  // ready.
  return dxDevice ? dxDevice->TestCooperativeLevel() : D3DERR_DEVICELOST;
}

void XafGraphics::beginFrame() {
  if (!dxDevice) return;
  dxDevice->BeginScene();
  // Clear reaches no further than the current viewport, so the whole back buffer is selected
  // first. With the game's viewport the bars would keep old pixels.
  const D3DVIEWPORT9 whole{0, 0, static_cast<DWORD>(backBufferWidth), static_cast<DWORD>(backBufferHeight), 0.0f, 1.0f};
  dxDevice->SetViewport(&whole);
  dxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, isDebugLockOpen() ? DEBUG_BAR_COLOR : BAR_COLOR, 1.0f, 0);
  const D3DVIEWPORT9 game{static_cast<DWORD>(viewport.left),
                          static_cast<DWORD>(viewport.top),
                          static_cast<DWORD>(viewport.width()),
                          static_cast<DWORD>(viewport.height()),
                          0.0f,
                          1.0f};
  // From here on drawing is confined to the game's area, which leaves the bars in the clear
  // colour.
  dxDevice->SetViewport(&game);
}

void XafGraphics::endFrame() {
  if (dxDevice) dxDevice->EndScene();
}

void XafGraphics::flip() {
  if (!dxDevice) return;
  // A failed Present is only logged; the state of the device is asked for separately through
  // testCooperativeLevel.
  if (HRESULT result = dxDevice->Present(); FAILED(result))
    XAF_LOG(formatString(u"Present failed with code %s.", getHRESULTString(result)));
}

// ---------------------------------------------------------------------------------------------
// Presentation

bool XafGraphics::restorePresentation(bool bReset) {
  // Returns false without a device or after a failed reset, and then neither the render state nor
  // the window is touched and no object is notified.
  if (!dxDevice) return false;
  if (bReset) {
    D3DPRESENT_PARAMETERS parameters;
    // Works the parameters out afresh from the fields, which is how settings stored by
    // changePresentationParameters take effect.
    buildPresentParameters(parameters);
    const HRESULT result = dxDevice->Reset(&parameters);
    XAF_LOG(formatString(u"dxDevice->Reset() returned %s.", getHRESULTString(result)));
    if (FAILED(result)) return false;
  }
  // Depends on the viewport size that buildPresentParameters has just set, here or in startDevice.
  displayScale = PresentationGeometry::displayScale(viewportWidth, viewportHeight, screenWidth, screenHeight);
  // A Direct3D reset returns the device's states to their defaults, so they are all set again.
  setGlobalRenderState();
  setWindowStyle();
  // Objects are told last, when the device, its state and the window are ready for them to use.
  if (bReset) {
    if (ObjectList* objects = coreServices().objectList) {
      XAF_LOG(formatString(u"Notifying %d objects.", objects->count()));
      objects->notifyPresentationRestored();
    } else {
      XAF_LOG(formatString(u"Notifying %d objects.", 0));
    }
  }
  return true;
}

void XafGraphics::changePresentationParameters(std::int32_t width, std::int32_t height, bool bNewFullScreen,
                                               bool bNewAllowLetterbox, bool bNewBilinearFilter, bool bNewUseVSync) {
  // A negative size keeps the current one.
  if (width < 0) width = videoModeWidth;
  if (height < 0) height = videoModeHeight;
  // The bilinear filter is left out of the comparison on purpose of cost: it is plain sampler
  // state and needs no device reset.
  const bool bChanged = bNewAllowLetterbox != bAllowLetterbox || bNewUseVSync != bUseVSync ||
                        bNewFullScreen != bFullScreen || width != videoModeWidth || height != videoModeHeight;
  videoModeWidth = width;
  videoModeHeight = height;
  bFullScreen = bNewFullScreen;
  bAllowLetterbox = bNewAllowLetterbox;
  bBilinearFilter = bNewBilinearFilter;
  bUseVSync = bNewUseVSync;
  if (bChanged) {
    XAF_LOG(u"Restarting to apply configuration.");
    // Only asks for the reset. The new values are already in the fields, and the reset's own
    // setGlobalRenderState applies a filter changed in the same call.
    if (requestReset) requestReset();
  } else {
    setGlobalRenderState();
  }
}

// Called after creation and each successful reset, after a change of filter alone, and on entering
// and leaving the mask pass of a screenshot.
void XafGraphics::setGlobalRenderState() {
  if (!dxDevice) return;
  GraphicsDevice& device = *dxDevice;
  device.SetRenderState(D3DRS_LIGHTING, 0);
  device.SetRenderState(D3DRS_DITHERENABLE, 0);
  // Ordinary alpha blending: the source weighted by its alpha, the target by the rest. The alpha
  // test below, greater than 0, drops fully transparent pixels, while alpha 1 still passes.
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device.SetRenderState(D3DRS_ALPHAREF, 0);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // For the screenshot mask the colour comes from the second argument alone, the texture factor,
  // set to white here. Alpha is still texture times factor, so blending over black leaves each
  // pixel's coverage as a grey level.
  if (bAlphaMaskMode) {
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device.SetRenderState(D3DRS_TEXTUREFACTOR, 0xffffffff);
  } else {
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  }
  // Shared by both modes: the first argument is the texture, the second the texture factor, which
  // outside the mask pass tints the texture by multiplication.
  device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);

  const DWORD filter = bBilinearFilter ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  device.SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  device.SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  device.SetSamplerState(0, D3DSAMP_MIPFILTER, filter);
  device.SetFVF(D3DFVF_XAFVERTEX);

  // The check is informative: its result goes to the log and changes nothing.
  DWORD passes = 0;
  const HRESULT result = device.ValidateDevice(&passes);
  XAF_LOG(formatString(u"Device validation: %s (%s, %d passes required).", SUCCEEDED(result) ? u"PASSED" : u"FAILED",
                       getHRESULTString(result), passes));
}

// Sets the values in the configuration held in memory. After start-up the sizes are concrete, so
// the -1 for the desktop's size is not written back. Settings that are read but not listed here,
// such as bUseHardwareTL, keep their configured value.
void XafGraphics::saveConfig() {
  config.setInt(SECTION, u"videoModeWidth", videoModeWidth);
  config.setInt(SECTION, u"videoModeHeight", videoModeHeight);
  config.setBool(SECTION, u"bFullScreen", bFullScreen);
  config.setBool(SECTION, u"bBilinearFilter", bBilinearFilter);
  config.setBool(SECTION, u"bUseVSync", bUseVSync);
  config.setBool(SECTION, u"bAllowLetterbox", bAllowLetterbox);
  config.setDouble(SECTION, u"texelAlignment.x", texelAlignment[0]);
  config.setDouble(SECTION, u"texelAlignment.y", texelAlignment[1]);
  config.setDouble(SECTION, u"texelAlignment.z", texelAlignment[2]);
}

void XafGraphics::resetGammaRamp() {
  // A Direct3D gamma ramp takes effect only in full screen, so a window skips it.
  if (!dxDevice || !bFullScreen) return;
  D3DGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {
    // A straight line over the 16-bit range: entry 128 becomes 32768 and entry 255 becomes 65280,
    // which still fits a WORD.
    const WORD level = static_cast<WORD>(i * 256);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = level;
  }
  dxDevice->SetGammaRamp(0, 0, &ramp);
}

// ---------------------------------------------------------------------------------------------
// Video modes and geometry

void XafGraphics::addVideoMode(std::int32_t width, std::int32_t height) {
  // Finds the last entry that sorts before the new one, by width and then by height. Adding
  // 800x480 to 640x480, 800x600, 1024x768 stops at 640x480, and the new mode goes in front of
  // 800x600.
  BasicLink* lastSmaller = nullptr;
  for (BasicLink* link = videoModes.firstChild; link; link = link->next) {
    const VideoMode* mode = static_cast<VideoMode*>(link);
    // A size already listed ends the call before anything is allocated.
    if (mode->width == width && mode->height == height) return;
    if (mode->width < width || (mode->width == width && mode->height < height)) lastSmaller = link;
  }
  VideoMode* mode = new VideoMode(width, height);
  // With no smaller entry the mode goes in front of the first one. The place is null when the list
  // is empty or the new mode sorts last.
  videoModes.insertChildBefore(mode, static_cast<XafBase*>(lastSmaller ? lastSmaller->next : videoModes.firstChild));
}

// Copies the sizes in list order into the plain form that PresentationGeometry works on.
std::vector<PresentationGeometry::Size> XafGraphics::listedModes() const {
  std::vector<PresentationGeometry::Size> sizes;
  for (const BasicLink* link = videoModes.firstChild; link; link = link->next) {
    const VideoMode* mode = static_cast<const VideoMode*>(link);
    sizes.push_back({mode->width, mode->height});
  }
  return sizes;
}

// Settles the format, back buffer and viewport for a requested mode. The work is done on the
// parameters and local values, and the fields are written together at the end. Needs an existing
// device, which it uses without a test, and in windowed mode also desktopMode and workArea.
void XafGraphics::calcClosestMatchParameters(bool bWantFullScreen, std::int32_t width, std::int32_t height) {
  logAs("XafGraphics::calcClosestMatchParameters",
        formatString(u"Requested mode %dx%d, %s %s (%dbpp).", width, height, presentationName(bWantFullScreen),
                     D3DFORMAT2string(D3DFMT_X8R8G8B8), D3DFORMAT2bits(D3DFMT_X8R8G8B8)));
  D3DFORMAT format = D3DFMT_UNKNOWN;
  for (D3DFORMAT candidate : CANDIDATE_FORMATS) {
    XAF_LOG(formatString(u"Checking for video format %s.", D3DFORMAT2string(candidate)));
    const UINT count = dxDevice->GetAdapterModeCount(D3DADAPTER_DEFAULT, candidate);
    // One usable mode is enough: the loop stops at the first that enumerates and really has the
    // candidate format, and the outer loop then stops too.
    for (UINT i = 0; i < count && format == D3DFMT_UNKNOWN; ++i) {
      D3DDISPLAYMODE mode;
      if (SUCCEEDED(dxDevice->EnumAdapterModes(D3DADAPTER_DEFAULT, candidate, i, &mode)) && mode.Format == candidate) {
        XAF_LOG(u"Found.");
        format = candidate;
      }
    }
    if (format != D3DFMT_UNKNOWN) break;
  }
  // Full screen needs a format from the adapter. Without one the request becomes a windowed one,
  // and bFullScreen is stored as false below.
  if (format == D3DFMT_UNKNOWN) {
    XAF_LOG(u"No suitable format found, trying windowed.");
    bWantFullScreen = false;
  }

  PresentationGeometry::Size backBuffer;
  if (bWantFullScreen) {
    const std::vector<PresentationGeometry::Size> modes = listedModes();
    // Full screen can only use a listed size, so the request is replaced by the nearest match,
    // which also becomes the stored video mode.
    const PresentationGeometry::Size best = PresentationGeometry::closestListedMode(modes, width, height);
    const std::int32_t bestW = best.width;
    const std::int32_t bestH = best.height;
    XAF_ASSERT(bestW != 0 && bestH != 0);
    width = bestW;
    height = bestH;
    backBuffer = best;
  } else {
    // A window uses the desktop's format, whatever the search above found.
    format = desktopMode.Format;
    XAF_LOG(formatString(u"Running windowed, forcing desktop video mode %s.", D3DFORMAT2string(format)));
    // Keeps 20 pixels of width and 40 of height free: a work area of 1920x1040 leaves 1900x1000
    // for the back buffer.
    const std::int32_t availableWidth = workArea.right - workArea.left - 20;
    const std::int32_t availableHeight = workArea.bottom - workArea.top - 40;
    XAF_LOG(formatString(u"Limiting resolution to %dx%d, available space (%d,%d)-(%d,%d).", availableWidth,
                         availableHeight, workArea.left, workArea.top, workArea.right, workArea.bottom));
    // The window's height is derived from the width and the game's aspect. The requested height
    // does not shape the back buffer, but it is still stored as videoModeHeight.
    backBuffer = PresentationGeometry::fitWindow({width, PresentationGeometry::windowHeightFor(width, fovAspect)},
                                                 availableWidth, availableHeight);
  }
  XAF_LOG(formatString(u"Best mode found %dx%d (window %dx%d), %s %s (%dbpp).", width, height, backBuffer.width,
                       backBuffer.height, presentationName(bWantFullScreen), D3DFORMAT2string(format),
                       D3DFORMAT2bits(format)));

  const PresentationGeometry::ViewportFit fit =
      PresentationGeometry::fitViewport(backBuffer, fovAspect, bAllowLetterbox);
  // fovAspect is height over width, so its inverse is logged: 0.6 appears as 1.666667.
  XAF_LOG(
      formatString(u"Window aspect ratio = %.6lf, fov aspect ratio = %.6lf", fit.backBufferAspect, 1.0f / fovAspect));
  XAF_LOG(formatString(u"bCloseEnough=%d", fit.bCloseEnough));
  if (fit.bars == PresentationGeometry::Bars::PILLARBOX) XAF_LOG(u"Pillarboxing.");
  if (fit.bars == PresentationGeometry::Bars::LETTERBOX) XAF_LOG(u"Letterboxing.");
  XAF_LOG(formatString(u"Viewport %dx%d (%d,%d)-(%d,%d)", fit.viewport.width(), fit.viewport.height(),
                       fit.viewport.left, fit.viewport.top, fit.viewport.right, fit.viewport.bottom));

  // From here the fields describe the mode in use, not the one asked for; setWindowStyle,
  // beginFrame and saveConfig rely on that.
  backBufferFormat = format;
  bFullScreen = bWantFullScreen;
  videoModeWidth = width;
  videoModeHeight = height;
  viewport = fit.viewport;
  backBufferWidth = backBuffer.width;
  backBufferHeight = backBuffer.height;
  viewportWidth = viewport.width();
  viewportHeight = viewport.height();
  // Height over width, the same way round as fovAspect.
  viewportAspect = static_cast<float>(viewportHeight) / static_cast<float>(viewportWidth);
}

void XafGraphics::buildPresentParameters(D3DPRESENT_PARAMETERS& parameters) {
  // Must come first: it fills the back buffer fields copied below and may turn bFullScreen off,
  // which decides Windowed and the presentation interval.
  calcClosestMatchParameters(bFullScreen, videoModeWidth, videoModeHeight);
  parameters = D3DPRESENT_PARAMETERS{};
  parameters.BackBufferWidth = static_cast<UINT>(backBufferWidth);
  parameters.BackBufferHeight = static_cast<UINT>(backBufferHeight);
  parameters.BackBufferFormat = backBufferFormat;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = nullptr;
  parameters.Windowed = !bFullScreen;
  // bUseVSync counts only in full screen; a window takes the default interval.
  parameters.PresentationInterval = !bFullScreen ? D3DPRESENT_INTERVAL_DEFAULT
                                    : bUseVSync  ? D3DPRESENT_INTERVAL_ONE
                                                 : D3DPRESENT_INTERVAL_IMMEDIATE;
  backBufferBits = D3DFORMAT2bits(backBufferFormat);
}

void XafGraphics::setWindowStyle() {
  if (!window) return;
  // The full-screen state is switched first, and the position and size are set only for a window.
  window->setFullScreenDesktop(bFullScreen);
  if (bFullScreen) return;
  // Centred in the work area's size, as the window has always been placed.
  const std::int32_t left = (workArea.right - workArea.left - backBufferWidth) / 2;
  // With a work area of 1920x1040 and a back buffer of 1000x600 the window goes to left 460, top
  // 220.
  const std::int32_t top = (workArea.bottom - workArea.top - backBufferHeight) / 2;
  window->setClientRect(left, top, backBufferWidth, backBufferHeight);
}

Vector3f XafGraphics::windowToScreen(float x, float y, float z) const {
  return PresentationGeometry::windowToScreen(viewport, screenWidth, screenHeight, x, y, z);
}

// ---------------------------------------------------------------------------------------------
// Screenshots

std::optional<PixelImage> XafGraphics::captureBackBuffer() {
  // Gives no image without a device, for an empty back buffer or when the read fails, so callers
  // have to test the result.
  if (!dxDevice) return std::nullopt;
  PixelImage image(backBufferWidth, backBufferHeight);
  if (image.data().empty()) return std::nullopt;
  // The pitch is four bytes a pixel, matching the 32-bit pixels of PixelImage.
  if (FAILED(dxDevice->ReadBackBuffer(image.row(0), static_cast<UINT>(backBufferWidth) * 4))) return std::nullopt;
  return image;
}

// The file type follows from the path containing .tga, .bmp or .jpg, tested in that order; a path
// with none of them writes nothing. Only a TGA stores alpha, and for it the scene is drawn a
// second time.
void XafGraphics::saveScreenshot(const std::function<void()>& drawScene, const UString& path) {
  if (!dxDevice) return;
  // The picture is read before the mask pass, which draws over the same back buffer.
  std::optional<PixelImage> image = captureBackBuffer();
  if (!image) return;

  if (path.find(u".tga") != UString::npos) {
    // The scene once more as white coverage on black: its red channel is the picture's alpha.
    bAlphaMaskMode = true;
    setGlobalRenderState();
    dxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
    if (drawScene) drawScene();
    // Normal drawing is restored before the mask is read, so the early return below cannot leave
    // the device in mask mode.
    bAlphaMaskMode = false;
    setGlobalRenderState();
    std::optional<PixelImage> mask = captureBackBuffer();
    if (!mask) return;

    std::span<std::uint32_t> pixels = image->data();
    std::span<const std::uint32_t> coverage = mask->data();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // The mask is grey, so one channel is enough; red sits in bits 16 to 23.
      const std::uint32_t alpha = (coverage[i] >> 16) & 0xff;
      std::uint32_t pixel = (pixels[i] & 0x00ffffffu) | alpha << 24;
      // Alpha 0 would divide by zero and has no colour to recover, and at 255 the colour is
      // already at full strength.
      if (alpha >= 1 && alpha <= 254) {
        // Undo the blend over black: the colour at full strength.
        const float k = 1.0f / (static_cast<float>(alpha) / 255.0f);
        std::uint32_t restored = alpha << 24;
        for (int shift = 0; shift <= 16; shift += 8) {
          // Blue, green and red in turn. With alpha 128 the factor is about 1.99, so a channel of
          // 64 becomes 127.
          const float channel = static_cast<float>((pixel >> shift) & 0xff) * k;
          // The clamp keeps a bright channel from spilling into its neighbour: 200 at alpha 128
          // would come to 398.
          restored |= static_cast<std::uint32_t>(std::min(255.0f, channel)) << shift;
        }
        pixel = restored;
      }
      pixels[i] = pixel;
    }
    image->saveTGA(path);
  } else if (path.find(u".bmp") != UString::npos) {
    image->saveBMP(path);
  } else if (path.find(u".jpg") != UString::npos) {
    image->saveJPG(JPEG_QUALITY, path);
  }
}

// ---------------------------------------------------------------------------------------------
// Adapter report

void XafGraphics::dumpAdapterInfo() {
  if (dxDevice) AdapterReport::dumpAdapterInfo(*dxDevice);
}

// Reports the capabilities that startDevice has read into caps, so it must run after that query.
void XafGraphics::dumpDeviceCaps() { AdapterReport::dumpDeviceCaps(caps); }

UString XafGraphics::D3DFORMAT2string(D3DFORMAT format) { return AdapterReport::formatName(format); }

int XafGraphics::D3DFORMAT2bits(D3DFORMAT format) { return AdapterReport::formatBits(format); }

// ---------------------------------------------------------------------------------------------
// Fatal errors

void XafGraphics::releaseForFatalError(const UString& screenshotPath) {
  // Taken first, while the back buffer still exists, and with no scene function, so no engine
  // drawing code runs during the error.
  saveScreenshot({}, screenshotPath);
  if (bFullScreen && dxDevice) {
    bFullScreen = false;
    // A reset refuses to run inside a scene; the window comes back all the same.
    if (!restorePresentation(true) && window) window->setFullScreenDesktop(false);
  }
  // From here dxDevice is null: beginFrame, endFrame and flip do nothing, and the destructor skips
  // its own reset.
  dxDevice.reset();
}
