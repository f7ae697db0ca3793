#include "runtime/Xaf.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/CoreServices.h"
#include "core/DamagedFile.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/LocalRandom.h"
#include "core/Logger.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/ReadFromDiskScope.h"
#include "core/ResourceManager.h"
#include "core/TextEscape.h"
#include "core/TextFormat.h"
#include "net/XafNetwork.h"
#include "platform/Clock.h"
#include "platform/CrashHandler.h"
#include "platform/InputTypes.h"
#include "platform/SystemInfo.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/EngineInputHost.h"
#include "runtime/FocusManager.h"
#include "runtime/FrameDevice.h"
#include "runtime/ResidentBytes.h"
#include "runtime/TextTable.h"
#include "runtime/TimeKeeper.h"
#include "runtime/TurnContext.h"
#include "runtime/XafAudio.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"
#include "runtime/XafNetInput.h"
#include "runtime/XafProcessEntry.h"

XAF_REGISTER_CLASS_NO_FACTORY(Xaf, Xaf)

Xaf* xaf = nullptr;

namespace {

constexpr char16_t SECTION[] = u"Xaf";
constexpr char16_t WARNING_TEXT[] = u"Do NOT modify this file unless you are explicitly instructed to do so!";

void logAs(std::string_view function, const UString& text) { logMessage(function, text); }

}  // namespace

UString getStaticConfigPath() { return getExecutableFolder() + GAME_NAME + u".cfg.static"; }

UString getUserConfigPath() { return getUserDataFolder() + GAME_NAME + u".cfg"; }

std::uint32_t getDigestConstant() { return xaf ? xaf->digestConstant : Xaf::DEFAULT_DIGEST_CONSTANT; }

// ---------------------------------------------------------------------------------------------
// Building and deleting

// The engine's services in creation order. Each row may use the services of the rows above it
// through xaf. The destructor walks the numbered rows backwards, logging "1..." for the last one.
// The services that later folders build run through the steps those folders fill (EngineBuildSteps).
const Xaf::BuildStep Xaf::buildSteps[] = {
    {u"Logger", &Xaf::createLogger, nullptr, false},  // deleted last of all, after "14..."
    {u"system information", &Xaf::dumpSystemInfo, nullptr, false},
    {u"ErrorManager", &Xaf::createErrorManager, &Xaf::deleteService<&Xaf::pErrorManager>, true},
    {u"TimeKeeper", &Xaf::createTimeKeeper, &Xaf::releaseTimeKeeper, true},
    {u"FileManager", &Xaf::createFileManager, &Xaf::deleteService<&Xaf::pFileManager>, true},
    {u"static configuration", &Xaf::readStaticConfig, nullptr, false},
    {u"user configuration", &Xaf::loadUserConfig, &Xaf::deleteService<&Xaf::pConfig>, true},
    {u"engine settings", &Xaf::readEngineKeys, nullptr, false},
    {u"ResourceManager", &Xaf::createResourceManager, &Xaf::deleteService<&Xaf::pResourceManager>, true},
    {u"FocusManager", &Xaf::createFocusManager, &Xaf::deleteService<&Xaf::pFocusManager>, true},
    {u"XafInput", &Xaf::createInput, &Xaf::releaseInput, true},
    {u"XafGraphics", &Xaf::createGraphics, &Xaf::releaseGraphics, true},  // then XafInput::centerPointer
    {u"XafAudio", &Xaf::createAudio, &Xaf::deleteService<&Xaf::pXafAudio>, true},
    {u"debug font", &Xaf::buildFilledStep<EngineBuildSteps::DEBUG_FONT>,
     &Xaf::releaseFilledStep<EngineBuildSteps::DEBUG_FONT>, true},
    {u"Console", &Xaf::buildFilledStep<EngineBuildSteps::CONSOLE>, &Xaf::releaseFilledStep<EngineBuildSteps::CONSOLE>,
     true},
    {u"XafNetwork", &Xaf::createNetwork, &Xaf::deleteService<&Xaf::pXafNetwork>, true},
    {u"Language", &Xaf::buildFilledStep<EngineBuildSteps::TEXT_TABLE>,
     &Xaf::releaseFilledStep<EngineBuildSteps::TEXT_TABLE>, true},
    {u"frame timer", &Xaf::startFrameTimer, nullptr, false},
};

