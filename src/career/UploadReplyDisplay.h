#pragma once
// What the upload screens (crash report, high-score upload, career upload) show when their request
// ends: on success "Connected.", the reply line by line, "Done." and a Next button turned into an
// enabled Finish; on failure the error, the advice to check the connection and "Failed.", with Next
// left disabled so that only Cancel leaves the screen. Each result is shown once.

#include <string_view>

#include "core/UString.h"

class HttpUploader;
class MenuItemButton;
class MessageViewer;

class UploadReplyDisplay {
 public:
  // Shows the uploader's result when its request has ended and sets it back to idle. False while
  // the request is idle or running.
  static bool show(HttpUploader& uploader, MessageViewer& viewer, MenuItemButton& nextButton);
  // A reply line as the screen shows it: the remote text loses every character below U+0020, which
  // would otherwise reach the colour mark-up of the font and the log.
  static UString printableLine(std::u16string_view line);
};
