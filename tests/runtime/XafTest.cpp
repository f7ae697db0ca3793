#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StaticConfig.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/LocalRandom.h"
#include "core/Logger.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/XafBase.h"
#include "net/NetRole.h"
#include "net/XafNetwork.h"
#include "platform/Clock.h"
#include "runtime/EngineBuildSteps.h"
#include "runtime/FocusManager.h"
#include "runtime/FrameDevice.h"
#include "runtime/TurnContext.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "support/LogCapture.h"

namespace {

// A device whose test result and reset outcome the test sets, counting what the turn asks of it.
struct FakeDevice : FrameDevice {
  std::int32_t status = DEVICE_OK;
  bool bRestoreWorks = true;
  int tests = 0, restores = 0, frames = 0, flips = 0;

  std::int32_t testCooperativeLevel() override { return ++tests, status; }
  bool restorePresentation(bool reset) override {
    EXPECT_TRUE(reset);
    ++restores;
    return bRestoreWorks;
  }
  void beginFrame() override { ++frames; }
  void endFrame() override {}
  void flip() override { ++flips; }
};

// A root context whose update takes the given time of the fake clock.
struct FakeRoot : TurnContext {
  FakeClock* clock = nullptr;
  std::int64_t updateMilliseconds = 0;
  int updates = 0, draws = 0;

  void update(double time, double step) override {
    EXPECT_EQ(0.0, time);
    EXPECT_EQ(0.0, step);
    ++updates;
    if (clock) clock->advanceMilliseconds(updateMilliseconds);
  }
  void draw() override { ++draws; }
};

// An engine object that writes down each mode step it hears of.
struct ModeRecorder : XafBase {
  ModeRecorder(std::vector<std::string>& heard, std::string name) : heard(heard), name(std::move(name)) {}
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override {
    heard.push_back(name + ":" + std::to_string(oldMode) + ">" + std::to_string(newMode));
  }
  std::vector<std::string>& heard;
  std::string name;
};

class XafTest : public testing::Test {
 protected:
  void SetUp() override {
    std::remove(toUtf8(getUserConfigPath()).c_str());
    writeStaticConfig(STATIC_CONFIG);
  }
  void TearDown() override { std::remove(toUtf8(staticPath).c_str()); }

  void writeStaticConfig(const std::string& text) { std::ofstream(toUtf8(staticPath), std::ios::binary) << text; }
  void writeUserConfig(const std::string& text) {
    std::ofstream(toUtf8(getUserConfigPath()), std::ios::binary) << text;
  }
  std::unique_ptr<Xaf> makeEngine() { return std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath}); }
  // The texts of the engine's log lines, without their time stamps.
  static std::vector<std::string> logTexts() {
    std::vector<std::string> texts;
    for (const std::string& line : readLogLines(getLogFilePath())) texts.push_back(lineText(line));
    return texts;
  }
  // The position of the first line equal to text (or, with bPrefix, starting with it) at or after
  // from; -1 when there is none.
  static long find(const std::vector<std::string>& texts, const std::string& text, long from = 0,
                   bool bPrefix = false) {
    for (long i = std::max(0L, from); i < long(texts.size()); ++i)
      if (bPrefix ? texts[i].starts_with(text) : texts[i] == text) return i;
    return -1;
  }
  // A key as the saved user configuration holds it.
  static UString savedSetting(const UString& key, const UString& section = u"Xaf") {
    FileManager files;
    coreServices().fileManager = &files;
    files.bReadFromDisk = true;
    UString value = MemoryIniFile(getUserConfigPath()).getString(section, key);
    coreServices().fileManager = nullptr;
    return value;
  }

  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"test.cfg.static";
};