Xaf::Xaf(const XafSetup& setup)
    : pWindow(setup.window),
      clock(setup.clock ? *setup.clock : monotonicClock()),
      staticConfigPath(setup.staticConfigPath.empty() ? getStaticConfigPath() : setup.staticConfigPath),
      createInputSystem(setup.createInputSystem) {
  xaf = this;
  coreServices().objectList = &objectList;
  coreServices().fatalErrorHooks.beginShutdown = [this] { bShuttingDown = true; };
  // Seconds of the reference clock: engines built in the same second draw the same numbers.
  localRandomSeed() = static_cast<std::uint32_t>(clock.referenceMilliseconds() / 1000);
  try {
    for (const BuildStep& step : buildSteps)
      if (step.build) (this->*step.build)();
  } catch (...) {
    // Only the tests' fatal handler throws; leave nothing behind for the next engine.
    releaseServices(false);
    platform::CrashHandler::setLogOpen(false);
    coreServices() = CoreServices();
    deleteService<&Xaf::pLogger>();
    xaf = nullptr;
    throw;
  }
  logAs("Xaf::Xaf", u"Started.");
}

Xaf::~Xaf() {
  logAs("Xaf::~Xaf", u"Initiating shutdown...");
  bShuttingDown = true;
  if (frameNumber > 0)
    logAs("Xaf::~Xaf",
          formatString(u"Rendered %d frames, avg=%.1lfms.", frameNumber, totalWorkTime * 1000.0 / frameNumber));
  saveConfig();
  releaseServices(true);
  logAs("Xaf::~Xaf", u"14...");
  if (!bRelease) listRemainingObjects();
  logAs("Xaf::~Xaf", u"Done. Clean exit.");
  coreServices().objectList = nullptr;
  coreServices().fatalErrorHooks.beginShutdown = nullptr;
  platform::CrashHandler::setLogOpen(false);
  deleteService<&Xaf::pLogger>();
  if (xaf == this) xaf = nullptr;
}

void Xaf::releaseServices(bool bLogged) {
  int number = 0;
  for (auto step = std::rbegin(buildSteps); step != std::rend(buildSteps); ++step) {
    if (!step->bNumbered) continue;
    ++number;
    if (bLogged) logAs("Xaf::~Xaf", formatString(u"%d...", number));
    if (step->release) (this->*step->release)();
  }
}

std::vector<UString> Xaf::getShutdownOrder() {
  std::vector<UString> names;
  for (auto step = std::rbegin(buildSteps); step != std::rend(buildSteps); ++step)
    if (step->bNumbered) names.push_back(step->name);
  return names;
}

void Xaf::listRemainingObjects() {
  logAs("Xaf::~Xaf", formatString(u"Objects still allocated (memory leaks?): %d", objectList.count()));
  int index = 0;
  objectList.forEach([&](XafBase* object) {
    UString parentText = u"--";
    if (XafBase* parent = object->getParentObject()) {
      int parentIndex = objectList.indexOf(parent);
      parentText = parentIndex >= 0 ? formatString(u"parent=[%d]", parentIndex) : UString(u"parent=***FREED***");
    }
    // The two characters backslash and t stand between name and details, as the log always had.
    logAs("Xaf::~Xaf", formatString(u"%8d. %s\\t\\t\\t(uid=%d %s)", index++, object->getClass()->getName(),
                                    object->objectUID, parentText));
  });
}

template <auto field>
void Xaf::deleteService() {
  // Withdrawn from the table before it goes, so nothing reaches it while it is being deleted.
  auto* service = std::exchange(this->*field, nullptr);
  publishServices();
  delete service;
}

void Xaf::publishServices() {
  CoreServices& services = coreServices();
  services.logger = pLogger;
  services.errorManager = pErrorManager;
  services.timeKeeper = pTimeKeeper;
  services.fileManager = pFileManager;
  services.resourceManager = pResourceManager;
  services.focusManager = pFocusManager;
  services.audio = pXafAudio;
}

