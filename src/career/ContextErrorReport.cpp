/*
 * Offers to send the files a crash left and deletes them when the screen goes. The constructor
 * adds a button to the network wizard while the network is not set up, and onActivate reads that
 * setting again on each activation. startUpload puts every file it can read into one request, and
 * the destructor does the clean-up.
 */
#include "career/ContextErrorReport.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/CrashFiles.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "generated/TextKey.h"
#include "platform/System.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"

namespace {

Context* makeErrorReport() { return new ContextErrorReport; }
const ScreenRegistry::Filler errorReportScreen(ScreenRegistry::CRASH_REPORT, &makeErrorReport);

// A crash file, the form part it is sent as and its name there.
struct CrashFile {
  UString (*path)();
  UString (*fileName)();
  const char16_t* part;
};
// In the order they are sent.
const CrashFile CRASH_FILES[] = {
    {&getCrashLogPath, &getCrashLogFileName, u"crashLog"},
    {&getCrashDumpPath, &getCrashDumpFileName, u"crashMiniDump"},
    {&getCrashScreenshotPath, &getCrashScreenshotFileName, u"crashScreenshot"},
    {&getCrashNetPath, &getCrashNetFileName, u"crashNetTraffic"},
};
// In the order they are removed.
UString (*const REMOVAL_ORDER[])() = {&getCrashLogPath, &getCrashScreenshotPath, &getCrashNetPath, &getCrashDumpPath};

}  // namespace

ContextErrorReport::ContextErrorReport()
    : ContextUploadFrame(ERRORREPORTTITLE, {ERRORREPORTINTRO1, ERRORREPORTINTRO2, ERRORREPORTINTRO3}) {
  bClosable = false;
  // Leaving here keeps wizardButton null, which is why onActivate tests it before use.
  if (options().bNetworkSetUp) return;
  viewer->addMessage(UString());
  viewer->addMessage(text(ERRORREPORTWIZARD1));
  viewer->addMessage(text(ERRORREPORTWIZARD2));
  wizardButton = new MenuItemButton(0.0f, static_cast<float>(-cornerY), 0.0f, text(NETWORKWIZARDDOTS), UString());
  addItem(wizardButton);
}

ContextErrorReport::~ContextErrorReport() {
  // Ends the request ahead of the early return and the removals; left to the base class, it would
  // go only after them.
  uploader.reset();
  if (!global || !options().bNetworkSetUp) return;
  for (auto path : REMOVAL_ORDER) platform::removeFile(toUtf8(path()));
}

void ContextErrorReport::onActivate(bool bFirst) {
  ContextUploadFrame::onActivate(bFirst);
  // Once a request exists the buttons stay as they are, so a later activation does not enable Next
  // again.
  if (uploader) return;
  const bool bSetUp = options().bNetworkSetUp;
  // Coming back from the wizard with the network set up enables Next and disables the wizard
  // button.
  nextButton->bDisabled = !bSetUp;
  if (wizardButton) wizardButton->bDisabled = bSetUp;
}

void ContextErrorReport::tickContents(double time, double dt) {
  ContextUploadFrame::tickContents(time, dt);
  if (takeClick(wizardButton)) pushScreen(ScreenRegistry::create(ScreenRegistry::NETWORK_WIZARD));
}

void ContextErrorReport::startUpload() {
  uploader = HttpUploader::toWebService(UPLOAD_PATH);
  uploader->addStandardFields();
  std::int64_t total = 0;
  for (const CrashFile& crash : CRASH_FILES) {
    std::vector<std::uint8_t> bytes;
    // A file that is missing or unreadable is skipped: with only a log on disk, the request
    // carries the log as its single crash part.
    if (!readWholeFile(crash.path(), bytes)) continue;
    uploader->addPart(bytes.data(), static_cast<int>(bytes.size()), crash.part, crash.fileName());
    total += static_cast<std::int64_t>(bytes.size());
    if (!xaf->bRelease) viewer->addMessage(u"DEBUG: Adding " + UString(crash.part));
  }
  // The sum is kept in 64 bits and capped for display: 3,000,000,000 bytes would be shown as
  // 2,147,483,647.
  const auto shown = static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
  viewer->addMessage(formatString(text(ERRORREPORTUPLOADING), formatNumber(shown)));
  viewer->addMessage(text(ERRORREPORTPLEASEWAIT));
  uploader->start();
}
