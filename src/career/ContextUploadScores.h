#pragma once
// The high-score upload: Next posts the local high-score table as a signed ScoreUploadData
// ("HSTfile") to "/qx7/highscoreupload.php" and shows the web service's reply. The local table is
// never changed by it. The screen the score options push once the network is set up.

#include "career/ContextUploadFrame.h"

class ContextUploadScores : public ContextUploadFrame {
 public:
  static constexpr char16_t UPLOAD_PATH[] = u"/qx7/highscoreupload.php";

  // The upload frame titled "Upload scores", with the record's size line outside release mode.
  ContextUploadScores();

 protected:
  // The record from the configuration, "Starting...", and the request.
  void startUpload() override;
};
