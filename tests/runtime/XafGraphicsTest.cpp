/*
 * Drives the graphics service against a recording device and checks what it leaves behind, from
 * start-up through mode matching, frames, resets and screenshots to the fatal-error path. A test
 * describes a display adapter, the fixture builds the service with a factory for that device, and
 * the test then reads the device state, the service's fields, the ini keys and the log.
 * Configuration and command line have to be in place before the service is started, because its
 * constructor reads them. The object list, the fatal-error hooks and the command line are shared
 * by the whole process, so the fixture puts the object list and command line back after each test.
 */
#include <SDL_pixels.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/MemoryIniFile.h"
#include "core/ObjectList.h"
#include "core/PlatformUtils.h"
#include "platform/RecordingGraphicsDevice.h"
#include "runtime/VideoMode.h"
#include "runtime/XafGraphics.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

using Config = RecordingGraphicsDevice::Configuration;

// The desktop mode is separate from the listed modes and is not added to them, so a test can
// describe a desktop whose own size the adapter does not offer, or pass an empty list for an
// adapter without modes. Listed modes all run at 60 Hz in the 32-bit format that the service
// reports as D3DFMT_X8R8G8B8.
Config adapter(std::vector<std::pair<int, int>> sizes, D3DDISPLAYMODE desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8}) {
  Config config;
  for (auto [width, height] : sizes) config.displayModes.push_back({width, height, 60, SDL_PIXELFORMAT_RGB888});
  config.desktopMode = desktop;
  return config;
}

// The list includes the default desktop size, so a plain start() ends up full screen at 1920 ×
// 1080. Several tests below rely on that as their starting point.
Config defaultAdapter() {
  return adapter({{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}});
}

// The lines in this order, others between them allowed.
::testing::AssertionResult inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  auto at = lines.begin();
  for (const std::string& line : expected) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return ::testing::AssertionFailure() << "missing or out of order: \"" << line << "\"";
    // Stepping past the match means a line expected twice must also be logged twice. Without the
    // step, one occurrence would satisfy both.
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// An engine object that counts the presentation resets it hears of.
class ResetListener : public XafBase {
 public:
  void onPresentationRestored() override { ++restored; }
  int restored = 0;
};

// Owns everything the service refers to. The service is declared last and therefore would be
// destroyed first even without the explicit reset, while the configuration and object list it uses
// still exist.
class XafGraphicsTest : public ::testing::Test {
 protected:
  // The list is registered before a test can create the service or a listener, so that both find
  // it when they are constructed.
  XafGraphicsTest() { coreServices().objectList = &objects; }
  ~XafGraphicsTest() override {
    // The order matters: destroying a full-screen service makes one more device reset, and a reset
    // goes through the object list. The list may only be unregistered afterwards.
    graphics.reset();
    coreServices().objectList = nullptr;
    // The safe-mode test passes an array that lives on its own stack, and its "-safe" would
    // otherwise still be set when the next test starts the service.
    setCommandLineArguments(0, nullptr);
  }

  // Builds the service and returns a reference that is valid until graphics is reset or replaced.
  // The assignment destroys an old service only after the new one has been constructed, so a test
  // that starts repeatedly resets graphics itself in between.
  XafGraphics& start(const Config& adapterConfig = defaultAdapter(), bool bDebugLockOpen = false) {
    XafGraphicsSetup setup;
    setup.config = &config;
    // The adapter description is captured by copy, since the parameter may be bound to a temporary
    // that ends with the call to start().
    setup.createDevice = [this, adapterConfig] {
      auto made = std::make_unique<RecordingGraphicsDevice>(adapterConfig);
      // Ownership leaves with the returned pointer. The raw copy lets tests inspect the device,
      // but it is good only as long as the device's owner keeps it.
      device = made.get();
      return made;
    };
    setup.isDebugLockOpen = [bDebugLockOpen] { return bDebugLockOpen; };
    // Only counts the request. No reset follows by itself, so a test that wants one has to call
    // restorePresentation(), as the engine would.
    setup.requestReset = [this] { ++resetRequests; };
    graphics = std::make_unique<XafGraphics>(setup);
    return *graphics;
  }

  std::string configValue(const char16_t* key) { return toUtf8(config.getString(u"XafGraphics", key)); }

  LogCapture log;
  ObjectList objects;
  MemoryIniFile config{ByteBuffer()};
  RecordingGraphicsDevice* device = nullptr;
  int resetRequests = 0;
  std::unique_ptr<XafGraphics> graphics;
};

// ---- Construction ------------------------------------------------------------------------------