template <EngineBuildSteps::Slot slot>
void Xaf::buildFilledStep() {
  if (EngineBuildSteps::Function build = EngineBuildStepSeam::get(slot).build) build(*this);
}

template <EngineBuildSteps::Slot slot>
void Xaf::releaseFilledStep() {
  if (EngineBuildSteps::Function release = EngineBuildStepSeam::get(slot).release) release(*this);
}

void Xaf::createLogger() {
  pLogger = new Logger(getLogFilePath(), clock);
  publishServices();
  platform::CrashHandler::setLogOpen(pLogger->isOpen());
  logAs("Xaf::Xaf", u"XAF engine for Vellaron OMVA.");
  logAs("Xaf::Xaf", formatString(u"Version: XafXDX9 build %hs %hs", __DATE__, __TIME__));
}

void Xaf::createErrorManager() {
  pErrorManager = new ErrorManager();
  publishServices();
}

void Xaf::createTimeKeeper() {
  pTimeKeeper = new TimeKeeper(clock);
  publishServices();
}

void Xaf::releaseTimeKeeper() {
  timer.reset();
  deleteService<&Xaf::pTimeKeeper>();
}

void Xaf::createFileManager() {
  pFileManager = new FileManager();
  pFileManager->isDebugLockOpen = [this] { return !bRelease; };
  publishServices();
}

namespace {

// The damaged line is quoted in the error box: this many characters of it, its controls escaped,
// so that a line of garbage neither fills the box nor breaks it up.
constexpr std::size_t QUOTED_LINE_LIMIT = 60;

UString quotedLine(const UString& line) {
  if (line.size() <= QUOTED_LINE_LIMIT) return escapeControls(line);
  return escapeControls(std::u16string_view(line).substr(0, QUOTED_LINE_LIMIT)) + u"...";
}

// The keys the static configuration must hold, by section.
constexpr std::pair<std::u16string_view, std::u16string_view> STATIC_CONFIG_KEYS[] = {
    {u"Language", u"singleLanguage"}, {u"Edition", u"bHoliday"},      {u"Graphics", u"ditherDepth"},
    {u"Graphics", u"hq2x"},           {u"Language", u"languageMask"},
};

}  // namespace

void Xaf::readStaticConfig() {
  // Both configuration files come from the disk, never from an archive.
  ReadFromDiskScope fromDisk(pFileManager, true);
  pFileManager->verifyFile(staticConfigPath);
  MemoryIniFile file(staticConfigPath);
  // The keys read below, but for the two optional ones, are required. A missing one names the file,
  // and the line that is damaged when one is (a key cut off or mistyped there is what is missing).
  for (const auto& [sectionName, keyName] : STATIC_CONFIG_KEYS) {
    const UString section(sectionName), key(keyName);
    if (file.hasKey(section, key)) continue;
    UString where = file.getFaultyLine() > 0
                        ? formatString(u" The static configuration %s is damaged at line %d: \"%s\".", staticConfigPath,
                                       file.getFaultyLine(), quotedLine(file.getFaultyLineText()))
                        : formatString(u" The static configuration %s has no line for it.", staticConfigPath);
    ErrorManager::error(u"%s%s", formatString(u"Key '%s' could not be found in section '%s'.", key, section), where);
  }
  singleLanguage = file.getInt(u"Language", u"singleLanguage");
  bHoliday = file.getBool(u"Edition", u"bHoliday");
  ditherDepth = file.getInt(u"Graphics", u"ditherDepth");
  hq2x = file.getInt(u"Graphics", u"hq2x");
  languageMask = file.getString(u"Language", u"languageMask");
  // The one optional key: an installation without it has no way to open the debug lock.
  if (file.hasKey(u"Debug", u"accessCode")) debugAccessCode = file.getInt(u"Debug", u"accessCode");
  // Optional too: files written by one installation check out in another only with the same value.
  if (file.hasKey(u"Online", u"digestConstant"))
    digestConstant = static_cast<std::uint32_t>(file.getInt(u"Online", u"digestConstant"));
  pFileManager->hq2x = hq2x;
  logAs("Xaf::Xaf", formatString(u"HQ2X: %d", hq2x));
}

