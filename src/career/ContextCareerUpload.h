#pragma once
// The career upload: Next posts the current profile's career as a signed CareerUploadData
// ("PROfile") and the profile file as it is on disk after a fresh save ("PROdiskfile") to
// "/qx7/careerupload.php", and shows the web service's reply. When the profile file cannot be
// written or read back, the screen says "Failed." and only Cancel remains.
//
// The game's ScreenRegistry::CAREER_UPLOAD.

#include "career/ContextUploadFrame.h"

class ContextCareerUpload : public ContextUploadFrame {
 public:
  static constexpr char16_t UPLOAD_PATH[] = u"/qx7/careerupload.php";

  // The upload frame titled "Upload career", with the record's size line outside release mode.
  ContextCareerUpload();

 protected:
  // The record, "Starting...", the profile file saved and read back, and the request.
  void startUpload() override;
};