TEST_F(XafGraphicsTest, EmptyConfigurationGetsEveryKeyAndTheLargestModeOfTheDesktop) {
  // The 2560 × 1440 mode is the largest in the list but exceeds the 1600 × 1200 desktop, which
  // leaves 1280 × 1024 as the expected choice.
  XafGraphics& g =
      start(adapter({{800, 600}, {1024, 768}, {1280, 1024}, {2560, 1440}}, {1600, 1200, 60, D3DFMT_X8R8G8B8}));
  // The stored sizes stay at -1 although a mode has been chosen: the constructor fills in defaults
  // for absent keys and does not write back the result of the matching. Numbers are stored with
  // eight decimals, flags as Yes or No.
  const std::pair<const char16_t*, const char*> keys[] = {
      {u"videoModeWidth", "-1"},
      {u"videoModeHeight", "-1"},
      {u"texelAlignment.x", "0.50000000"},
      {u"texelAlignment.y", "-0.50000000"},
      {u"texelAlignment.z", "0.00000000"},
      {u"bFullScreen", "Yes"},
      {u"bBilinearFilter", "Yes"},
      {u"bUseHardwareTL", "Yes"},
      {u"bUseVSync", "No"},
      {u"bEnableFontCache", "Yes"},
      {u"bSimulate256x256TextureHW", "Yes"},
      {u"bAllowLetterbox", "Yes"},
  };
  for (auto [key, value] : keys) EXPECT_EQ(value, configValue(key)) << toUtf8(key);

  EXPECT_TRUE(g.bFullScreen);
  EXPECT_EQ(1280, g.videoModeWidth);  // the largest listed mode within 1600 × 1200
  EXPECT_EQ(1024, g.videoModeHeight);
  EXPECT_EQ(1280, g.backBufferWidth);
  EXPECT_EQ(1024, g.backBufferHeight);
  EXPECT_EQ(32, g.backBufferBits);
  EXPECT_EQ(D3DFMT_X8R8G8B8, g.backBufferFormat);
  // The aspect is height over width of the 800 × 480 logical screen: 480 / 800 = 0.6. The log
  // prints the reciprocal, 1.666667.
  EXPECT_FLOAT_EQ(0.6f, g.fovAspect);
  EXPECT_FLOAT_EQ(0.5f, g.texelAlignment[0]);
  EXPECT_FLOAT_EQ(-0.5f, g.texelAlignment[1]);
  EXPECT_EQ(800, g.screenWidth);
  EXPECT_EQ(480, g.screenHeight);
  ASSERT_TRUE(device->isCreated());
  EXPECT_EQ(D3DCREATE_HARDWARE_VERTEXPROCESSING, device->behaviourFlags());
  const D3DPRESENT_PARAMETERS& p = device->presentParameters();
  EXPECT_EQ(1280u, p.BackBufferWidth);
  EXPECT_FALSE(p.Windowed);
  EXPECT_EQ(D3DPRESENT_INTERVAL_IMMEDIATE, p.PresentationInterval);
  EXPECT_EQ(1u, p.BackBufferCount);
  EXPECT_EQ(D3DSWAPEFFECT_DISCARD, p.SwapEffect);
  EXPECT_FALSE(p.EnableAutoDepthStencil);
  ASSERT_NE(nullptr, device->gammaRamp());  // full screen: the identity ramp
  EXPECT_EQ(255 * 256, device->gammaRamp()->green[255]);
  // A 5:4 back buffer is letterboxed: 0.6 × 1280 = 768 rows at top 128.
  EXPECT_EQ((Rect{0, 128, 896, 1280}), g.viewport);
  EXPECT_FLOAT_EQ(0.6f, g.viewportAspect);
}

TEST_F(XafGraphicsTest, ConstructionLogsTheAdapterModesAndChoices) {
  // The modes are given out of order to show the sorting. None matches the 1920 × 1080 desktop, so
  // 1024 × 768 is picked and letterboxed: 0.6 × 1024 = 614.4 gives 614 rows, the top bar takes
  // (768 - 614) / 2 = 77, and the viewport ends at 77 + 614 = 691.
  start(adapter({{1024, 768}, {800, 600}, {1024, 600}}), false);
  const std::vector<std::string> lines = log.texts();
  EXPECT_TRUE(
      inOrder(lines, {
                         "XafGraphics::XafGraphics(): Starting...",
                         "XafGraphics::dumpAdapterInfo(): Adapter information:",
                         "\tDeviceType: D3DDEVTYPE_HAL",
                         "XafGraphics::XafGraphics(): Supported adapter modes:",
                         "XafGraphics::XafGraphics():  800x600 D3DFMT_X8R8G8B8 @ 60 Hz.",
                         "XafGraphics::XafGraphics():  1024x600 D3DFMT_X8R8G8B8 @ 60 Hz.",
                         "XafGraphics::XafGraphics():  1024x768 D3DFMT_X8R8G8B8 @ 60 Hz.",
                         "XafGraphics::XafGraphics(): Sorted adapter modes:",
                         "XafGraphics::XafGraphics():  800x600 (4:3)",
                         "XafGraphics::XafGraphics():  1024x600",
                         "XafGraphics::XafGraphics():  1024x768 (4:3)",
                         "XafGraphics::XafGraphics(): Using hardware T&L.",
                         "XafGraphics::XafGraphics(): Desktop resolution is 1920x1080 D3DFMT_X8R8G8B8 @ 60 Hz.",
                         "XafGraphics::calcClosestMatchParameters(): Requested mode 1920x1080, fullscreen "
                         "D3DFMT_X8R8G8B8 (32bpp).",
                         "XafGraphics::calcClosestMatchParameters(): Checking for video format D3DFMT_X8R8G8B8.",
                         "XafGraphics::calcClosestMatchParameters(): Found.",
                         "XafGraphics::calcClosestMatchParameters(): Best mode found 1024x768 (window 1024x768), "
                         "fullscreen D3DFMT_X8R8G8B8 (32bpp).",
                         "XafGraphics::calcClosestMatchParameters(): Window aspect ratio = 1.333333, fov aspect "
                         "ratio = 1.666667",
                         "XafGraphics::calcClosestMatchParameters(): bCloseEnough=0",
                         "XafGraphics::calcClosestMatchParameters(): Letterboxing.",
                         "XafGraphics::calcClosestMatchParameters(): Viewport 1024x614 (0,77)-(1024,691)",
                         "XafGraphics::XafGraphics(): Available texture memory: 268435456",
                         "XafGraphics::setGlobalRenderState(): Device validation: PASSED (S_OK, 1 passes required).",
                         "XafGraphics::XafGraphics(): Started.",
                     }));
  // The first candidate format had modes: the others were never checked.
  EXPECT_FALSE(hasLine(lines, "XafGraphics::calcClosestMatchParameters(): Checking for video format D3DFMT_A8R8G8B8."));
  // The first start does no reset, so no object is notified.
  EXPECT_FALSE(hasLine(lines, "XafGraphics::restorePresentation(): Notifying 0 objects."));
}