void Xaf::loadUserConfig() {
  const UString path = getUserConfigPath();
  // A file that is there but cannot be read (its permissions, a folder in its place) holds the
  // user's settings all the same: it must not be taken for a first run and saved over.
  bUserConfigUnreadable = pathExists(path) && !fileExists(path);
  if (bUserConfigUnreadable)
    logAs("Xaf::loadUserConfig",
          formatString(u"WARNING: The user configuration %s cannot be read; this run uses the default settings "
                       u"and leaves the file as it is.",
                       path));
  ReadFromDiskScope fromDisk(pFileManager, true);
  pConfig = new MemoryIniFile(path);
  if (bUserConfigUnreadable || pConfig->isWhole()) return;
  // A file cut short or overwritten is kept for the user before this run's save can write the
  // defaults over what it lost; when it cannot be moved, it is not saved over at all.
  if (setDamagedFileAside(path, u"user configuration", u"settings")) {
    delete pConfig;
    pConfig = new MemoryIniFile(path);
  } else {
    bUserConfigUnreadable = true;
  }
}

void Xaf::readEngineKeys() {
  MemoryIniFile& config = *pConfig;
  config.readString(SECTION, u"warning", WARNING_TEXT);
  debugLevel = config.readInt(SECTION, u"debugLevel", 0);
  const int debugCode = config.readInt(SECTION, u"debugCode", 1);
  bRelease = !(debugAccessCode && debugCode == *debugAccessCode);
  if (bRelease) debugLevel = 0;
  defaultLanguage = config.readInt(SECTION, u"defaultLanguage", -2);
  bTickWhilePaused = config.readBool(SECTION, u"bTickWhilePaused", false);
  // The file manager owns the setting; while archives are being built every file must really be read.
  pFileManager->bEnableDelayedLoad = config.readBool(SECTION, u"bEnableDelayedLoad", true) && !pFileManager->bCreateWad;
}

void Xaf::createResourceManager() {
  pResourceManager = new ResourceManager();
  publishServices();
}

void Xaf::createAudio() {
  pXafAudio = new XafAudio(*pConfig);
  publishServices();
}

void Xaf::createFocusManager() {
  pFocusManager = new FocusManager();
  publishServices();
}

void Xaf::createInput() {
  inputHost = std::make_unique<EngineInputHost>(*this, createInputSystem);
  pXafInput = new XafInput(*inputHost, *pConfig);
  pFocusManager->input = pXafInput;
  // The pointer is centred once the graphics service gives the screen its size.
}

void Xaf::releaseInput() {
  if (pFocusManager) pFocusManager->input = nullptr;
  netInput.reset();
  deleteService<&Xaf::pXafInput>();
  inputHost.reset();
}

void Xaf::createNetwork() {
  // Its texts come from the text table once that exists; its console lines go to the console (made
  // before it), or to the log in an engine without one.
  pXafNetwork = new XafNetwork(netClock, *pConfig);
  pXafNetwork->setRandomSource(&localRandom);
  pXafNetwork->setTextSource([this](int keyIndex) {
    return pLanguage && pLanguage->current >= 0 ? UString(pLanguage->getText(keyIndex)) : UString();
  });
  if (pFocusManager) pFocusManager->network = pXafNetwork;
  // The roles step their clocks by the engine's frame step.
  pXafNetwork->setFrameStepSource([this] { return getDebugFrameStep(); });
  pXafNetwork->setConsoleSink([this](const UString& line) {
    if (auto* console = dynamic_cast<ConsoleOutput*>(pConsole))
      console->printLine(line);
    else
      XAF_LOG(line);
  });
  // The roles' statistics overlay reads the debug bits and the frame counters.
  pXafNetwork->setDebugLevelSource([this] { return debugLevel; });
  pXafNetwork->setFrameCounterSource([this] {
    return XafNetwork::FrameCounters{renderablesDrawn, renderablesConsidered, verticesDrawn, vertexBufferWrites,
                                     visualUpdates,    inverseTransforms,     collisionTests};
  });
  // A client's emergency exit and a playback's fast-forward read the input service's keys.
  if (pXafInput) {
    netInput = std::make_unique<XafNetInput>(*pXafInput);
    pXafNetwork->setInput(netInput.get());
  }
}

