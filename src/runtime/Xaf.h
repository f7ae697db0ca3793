#pragma once
// The engine main object. At most one exists at a time, reached through the global pointer xaf.
// It creates every engine service in a fixed order and deletes them in the reverse order, logging
// each step of the shut-down; reads the static configuration beside the program and the user
// configuration in the data folder, and writes the user configuration back; holds the engine-wide
// settings and flags; keeps the engine mode and steps it one mode at a time, telling the devices
// and every engine object; and runs one engine turn at a time (frame).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ObjectList.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "net/NetClock.h"
#include "runtime/EngineBuildSteps.h"
#include "runtime/MenuState.h"
#include "runtime/XafMode.h"
#include "runtime/XafTimer.h"

class Clock;
class ErrorManager;
class FileManager;
class FocusManager;
class FrameDevice;
class Logger;
class MemoryIniFile;
class ResourceManager;
class TextTable;
class TimeKeeper;
class TurnContext;
class XafAudio;
class XafGraphics;
class XafInput;
class XafInputHost;
class XafNetwork;
class NetInput;
namespace platform {
class InputSystem;
class Window;
}  // namespace platform

// Where an engine runs. The program gives its window and nothing else; tests give a fake clock and
// a static configuration of their own.
struct XafSetup {
  platform::Window* window = nullptr;
  // The clock of every service and of the turn's sleeps; null for the program's monotonic clock.
  Clock* clock = nullptr;
  // Empty for getStaticConfigPath().
  UString staticConfigPath;
  // Makes the input system the input service reads. Empty: SDL's, on the window.
  std::function<std::unique_ptr<platform::InputSystem>()> createInputSystem{};
};

class Xaf {
  XAF_DECLARE_ROOT_CLASS(Xaf)

 public:
  // Builds every service in order (see the build table in Xaf.cpp) and sets xaf to this object
  // before the first one.
  explicit Xaf(const XafSetup& setup = {});
  // Saves the user configuration and deletes every service in the reverse order, each after its
  // numbered log line; the Logger goes last.
  virtual ~Xaf();
  Xaf(const Xaf&) = delete;
  Xaf& operator=(const Xaf&) = delete;

  // --- running ---
  // One engine turn with the given root context (may be null).
  void frame(TurnContext* root);
  // Steps the mode towards target one mode at a time, telling audio, graphics and input and then
  // every engine object of each step. Refused while shutting down.
  void changeXAFmode(std::int32_t target);
  // Writes the settings that change while running into the user configuration and saves it; a
  // failed save is reported in the log and on stderr. Saves nothing over a user configuration
  // that was there but could not be read.
  void saveConfig();
  // Logs the operating system, the memory and the process tree.
  void dumpSystemInfo();
  // The frame timer's last step; while the debug lock is open F11 makes it 5 times longer and F10
  // 10 times shorter.
  double getDebugFrameStep() const;
  // Frames per second of the frame timer until a game configuration sets its own rate.
  static constexpr double DEFAULT_FRAME_RATE = 100.0;
  // The digest constant of an installation whose static configuration names none ("Online",
  // digestConstant).
  static constexpr std::uint32_t DEFAULT_DIGEST_CONSTANT = 0x2d7c41b9;
  // Game time of the engine clock.
  double getTime() const;
  // The clock every service runs on (a fake one in tests).
  Clock& getClock() const { return clock; }
  // The services in the order the shut-down deletes them, the first after "1...".
  static std::vector<UString> getShutdownOrder();

