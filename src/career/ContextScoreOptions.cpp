/*
 * Offers actions on the high-score table and carries out two of them in its tick. A reset changes
 * the configuration directly, while an upload first passes through uploadDetour, which decides
 * whether the upload page may open now or has to wait for the network wizard.
 */
#include "career/ContextScoreOptions.h"

#include "career/ContextUploadScores.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemLink.h"
#include "generated/TextKey.h"
#include "net/XafNetwork.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"

namespace {

constexpr std::int32_t OK_WIDTH = 160;

Context* makeScoreOptions() { return new ContextScoreOptions; }
const ScreenRegistry::Filler scoreOptionsScreen(ScreenRegistry::SCORE_OPTIONS, &makeScoreOptions);

}  // namespace

ContextScoreOptions::ContextScoreOptions() : OptionsPage(text(HIGHSCOREOPTIONS)) {
  auto* ok = new MenuItemBack(0.0f, static_cast<float>(-cornerY), 0.0f, text(OK), UString());
  ok->setWidth(OK_WIDTH);
  addItem(ok);
  worldWideLink = new MenuItemLink(0.0f, rows(2.0f), 0.0f, text(WORLDWIDESCORES), text(WORLDWIDESCORESHINT));
  // The address is put together once, here, so the network module must exist before the page is
  // built.
  worldWideLink->url = xaf->pXafNetwork->getWebServiceBase() + SCORE_TABLE_PATH;
  addItem(worldWideLink);
  uploadButton = new MenuItemButton(0.0f, rows(1.0f), 0.0f, text(UPLOADSCORES), text(UPLOADSCORESHINT));
  addItem(uploadButton);
  resetButton = new MenuItemButton(0.0f, rows(-1.0f), 0.0f, text(RESETSCORES), text(RESETSCORESHINT));
  resetButton->confirmText = text(CONFIRM);
  addItem(resetButton);
}

void ContextScoreOptions::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  if (takeClick(resetButton)) {
    // Written with the next save of the user data.
    options().resetHighScores();
    // The highlight is an index into the table that was just reset, so it is cleared along with
    // it.
    global->highlightedHighScore = -1;
  }
  // Two events lead to the upload: a new click, or the return from the wizard with the network set
  // up. When the inner check fails, the upload page is not pushed in this tick, and a later return
  // can still bring it up.
  if (takeClick(uploadButton) || uploadDetour.isBackSetUp())
    if (uploadDetour.isSetUpOrDetour()) pushScreen(new ContextUploadScores);
}
