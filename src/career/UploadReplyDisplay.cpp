/*
 * Polls an upload and, once it has ended, turns the outcome into viewer lines; the ended state is
 * consumed by the call that reports it, so repeated calls add nothing.
 */
#include "career/UploadReplyDisplay.h"

#include "career/HttpUploader.h"
#include "core/TextUtils.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "generated/TextKey.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

bool UploadReplyDisplay::show(HttpUploader& uploader, MessageViewer& viewer, MenuItemButton& nextButton) {
  // The acquire order matters because reply and errorText are read below: whatever was written to
  // them before a release store of this state is visible here.
  const std::int32_t result = uploader.state.load(std::memory_order_acquire);
  if (result != HttpUploader::UPLOAD_DONE && result != HttpUploader::UPLOAD_FAILED) return false;
  uploader.state.store(HttpUploader::UPLOAD_IDLE, std::memory_order_relaxed);
  const TextTable& texts = *xaf->pLanguage;
  if (result == HttpUploader::UPLOAD_DONE) {
    viewer.addMessage(texts.getText(CONNECTED));
    for (const UString& line : splitLines(uploader.reply.decodeText())) viewer.addMessage(printableLine(line));
    viewer.addMessage(texts.getText(DONEDOT));
    nextButton.caption = texts.getText(FINISH);
    nextButton.bDisabled = false;
  } else {
    viewer.addMessage(uploader.errorText);
    viewer.addMessage(texts.getText(CHECKCONNECTION));
    viewer.addMessage(texts.getText(FAILED));
  }
  return true;
}

UString UploadReplyDisplay::printableLine(std::u16string_view line) {
  UString shown;
  // Filtering can only shorten the line, so this one reservation is enough.
  shown.reserve(line.size());
  for (char16_t c : line)
    if (c >= 0x20) shown.push_back(c);
  return shown;
}
