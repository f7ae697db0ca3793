#pragma once
// The engine's graphics service. It owns the graphics device, reads its settings from the user
// configuration, lists the video modes, chooses the back buffer and the game viewport, sets the
// fixed render state all drawing relies on, clears and presents each frame, rebuilds the
// presentation after a lost device or a change of settings (telling every engine object), saves
// screenshots and reports the adapter in the log.
//
// All game code draws and points in a logical screen of screenWidth × screenHeight (800 × 480)
// screen units, whatever the real resolution; the cameras map it onto the viewport.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/PixelImage.h"
#include "core/Rect.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"
#include "platform/GraphicsCaps.h"
#include "platform/GraphicsDevice.h"
#include "runtime/FrameDevice.h"
#include "runtime/PresentationGeometry.h"

class MemoryIniFile;
namespace platform {
class Window;
}

// What the graphics service takes from the engine that builds it.
struct XafGraphicsSetup {
  // The user configuration; the service reads and writes its section "XafGraphics". Required.
  MemoryIniFile* config = nullptr;
  // The window the device presents in; null for a headless engine.
  platform::Window* window = nullptr;
  // Makes the device. Empty: the OpenGL device on the window, or the recording device without one.
  // A null result ends the program.
  std::function<std::unique_ptr<platform::GraphicsDevice>()> createDevice;
  // Whether the engine's debug lock is open, asked each time it matters: red bars, and two small
  // extra modes. Empty: closed.
  std::function<bool()> isDebugLockOpen;
  // Raises the engine's pending-reset flag: the turn then steps to frozen and calls
  // restorePresentation(true) from a frozen turn.
  std::function<void()> requestReset;
};

class XafGraphics : public FrameDevice {
  XAF_DECLARE_ROOT_CLASS(XafGraphics)

 public:
  // Creates the device and the presentation; logs the adapter, its modes and the choices made.
  explicit XafGraphics(const XafGraphicsSetup& setup);
  // Gives the desktop its mode back when full screen, then releases the device and the mode list.
  virtual ~XafGraphics();
  XafGraphics(const XafGraphics&) = delete;
  XafGraphics& operator=(const XafGraphics&) = delete;
  // The graphics service does nothing on an engine mode step.
  virtual void onXAFmodeChange(std::int32_t /*oldMode*/, std::int32_t /*newMode*/) {}

  // --- each frame ---
  // D3D_OK while the device can draw, D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET otherwise.
  std::int32_t testCooperativeLevel() override;
  // Begins the scene, clears the back buffer (bars black, red while the debug lock is open) and
  // sets the game viewport.
  void beginFrame() override;
  // Ends the scene.
  void endFrame() override;
  // Presents the frame; a failure is logged only (loss is found by the turn's device test).
  void flip() override;

  // --- presentation ---
  // Rebuilds the presentation (with bReset, resets the device with freshly matched parameters
  // and tells every engine object afterwards). False when the reset failed.
  bool restorePresentation(bool bReset) override;
  // Settings from the option screens; a negative size keeps the current one. A change of size,
  // full screen, vsync or letterbox asks the engine for a reset; a filter change applies at once.
  void changePresentationParameters(std::int32_t width, std::int32_t height, bool bFullScreen, bool bAllowLetterbox,
                                    bool bBilinearFilter, bool bUseVSync);
  // The fixed render state: blending, alpha test, stage 0 (or the mask pass's), sampler, vertex format.
  void setGlobalRenderState();
  // Writes the settings that change while running back into the user configuration.
  void saveConfig();
  // In full screen, the identity gamma ramp.
  void resetGammaRamp();

  // --- video modes and geometry ---
  // Adds a mode to the ascending list unless its size is listed.
  void addVideoMode(std::int32_t width, std::int32_t height);
  // Chooses the back-buffer format and size and the viewport for the request, and stores them.
  void calcClosestMatchParameters(bool bFullScreen, std::int32_t width, std::int32_t height);
  // Matches the current settings, then fills the device's presentation parameters.
  void buildPresentParameters(platform::D3DPRESENT_PARAMETERS& parameters);
  // Full screen, or the window centred in the work area with the back buffer's size.
  void setWindowStyle();
  // A point in window (back-buffer) pixels in screen units, clamped to the viewport; z passes through.
  Vector3f windowToScreen(float x, float y, float z) const;
  Vector3f windowToScreen(const Vector3f& point) const { return windowToScreen(point.x, point.y, point.z); }
  // The listed modes' sizes, in ascending order.
  std::vector<PresentationGeometry::Size> listedModes() const;

  // --- screenshots ---
  // Saves the back buffer: ".tga" anywhere in the path gives a TGA whose alpha comes from a mask
  // pass (drawScene draws the scene again for it; may be empty), ".bmp" a BMP, ".jpg" a JPEG of
  // quality 60; any other path writes nothing. Case-sensitive, in that order.
  void saveScreenshot(const std::function<void()>& drawScene, const UString& path);
  // The back buffer as an image of its size; nothing when the device cannot read it back.
  std::optional<PixelImage> captureBackBuffer();

  // --- adapter report ---
  void dumpAdapterInfo();
  void dumpDeviceCaps();
  static UString D3DFORMAT2string(platform::D3DFORMAT format);
  static int D3DFORMAT2bits(platform::D3DFORMAT format);

  // --- fatal errors ---
  // The fatal sequence's part: the JPEG screenshot, a window instead of full screen, no device.
  void releaseForFatalError(const UString& screenshotPath);

  // --- fields, in their documented order ---
  Vector3f displayScale{1.0f, 1.0f, 1.0f};  // x, y and the size factor s
  float texelAlignment[3] = {0.5f, -0.5f, 0.0f};
  bool bFullScreen = true;
  bool bBilinearFilter = true;
  bool bUseVSync = false;
  bool bEnableFontCache = true;
  bool bUseHardwareTL = true;
  bool bSimulate256x256TextureHW = true;
  std::int32_t screenWidth = 800;
  std::int32_t screenHeight = 480;
  std::int32_t videoModeWidth = -1;
  std::int32_t videoModeHeight = -1;
  std::int32_t viewportWidth = 0;
  std::int32_t viewportHeight = 0;
  std::int32_t backBufferBits = 0;
  float fovAspect = 0.6f;
  float viewportAspect = 0.0f;
  bool bAlphaMaskMode = false;  // only during the mask pass of a TGA screenshot
  bool bTextShadows = false;
  XafBase videoModes;  // its children are the VideoMode records, ascending
  Rect viewport;       // the game viewport in back-buffer pixels
  // The device (Direct3D's object and device in one); null after a fatal error released it.
  std::unique_ptr<platform::GraphicsDevice> dxDevice;
  bool bAllowLetterbox = true;
  std::int32_t backBufferWidth = 0;
  std::int32_t backBufferHeight = 0;
  platform::D3DDISPLAYMODE desktopMode{};
  platform::RECT workArea{};
  platform::D3DCAPS9 caps{};
  platform::D3DFORMAT backBufferFormat = platform::D3DFMT_UNKNOWN;

 private:
  void readConfig();
  void listAdapterModes();
  void startDevice(const XafGraphicsSetup& setup);

  MemoryIniFile& config;
  platform::Window* window;
  std::function<void()> requestReset;
  std::function<bool()> isDebugLockOpenSource;
  bool isDebugLockOpen() const { return isDebugLockOpenSource && isDebugLockOpenSource(); }
};