TEST_F(XafGraphicsTest, DebugLockAddsTwoSmallModes) {
  XafGraphics& g = start(adapter({{800, 600}}), true);
  std::vector<std::string> described;
  // The modes are linked records, walked until next is null. The cast relies on the list holding
  // nothing but VideoMode records.
  for (BasicLink* link = g.videoModes.firstChild; link; link = link->next)
    described.push_back(toUtf8(static_cast<VideoMode*>(link)->describe()));
  EXPECT_EQ((std::vector<std::string>{"320x240 (4:3)", "480x360 (4:3)", "800x600 (4:3)"}), described);
}

TEST_F(XafGraphicsTest, ModeListStaysSortedWithoutDuplicates) {
  // The additions cover each position in the list: 800 × 600 goes in the middle, 1024 × 768 is a
  // duplicate and is dropped, 1024 × 600 sorts by height before its equal-width neighbour, 320 ×
  // 240 becomes the head and 2048 × 1536 the tail. The last one is accepted although it is larger
  // than the desktop; that limit belongs to the matching.
  XafGraphics& g = start(adapter({{640, 480}, {1024, 768}}));
  g.addVideoMode(800, 600);
  g.addVideoMode(1024, 768);
  g.addVideoMode(1024, 600);
  g.addVideoMode(320, 240);
  g.addVideoMode(2048, 1536);
  const std::vector<PresentationGeometry::Size> expected{{320, 240},  {640, 480},  {800, 600},
                                                         {1024, 600}, {1024, 768}, {2048, 1536}};
  EXPECT_EQ(expected, g.listedModes());
  // The records are plain engine objects; the service is a registered class of its own.
  EXPECT_EQ(&XafBase::staticClass(), static_cast<VideoMode*>(g.videoModes.firstChild)->getClass());
  EXPECT_EQ(u"XafGraphics", g.getClass()->getName());
  EXPECT_EQ(nullptr, g.getClass()->parent);
  EXPECT_EQ(nullptr, g.getClass()->factory);
}

TEST_F(XafGraphicsTest, SoftwareVertexProcessingWithoutHardwareTransform) {
  Config noHardware = defaultAdapter();
  // Only this capability bit is cleared. The configuration still defaults to hardware T&L, so the
  // fallback to software is decided by the adapter.
  noHardware.caps.DevCaps &= ~D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  start(noHardware);
  EXPECT_EQ(D3DCREATE_SOFTWARE_VERTEXPROCESSING, device->behaviourFlags());
  EXPECT_TRUE(hasLine(log.texts(), "XafGraphics::XafGraphics(): Hardware T&L is not available (or disabled)."));
}

TEST_F(XafGraphicsTest, SafeModeGivesAWindowOfTheLogicalAspectAndIsSaved) {
  // The ini asks for full screen to show that the command-line switch wins over it. Both must be
  // set before start(), and the switch is the second argument because the first is the program
  // name.
  config.setBool(u"XafGraphics", u"bFullScreen", true);
  const char* arguments[] = {"program", "-safe"};
  setCommandLineArguments(2, arguments);
  XafGraphics& g = start();
  EXPECT_FALSE(g.bFullScreen);
  EXPECT_TRUE(device->presentParameters().Windowed);
  EXPECT_EQ(D3DPRESENT_INTERVAL_DEFAULT, device->presentParameters().PresentationInterval);
  // Safe mode asks for 800 × 600, but a window keeps the logical aspect, so its back buffer is 0.6
  // × 800 = 480 rows high.
  EXPECT_EQ(800, g.backBufferWidth);
  EXPECT_EQ(480, g.backBufferHeight);  // a window takes its height from its width
  EXPECT_EQ(nullptr, device->gammaRamp());
  // What gets saved is the requested mode, 800 × 600, and not the 800 × 480 back buffer derived
  // from it.
  g.saveConfig();
  EXPECT_EQ("800", configValue(u"videoModeWidth"));
  EXPECT_EQ("600", configValue(u"videoModeHeight"));
  EXPECT_EQ("No", configValue(u"bFullScreen"));
}

TEST_F(XafGraphicsTest, SaveConfigWritesTheRunningSettings) {
  // Set before the start so that the constructor reads 0.25 in place of its default 0.5. The same
  // value must come back out of saveConfig().
  config.setDouble(u"XafGraphics", u"texelAlignment.x", 0.25);
  XafGraphics& g = start();
  // The flags are full screen, letterbox, bilinear filter and vsync, in that order. The new values
  // are saved although no reset has been made, because they are taken over into the service's
  // settings when the change is requested.
  g.changePresentationParameters(1024, 768, false, false, false, true);
  g.texelAlignment[2] = 0.125f;
  g.saveConfig();
  EXPECT_EQ("1024", configValue(u"videoModeWidth"));
  EXPECT_EQ("768", configValue(u"videoModeHeight"));
  EXPECT_EQ("No", configValue(u"bFullScreen"));
  EXPECT_EQ("No", configValue(u"bBilinearFilter"));
  EXPECT_EQ("Yes", configValue(u"bUseVSync"));
  EXPECT_EQ("No", configValue(u"bAllowLetterbox"));
  EXPECT_EQ("0.25000000", configValue(u"texelAlignment.x"));
  EXPECT_EQ("0.12500000", configValue(u"texelAlignment.z"));
}

