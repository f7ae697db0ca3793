// The crash report, the score options and the two upload screens on the headless engine with the
// test's text table, driven by clicks, posting to the web-service stand-in in process, with a
// double registered for the network wizard: what each screen sends, what it shows, when Next
// opens, which crash files go when the screen goes, the reset's confirmation, and a career upload
// whose profile file cannot be written.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/CareerUploadData.h"
#include "career/ContextCareerUpload.h"
#include "career/ContextErrorReport.h"
#include "career/ContextScoreOptions.h"
#include "career/ContextUploadScores.h"
#include "career/DataFileNames.h"
#include "career/ProfileManagerFile.h"
#include "career/ScoreUploadData.h"
#include "core/CrashFiles.h"
#include "core/LittleEndian.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemLink.h"
#include "frontend/MessageViewer.h"
#include "net/XafNetwork.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "support/MenuTestSupport.h"
#include "support/RootContextTestSupport.h"
#include "support/WebServiceStandIn.h"

namespace {

using roottest::RecordingScreen;

// Drives the upload screens by clicks and checks both ends: the lines and buttons on the screen,
// and the requests recorded by a web service running inside the test. UploadScreensTest sets up
// that service, a double for the wizard and a folder without crash files, with the network marked
// as not set up; tests that upload at once set that flag first. uploadAndWait() clicks Next and
// turns the engine until the result has been handled, after which the recorded request can be
// examined. CareerUploadScreenTest adds a single known profile and removes the profile file around
// each test.
std::string path(UString (*pathOf)()) { return toUtf8(pathOf()); }

class UploadScreensTest : public menutest::WidgetTest {
 protected:
  // Functions instead of strings, so the array can be constexpr and each path is asked for when it
  // is used.
  static constexpr UString (*CRASH_PATHS[])() = {&getCrashLogPath, &getCrashDumpPath, &getCrashScreenshotPath,
                                                 &getCrashNetPath};

  void SetUp() override {
    // Languages 0 and 2 are the ones the crash report test switches between. The placeholder is %s
    // because the total arrives as text, with its separators already in it.
    for (int language : {0, 2}) world.texts.at(language, ERRORREPORTUPLOADING) = u"Uploading error data (%s bytes).";
    world.texts.at(0, CONFIRM) = u"Are you sure?";
    WidgetTest::SetUp();
    standIn.start();
    // The service is started first, so no screen can be opened against a host that is not up.
    engine->pXafNetwork->webService = standIn.host();
    // fill() hands back the factory it replaced; TearDown() registers it again, so the double does
    // not stay behind for other tests.
    savedWizard = ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, &roottest::makeRecordingScreen<"wizard">);
    config().bNetworkSetUp = false;
    std::filesystem::create_directories(toUtf8(getUserDataFolder()));
    removeCrashFiles();
  }
  void TearDown() override {
    while (root->getTop()) closeTop();
    // Follows the closing of the screens, because a crash report that goes while the network is
    // not set up leaves its files in place.
    removeCrashFiles();
    ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, savedWizard);
    WidgetTest::TearDown();
  }

  GameConfiguration& config() { return *globals->gameConfiguration; }
  UString text(int key) const { return engine->pLanguage->getText(key); }
  std::vector<UString> shown(const ContextUploadFrame& screen) const {
    return {screen.viewer->lines.begin(), screen.viewer->lines.end()};
  }
  bool shows(const ContextUploadFrame& screen, const UString& line) const {
    const std::vector<UString> lines = shown(screen);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Needs a screen on the stack. bFinished only marks it; the engine turn that follows takes it
  // off.
  void closeTop() {
    root->getTop()->bFinished = true;
    step();
  }
  void removeCrashFiles() {
    // remove() returns false for a file that does not exist and does not throw, so this works with
    // any number of the files present.
    for (auto crash : CRASH_PATHS) std::filesystem::remove(path(crash));
  }
  std::string topName() const {
    // Only the double is a RecordingScreen, so the cast tells it from the real screens, which give
    // "other"; an empty stack gives "none".
    auto* recording = dynamic_cast<RecordingScreen*>(root->getTop());
    return recording ? recording->name : root->getTop() ? "other" : "none";
  }

  // Next, then engine turns until the request has ended and its result is on the screen.
  void uploadAndWait(ContextUploadFrame& screen) {
    clickItem(*screen.nextButton);
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(screen.uploader) << "the request started";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for idle, not for done or failed: the state returns to idle once the screen has
    // handled the result, so the lines are complete by then. The time limit turns a request that
    // never ends into a failure instead of a hang.
    while (screen.uploader->state.load() != HttpUploader::UPLOAD_IDLE && std::chrono::steady_clock::now() < limit)
      step();
    ASSERT_EQ(HttpUploader::UPLOAD_IDLE, screen.uploader->state.load());
  }
  // The one request the stand-in received, with its parts' names.
  webservice::WebRequest onlyRequest(const char* expectedPath) {
    const std::vector<webservice::WebRequest> recorded = standIn.server.getRecorded();
    EXPECT_EQ(1u, recorded.size());
    // ASSERT cannot be used in a function that returns a value, so an empty record yields a
    // request without parts; callers assert the part count before they index.
    if (recorded.empty()) return {};
    EXPECT_EQ(expectedPath, recorded.back().path);
    return recorded.back();
  }
  // Keeps the order of the parts, so the comparisons in the tests check the order as well as the
  // names.
  static std::vector<std::string> partNames(const webservice::WebRequest& request) {
    std::vector<std::string> names;
    for (const auto& part : request.parts) names.push_back(part.name);
    return names;
  }

  // Must stay ahead of standIn, whose initializer reads this folder's path. The reverse order of
  // destruction also keeps the folder until the service is gone.
  testsupport::TempFolder serviceData;
  testsupport::WebServiceStandIn standIn{[this] {
    webservice::WebServiceOptions options;
    options.dataFolder = serviceData.path().string();
    return options;
  }()};
  ScreenRegistry::Factory savedWizard = nullptr;
};