TEST_F(XafTest, ShutsDownInReverseOrderWithNumberedLines) {
  EXPECT_EQ((std::vector<UString>{u"Language", u"XafNetwork", u"Console", u"debug font", u"XafAudio", u"XafGraphics",
                                  u"XafInput", u"FocusManager", u"ResourceManager", u"user configuration",
                                  u"FileManager", u"TimeKeeper", u"ErrorManager"}),
            Xaf::getShutdownOrder());

  auto engine = makeEngine();
  EXPECT_EQ(engine.get(), xaf);
  EXPECT_EQ(engine->pLogger, coreServices().logger);
  EXPECT_EQ(engine->pFileManager, coreServices().fileManager);
  EXPECT_EQ(&engine->objectList, coreServices().objectList);
  // The network module runs on the engine clock.
  clock.advanceSeconds(2.0);
  EXPECT_EQ(engine->getTime(), engine->pXafNetwork->getTime());
  engine.reset();
  EXPECT_EQ(nullptr, xaf);
  EXPECT_EQ(nullptr, coreServices().logger);
  EXPECT_EQ(nullptr, coreServices().timeKeeper);
  EXPECT_EQ(nullptr, coreServices().objectList);

  const auto texts = logTexts();
  long at = find(texts, "Xaf::Xaf(): HQ2X: 1");
  EXPECT_GE(at, 0);
  at = find(texts, "Xaf::Xaf(): Started.", at);
  ASSERT_GE(at, 0);
  at = find(texts, "Xaf::~Xaf(): Initiating shutdown...", at);
  ASSERT_GE(at, 0);
  // No frame was rendered, so there is no frame line.
  EXPECT_EQ(-1, find(texts, "Xaf::~Xaf(): Rendered 0 frames, avg=0.0ms."));
  for (int n = 1; n <= 14; ++n) {
    long next = find(texts, "Xaf::~Xaf(): " + std::to_string(n) + "...", at);
    ASSERT_GT(next, at) << n;
    at = next;
  }
  // The debug lock is closed: no object list, straight to the last line.
  EXPECT_EQ(at + 1, find(texts, "Xaf::~Xaf(): Done. Clean exit.", at));
}

// Steps a later folder would fill: each writes down what it found built, and the debug font's
// step makes an object the engine keeps.
std::vector<std::string> stepsSeen;
void buildFontStep(Xaf& engine) {
  stepsSeen.push_back(std::string("font: audio ") + (engine.pXafAudio ? "built" : "missing") + ", network " +
                      (engine.pXafNetwork ? "built" : "missing"));
  engine.pDebugFont = new XafBase();
}
void releaseFontStep(Xaf& engine) {
  logMessage("test", u"debug font released");
  delete std::exchange(engine.pDebugFont, nullptr);
}
void buildTextTableStep(Xaf& engine) {
  stepsSeen.push_back(std::string("text table: network ") + (engine.pXafNetwork ? "built" : "missing") + ", timer " +
                      (engine.timer ? "started" : "stopped"));
}
void failingConsoleStep(Xaf&) { XAF_FATAL(u"no console"); }

// Fills the given slots for one test and puts back what filled them.
class FilledSteps {
 public:
  FilledSteps(std::initializer_list<std::pair<EngineBuildSteps::Slot, EngineBuildSteps::Step>> steps) {
    for (const auto& [slot, step] : steps) saved.emplace_back(slot, EngineBuildStepSeam::fill(slot, step));
    stepsSeen.clear();
  }
  ~FilledSteps() {
    for (const auto& [slot, step] : saved) EngineBuildStepSeam::fill(slot, step);
  }

 private:
  std::vector<std::pair<EngineBuildSteps::Slot, EngineBuildSteps::Step>> saved;
};

TEST_F(XafTest, FilledStepsRunInTheirPlaceOfTheBuildAndTheShutdown) {
  FilledSteps filled{{EngineBuildSteps::DEBUG_FONT, {&buildFontStep, &releaseFontStep}},
                     {EngineBuildSteps::TEXT_TABLE, {&buildTextTableStep, nullptr}}};
  auto engine = makeEngine();
  EXPECT_EQ(
      (std::vector<std::string>{"font: audio built, network missing", "text table: network built, timer stopped"}),
      stepsSeen);
  ASSERT_NE(nullptr, engine->pDebugFont);
  engine.reset();

  const auto texts = logTexts();
  const long fourth = find(texts, "Xaf::~Xaf(): 4...");
  ASSERT_GE(fourth, 0);
  EXPECT_EQ(fourth + 1, find(texts, "test(): debug font released", fourth));
  EXPECT_EQ(fourth + 2, find(texts, "Xaf::~Xaf(): 5...", fourth));
}

TEST_F(XafTest, AStartUpThatFailsInAFilledStepUndoesTheStepsBeforeIt) {
  FilledSteps filled{{EngineBuildSteps::DEBUG_FONT, {&buildFontStep, &releaseFontStep}},
                     {EngineBuildSteps::CONSOLE, {&failingConsoleStep, nullptr}}};
  EXPECT_THROW(makeEngine(), FatalError);
  EXPECT_EQ(nullptr, xaf);
  // The font's release ran (a leak of its object would fail the sanitiser's run), its line in a log
  // that is closed by now.
  EXPECT_EQ(1u, stepsSeen.size());
}