TEST_F(XafGraphicsTest, StartFailuresAreFatalWithTheirMessages) {
  XafGraphicsSetup setup;
  setup.config = &config;
  // An empty pointer from the factory is how a missing DirectX shows itself. The comparison stops
  // after "Line: " so that the message may carry any line number.
  setup.createDevice = [] { return std::unique_ptr<GraphicsDevice>(); };
  try {
    XafGraphics g(setup);
    FAIL() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_TRUE(toUtf8(error.text)
                    .starts_with("Error: Could not create DirectX object. Make sure you have DirectX 9.0c (or later) "
                                 "installed.\n Function: "
                                 "XafGraphics::XafGraphics()\n File: XafGraphics.cpp\n Line: "))
        << error.what();
  }

  struct Case {
    const char* call;
    const char* start;
  };
  // These are three successive steps of the start. A failed capability query has a message of its
  // own, whereas the other two report the error code and the text of the failing statement, which
  // is compared character by character.
  const Case cases[] = {
      {"GetDeviceCaps",
       "Error: Cannot find Direct3D hardware acceleration on your primary display device.\n Function: "
       "XafGraphics::XafGraphics()\n"},
      {"GetAdapterDisplayMode",
       "Error: D3DERR_NOTAVAILABLE (0x8876086a)\n Statement: "
       "dxD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode)\n Function: "
       "XafGraphics::XafGraphics()\n"},
      {"CreateDevice",
       "Error: D3DERR_NOTAVAILABLE (0x8876086a)\n Statement: dxD3D->CreateDevice( D3DADAPTER_DEFAULT, "
       "D3DDEVTYPE_HAL, xaf->hWindowHandle, bAllowTL ? D3DCREATE_HARDWARE_VERTEXPROCESSING : "
       "D3DCREATE_SOFTWARE_VERTEXPROCESSING, &d3dpp, &dxDevice)\n Function: XafGraphics::XafGraphics()\n"},
  };
  for (const Case& c : cases) {
    setup.createDevice = [&c] {
      auto made = std::make_unique<RecordingGraphicsDevice>(defaultAdapter());
      // The failure is armed before the service gets the device, since the calls in question are
      // made inside the constructor.
      made->failNextCall(c.call, D3DERR_NOTAVAILABLE);
      return made;
    };
    try {
      XafGraphics g(setup);
      ADD_FAILURE() << c.call << ": no fatal error";
    } catch (const FatalError& error) {
      EXPECT_TRUE(toUtf8(error.text).starts_with(c.start)) << error.what();
    }
  }
  // A constructor that throws gets no destructor call, so a hook installed too early would stay
  // behind and refer to an object that does not exist.
  EXPECT_FALSE(coreServices().fatalErrorHooks.releaseGraphics);
}

// ---- Mode matching -----------------------------------------------------------------------------

TEST_F(XafGraphicsTest, ClosestMatchChoosesModesWindowsAndViewports) {
  XafGraphics& g = start(adapter({{800, 600}, {1024, 600}, {1024, 768}, {1280, 1024}}));
  struct Case {
    bool bFullScreen;
    int width, height;
    bool bAllowLetterbox;
    RECT workArea;
    bool bFullScreenAfter;
    int modeWidth, modeHeight, backWidth, backHeight;
    // Rect lists its edges as left, top, bottom, right. {0, 77, 691, 1024} therefore spans columns
    // 0 to 1024 and rows 77 to 691.
    Rect viewport;
  };
  const RECT desktop{0, 0, 1920, 1040};
  // Full screen takes the largest mode that fits the request in both directions: 1100 × 700 gets
  // 1024 × 600, since 1024 × 768 is too tall. A request below every mode, such as 320 × 200, gets
  // the smallest. At 1024 × 600 the exact height would be 614 rows, which is close enough to use
  // the whole buffer without bars.
  const Case cases[] = {
      {true, 1024, 768, true, desktop, true, 1024, 768, 1024, 768, {0, 77, 691, 1024}},
      {true, 1024, 768, false, desktop, true, 1024, 768, 1024, 768, {0, 0, 768, 1024}},
      {true, 4000, 3000, true, desktop, true, 1280, 1024, 1280, 1024, {0, 128, 896, 1280}},
      {true, 320, 200, true, desktop, true, 800, 600, 800, 600, {0, 60, 540, 800}},
      {true, 1100, 700, true, desktop, true, 1024, 600, 1024, 600, {0, 0, 600, 1024}},
      // Windowed: the height follows the width, then the window is fitted to 1900 × 1000.
      {false, 1920, 1080, true, desktop, false, 1920, 1080, 1666, 1000, {0, 0, 1000, 1666}},
      {false, 1000, 400, true, desktop, false, 1000, 400, 1000, 600, {0, 0, 600, 1000}},
      {false, 800, 480, true, RECT{100, 50, 300, 150}, false, 800, 480, 160, 96, {0, 0, 96, 160}},
  };
  for (const Case& c : cases) {
    g.bAllowLetterbox = c.bAllowLetterbox;
    g.workArea = c.workArea;
    // Called directly, so only the service's fields change and the device is not reset. The
    // letterbox flag and the work area are inputs taken from fields, which is why each row sets
    // both first.
    g.calcClosestMatchParameters(c.bFullScreen, c.width, c.height);
    const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(c.bFullScreenAfter, g.bFullScreen) << label;
    // In full screen the mode fields are replaced by the matched mode. In a window they keep the
    // request: 1920 × 1080 remains stored while the back buffer shrinks to 1000 rows and 1000 /
    // 0.6 = 1666 columns.
    EXPECT_EQ(c.modeWidth, g.videoModeWidth) << label;
    EXPECT_EQ(c.modeHeight, g.videoModeHeight) << label;
    EXPECT_EQ(c.backWidth, g.backBufferWidth) << label;
    EXPECT_EQ(c.backHeight, g.backBufferHeight) << label;
    EXPECT_EQ(c.viewport, g.viewport) << label;
    EXPECT_EQ(c.viewport.width(), g.viewportWidth) << label;
    EXPECT_EQ(c.viewport.height(), g.viewportHeight) << label;
  }
  EXPECT_TRUE(hasLine(log.texts(),
                      "XafGraphics::calcClosestMatchParameters(): Limiting resolution to 1900x1000, "
                      "available space (0,0)-(1920,1040)."));
}