// ---- the crash report ----

TEST_F(UploadScreensTest, TheCrashReportWaitsForTheWizardAndEscapeDoesNotCloseIt) {
  auto* screen = open<ContextErrorReport>();
  EXPECT_TRUE(screen->nextButton->bDisabled);
  ASSERT_NE(nullptr, screen->wizardButton);
  EXPECT_FALSE(screen->wizardButton->bDisabled);
  EXPECT_EQ((std::vector<UString>{text(ERRORREPORTINTRO1), text(ERRORREPORTINTRO2), text(ERRORREPORTINTRO3), u"",
                                  text(ERRORREPORTWIZARD1), text(ERRORREPORTWIZARD2)}),
            shown(*screen));
  tap(*root, platform::DIK_ESCAPE);
  EXPECT_EQ(screen, root->getTop());

  clickItem(*screen->wizardButton);
  EXPECT_EQ("wizard", topName());
  // The double changes no settings, so the test sets the flag the real wizard would leave behind.
  // The report must then notice it by itself when it is uncovered.
  config().bNetworkSetUp = true;  // the wizard completed
  closeTop();
  EXPECT_EQ(screen, root->getTop());
  EXPECT_FALSE(screen->nextButton->bDisabled);
  EXPECT_TRUE(screen->wizardButton->bDisabled);

  config().bNetworkSetUp = true;
  // Opened on top of the first report, which is still there; TearDown() closes both.
  auto* setUp = open<ContextErrorReport>();
  EXPECT_EQ(nullptr, setUp->wizardButton) << "no wizard once the network is set up";
  EXPECT_EQ(3u, setUp->viewer->lines.size());
  EXPECT_FALSE(setUp->nextButton->bDisabled);
}

