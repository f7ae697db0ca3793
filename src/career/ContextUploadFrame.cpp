/*
 * Drives a screen that sends one request on demand. Whether uploader is set decides what a click
 * on Next does: while it is null the click calls the derived screen's startUpload, and afterwards
 * each tick hands the request to the reply display and a click ends the screen instead.
 */
#include "career/ContextUploadFrame.h"

#include "career/UploadReplyDisplay.h"
#include "core/FileStream.h"
#include "core/TextFormat.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "generated/TextKey.h"
#include "runtime/Xaf.h"

ContextUploadFrame::ContextUploadFrame(std::int32_t titleKey, std::initializer_list<std::int32_t> lineKeys)
    : OptionsPage(text(titleKey)) {
  viewer = new MessageViewer;
  viewer->centreOnScreen();
  addChild(viewer);
  for (std::int32_t key : lineKeys) viewer->addMessage(text(key));
  nextButton = addCornerButtons(text(CANCEL), text(NEXT));
}

ContextUploadFrame::~ContextUploadFrame() = default;

void ContextUploadFrame::addRecordSizeLine(const char16_t* recordName, std::int32_t size) {
  if (xaf->bRelease) return;
  viewer->addMessage(formatString(u"Debug: sizeof(%s)=%d, mod8=%d", UString(recordName), size, size % 8));
}

void ContextUploadFrame::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  if (uploader) UploadReplyDisplay::show(*uploader, *viewer, *nextButton);
  if (!takeClick(nextButton)) return;
  if (uploader) {
    bFinished = true;
    return;
  }
  // Set before startUpload, so that a second click cannot start another request while the first
  // one runs.
  nextButton->bDisabled = true;
  startUpload();
}

bool ContextUploadFrame::readWholeFile(const UString& path, std::vector<std::uint8_t>& bytes) {
  FileStream file(path, FileStream::MODE_READ);
  if (!file.isOpen()) return false;
  bytes.resize(static_cast<std::size_t>(file.getSize()));
  // An empty file counts as read, with bytes left empty; a short read gives false.
  return bytes.empty() || file.read(bytes.data(), file.getSize()) == file.getSize();
}