TEST_F(XafGraphicsTest, PillarboxingAWideBackBuffer) {
  XafGraphics& g = start(adapter({{2560, 1080}}, {2560, 1080, 60, D3DFMT_X8R8G8B8}));
  // The bars are now at the sides. The viewport is 1798 columns wide, so it starts at (2560 -
  // 1798) / 2 = 381 and ends at 381 + 1798 = 2179.
  EXPECT_EQ((Rect{381, 0, 1080, 2179}), g.viewport);
  const std::vector<std::string> lines = log.texts();
  EXPECT_TRUE(hasLine(lines, "XafGraphics::calcClosestMatchParameters(): Pillarboxing."));
  EXPECT_TRUE(hasLine(lines, "XafGraphics::calcClosestMatchParameters(): Viewport 1798x1080 (381,0)-(2179,1080)"));
  // The first start leaves the scale at one even with this viewport. The reset test further down
  // sees it change after a restore.
  EXPECT_EQ((Vector3f{1, 1, 1}), g.displayScale);
}

TEST_F(XafGraphicsTest, WithoutAnyModeTheGameRunsWindowedInTheDesktopFormat) {
  // With no modes in any candidate format, the search runs through to the last one,
  // D3DFMT_X1R5G5B5, before it gives up on full screen. A window then has to take over the
  // desktop's format, here 16 bits deep.
  XafGraphics& g = start(adapter({}, {1280, 1024, 60, D3DFMT_R5G6B5}));
  EXPECT_FALSE(g.bFullScreen);
  EXPECT_EQ(D3DFMT_R5G6B5, g.backBufferFormat);
  EXPECT_EQ(16, g.backBufferBits);
  const std::vector<std::string> lines = log.texts();
  EXPECT_TRUE(inOrder(lines, {"XafGraphics::calcClosestMatchParameters(): Checking for video format D3DFMT_X1R5G5B5.",
                              "XafGraphics::calcClosestMatchParameters(): No suitable format found, trying windowed.",
                              "XafGraphics::calcClosestMatchParameters(): Running windowed, forcing desktop video mode "
                              "D3DFMT_R5G6B5."}));
  // The desktop's 1280 columns leave 1260 for the window.
  EXPECT_EQ(1260, g.backBufferWidth);
  // The height again follows the width: 0.6 × 1260 = 756.
  EXPECT_EQ(756, g.backBufferHeight);
}

TEST_F(XafGraphicsTest, FullScreenWithAnEmptyModeListIsAFailedAssertion) {
  XafGraphics& g = start();
  // Differs from an adapter without modes, which falls back to a window. Here the adapter still
  // offers its format, but the service's own list has been emptied after the start, so no best
  // size is found and both values stay zero.
  g.videoModes.destroyChildren();
  try {
    g.calcClosestMatchParameters(true, 800, 600);
    FAIL() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_TRUE(toUtf8(error.text)
                    .starts_with("Error: Assertion failed.\n Statement: bestW != 0 && bestH != 0\n "
                                 "Function: XafGraphics::calcClosestMatchParameters()"))
        << error.what();
  }
}

TEST_F(XafGraphicsTest, WindowPointsMapThroughTheViewport) {
  XafGraphics& g = start(adapter({{1024, 768}}));
  // The numbers below hold only for this viewport, so the test stops here if it differs.
  ASSERT_EQ((Rect{0, 77, 691, 1024}), g.viewport);
  // Column 512 of 1024 maps to 512 × 800 / 1024 = 400. Window rows count downwards and screen rows
  // upwards, so the viewport's top row 77 becomes 480.
  EXPECT_EQ((Vector3f{400, 480, 0}), g.windowToScreen(512, 77, 0));
  // Row 700 lies in the bar below the viewport, which ends at 691, and is clamped to 0. The third
  // coordinate passes through unchanged.
  EXPECT_EQ((Vector3f{0, 0, 2}), g.windowToScreen(0, 700, 2));
}

// ---- Frames and render state ---------------------------------------------------------------------

TEST_F(XafGraphicsTest, BeginFrameClearsTheWholeBackBufferAndSetsTheGameViewport) {
  for (bool bDebugLockOpen : {false, true}) {
    XafGraphics& g = start(adapter({{1024, 768}}), bDebugLockOpen);
    // A recognisable pattern, so that a pixel the clear missed would show up in the checks below.
    std::fill(device->backBuffer().begin(), device->backBuffer().end(), 0x12345678u);
    g.beginFrame();
    EXPECT_TRUE(device->isInScene());
    const D3DCOLOR bars = bDebugLockOpen ? 0xffff0000u : 0xff000000u;
    EXPECT_EQ(bars, device->backBufferPixel(0, 0));       // top bar
    EXPECT_EQ(bars, device->backBufferPixel(1023, 767));  // bottom bar
    EXPECT_EQ(bars, device->backBufferPixel(512, 384));   // the game area starts cleared too
    // The narrow viewport has to be set after the clear: Direct3D limits a clear to the current
    // viewport, so the other order would leave old pixels in the bars.
    const D3DVIEWPORT9& viewport = device->currentState().viewport();
    EXPECT_EQ(0u, viewport.X);
    EXPECT_EQ(77u, viewport.Y);
    EXPECT_EQ(1024u, viewport.Width);
    EXPECT_EQ(614u, viewport.Height);
    g.endFrame();
    g.flip();
    EXPECT_EQ(1, device->presentCount());
    EXPECT_FALSE(device->isInScene());
    // Ends this service before the next pass builds another one. The reference g is dangling from
    // here on and is bound anew at the top of the loop.
    graphics.reset();
  }
}

