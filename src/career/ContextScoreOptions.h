#pragma once
// "More options" of the hall of fame: the world-wide tables on the web service (opened in the
// browser when the game has closed), the upload of the local high-score table (the network
// wizard first while the network is not set up, the upload after it), and a reset of that table after "Are you
// sure?". OK or Escape leaves.
//
// The game's ScreenRegistry::SCORE_OPTIONS.

#include "frontend/NetworkWizardDetour.h"
#include "frontend/OptionsPage.h"

class MenuItemButton;
class MenuItemLink;

class ContextScoreOptions : public OptionsPage {
 public:
  // The page of the web service that lists the scores.
  static constexpr char16_t SCORE_TABLE_PATH[] = u"/qx7/highscoretable.php";

  // The title, the link, Upload, Reset with its confirmation, and OK.
  ContextScoreOptions();

  // The menu, then a confirmed reset and the upload.
  void tickContents(double time, double dt) override;

  // --- fields ---
  MenuItemButton* resetButton;   // a child
  MenuItemButton* uploadButton;  // a child
  MenuItemLink* worldWideLink;   // a child
  // Upload goes through the network wizard while the network is not set up, and on after it.
  NetworkWizardDetour uploadDetour;
};
