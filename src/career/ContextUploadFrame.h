#pragma once
// What the upload screens (crash report, high-score upload, career upload) share: the title, a
// message viewer centred on the screen with the screen's explanation, Cancel in the lower left
// and Next in the lower right. The first click on Next starts the screen's request; its result is
// shown once when it ends (UploadReplyDisplay): Next becomes Finish after a reply, and stays
// disabled after a failure so that only Cancel leaves. Finish closes the screen.
//
// A request still running when the screen goes is left to its worker, which frees it.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "career/HttpUploader.h"
#include "frontend/OptionsPage.h"

class MenuItemButton;
class MessageViewer;

class ContextUploadFrame : public OptionsPage {
 public:
  // The menu, the result of a finished request, then Next: Finish once a request exists,
  // otherwise startUpload.
  void tickContents(double time, double dt) override;

  // --- fields ---
  MessageViewer* viewer;         // a child
  HttpUploader::Owner uploader;  // null until Next
  MenuItemButton* nextButton;    // a child

 protected:
  // The title, the viewer with the lines of the keys, Cancel and Next.
  ContextUploadFrame(std::int32_t titleKey, std::initializer_list<std::int32_t> lineKeys);
  ~ContextUploadFrame() override;

  // Next's first click: builds and starts the request in uploader (or shows why it cannot).
  virtual void startUpload() = 0;
  // A debug line with the record's size, outside release mode.
  void addRecordSizeLine(const char16_t* recordName, std::int32_t size);
  // A file of the data folder read whole from the disk; false (nothing fatal) when it cannot be.
  static bool readWholeFile(const UString& path, std::vector<std::uint8_t>& bytes);
};