void Xaf::createGraphics() {
  XafGraphicsSetup setup;
  setup.config = pConfig;
  setup.window = pWindow;
  setup.isDebugLockOpen = [this] { return !bRelease; };
  setup.requestReset = [this] { bResetPending = true; };
  pXafGraphics = new XafGraphics(setup);
  pFrameDevice = pXafGraphics;
  // The screen has its size now: the pointer starts at its centre, in the keys mode.
  if (pXafInput) pXafInput->centerPointer();
}

void Xaf::releaseGraphics() {
  if (pFrameDevice == pXafGraphics) pFrameDevice = nullptr;
  deleteService<&Xaf::pXafGraphics>();
}

void Xaf::startFrameTimer() {
  // The configured frame rate replaces the interval when the game applies its configuration. Until
  // then the game configuration's default rate holds: a 1 ms interval would let an idle program
  // draw hundreds of frames a second on every core it gets.
  timer.emplace(*pTimeKeeper);
  timer->start(1.0 / DEFAULT_FRAME_RATE);
}

void Xaf::saveConfig() {
  if (!pConfig) return;
  if (pXafGraphics) pXafGraphics->saveConfig();
  if (pXafAudio) pConfig->setInt(u"XafAudio", u"frequency", pXafAudio->frequency);
  pConfig->setInt(SECTION, u"defaultLanguage", defaultLanguage);
  if (bUserConfigUnreadable) return;
  // The program saves at each return to the menu and at its end: a failure is reported once, until
  // a save works again.
  const bool bFailedBefore = pConfig->hasLastSaveFailed();
  if (pConfig->save() || bFailedBefore) return;
  const UString report = formatString(u"WARNING: Could not save the user configuration to %s.", pConfig->getPath());
  logAs("Xaf::saveConfig", report);
  std::fprintf(stderr, "%s\n", toUtf8(report).c_str());
}

// ---------------------------------------------------------------------------------------------
// Modes

void Xaf::changeXAFmode(std::int32_t target) {
  logAs("Xaf::changeXAFmode", formatString(u"Change request from %d to %d (t=%.3lf).", xafMode, target, getTime()));
  if (bShuttingDown) {
    logAs("Xaf::changeXAFmode", u"Shutdown in progress -- ignoring.");
    return;
  }
  while (xafMode != target) {
    const std::int32_t oldMode = xafMode;
    xafMode = target > xafMode ? xafMode + 1 : xafMode - 1;
    logAs("Xaf::changeXAFmode", formatString(u"Changing mode from %d to %d.", oldMode, xafMode));
    // The devices hear of the step first, in this order: audio, graphics, input.
    if (pXafAudio) pXafAudio->onXAFmodeChange(oldMode, xafMode);
    if (pXafGraphics) pXafGraphics->onXAFmodeChange(oldMode, xafMode);
    if (pXafInput) pXafInput->onXAFmodeChange(oldMode, xafMode);
    logAs("Xaf::changeXAFmode", formatString(u"Notifying %d objects.", objectList.count()));
    objectList.notifyXAFmodeChange(oldMode, xafMode);
  }
  logAs("Xaf::changeXAFmode", u"Mode change complete.");
}

// ---------------------------------------------------------------------------------------------
// The engine turn

double Xaf::getTime() const { return pTimeKeeper ? pTimeKeeper->getTime() : 0.0; }

double Xaf::getDebugFrameStep() const {
  if (!timer) return 0.0;
  const double step = timer->frameStart - timer->previousFrameStart;
  if (bRelease || !pXafInput) return step;
  // Behind the open debug lock: F11 runs the game fast, F10 slow.
  if (pXafInput->isKeyDown(platform::DIK_F11)) return step * 5.0;
  if (pXafInput->isKeyDown(platform::DIK_F10)) return step / 10.0;
  return step;
}

void Xaf::sleepMilliseconds(std::uint32_t milliseconds) {
  clock.sleepFor(static_cast<std::int64_t>(milliseconds) * 1000000);
}