TEST_F(XafTest, MissingUserSettingsAreWrittenWithDefaultsAndReadBack) {
  auto engine = makeEngine();
  EXPECT_EQ(-2, engine->defaultLanguage);
  EXPECT_FALSE(engine->bTickWhilePaused);
  // The file manager owns the setting.
  EXPECT_TRUE(engine->pFileManager->bEnableDelayedLoad);
  engine.reset();

  EXPECT_EQ(u"Do NOT modify this file unless you are explicitly instructed to do so!", savedSetting(u"warning"));
  EXPECT_EQ(u"0", savedSetting(u"debugLevel"));
  EXPECT_EQ(u"1", savedSetting(u"debugCode"));
  EXPECT_EQ(u"-2", savedSetting(u"defaultLanguage"));
  EXPECT_EQ(u"No", savedSetting(u"bTickWhilePaused"));
  EXPECT_EQ(u"Yes", savedSetting(u"bEnableDelayedLoad"));
  // The services' own sections are there too.
  EXPECT_EQ(u"Yes", savedSetting(u"bEmulateLocalhost", u"XafNetwork"));

  // What the file says is what the next engine reads; defaultLanguage is saved again at the end.
  writeUserConfig("[Xaf]\nbTickWhilePaused=Yes\nbEnableDelayedLoad=No\ndefaultLanguage=3\n");
  engine = makeEngine();
  EXPECT_TRUE(engine->bTickWhilePaused);
  EXPECT_FALSE(engine->pFileManager->bEnableDelayedLoad);
  EXPECT_EQ(3, engine->defaultLanguage);
  engine->defaultLanguage = -1;
  engine.reset();
  EXPECT_EQ(u"-1", savedSetting(u"defaultLanguage"));
}

TEST_F(XafTest, AUserConfigurationThatCannotBeReadIsKeptAndNotSavedOver) {
  // Something the user owns is in the file's place and cannot be read as a file.
  const std::filesystem::path path = toUtf8(getUserConfigPath());
  std::filesystem::create_directory(path);
  std::ofstream(path / "kept") << "x";
  auto engine = makeEngine();
  EXPECT_EQ(-2, engine->defaultLanguage) << "the defaults are used";
  engine.reset();
  EXPECT_TRUE(std::filesystem::exists(path / "kept"));
  const std::vector<std::string> texts = logTexts();
  EXPECT_NE(
      -1, find(texts, "Xaf::loadUserConfig(): WARNING: The user configuration " + path.string() + " cannot be read", 0,
               true));
  EXPECT_EQ(-1, find(texts, "Xaf::saveConfig(): WARNING", 0, true)) << "no save is tried over it";
  std::filesystem::remove_all(path);
}