  // --- services, in creation order of the fields the engine reads ---
  platform::Window* pWindow;  // the program's one window; null for a headless engine
  Logger* pLogger = nullptr;
  MemoryIniFile* pConfig = nullptr;  // the user configuration, kept in memory
  // The user configuration exists but could not be read: this run uses defaults and keeps the
  // file as the user left it.
  bool bUserConfigUnreadable = false;
  ErrorManager* pErrorManager = nullptr;
  XafInput* pXafInput = nullptr;
  XafGraphics* pXafGraphics = nullptr;
  XafAudio* pXafAudio = nullptr;
  XafNetwork* pXafNetwork = nullptr;
  FileManager* pFileManager = nullptr;
  ResourceManager* pResourceManager = nullptr;
  TimeKeeper* pTimeKeeper = nullptr;
  XafBase* pConsole = nullptr;    // a Context; built by the step that later folder fills
  std::optional<XafTimer> timer;  // frame pacing; started last of the services
  XafBase* pDebugFont = nullptr;  // a FontGDI; built by the step that later folder fills
  FocusManager* pFocusManager = nullptr;
  // Every text by key index in the current language; built by the text table's build step.
  TextTable* pLanguage = nullptr;
  // The device the turn tests, resets and draws on: the graphics service, or a fake in tests. Without
  // one the device counts as ready and nothing is drawn.
  FrameDevice* pFrameDevice = nullptr;

  // --- settings and flags ---
  bool bRelease = true;         // the debug lock: while true every debug facility is off
  std::int32_t debugLevel = 0;  // debug bits; 0 while the debug lock is closed
  UString osName = u"<unknown>";
  std::int32_t defaultLanguage = -2;  // 0..7; -2 never chosen; -1 show the language selection
  bool bTickWhilePaused = false;
  double maxFrameStep = 0.5;  // the largest step a context's clock takes in one turn
  double measuredFps = 0.0;
  bool bShuttingDown = false;  // set once by the destructor or a fatal error; no mode changes after
  // From the static configuration.
  std::int32_t singleLanguage = -1;
  UString languageMask;
  bool bHoliday = false;
  std::int32_t ditherDepth = 15;
  std::int32_t hq2x = 1;
  // Mixed into the digests of the save games, the signed high-score entries and the upload
  // records, so that only this program makes digests that check out. A checksum, not a proof of
  // anything: the program carries it in the clear. Never logged.
  std::uint32_t digestConstant = DEFAULT_DIGEST_CONSTANT;
  bool bWindowActive = true;
  bool bResetPending = false;    // the graphics device asked for a reset; acted on at the turn's end
  std::int32_t frameNumber = 0;  // ticking turns so far; the first is number 1
  std::int32_t platformCode = 1;
  // Shared by every menu screen: the navigation mode and the reading-order layout values.
  MenuState menuState;

  // --- per-frame counters, reset at the start of every turn ---
  std::int32_t renderablesConsidered = 0;
  std::int32_t renderablesDrawn = 0;
  std::int32_t verticesDrawn = 0;
  std::int32_t texturesUsed = 0;
  std::int32_t texturePixelsUsed = 0;
  std::int32_t collisionTests = 0;
  std::int32_t vertexBufferWrites = 0;
  std::int32_t visualUpdates = 0;
  std::int32_t inverseTransforms = 0;
  // Seven of them as the turn's own drawing left them, kept before the console draws: the debug
  // overlay shows these.
  struct KeptCounters {
    std::int32_t renderablesDrawn = 0;
    std::int32_t renderablesConsidered = 0;
    std::int32_t verticesDrawn = 0;
    std::int32_t vertexBufferWrites = 0;
    std::int32_t visualUpdates = 0;
    std::int32_t inverseTransforms = 0;
    std::int32_t collisionTests = 0;
  } keptCounters;

  // --- statistics of the last 512 ticking turns, by frameNumber modulo 512 ---
  static constexpr int HISTORY_SIZE = 512;
  std::array<std::int32_t, HISTORY_SIZE> workTimeHistory{};  // milliseconds
  std::array<std::int32_t, HISTORY_SIZE> textureBytesHistory{};
  std::array<std::int32_t, HISTORY_SIZE> imageBytesHistory{};
  std::array<std::int32_t, HISTORY_SIZE> sampleBytesHistory{};
  std::array<std::int32_t, HISTORY_SIZE> streamBytesHistory{};