TEST_F(XafGraphicsTest, FailedPresentIsOnlyLogged) {
  XafGraphics& g = start();
  // Unlike the failures during the start, a failed present must not raise a fatal error; flip()
  // returns normally and leaves a log line.
  device->failNextCall("Present", D3DERR_DRIVERINTERNALERROR);
  g.flip();
  EXPECT_TRUE(
      hasLine(log.texts(), "XafGraphics::flip(): Present failed with code D3DERR_DRIVERINTERNALERROR (0x88760827)."));
}

TEST_F(XafGraphicsTest, GlobalRenderStateAndTheMaskPass) {
  XafGraphics& g = start();
  // A reference to the live state, so the checks after the second setGlobalRenderState() see the
  // new values through it.
  const DeviceState& state = device->currentState();
  const std::pair<D3DRENDERSTATETYPE, DWORD> renderStates[] = {
      {D3DRS_LIGHTING, 0},
      {D3DRS_DITHERENABLE, 0},
      {D3DRS_ALPHABLENDENABLE, 1},
      {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {D3DRS_ALPHAREF, 0},
      {D3DRS_ALPHATESTENABLE, 1},
      {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
      {D3DRS_CULLMODE, D3DCULL_NONE},
  };
  for (auto [type, value] : renderStates) EXPECT_EQ(value, state.renderState(type)) << type;
  // Texture times texture factor, for colour and alpha alike, lets one constant tint and fade what
  // is drawn. Together with the alpha test "greater than 0", fully transparent pixels are
  // discarded.
  EXPECT_EQ(D3DTOP_MODULATE, state.textureStageState(0, D3DTSS_COLOROP));
  EXPECT_EQ(D3DTA_TEXTURE, state.textureStageState(0, D3DTSS_COLORARG1));
  EXPECT_EQ(D3DTA_TFACTOR, state.textureStageState(0, D3DTSS_COLORARG2));
  EXPECT_EQ(D3DTOP_MODULATE, state.textureStageState(0, D3DTSS_ALPHAOP));
  EXPECT_EQ(D3DTA_TEXTURE, state.textureStageState(0, D3DTSS_ALPHAARG1));
  EXPECT_EQ(D3DTA_TFACTOR, state.textureStageState(0, D3DTSS_ALPHAARG2));
  EXPECT_EQ(D3DTADDRESS_WRAP, state.samplerState(0, D3DSAMP_ADDRESSU));
  EXPECT_EQ(D3DTADDRESS_WRAP, state.samplerState(0, D3DSAMP_ADDRESSV));
  EXPECT_EQ(D3DTEXF_LINEAR, state.samplerState(0, D3DSAMP_MINFILTER));
  EXPECT_EQ(D3DFVF_XAFVERTEX, state.fvf());

  g.bAlphaMaskMode = true;
  // Some factor other than white, so that finding white afterwards proves that the mask pass sets
  // it. With SELECTARG2 the colour comes from the factor alone, and everything drawn turns white
  // whatever its texture.
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80112233);
  g.setGlobalRenderState();
  EXPECT_EQ(D3DTOP_SELECTARG2, state.textureStageState(0, D3DTSS_COLOROP));
  EXPECT_EQ(0xffffffffu, state.renderState(D3DRS_TEXTUREFACTOR));
}

TEST_F(XafGraphicsTest, OnlyPresentationChangesAskForAReset) {
  XafGraphics& g = start();
  struct Case {
    const char* what;
    int width, height;
    bool bFullScreen, bAllowLetterbox, bBilinearFilter, bUseVSync;
    bool bReset;
  };
  // Each row starts from full screen 1920 × 1080 with letterbox and filter on and vsync off.
  const Case cases[] = {
      {"nothing", 1920, 1080, true, true, true, false, false},
      {"current size by negatives", -1, -1, true, true, true, false, false},
      {"filter", -1, -1, true, true, false, false, false},
      {"width", 1280, -1, true, true, true, false, true},
      {"height", -1, 720, true, true, true, false, true},
      {"full screen", -1, -1, false, true, true, false, true},
      {"letterbox", -1, -1, true, false, true, false, true},
      {"vsync", -1, -1, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    // Returns to the common starting point. Coming from the previous row this may itself ask for a
    // reset, so the counter is cleared and the log position taken only afterwards.
    g.changePresentationParameters(1920, 1080, true, true, true, false);
    resetRequests = 0;
    const std::size_t linesBefore = log.texts().size();
    // A negative size means "keep the current one", so { 1280, -1 } changes the width and leaves
    // 1080 rows. The flags have no such value and must be given in full each time.
    g.changePresentationParameters(c.width, c.height, c.bFullScreen, c.bAllowLetterbox, c.bBilinearFilter, c.bUseVSync);
    EXPECT_EQ(c.bReset ? 1 : 0, resetRequests) << c.what;
    const std::vector<std::string> lines = log.texts();
    const bool bLogged =
        std::find(lines.begin() + static_cast<long>(linesBefore), lines.end(),
                  "XafGraphics::changePresentationParameters(): Restarting to apply configuration.") != lines.end();
    EXPECT_EQ(c.bReset, bLogged) << c.what;
  }
  // The filter applies at once.
  g.changePresentationParameters(1920, 1080, true, true, true, false);
  ASSERT_EQ(D3DTEXF_LINEAR, device->currentState().samplerState(0, D3DSAMP_MAGFILTER));
  // Changes nothing but the filter. It reaches the sampler state without a reset, and the negative
  // sizes leave 1920 in place instead of being stored.
  g.changePresentationParameters(-1, -1, true, true, false, false);
  EXPECT_EQ(D3DTEXF_POINT, device->currentState().samplerState(0, D3DSAMP_MAGFILTER));
  EXPECT_EQ(D3DTEXF_POINT, device->currentState().samplerState(0, D3DSAMP_MIPFILTER));
  EXPECT_EQ(1920, g.videoModeWidth);
}

// ---- Resets --------------------------------------------------------------------------------------

TEST_F(XafGraphicsTest, ResetAppliesTheNewSettingsKeepsResourcesAndTellsEveryObject) {
  XafGraphics& g = start();
  ResetListener listener;
  std::unique_ptr<GraphicsTexture> texture;
  // Textures in the managed pool survive a Direct3D 9 reset. The marked pixel written here is read
  // back after the restore to show it.
  ASSERT_EQ(D3D_OK, device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture));
  D3DLOCKED_RECT locked;
  ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
  static_cast<std::uint32_t*>(locked.pBits)[0] = 0xff00ff00u;
  texture->UnlockRect(0);

  // A forced change: the device is lost, the engine freezes, and a frozen turn restores it.
  g.changePresentationParameters(1000, 600, false, true, true, false);
  EXPECT_EQ(1, resetRequests);
  device->loseDevice();
  EXPECT_EQ(D3DERR_DEVICELOST, g.testCooperativeLevel());
  // While the device is lost the reset is tried, fails and returns false. The listener's count of
  // one further down shows that this attempt notified no object.
  EXPECT_FALSE(g.restorePresentation(true));
  // A lost device first has to become resettable. Only then does the cooperative level change to
  // "not reset" and the next restore succeed.
  device->makeDeviceResettable();
  EXPECT_EQ(D3DERR_DEVICENOTRESET, g.testCooperativeLevel());
  ASSERT_TRUE(g.restorePresentation(true));
  EXPECT_EQ(D3D_OK, g.testCooperativeLevel());

  EXPECT_TRUE(device->presentParameters().Windowed);
  EXPECT_EQ(1000u, device->presentParameters().BackBufferWidth);
  EXPECT_EQ(600u, device->presentParameters().BackBufferHeight);
  // Logical size over window size: 800 / 1000 and 480 / 600 both give 0.8.
  EXPECT_EQ((Vector3f{0.8f, 0.8f, 1.0f}), g.displayScale);
  EXPECT_EQ(1, listener.restored);
  ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  EXPECT_EQ(0xff00ff00u, static_cast<std::uint32_t*>(locked.pBits)[0]);
  texture->UnlockRect(0);
  // The reset returned the device to its defaults; the render state is set again.
  EXPECT_EQ(1u, device->currentState().renderState(D3DRS_ALPHATESTENABLE));

  const std::vector<std::string> lines = log.texts();
  // Objects are told last, after the render state has been set again, so that they find a device
  // that is ready for use.
  EXPECT_TRUE(inOrder(
      lines, {"XafGraphics::restorePresentation(): dxDevice->Reset() returned D3DERR_DEVICELOST "
              "(0x88760868).",
              "XafGraphics::restorePresentation(): dxDevice->Reset() returned S_OK.",
              "XafGraphics::setGlobalRenderState(): Device validation: PASSED (S_OK, 1 passes required).",
              "XafGraphics::restorePresentation(): Notifying " + std::to_string(objects.count()) + " objects."}));
}

TEST_F(XafGraphicsTest, DestructorGivesTheDesktopItsModeBack) {
  start();
  ASSERT_FALSE(device->presentParameters().Windowed);
  const std::size_t linesBefore = log.texts().size();
  graphics.reset();
  const std::vector<std::string> all = log.texts();
  // Keeps only what was logged after the start, since the construction writes similar matching
  // lines.
  const std::vector<std::string> lines(all.begin() + static_cast<long>(linesBefore), all.end());
  EXPECT_TRUE(inOrder(lines, {"XafGraphics::calcClosestMatchParameters(): Requested mode 1920x1080, windowed "
                              "D3DFMT_X8R8G8B8 (32bpp).",
                              "XafGraphics::restorePresentation(): dxDevice->Reset() returned S_OK."}));
  // The hook refers to the service, so it must be gone once the service is destroyed; a later
  // fatal error would otherwise call into it.
  EXPECT_FALSE(coreServices().fatalErrorHooks.releaseGraphics);
}

// ---- Screenshots ---------------------------------------------------------------------------------

std::string readBytes(const UString& path) { return readFileBytes(path); }

// Reads one pixel as ARGB from a 32-bit TGA: an 18-byte header, then rows from the bottom up, four
// bytes each in the order blue, green, red, alpha. In a 1024 × 768 picture, x = 10, y = 100 is
// stored row 667, at 18 + (667 × 1024 + 10) × 4 = 2732090.
std::uint32_t tgaPixel(const std::string& bytes, int x, int y, int width, int height) {
  const std::size_t at = 18 + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
  // Each char is made unsigned first, as a negative one would spread its sign over the higher
  // bytes. The alpha byte is widened further because shifting it by 24 would reach the sign bit of
  // an int.
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

TEST_F(XafGraphicsTest, TgaScreenshotTakesItsAlphaFromTheMaskPass) {
  XafGraphics& g = start(adapter({{1024, 768}}), true);  // letterboxed, red bars
  g.beginFrame();
  std::vector<D3DCOLOR>& pixels = device->backBuffer();
  // Painting has to follow beginFrame(), which clears the buffer. The factor 1024 is the buffer's
  // width.
  auto paint = [&](int x, int y, D3DCOLOR color) { pixels[static_cast<std::size_t>(y) * 1024 + x] = color; };
  paint(10, 100, 0xff402010);  // half-covered sprite over black
  paint(11, 100, 0xff336699);  // fully covered
  paint(12, 100, 0xff000000);  // uncovered
  paint(13, 100, 0xff020202);  // faint coverage: brightened but clamped

  bool bMaskModeWhileDrawing = false;
  DWORD colorOpWhileDrawing = 0;
  // Stands in for drawing the scene a second time. It paints over pixels 10, 11 and 13, so their
  // colours must already have been read when it is called; the second reading supplies the alpha.
  auto drawMask = [&] {
    bMaskModeWhileDrawing = g.bAlphaMaskMode;
    colorOpWhileDrawing = device->currentState().textureStageState(0, D3DTSS_COLOROP);
    // The mask pass cleared the viewport to black; the scene's coverage is drawn white.
    EXPECT_EQ(0xff000000u, device->backBufferPixel(12, 100));
    EXPECT_EQ(0xffff0000u, device->backBufferPixel(12, 10));  // the bar outside the viewport stays
    paint(10, 100, 0xff808080);
    paint(11, 100, 0xffffffff);
    paint(13, 100, 0xff010101);
  };
  const UString path = getUserDataFolder() + u"shot.tga.bmp";  // ".tga" anywhere means TGA
  g.saveScreenshot(drawMask, path);
  g.endFrame();
  EXPECT_TRUE(bMaskModeWhileDrawing);
  EXPECT_EQ(D3DTOP_SELECTARG2, colorOpWhileDrawing);
  // The mode and the render state must both be back to normal, or the next frame would be drawn as
  // white silhouettes.
  EXPECT_FALSE(g.bAlphaMaskMode);
  EXPECT_EQ(D3DTOP_MODULATE, device->currentState().textureStageState(0, D3DTSS_COLOROP));

  const std::string bytes = readBytes(path);
  ASSERT_EQ(18u + 1024 * 768 * 4, bytes.size());
  // 0x40 × 255 / 128 = 127.5 → 127; 0x20 → 63; 0x10 → 31.
  EXPECT_EQ(0x807f3f1fu, tgaPixel(bytes, 10, 100, 1024, 768));
  EXPECT_EQ(0xff336699u, tgaPixel(bytes, 11, 100, 1024, 768));
  // Without coverage there is nothing to divide by, and the whole pixel becomes zero.
  EXPECT_EQ(0x00000000u, tgaPixel(bytes, 12, 100, 1024, 768));
  // Coverage 1 would scale 0x02 to 2 × 255 / 1 = 510, which is clamped to 255.
  EXPECT_EQ(0x01ffffffu, tgaPixel(bytes, 13, 100, 1024, 768));
  EXPECT_EQ(0xffff0000u, tgaPixel(bytes, 5, 10, 1024, 768));  // red bars: covered, and red
}

TEST_F(XafGraphicsTest, ScreenshotFormatsFollowThePath) {
  XafGraphics& g = start(adapter({{800, 600}}));
  std::fill(device->backBuffer().begin(), device->backBuffer().end(), 0xff204060u);
  const UString folder = getUserDataFolder();
  g.saveScreenshot({}, folder + u"shot.bmp");
  g.saveScreenshot({}, folder + u"shot.jpg");
  const std::string bmp = readBytes(folder + u"shot.bmp");
  // A 24-bit BMP has 54 bytes of headers. Its rows of 800 × 3 = 2400 bytes are already a multiple
  // of four and need no padding. Pixels are stored blue first, hence 0x60 at offset 54 and 0x20 at
  // 56.
  ASSERT_EQ(54u + 800 * 3 * 600, bmp.size());
  EXPECT_EQ(0x60, static_cast<std::uint8_t>(bmp[54]));
  EXPECT_EQ(0x20, static_cast<std::uint8_t>(bmp[56]));
  const std::string jpg = readBytes(folder + u"shot.jpg");
  ASSERT_GT(jpg.size(), 4u);
  // The two bytes that open every JPEG stream.
  EXPECT_EQ("\xFF\xD8", jpg.substr(0, 2));

  // The format is matched by lower-case extension only. Any other path is ignored and creates no
  // file.
  for (const char16_t* name : {u"caps.TGA", u"caps.BMP", u"caps.JPG", u"plain.png"}) {
    g.saveScreenshot({}, folder + name);
    EXPECT_FALSE(std::filesystem::exists(toUtf8(folder + name))) << toUtf8(name);
  }
  device->failNextCall("ReadBackBuffer", D3DERR_INVALIDCALL);
  g.saveScreenshot({}, folder + u"failed.bmp");
  EXPECT_FALSE(std::filesystem::exists(toUtf8(folder + u"failed.bmp")));
}

TEST_F(XafGraphicsTest, FatalPathSavesTheJpegLeavesFullScreenAndReleasesTheDevice) {
  XafGraphics& g = start();
  ASSERT_TRUE(coreServices().fatalErrorHooks.releaseGraphics);
  const UString path = getUserDataFolder() + u"crash.test.jpg";
  // Called as the fatal-error handler would call it. The picture has to be taken first, since it
  // needs the device that is reset and released afterwards. From here on the test looks at
  // g.dxDevice and leaves the fixture's device pointer alone.
  coreServices().fatalErrorHooks.releaseGraphics(path);
  EXPECT_TRUE(std::filesystem::exists(toUtf8(path)));
  EXPECT_FALSE(g.bFullScreen);
  EXPECT_EQ(nullptr, g.dxDevice);
  EXPECT_TRUE(hasLine(log.texts(), "XafGraphics::restorePresentation(): dxDevice->Reset() returned S_OK."));
  // Without a device nothing is saved and nothing breaks.
  g.saveScreenshot({}, getUserDataFolder() + u"after.bmp");
  EXPECT_FALSE(std::filesystem::exists(toUtf8(getUserDataFolder() + u"after.bmp")));
  // With no device, the frame calls return without doing anything and a restore reports failure.
  g.beginFrame();
  g.flip();
  EXPECT_FALSE(g.restorePresentation(true));
}

}  // namespace