TEST_F(XafTest, AUserConfigurationCutShortOrOverwrittenIsKeptAsDamaged) {
  const std::string path = toUtf8(getUserConfigPath());
  const std::string aside = path + ".damaged";
  static constexpr char GARBAGE[] =
      "\x93\x01[Xaf]\0\xff\x02"
      "defaultLanguage=3\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"cut inside a line", "\xEF\xBB\xBF[Xaf]\r\nbTickWhilePaused=Yes\r\ndefaultLanguage=3\r\ndebugLe"},
      {"garbage", std::string(GARBAGE, sizeof GARBAGE - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(aside);
    writeUserConfig(c.text);
    auto engine = makeEngine();
    EXPECT_EQ(-2, engine->defaultLanguage) << "nothing of it is taken";
    EXPECT_FALSE(engine->bTickWhilePaused);
    engine.reset();
    std::ifstream kept(aside, std::ios::binary);
    EXPECT_EQ(c.text, std::string(std::istreambuf_iterator<char>(kept), {})) << "kept as the user left it";
    const std::string warning = "WARNING: The user configuration " + path +
                                " is damaged or of another version and was not loaded; it is kept as " + aside + ".";
    const std::vector<std::string> texts = logTexts();
    EXPECT_TRUE(std::ranges::any_of(texts, [&](const std::string& text) { return text.ends_with(warning); }));
    EXPECT_EQ(u"-2", savedSetting(u"defaultLanguage")) << "a whole file with the defaults takes its place";
  }
  std::filesystem::remove(aside);

  // A whole file stays where it is.
  writeUserConfig("[Xaf]\r\ndefaultLanguage=3\r\n");
  makeEngine().reset();
  EXPECT_FALSE(std::filesystem::exists(aside));
  EXPECT_EQ(u"3", savedSetting(u"defaultLanguage"));
}

// Reported once, though the program saves at each return to the menu and at its end; once a save
// has worked, the next failure is reported again.
TEST_F(XafTest, AFailedSaveOfTheUserConfigurationIsReportedOnce) {
  // A link into a folder that does not exist: a first run, whose save cannot be written.
  const std::string path = toUtf8(getUserConfigPath());
  const auto breakSaving = [&] { std::filesystem::create_symlink("no/such/folder/QX7Pellavin.cfg", path); };
  breakSaving();
  auto engine = makeEngine();
  testing::internal::CaptureStderr();
  engine->saveConfig();
  engine->saveConfig();
  std::filesystem::remove(path);
  engine->saveConfig();
  std::filesystem::remove(path);
  breakSaving();
  engine->saveConfig();
  engine.reset();
  const std::string stderrText = testing::internal::GetCapturedStderr();
  std::filesystem::remove(path);

  const std::string report = "WARNING: Could not save the user configuration to " + path + ".";
  const std::vector<std::string> texts = logTexts();
  EXPECT_EQ(2, std::count(texts.begin(), texts.end(), "Xaf::saveConfig(): " + report));
  int printed = 0;
  for (std::size_t at = stderrText.find(report); at != std::string::npos; at = stderrText.find(report, at + 1))
    ++printed;
  EXPECT_EQ(2, printed) << stderrText;
}

TEST_F(XafTest, TheDebugLockOpensOnlyForTheAccessCode) {
  struct Case {
    const char* staticDebug;  // the static configuration's debug section
    const char* debugCode;    // the user file's debugCode line
    bool bRelease;
    int debugLevel;
  };
  const Case cases[] = {
      {"[Debug]\naccessCode=4242\n", "debugCode=4242\n", false, 7},
      {"[Debug]\naccessCode=4242\n", "debugCode=4243\n", true, 0},
      {"[Debug]\naccessCode=4242\n", "", true, 0},  // the default 1
      {"[Debug]\naccessCode=1\n", "", false, 7},    // an installation may choose 1
      {"", "debugCode=1\n", true, 0},               // no access code: never open
      {"", "debugCode=0\n", true, 0},
  };
  for (const Case& c : cases) {
    writeStaticConfig(std::string("[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
                                  "[Graphics]\nditherDepth=15\nhq2x=1\n") +
                      c.staticDebug);
    writeUserConfig(std::string("[Xaf]\ndebugLevel=7\n") + c.debugCode);
    auto engine = makeEngine();
    EXPECT_EQ(c.bRelease, engine->bRelease) << c.staticDebug << c.debugCode;
    EXPECT_EQ(c.debugLevel, engine->debugLevel) << c.staticDebug << c.debugCode;
    // The file manager asks the engine each time, so a lock changed while running reaches it.
    ASSERT_TRUE(engine->pFileManager->isDebugLockOpen);
    EXPECT_EQ(!c.bRelease, engine->pFileManager->isDebugLockOpen());
    engine->bRelease = !engine->bRelease;
    EXPECT_EQ(c.bRelease, engine->pFileManager->isDebugLockOpen());
    engine->bRelease = !engine->bRelease;
    engine.reset();
    // The level is never rewritten: a closed lock keeps the 7 in the file.
    EXPECT_EQ(u"7", savedSetting(u"debugLevel"));
  }
}

TEST_F(XafTest, TheDigestConstantComesFromTheStaticConfigurationOrIsBuiltIn) {
  EXPECT_EQ(Xaf::DEFAULT_DIGEST_CONSTANT, getDigestConstant()) << "no engine";
  struct Case {
    const char* online;  // the static configuration's "Online" section
    std::uint32_t constant;
  };
  const Case cases[] = {
      {"", Xaf::DEFAULT_DIGEST_CONSTANT},
      {"[Online]\ndigestConstant=12345\n", 12345u},
      {"[Online]\ndigestConstant=-2\n", 0xfffffffeu},  // every 32-bit value can be written
  };
  for (const Case& c : cases) {
    writeStaticConfig(std::string(STATIC_CONFIG) + c.online);
    auto engine = makeEngine();
    EXPECT_EQ(c.constant, engine->digestConstant) << c.online;
    EXPECT_EQ(c.constant, getDigestConstant()) << c.online;
  }
  // The program's own file names one.
  EXPECT_NE(std::string::npos, readFileBytes(getStaticConfigPath()).find("[Online]\ndigestConstant="));
}

TEST_F(XafTest, StaticConfigurationIsReadAndEveryKeyIsRequired) {
  writeStaticConfig(
      "[Language]\nsingleLanguage=2\nlanguageMask=11000000\n[Edition]\nbHoliday=Yes\n"
      "[Graphics]\nditherDepth=12\nhq2x=2\n");
  auto engine = makeEngine();
  EXPECT_EQ(2, engine->singleLanguage);
  EXPECT_EQ(u"11000000", engine->languageMask);
  EXPECT_TRUE(engine->bHoliday);
  EXPECT_EQ(12, engine->ditherDepth);
  EXPECT_EQ(2, engine->hq2x);
  EXPECT_FALSE(engine->debugAccessCode.has_value());
  engine.reset();

  // A missing key is fatal, and the error names the file; a key lost to a damaged line names that line too.
  const struct {
    const char* text;
    UString where;
  } missing[] = {
      {"[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\n",
       u" has no line for it."},
      {"[Language]\nsingleLanguage=-1\nlanguageMask=\n\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x 1\n",
       u" is damaged at line 9: \"hq2x 1\"."},
      // Bytes that are no text are quoted as escapes, and a long line only in part.
      {"[Language]\nsingleLanguage=-1\nlanguageMask=\n\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x\x01="
       "\x81\\\n",
       u" is damaged at line 9: \"hq2x\\x01=\\x81\\x5c\"."},
      {"[Language]\nsingleLanguage=-1\nlanguageMask=\n\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\n"
       "hq2x 0123456789012345678901234567890123456789012345678901234567890123456789\n",
       u" is damaged at line 9: \"hq2x 0123456789012345678901234567890123456789012345678901234...\"."},
  };
  for (const auto& row : missing) {
    writeStaticConfig(row.text);
    try {
      makeEngine();
      ADD_FAILURE() << "a missing key must be fatal: " << row.text;
    } catch (const FatalError& error) {
      EXPECT_NE(UString::npos,
                error.text.find(u"Key 'hq2x' could not be found in section 'Graphics'. The static configuration " +
                                staticPath + row.where))
          << error.what();
    }
  }
  // A failed start leaves nothing behind: the next engine builds.
  EXPECT_EQ(nullptr, xaf);
  EXPECT_EQ(nullptr, coreServices().logger);
  std::remove(toUtf8(staticPath).c_str());
  EXPECT_THROW(makeEngine(), FatalError);
  writeStaticConfig(STATIC_CONFIG);
  EXPECT_NO_THROW(makeEngine());
}

TEST_F(XafTest, ModeChangesStepOneModeAtATimeAndReachEveryObject) {
  auto engine = makeEngine();
  std::vector<std::string> heard;
  auto first = std::make_unique<ModeRecorder>(heard, "a");
  auto second = std::make_unique<ModeRecorder>(heard, "b");
  ASSERT_EQ(engine->objectList.count(), engine->objectList.indexOf(second.get()) + 1);

  engine->changeXAFmode(MODE_FROZEN);
  EXPECT_EQ(MODE_FROZEN, engine->xafMode);
  EXPECT_EQ((std::vector<std::string>{"a:3>2", "b:3>2", "a:2>1", "b:2>1"}), heard);

  heard.clear();
  engine->changeXAFmode(MODE_FROZEN);  // already there: nobody hears anything
  EXPECT_TRUE(heard.empty());
  engine->changeXAFmode(MODE_OK);
  EXPECT_EQ((std::vector<std::string>{"a:1>2", "b:1>2", "a:2>3", "b:2>3"}), heard);

  heard.clear();
  engine->bShuttingDown = true;
  engine->changeXAFmode(MODE_PAUSED);
  EXPECT_EQ(MODE_OK, engine->xafMode);
  EXPECT_TRUE(heard.empty());
  const int objects = engine->objectList.count();
  first.reset();
  second.reset();
  engine.reset();

  // The lines in order; the time keeper's own line comes from its notification.
  const auto texts = logTexts();
  long at = find(texts, "Xaf::changeXAFmode(): Change request from 3 to 1 (t=", 0, true);
  ASSERT_GE(at, 0);
  const std::string notifying = "Xaf::changeXAFmode(): Notifying " + std::to_string(objects) + " objects.";
  for (const std::string& line : {std::string("Xaf::changeXAFmode(): Changing mode from 3 to 2."), notifying,
                                  std::string("TimeKeeper::onXAFmodeChange(): Starting to discard time at "),
                                  std::string("Xaf::changeXAFmode(): Changing mode from 2 to 1."), notifying,
                                  std::string("Xaf::changeXAFmode(): Mode change complete."),
                                  std::string("Xaf::changeXAFmode(): Change request from 1 to 1 (t="),
                                  std::string("Xaf::changeXAFmode(): Mode change complete.")}) {
    long next = find(texts, line, at + 1, line.ends_with("(t=") || line.ends_with(" at "));
    EXPECT_GT(next, at) << line;
    at = std::max(at, next);
  }
  // Nothing else happened within the request that changed nothing.
  EXPECT_EQ("Xaf::changeXAFmode(): Change request from 1 to 1 (t=", texts[at - 1].substr(0, 52));
  at = find(texts, "Xaf::changeXAFmode(): Change request from 3 to 2 (t=", at, true);
  ASSERT_GE(at, 0);
  EXPECT_EQ("Xaf::changeXAFmode(): Shutdown in progress -- ignoring.", texts[at + 1]);
}

class XafTurnTest : public XafTest {
 protected:
  void SetUp() override {
    XafTest::SetUp();
    engine = makeEngine();
    engine->pFrameDevice = &device;
    root.clock = &clock;
  }
  void TearDown() override {
    engine.reset();
    XafTest::TearDown();
  }
  // Milliseconds the turn slept.
  std::int64_t sleptDuring(const std::function<void()>& turn) {
    const std::int64_t before = clock.getSleptNanoseconds();
    turn();
    return (clock.getSleptNanoseconds() - before) / 1000000;
  }

  FakeDevice device;
  FakeRoot root;
  std::unique_ptr<Xaf> engine;
};

TEST_F(XafTurnTest, TheModeStageSettlesTheModeBeforeAnythingElse) {
  struct Case {
    const char* what;
    std::int32_t mode;
    bool bActive;
    std::int32_t status;
    bool bRestoreWorks;
    std::int32_t modeAfter;
    int draws;  // frames begun on the device
    int ticks;  // root updates
    std::int64_t sleptAtLeast;
    int deviceTests;
  };
  const Case cases[] = {
      {"running", MODE_OK, true, FrameDevice::DEVICE_OK, true, MODE_OK, 1, 1, 0, 1},
      {"device lost while running", MODE_OK, true, FrameDevice::DEVICE_LOST, true, MODE_FROZEN, 0, 0, 0, 1},
      {"window left", MODE_OK, false, FrameDevice::DEVICE_OK, true, MODE_PAUSED, 0, 0, 0, 1},
      {"paused", MODE_PAUSED, false, FrameDevice::DEVICE_OK, true, MODE_PAUSED, 1, 0, 500, 1},
      {"window back", MODE_PAUSED, true, FrameDevice::DEVICE_OK, true, MODE_OK, 0, 0, 0, 1},
      {"device lost while paused", MODE_PAUSED, false, FrameDevice::DEVICE_LOST, true, MODE_FROZEN, 0, 0, 0, 1},
      {"frozen, inactive", MODE_FROZEN, false, FrameDevice::DEVICE_OK, true, MODE_FROZEN, 0, 0, 100, 0},
      {"frozen, device back", MODE_FROZEN, true, FrameDevice::DEVICE_NOT_RESET, true, MODE_PAUSED, 0, 0, 0, 1},
      {"frozen, device fine", MODE_FROZEN, true, FrameDevice::DEVICE_OK, true, MODE_PAUSED, 0, 0, 0, 1},
      {"frozen, reset fails", MODE_FROZEN, true, FrameDevice::DEVICE_NOT_RESET, false, MODE_FROZEN, 0, 0, 1000, 1},
      {"frozen, still lost", MODE_FROZEN, true, FrameDevice::DEVICE_LOST, true, MODE_FROZEN, 0, 0, 1000, 1},
  };
  for (const Case& c : cases) {
    engine->xafMode = c.mode;
    engine->bWindowActive = c.bActive;
    device = FakeDevice();
    device.status = c.status;
    device.bRestoreWorks = c.bRestoreWorks;
    root.updates = root.draws = 0;
    const std::int32_t framesBefore = engine->frameNumber;
    const std::int64_t slept = sleptDuring([&] { engine->frame(&root); });
    EXPECT_EQ(c.modeAfter, engine->xafMode) << c.what;
    EXPECT_EQ(c.draws, device.frames) << c.what;
    EXPECT_EQ(c.draws, device.flips) << c.what;
    EXPECT_EQ(c.draws, root.draws) << c.what;
    EXPECT_EQ(c.ticks, root.updates) << c.what;
    EXPECT_EQ(c.ticks, engine->frameNumber - framesBefore) << c.what;
    EXPECT_GE(slept, c.sleptAtLeast) << c.what;
    if (c.sleptAtLeast >= 100) {
      EXPECT_LT(slept, c.sleptAtLeast + 10) << c.what;
    }
    EXPECT_EQ(c.deviceTests, device.tests) << c.what;
  }
  engine.reset();
  const auto texts = logTexts();
  EXPECT_GE(find(texts, "Xaf::frame(): OK dxDevice->TestCooperativeLevel() returned D3DERR_DEVICELOST (0x88760868)."),
            0);
  EXPECT_GE(
      find(texts, "Xaf::frame(): PAUSED dxDevice->TestCooperativeLevel() returned D3DERR_DEVICELOST (0x88760868)."), 0);
  EXPECT_GE(
      find(texts, "Xaf::frame(): FROZEN dxDevice->TestCooperativeLevel() returned D3DERR_DEVICELOST (0x88760868)."), 0);
  EXPECT_GE(find(texts, "Xaf::frame(): restorePresentation() failed. Aborting..."), 0);
}

TEST_F(XafTurnTest, APausedTurnTicksOnlyWithTickWhilePaused) {
  engine->xafMode = MODE_PAUSED;
  engine->bWindowActive = false;
  engine->bTickWhilePaused = true;
  // No 500 ms nap; the turn ticks and waits for the frame timer.
  const std::int64_t slept = sleptDuring([&] { engine->frame(&root); });
  EXPECT_LT(slept, 500);
  EXPECT_EQ(1, engine->frameNumber);
  EXPECT_EQ(1, root.updates);
  EXPECT_EQ(1, root.draws);
}

TEST_F(XafTurnTest, UntilAGameSetsItsRateTheTurnsKeepTheDefaultFrameRate) {
  ASSERT_TRUE(engine->timer);
  EXPECT_DOUBLE_EQ(0.01, engine->timer->frameInterval);
  // An idle turn waits out the rest of its interval.
  const double start = engine->getTime();
  for (int i = 0; i < 10; ++i) engine->frame(&root);
  EXPECT_NEAR(0.1, engine->getTime() - start, 0.011);
}

TEST_F(XafTurnTest, TheFirstTickingTurnMeasuresItsOwnWork) {
  root.updateMilliseconds = 20;
  engine->frame(&root);
  EXPECT_EQ(1, engine->frameNumber);
  // The frame time of the first turn is its own work time: 20 ms.
  EXPECT_NEAR(50.0, engine->measuredFps, 1e-6);
  EXPECT_EQ(20, engine->workTimeHistory[1]);
  EXPECT_NEAR(0.020, engine->totalWorkTime, 1e-9);

  root.updateMilliseconds = 5;
  engine->frame(&root);
  EXPECT_EQ(2, engine->frameNumber);
  EXPECT_EQ(5, engine->workTimeHistory[2]);
  // From one statistics point to the next: the 5 ms of work and nothing else (the 20 ms turn
  // was longer than the frame interval, so the timer did not wait).
  EXPECT_NEAR(200.0, engine->measuredFps, 1e-6);
  engine->frameNumber = 511;
  engine->frame(nullptr);  // the turn without a root still counts, in slot 0
  EXPECT_EQ(512, engine->frameNumber);
  EXPECT_EQ(0, engine->workTimeHistory[0]);
}

TEST_F(XafTurnTest, NetworkRolesStepByTheEngineFrameStep) {
  root.updateMilliseconds = 20;
  engine->frame(&root);
  engine->frame(&root);
  const double step = engine->getDebugFrameStep();
  ASSERT_GT(step, 0.0);
  NetRole role(*engine->pXafNetwork, NetRole::GAME_LOCAL, true, u"QX7", 3.85, u"Player", 0.05);
  auto& keys = engine->pXafInput->keyState;
  struct Case {
    const char* what;
    bool bRelease;
    bool bF11;
    bool bF10;
    double factor;
  } cases[] = {
      {"no keys", false, false, false, 1.0},
      {"F11 with the debug lock open", false, true, false, 5.0},
      {"F10 with the debug lock open", false, false, true, 0.1},
      {"F11 with the debug lock shut", true, true, false, 1.0},
  };
  for (const Case& c : cases) {
    engine->bRelease = c.bRelease;
    keys[platform::DIK_F11] = c.bF11 ? 0x80 : 0;
    keys[platform::DIK_F10] = c.bF10 ? 0x80 : 0;
    // Time that passes outside the engine's turns (a paused engine) is no step of the roles.
    clock.advanceSeconds(1.0);
    role.tick(0.0, 0.0);
    EXPECT_NEAR(step * c.factor, role.roleDt, 1e-12) << c.what;
  }
}

TEST_F(XafTurnTest, AResetRequestFreezesAfterPresenting) {
  engine->bResetPending = true;
  engine->frame(&root);
  EXPECT_EQ(1, device.flips);
  EXPECT_EQ(MODE_FROZEN, engine->xafMode);
  EXPECT_FALSE(engine->bResetPending);

  // Asked for in a paused turn that ticks: the same, and not the end of the program.
  engine->xafMode = MODE_PAUSED;
  engine->bWindowActive = false;
  engine->bTickWhilePaused = true;
  engine->bResetPending = true;
  EXPECT_NO_THROW(engine->frame(&root));
  EXPECT_EQ(MODE_FROZEN, engine->xafMode);
  EXPECT_FALSE(engine->bResetPending);
}

TEST_F(XafTurnTest, ShutdownReportsTheFrames) {
  root.updateMilliseconds = 4;
  engine->frame(&root);
  engine->frame(&root);
  engine.reset();
  EXPECT_GE(find(logTexts(), "Xaf::~Xaf(): Rendered 2 frames, avg=4.0ms."), 0);
}

TEST_F(XafTest, TheEngineSeedsTheLocalRandomGeneratorInSeconds) {
  clock.setReferenceMilliseconds(123456789);
  // The time keeper's start-up sleeps come later and do not count.
  auto engine = makeEngine();
  EXPECT_EQ(123456u, localRandomSeed());
}

TEST_F(XafTest, AnOpenDebugLockListsTheObjectsLeftAtShutdown) {
  writeUserConfig("[Xaf]\ndebugCode=4242\n");
  auto engine = makeEngine();
  ASSERT_FALSE(engine->bRelease);
  // A parent, its child, and a child whose parent is not in the list (made while no list was set).
  auto* parent = new XafBase();
  parent->addChild(new XafBase());
  coreServices().objectList = nullptr;
  auto* unlisted = new XafBase();
  coreServices().objectList = &engine->objectList;
  unlisted->addChild(new XafBase());
  engine.reset();
  delete parent;
  delete unlisted;

  // The time keeper is gone by then; the three objects remain.
  const auto texts = logTexts();
  const long at = find(texts, "Xaf::~Xaf(): 14...");
  ASSERT_GE(at, 0);
  EXPECT_EQ((std::vector<std::string>{"Xaf::~Xaf(): Objects still allocated (memory leaks?): 3",
                                      "Xaf::~Xaf():        0. XafBase\\t\\t\\t(uid=-1 --)",
                                      "Xaf::~Xaf():        1. XafBase\\t\\t\\t(uid=-1 parent=[0])",
                                      "Xaf::~Xaf():        2. XafBase\\t\\t\\t(uid=-1 parent=***FREED***)",
                                      "Xaf::~Xaf(): Done. Clean exit."}),
            std::vector<std::string>(texts.begin() + at + 1, texts.begin() + std::min<long>(at + 6, texts.size())));
}

}  // namespace

