#include "frontend/ContextMain.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "frontend/ContextCredits.h"
#include "frontend/ContextHallOfFame.h"
#include "frontend/ContextOptions.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemLink.h"
#include "frontend/PlayerGreeting.h"
#include "frontend/TitleLogo.h"
#include "generated/TextKey.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "runtime/OwnLinks.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"

namespace {

constexpr float LOGO_SCALE = 0.75f;
// The logo's centre stands this far below the top edge.
constexpr std::int32_t LOGO_DROP = 80;

UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

std::int32_t screenHeight() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 480; }

// Reads and clears a button's clicked flag.
bool takeClick(MenuItemButton* button) {
  const bool bClicked = button->bClicked;
  button->bClicked = false;
  return bClicked;
}

}  // namespace

ContextMain::ContextMain() {
  bAutoDelete = true;
  bConfirmExit = true;
  if (global) {
    underlay = global->backgroundContext;
    overlay = global->snowfallContext;
  }

  titleLogo = new TitleLogo;
  titleLogo->setScale(LOGO_SCALE, LOGO_SCALE, 1.0f);
  titleLogo->setPosition(0.0f, static_cast<float>(screenHeight() / 2 - LOGO_DROP), 0.0f);
  addChild(titleLogo);

  greeting = new PlayerGreeting;
  addItem(greeting);

  auto button = [this](std::int32_t row, std::int32_t caption) {
    auto* made = new MenuItemButton(0.0f, static_cast<float>(-row * itemSpacing), 0.0f, text(caption), UString());
    addItem(made);
    return made;
  };
  startButton = button(1, STARTGAME);
  hallOfFameButton = button(2, HIGHSCORES);
  optionsButton = button(3, OPTIONSDOTS);
  creditsButton = button(4, CREDITS);

  websiteButton = new MenuItemLink(static_cast<float>(cornerX - CORNER_BUTTON_WIDTH / 2), static_cast<float>(-cornerY),
                                   0.0f, text(WEBSITE), text(WEBSITEHINT));
  websiteButton->setWidth(CORNER_BUTTON_WIDTH);
  websiteButton->url = websiteLink();
  addItem(websiteButton);

  // Quit finishes the menu without the question that Escape asks.
  quitButton = new MenuItemBack(static_cast<float>(CORNER_BUTTON_WIDTH / 2 - cornerX), static_cast<float>(-cornerY),
                                0.0f, text(QUIT), UString());
  quitButton->setWidth(CORNER_BUTTON_WIDTH);
  addItem(quitButton);
}

ContextMain::~ContextMain() = default;

UString ContextMain::websiteLink() {
  // No browser reaches the placeholder host: the documentation beside the program stands in, as
  // on the help screen.
  if (isPlaceholderLink(OWN_WEBSITE_URL)) return readmeLink();
  return UString(OWN_WEBSITE_URL) + WEBSITE_QUERY;
}

void ContextMain::onActivate(bool bFirst) {
  ContextMenu::onActivate(bFirst);
  XAF_LOG(u"Showing the main menu.");
  // Whatever the screens above changed (options, profiles, a finished game's scores) is kept.
  if (global) global->saveUserData();
}

void ContextMain::tickContents(double time, double dt) {
  ContextMenu::tickContents(time, dt);

  // Always there, whatever the debug lock: it proves the crash files are written.
  const XafInput& input = *xaf->pXafInput;
  if (input.wasKeyPressed(CRASH_KEY) && input.modifierState == CRASH_MODIFIERS) XAF_FATAL(u"Crash requested.");

  if (takeClick(startButton)) startGame();
  if (takeClick(optionsButton)) global->contextManager->push(new ContextOptions);
  if (takeClick(hallOfFameButton)) global->contextManager->push(new ContextHallOfFame);
  if (takeClick(creditsButton)) global->contextManager->push(new ContextCredits);
}