  ObjectList objectList;              // every engine object, in creation order
  double lastStatsTime = 0.0;         // engine clock at the previous statistics point
  double totalWorkTime = 0.0;         // seconds of work of all ticking turns
  XafBase* currentContext = nullptr;  // the context being ticked or drawn
  std::int32_t xafMode = MODE_OK;

  // --- the turn's time stamps (engine clock) ---
  double frameStartTime = 0.0;
  double tickStartTime = 0.0;
  double consoleStartTime = 0.0;
  double renderStartTime = 0.0;
  double hudStartTime = 0.0;
  double presentStartTime = 0.0;
  double hudTime = 0.0;
  double waitStartTime = 0.0;
  double frameEndTime = 0.0;
  // Draws the debug overlay (a ticking turn with debugLevel not 0). The console's build step fills
  // it: the overlay is drawn in the console's camera, with the debug font.
  void (*drawDebugOverlay)(Xaf& engine) = nullptr;

  // --- the debug lock ---
  // The code that opens the lock: the static configuration's "Debug" accessCode; without it the
  // lock never opens.
  std::optional<std::int32_t> debugAccessCode;

 private:
  // One row of the build table: what it builds, and what deleting it undoes. A row with a shut-down
  // number owns a service; the rows that later folders fill (EngineBuildSteps) keep their place and
  // their number whether filled or not.
  struct BuildStep {
    const char16_t* name;
    void (Xaf::*build)();
    void (Xaf::*release)();
    bool bNumbered;
  };
  static const BuildStep buildSteps[];

  // What the input service reads of the engine; lives as long as the input service.
  std::unique_ptr<XafInputHost> inputHost;
  // The keys the network roles read, over the input service; lives as long as it.
  std::unique_ptr<NetInput> netInput;

  // Deletes the service of the field after withdrawing it from coreServices().
  template <auto field>
  void deleteService();
  // Publishes the services that code below the shell reaches (coreServices()) from the fields
  // here: the one place that table is filled.
  void publishServices();
  template <EngineBuildSteps::Slot slot>
  void buildFilledStep();
  template <EngineBuildSteps::Slot slot>
  void releaseFilledStep();

  void createLogger();
  void createErrorManager();
  void createTimeKeeper();
  void createFileManager();
  void readStaticConfig();
  void loadUserConfig();
  void readEngineKeys();
  void createResourceManager();
  void createAudio();
  void createFocusManager();
  void createInput();
  void releaseInput();
  void createNetwork();
  void createGraphics();
  void releaseGraphics();
  // The F9 screenshot of a ticking turn; right Shift makes it a TGA.
  void takeScreenshotOnKey(TurnContext* root);
  void startFrameTimer();
  void releaseTimeKeeper();

  // Undoes the numbered rows in reverse order; with bLogged each after its numbered line.
  void releaseServices(bool bLogged);
  void listRemainingObjects();
  // The mode stage of a turn; false when the turn ends there.
  bool settleMode();
  void recordStatistics();
  void sleepMilliseconds(std::uint32_t milliseconds);

  // The network's time: the engine clock.
  struct EngineNetClock final : NetClock {
    explicit EngineNetClock(const Xaf& engine) : engine(engine) {}
    double getTime() const override { return engine.getTime(); }
    const Xaf& engine;
  };

  Clock& clock;
  UString staticConfigPath;
  std::function<std::unique_ptr<platform::InputSystem>()> createInputSystem;
  EngineNetClock netClock{*this};
};

// The engine, or null while there is none.
extern Xaf* xaf;

// <program folder>QX7Pellavin.cfg.static
UString getStaticConfigPath();
// The running engine's digest constant, or the built-in one while there is no engine.
std::uint32_t getDigestConstant();
// <data folder>QX7Pellavin.cfg
UString getUserConfigPath();