namespace {

TEST_F(XafTest, TimeAwayFromRunningIsLeftOutOfGameTime) {
  // Without bTickWhilePaused the paused and the frozen time go; with it only the frozen time.
  for (bool bTickWhilePaused : {false, true}) {
    auto engine = makeEngine();
    engine->bTickWhilePaused = bTickWhilePaused;
    const double start = engine->getTime();
    engine->changeXAFmode(MODE_PAUSED);
    clock.advanceSeconds(10.0);
    engine->changeXAFmode(MODE_FROZEN);
    clock.advanceSeconds(5.0);
    engine->changeXAFmode(MODE_OK);
    EXPECT_NEAR(bTickWhilePaused ? 10.0 : 0.0, engine->getTime() - start, 1e-6) << bTickWhilePaused;
    clock.advanceSeconds(1.0);
    EXPECT_NEAR(bTickWhilePaused ? 11.0 : 1.0, engine->getTime() - start, 1e-6) << bTickWhilePaused;
  }
}

}  // namespace

TEST_F(XafTurnTest, TheTurnPollsInputAndLeavesNoTypedCharacter) {
  XafInput* input = engine->pXafInput;
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(coreServices().focusManager, engine->pFocusManager);
  EXPECT_EQ(engine->pFocusManager->input, input);
  EXPECT_EQ(input->inputMode, INPUT_MODE_KEYS);  // the pointer was centred
  EXPECT_EQ(input->pointerPosition, Vector3f(400, 240, 0));

  input->charTyped(u'a');
  input->simulateClick();
  engine->frame(&root);
  EXPECT_TRUE(input->isContactPressed(0));
  EXPECT_EQ(input->typedChar, 0);
  engine->changeXAFmode(MODE_PAUSED);
  EXPECT_EQ(input->getContact(0), nullptr);
  engine.reset();
  EXPECT_EQ(u"Yes", savedSetting(u"bTrackKeyboard", u"XafInput"));
  EXPECT_EQ(u"0.25000000", savedSetting(u"repeatDelay", u"XafInput"));
}
