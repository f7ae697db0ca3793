#pragma once
// The crash report, shown at start-up when the last run left a crash log or a crash dump: Next
// posts the crash files there are (the log copy, the dump, the screenshot and the session
// recording) to "/qx7/crashreport.php" and shows the web service's reply. Until the network is
// set up, Next waits and a button opens the network wizard. When the screen goes (Cancel or
// Finish; Escape does not close it) with the network set up, the crash files are removed, sent
// or not, so the screen does not come back; otherwise they stay for the next start.
//
// The game's ScreenRegistry::CRASH_REPORT.

#include <cstdint>

#include "career/ContextUploadFrame.h"

class ContextErrorReport : public ContextUploadFrame {
 public:
  static constexpr char16_t UPLOAD_PATH[] = u"/qx7/crashreport.php";

  // The upload frame titled "Error Reporting" with the intro lines; while the network is not set
  // up, the wizard lines and the wizard button too.
  ContextErrorReport();
  // Removes the crash files when the network is set up.
  ~ContextErrorReport() override;

  // Next only with the network set up, the wizard button only without (until a request exists).
  void onActivate(bool bFirst) override;
  // The upload frame's turn, then the wizard button.
  void tickContents(double time, double dt) override;

  // --- fields ---
  MenuItemButton* wizardButton = nullptr;  // a child; only while the network was not set up

 protected:
  // Every crash file there is as a part, the total size, and the request.
  void startUpload() override;
};
