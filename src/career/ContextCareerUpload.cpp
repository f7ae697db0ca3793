/*
 * Registers a screen that posts a filled record and the saved profile file in one request.
 * startUpload saves the profiles, reads the file back into memory, fills the record and only then
 * creates uploader, so a failed save or read ends with a message and no request.
 */
#include "career/ContextCareerUpload.h"

#include <vector>

#include "career/CareerUploadData.h"
#include "career/DataFileNames.h"
#include "career/ProfileManagerFile.h"
#include "frontend/MessageViewer.h"
#include "generated/TextKey.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "runtime/Xaf.h"

namespace {

Context* makeCareerUpload() { return new ContextCareerUpload; }
const ScreenRegistry::Filler careerUploadScreen(ScreenRegistry::CAREER_UPLOAD, &makeCareerUpload);

}  // namespace

ContextCareerUpload::ContextCareerUpload() : ContextUploadFrame(UPLOADCAREER, {UPLOADTEXT1, UPLOADTEXT2, UPLOADTEXT3}) {
  addRecordSizeLine(u"CareerUploadData", static_cast<std::int32_t>(CareerUploadData::SIZE));
}

void ContextCareerUpload::startUpload() {
  // The cast gives null when the profile manager is not the file-based one; the condition below
  // tests that first, so write is not called through a null pointer.
  auto* profiles = dynamic_cast<ProfileManagerFile*>(global->profileManager);
  CareerUploadData record;
  std::vector<std::uint8_t> disk;
  viewer->addMessage(text(STARTINGDOTS));
  // The file is sent as the profiles stand now; a file that did not save would be a stale one.
  if (!profiles || !profiles->write() || !readWholeFile(getProfileFilePath(), disk)) {
    viewer->addMessage(text(FAILED));
    return;
  }
  record.fill(options(), profiles->current(), xaf->digestConstant);
  uploader = HttpUploader::toWebService(UPLOAD_PATH);
  uploader->addStandardFields();
  uploader->addPart(record.bytes.data(), static_cast<int>(record.bytes.size()), u"PROfile", getProfileFileName());
  uploader->addPart(disk.data(), static_cast<int>(disk.size()), u"PROdiskfile", getProfileFileName());
  uploader->start();
}