TEST_F(UploadScreensTest, NextSendsTheCrashFilesThereAreAndShowsTheTotalWithTheLanguagesSeparator) {
  config().bNetworkSetUp = true;
  // Outside release mode the screen also lists each file it adds, which the DEBUG lines below
  // expect.
  engine->bRelease = false;
  // 1200 + 34000 = 35200, large enough to need a thousands separator: a comma in language 0, a
  // space in language 2.
  const std::string log(1200, 'l'), dump(34000, 'd');
  const struct {
    int language;
    const char16_t* uploading;
  } cases[] = {{0, u"Uploading error data (35,200 bytes)."}, {2, u"Uploading error data (35 200 bytes)."}};
  // Counts on across both languages, because the service keeps its earlier requests and numbers
  // its reports in sequence.
  int report = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    setLanguage(c.language);
    // Written anew in each round, since Finish removed them in the one before. The screenshot and
    // the net file are left out, so the request must have no parts for them.
    testsupport::writeFile(path(&getCrashLogPath), log);
    testsupport::writeFile(path(&getCrashDumpPath), dump);
    auto* screen = open<ContextErrorReport>();
    uploadAndWait(*screen);
    const std::vector<webservice::WebRequest> recorded = standIn.server.getRecorded();
    ASSERT_EQ(static_cast<std::size_t>(++report), recorded.size());
    const webservice::WebRequest& request = recorded.back();
    EXPECT_EQ("/qx7/crashreport.php", request.path);
    EXPECT_EQ(
        (std::vector<std::string>{"platform", "gameName", "gameVersion", "gamePatch", "crashLog", "crashMiniDump"}),
        partNames(request));
    // Parts 0 to 3 are the fields that every upload here begins with; the files come after them.
    EXPECT_EQ(log, request.parts[4].data);
    EXPECT_EQ("crash.QX7Pellavin.log", request.parts[4].fileName) << "the base name, not the home folder";
    EXPECT_EQ(dump, request.parts[5].data);
    EXPECT_EQ("crash.QX7Pellavin.mdmp", request.parts[5].fileName);

    const std::vector<UString> lines = shown(*screen);
    const std::vector<UString> expectedEnd = {u"DEBUG: Adding crashLog",
                                              u"DEBUG: Adding crashMiniDump",
                                              c.uploading,
                                              text(ERRORREPORTPLEASEWAIT),
                                              text(CONNECTED),
                                              formatString(u"Thank you! Your report number is %d.", report),
                                              text(DONEDOT)};
    // Only the last seven lines are compared. A shorter list would put the start of that range
    // before the beginning of the vector, so the test stops here first.
    ASSERT_GE(lines.size(), expectedEnd.size());
    EXPECT_EQ(expectedEnd,
              std::vector<UString>(lines.end() - static_cast<std::ptrdiff_t>(expectedEnd.size()), lines.end()));
    EXPECT_EQ(text(FINISH), screen->nextButton->caption);
    EXPECT_FALSE(screen->nextButton->bDisabled);
    // The service files each report under its number: crash/1 for the first round, crash/2 for the
    // second.
    EXPECT_TRUE(std::filesystem::exists(serviceData.path() / "crash" / std::to_string(report) / "minidump.mdmp"));

    clickItem(*screen->nextButton);  // Finish
    EXPECT_EQ(nullptr, root->getTop());
    EXPECT_FALSE(std::filesystem::exists(path(&getCrashLogPath))) << "sent and removed";
  }
}

TEST_F(UploadScreensTest, LeavingTheCrashReportRemovesTheCrashFilesOnlyWithTheNetworkSetUp) {
  for (bool bSetUp : {true, false}) {
    SCOPED_TRACE(bSetUp);
    // All four files exist in both rounds, so the one difference is the network flag.
    for (auto crash : CRASH_PATHS) testsupport::writeFile(path(crash), std::string("crash"));
    config().bNetworkSetUp = bSetUp;
    auto* screen = open<ContextErrorReport>();
    // Clicked by position: the button's centre is 80 to the right of the left edge. With a cornerX
    // of 300 that is x = -220.
    click(80.0f - static_cast<float>(screen->cornerX), static_cast<float>(-screen->cornerY));  // Cancel
    EXPECT_EQ(nullptr, root->getTop());
    for (auto crash : CRASH_PATHS) EXPECT_EQ(!bSetUp, std::filesystem::exists(path(crash))) << path(crash);
  }
  EXPECT_TRUE(standIn.server.getRecorded().empty());
}

// ---- the score options and the high-score upload ----