bool Xaf::settleMode() {
  auto deviceTest = [this] { return pFrameDevice ? pFrameDevice->testCooperativeLevel() : FrameDevice::DEVICE_OK; };
  switch (xafMode) {
    case MODE_OK: {
      const std::int32_t result = deviceTest();
      if (result != FrameDevice::DEVICE_OK) {
        logAs("Xaf::frame",
              formatString(u"OK dxDevice->TestCooperativeLevel() returned %s.", getHRESULTString(result)));
        changeXAFmode(MODE_FROZEN);
        return false;
      }
      if (!bWindowActive) {
        changeXAFmode(MODE_PAUSED);
        return false;
      }
      return true;
    }
    case MODE_PAUSED: {
      const std::int32_t result = deviceTest();
      if (result != FrameDevice::DEVICE_OK) {
        logAs("Xaf::frame",
              formatString(u"PAUSED dxDevice->TestCooperativeLevel() returned %s.", getHRESULTString(result)));
        changeXAFmode(MODE_FROZEN);
        return false;
      }
      if (bWindowActive) {
        changeXAFmode(MODE_OK);
        return false;
      }
      if (!bTickWhilePaused) sleepMilliseconds(500);
      return true;
    }
    default: {  // MODE_FROZEN
      if (!bWindowActive) {
        sleepMilliseconds(100);
        return false;
      }
      const std::int32_t result = deviceTest();
      if (result == FrameDevice::DEVICE_OK || result == FrameDevice::DEVICE_NOT_RESET) {
        if (!pFrameDevice || pFrameDevice->restorePresentation(true)) {
          changeXAFmode(MODE_PAUSED);
        } else {
          logAs("Xaf::frame", u"restorePresentation() failed. Aborting...");
          sleepMilliseconds(1000);
        }
        return false;
      }
      logAs("Xaf::frame",
            formatString(u"FROZEN dxDevice->TestCooperativeLevel() returned %s.", getHRESULTString(result)));
      sleepMilliseconds(1000);
      return false;
    }
  }
}

void Xaf::frame(TurnContext* root) {
  if (!settleMode()) return;
  const bool bTicking = xafMode == MODE_OK || (xafMode == MODE_PAUSED && bTickWhilePaused);

  renderablesConsidered = renderablesDrawn = verticesDrawn = texturesUsed = texturePixelsUsed = 0;
  collisionTests = vertexBufferWrites = visualUpdates = inverseTransforms = 0;

  if (bTicking) {
    ++frameNumber;
    if (pXafInput) pXafInput->poll();
    if (pXafAudio) pXafAudio->update();
    frameStartTime = getTime();
    tickStartTime = getTime();
    if (lastStatsTime == 0.0) lastStatsTime = tickStartTime;
    if (root) {
      root->update(0.0, 0.0);
      if (pFocusManager && pXafInput) pFocusManager->update(dynamic_cast<XafBase*>(root));
    }
    consoleStartTime = getTime();
    if (auto* console = dynamic_cast<TurnContext*>(pConsole)) console->update(0.0, 0.0);
    renderStartTime = getTime();
  }

  if (pFrameDevice) pFrameDevice->beginFrame();
  if (root) root->draw();

  if (bTicking) {
    recordStatistics();
    takeScreenshotOnKey(root);
    keptCounters = {renderablesDrawn, renderablesConsidered, verticesDrawn, vertexBufferWrites,
                    visualUpdates,    inverseTransforms,     collisionTests};
    if (auto* console = dynamic_cast<TurnContext*>(pConsole)) console->draw();
    if (debugLevel != 0 && drawDebugOverlay) drawDebugOverlay(*this);
  }

  if (pFrameDevice) pFrameDevice->endFrame();
  presentStartTime = getTime();
  hudTime = presentStartTime - hudStartTime;
  if (pFrameDevice) pFrameDevice->flip();

  if (bTicking) {
    waitStartTime = getTime();
    timer->wait();
    frameEndTime = getTime();
  }
  if (pXafInput) pXafInput->clearTypedChar();

  if (bResetPending) {
    // A reset may also be asked for in a paused turn that ticks (options changed while the window
    // is inactive): the mode steps down to frozen from there just the same.
    changeXAFmode(MODE_FROZEN);
    bResetPending = false;
  }
}

