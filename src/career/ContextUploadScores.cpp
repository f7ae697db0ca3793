/*
 * Fills a signed record from the current options and posts it as a file part named like the
 * configuration file; the inherited frame shows the reply.
 */
#include "career/ContextUploadScores.h"

#include "career/DataFileNames.h"
#include "career/ScoreUploadData.h"
#include "frontend/MessageViewer.h"
#include "generated/TextKey.h"
#include "runtime/Xaf.h"

ContextUploadScores::ContextUploadScores() : ContextUploadFrame(UPLOADSCORES, {UPLOADTEXT1, UPLOADTEXT2, UPLOADTEXT3}) {
  addRecordSizeLine(u"ScoreUploadData", static_cast<std::int32_t>(ScoreUploadData::SIZE));
}

void ContextUploadScores::startUpload() {
  ScoreUploadData record;
  record.fill(options(), xaf->digestConstant);
  viewer->addMessage(text(STARTINGDOTS));
  uploader = HttpUploader::toWebService(UPLOAD_PATH);
  uploader->addStandardFields();
  uploader->addPart(record.bytes.data(), static_cast<int>(record.bytes.size()), u"HSTfile", getConfigurationFileName());
  // The fields and the record must be in place before the request starts.
  uploader->start();
}