TEST_F(UploadScreensTest, ResettingTheScoresAsksFirstAndClearsTheHighlight) {
  // Differs from the 100000 that a reset puts back, so the check can tell a reset table from an
  // untouched one.
  config().highScores[0].score = 123456;
  globals->highlightedHighScore = 0;
  auto* screen = open<ContextScoreOptions>();
  EXPECT_EQ(engine->pXafNetwork->getWebServiceBase() + u"/qx7/highscoretable.php", screen->worldWideLink->url);
  // No comes first: it must leave the score at 123456 and the highlight at 0, which the round with
  // Yes then needs as its starting point.
  for (bool bYes : {false, true}) {
    SCOPED_TRACE(bYes);
    clickItem(*screen->resetButton);
    auto* box = dynamic_cast<ContextMessageBox*>(root->getTop());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(u"Are you sure?", box->text);
    clickItem(bYes ? *box->firstButton : *box->secondButton);
    // Gives the box time to close and its answer to take effect before the screen below is
    // examined.
    steps(2);
    EXPECT_EQ(screen, root->getTop());
    EXPECT_EQ(bYes ? 100000 : 123456, config().highScores[0].score);
    EXPECT_EQ(bYes ? -1 : 0, globals->highlightedHighScore);
  }
}

TEST_F(UploadScreensTest, UploadScoresOpensTheWizardFirstThenPostsTheSignedTable) {
  auto* options = open<ContextScoreOptions>();
  // SetUp() left the network not set up, so this click leads to the wizard instead of the upload.
  clickItem(*options->uploadButton);
  EXPECT_EQ("wizard", topName());
  // The wizard finished, the upload follows without a second click.
  config().bNetworkSetUp = true;
  closeTop();
  auto* screen = dynamic_cast<ContextUploadScores*>(root->getTop());
  ASSERT_NE(nullptr, screen);

  for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
    HIGHSCOREENTRY& entry = config().highScores[static_cast<std::size_t>(i)];
    // A name with markup and an ampersand, to see that it travels unchanged and is escaped on the
    // service's page. The scores are not touched, so the first stays at its default of 100000.
    entry.name.store(i == 0 ? u"<i>Ann</i> & Bo" : u"Cy");
    entry.time = 0;
  }
  uploadAndWait(*screen);
  const webservice::WebRequest request = onlyRequest("/qx7/highscoreupload.php");
  EXPECT_EQ((std::vector<std::string>{"platform", "gameName", "gameVersion", "gamePatch", "HSTfile"}),
            partNames(request));
  ASSERT_EQ(5u, request.parts.size());
  const std::string& record = request.parts[4].data;
  ASSERT_EQ(3072u, record.size());
  EXPECT_EQ("QX7Pellavin.hst", request.parts[4].fileName);
  EXPECT_EQ(std::string(8, '\0'), record.substr(3064));
  // Checked with the engine's own constant, which must therefore be the one the screen filled the
  // record with.
  EXPECT_TRUE(ScoreUploadData::checks(reinterpret_cast<const std::uint8_t*>(record.data()), record.size(),
                                      engine->digestConstant));
  EXPECT_TRUE(shows(*screen, u"Thank you! 10 of your scores were taken."));
  EXPECT_TRUE(shows(*screen, text(DONEDOT)));
  const std::string page = standIn.server.getUploads().highScoreTable().body;
  EXPECT_NE(std::string::npos, page.find("<td>&lt;i&gt;Ann&lt;/i&gt; &amp; Bo</td>"));
  EXPECT_EQ(100000, config().highScores[0].score) << "the local table stays";
}

TEST_F(UploadScreensTest, TheUploadScreensShowTheirRecordSizesOutsideReleaseMode) {
  for (bool bRelease : {true, false}) {
    engine->bRelease = bRelease;
    // The career screen is opened over the scores screen, so two closings are needed before the
    // next round.
    auto* scores = open<ContextUploadScores>();
    auto* career = open<ContextCareerUpload>();
    // The remainder is 0 for both records: 3072 is 384 * 8 and 512 is 64 * 8.
    EXPECT_EQ(!bRelease, shows(*scores, u"Debug: sizeof(ScoreUploadData)=3072, mod8=0"));
    EXPECT_EQ(!bRelease, shows(*career, u"Debug: sizeof(CareerUploadData)=512, mod8=0"));
    // Index 2 in both modes, so the debug line must not push the explanation down.
    EXPECT_EQ(text(UPLOADTEXT3), shown(*career)[2]);
    closeTop();
    closeTop();
  }
}

// ---- the career upload ----