void Xaf::takeScreenshotOnKey(TurnContext* root) {
  if (!pXafInput || !pXafGraphics || !pXafInput->wasKeyPressed(platform::DIK_F9)) return;
  const char16_t* extension = pXafInput->isKeyDown(platform::DIK_RSHIFT) ? u"tga" : u"bmp";
  const UString path = formatString(u"%s%s %s %.3lf.%s", getUserDataFolder(), GAME_NAME,
                                    formatUtcTimestamp(clock.utcSeconds()), getTime(), extension);
  // A TGA's alpha comes from drawing the scene a second time: the root context is that scene.
  std::function<void()> drawScene;
  if (root) drawScene = [root] { root->draw(); };
  pXafGraphics->saveScreenshot(drawScene, path);
}

void Xaf::recordStatistics() {
  hudStartTime = getTime();
  double frameTime = hudStartTime - lastStatsTime;
  double workTime = hudStartTime - tickStartTime;
  lastStatsTime = hudStartTime;
  totalWorkTime += workTime;
  if (frameTime < 0.00001) frameTime = 0.00001;
  if (workTime < 0.00001) workTime = 0.00001;
  measuredFps = 1.0 / frameTime;
  const int slot = ((frameNumber % HISTORY_SIZE) + HISTORY_SIZE) % HISTORY_SIZE;
  workTimeHistory[slot] = static_cast<std::int32_t>(workTime * 1000.0);
  const ResidentBytes& bytes = residentBytes();
  textureBytesHistory[slot] = static_cast<std::int32_t>(bytes.textures);
  imageBytesHistory[slot] = static_cast<std::int32_t>(bytes.images);
  sampleBytesHistory[slot] = static_cast<std::int32_t>(bytes.samples);
  streamBytesHistory[slot] = static_cast<std::int32_t>(bytes.streams);
}

// ---------------------------------------------------------------------------------------------
// The system report

void Xaf::dumpSystemInfo() {
  constexpr std::string_view FUNCTION = "Xaf::dumpSystemInfo";
  platform::SystemInfo::OsVersion version;
  if (platform::SystemInfo::readOsVersion(version)) osName = fromUtf8(version.name);
  logAs(FUNCTION, formatString(u"Operating system version : %s", osName));
  logAs(FUNCTION, formatString(u"dwMajorVersion: %08x", version.major));
  logAs(FUNCTION, formatString(u"dwMinorVersion: %08x", version.minor));
  logAs(FUNCTION, formatString(u"dwBuildNumber: %08x", version.build));
  logAs(FUNCTION, formatString(u"szCSDVersion: %s", fromUtf8(version.version)));

  logAs(FUNCTION, u"Memory information:");
  platform::SystemInfo::MemoryStatus memory;
  platform::SystemInfo::readMemoryStatus(memory);
  logAs(FUNCTION, formatString(u"dwMemoryLoad: %d", memory.loadPercent));
  // Kilobytes as 64-bit numbers: a machine's memory no longer fits the 32 bits of old.
  const std::pair<const char16_t*, std::uint64_t> sizes[] = {
      {u"dwTotalPhys: %I64uK", memory.totalPhysical},     {u"dwAvailPhys: %I64uK", memory.availablePhysical},
      {u"dwTotalPageFile: %I64uK", memory.totalPageFile}, {u"dwAvailPageFile: %I64uK", memory.availablePageFile},
      {u"dwTotalVirtual: %I64uK", memory.totalVirtual},   {u"dwAvailVirtual: %I64uK", memory.availableVirtual},
  };
  for (const auto& [format, bytes] : sizes) logAs(FUNCTION, formatString(format, bytes >> 10));

  std::vector<platform::SystemInfo::Process> processes;
  if (!platform::SystemInfo::snapshotProcesses(processes)) return;
  logAs(FUNCTION, u"Process tree:");
  XafProcessEntry::buildTree(processes)->dump(u"");
}