class CareerUploadScreenTest : public UploadScreensTest {
 protected:
  void SetUp() override {
    UploadScreensTest::SetUp();
    // Set after the base SetUp(), which clears it.
    config().bNetworkSetUp = true;
    profiles = dynamic_cast<ProfileManagerFile*>(globals->profileManager);
    ASSERT_NE(nullptr, profiles);
    while (profiles->getProfileCount() > 0) profiles->deleteProfile(0);
    // The manager was emptied just before, so the profile that current() returns is this one.
    profiles->addProfile(u"Ann");
    profiles->current().careerStats.playTime = 3599.9;
    // remove_all() because the path may hold a folder, as the failure test makes one there;
    // remove() would fail on a folder with content.
    std::filesystem::remove_all(path(&getProfileFilePath));
  }
  void TearDown() override {
    std::filesystem::remove_all(path(&getProfileFilePath));
    UploadScreensTest::TearDown();
  }
  ProfileManagerFile* profiles = nullptr;
};

TEST_F(CareerUploadScreenTest, NextSendsTheCareerRecordAndTheProfileFileJustSaved) {
  auto* screen = open<ContextCareerUpload>();
  uploadAndWait(*screen);
  const webservice::WebRequest request = onlyRequest("/qx7/careerupload.php");
  EXPECT_EQ((std::vector<std::string>{"platform", "gameName", "gameVersion", "gamePatch", "PROfile", "PROdiskfile"}),
            partNames(request));
  ASSERT_EQ(6u, request.parts.size());
  const std::string& record = request.parts[4].data;
  ASSERT_EQ(512u, record.size());
  // The profile's 3599.9 seconds arrive as whole seconds, cut and not rounded.
  EXPECT_EQ(3599,
            readInt32LE(reinterpret_cast<const std::uint8_t*>(record.data()) + CareerUploadData::PLAY_TIME_OFFSET));
  EXPECT_EQ(std::string(12, '\0'), record.substr(500));
  EXPECT_EQ("QX7Pellavin.pro", request.parts[5].fileName);
  // SetUp() removed the file, so its being there at all shows that the screen saved the profile
  // before sending.
  EXPECT_EQ(testsupport::readText(path(&getProfileFilePath)), request.parts[5].data) << "the file as saved now";
  EXPECT_TRUE(shows(*screen, u"Thank you! Your career ranks 1 of 1."));
  EXPECT_EQ(text(FINISH), screen->nextButton->caption);
  ASSERT_EQ(1u, standIn.server.getUploads().getCareers().size());
  EXPECT_EQ("Ann", standIn.server.getUploads().getCareers()[0].name);
}

TEST_F(CareerUploadScreenTest, AProfileFileThatCannotBeWrittenShowsTheFailureAndOnlyCancelRemains) {
  struct Case {
    const char* what;
    // Brings about the failure and returns what keeps it going. shared_ptr<void> still runs the
    // right destructor, so a limit ends with the last pointer; a null pointer means there is
    // nothing to undo.
    std::function<std::shared_ptr<void>()> fail;
  };
  const Case cases[] = {
      // It can be neither replaced nor read, even by the superuser.
      {"a folder where the profile file belongs",
       [] {
         std::filesystem::create_directories(path(&getProfileFilePath));
         return std::shared_ptr<void>();
       }},
      // The old file stays readable: sending it would send a stale career.
      {"a save that fails half-way over an old file",
       [this] {
         // Saved without a limit first, so a complete old file exists when the limited save breaks
         // off.
         profiles->save();
         return std::shared_ptr<void>(std::make_shared<testsupport::FileSizeLimit>(40));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the round before left, such as the folder, which would otherwise block the
    // save() in the second case.
    std::filesystem::remove_all(path(&getProfileFilePath));
    auto* screen = open<ContextCareerUpload>();
    {
      // The limit lasts only for the click. The save has to be tried within it, and the later
      // engine turns and checks run without a limit.
      std::shared_ptr<void> failing = c.fail();
      clickItem(*screen->nextButton);
    }
    steps(3);
    EXPECT_EQ(screen, root->getTop()) << "the program runs on";
    // No uploader was made, so the failure comes before any request, and no record goes out
    // without its file either.
    EXPECT_FALSE(screen->uploader);
    EXPECT_EQ(text(FAILED), shown(*screen).back());
    EXPECT_TRUE(screen->nextButton->bDisabled);
    EXPECT_TRUE(standIn.server.getRecorded().empty());
    click(80.0f - static_cast<float>(screen->cornerX), static_cast<float>(-screen->cornerY));  // Cancel
    EXPECT_EQ(nullptr, root->getTop());
  }
}

}  // namespace
