#include "frontend/ContextStartGame.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "frontend/ContextGameSettings.h"
#include "frontend/ContextHelp.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemRadio.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor WHITE{0xffffffffu};
constexpr UColor DESCRIPTION_COLOUR{0xff800000u};
// The descriptions stand 30 units inside the radios' column and 15 units below their centres.
constexpr float DESCRIPTION_INSET = 30.0f;
constexpr float DESCRIPTION_DROP = 15.0f;
// What the rows keep clear of: the title's row and the bottom row each take this much of the
// height around their centre lines, and a row reaches this far below its centre (its
// description included).
constexpr std::int32_t EDGE_ROW_CLEARANCE = 55;

UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

std::int32_t screenWidth() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800; }

void push(Context* screen) { global->contextManager->push(screen); }

}  // namespace

const ContextStartGame::GameMode ContextStartGame::MODES[MODE_COUNT] = {
    {LOCALGAME, LOCALGAMETEXT, NetRole::GAME_LOCAL, false, false},
    {DOUBLEGAME, DOUBLEGAMETEXT, NetRole::GAME_DOUBLE, false, false},
    {LANGAME, LANGAMETEXT, NetRole::GAME_LAN, true, false},
    {INTERNETPRIVATEGAME, INTERNETPRIVATEGAMETEXT, NetRole::GAME_INTERNET, true, true},
    {INTERNETGAME, INTERNETGAMETEXT, NetRole::GAME_INTERNET, true, false},
    {PLAYBACKGAME, PLAYBACKGAMETEXT, NetRole::GAME_PLAYBACK, false, false},
};

ContextStartGame::ContextStartGame() {
  bAutoDelete = true;
  if (global) underlay = global->backgroundContext;
  auto* title = new TextLabel(Vector3f(0.0f, static_cast<float>(cornerY), 0.0f), text(STARTGAME), &fontLarge(), WHITE);
  title->flags |= TEXT_VCENTRE;
  addChild(title);

  const ReadingOrderLayout& layout = sharedState().readingOrderLayout;
  std::int32_t step = static_cast<std::int32_t>(static_cast<float>(itemSpacing) * 1.25f);
  // Rows 2 above to 3 below the middle. On a screen too low for them (800 × 480), the last row's
  // description would run under the bottom buttons: the rows close up and stand centred.
  float firstRow = 2.0f;
  const std::int32_t room = 2 * (cornerY - EDGE_ROW_CLEARANCE);
  if ((MODE_COUNT - 1) * step > room) {
    step = room / (MODE_COUNT - 1);
    firstRow = 0.5f * static_cast<float>(MODE_COUNT - 1);
  }
  const std::int32_t q = screenWidth() / 4;
  for (std::int32_t i = 0; i < MODE_COUNT; ++i) {
    const float y = (firstRow - static_cast<float>(i)) * static_cast<float>(step);
    addItem(new MenuItemRadio(static_cast<float>(-q), y, 0.0f, &selection, i, text(MODES[i].caption), UString()));
    // Labels do not mirror by themselves: the layout sign puts the line on the radios' side.
    auto* description = new TextLabel(
        Vector3f((DESCRIPTION_INSET - static_cast<float>(q)) * layout.layoutSignF, y - DESCRIPTION_DROP, 0.0f),
        text(MODES[i].description), &fontSmall(), DESCRIPTION_COLOUR);
    description->flags = layout.alignStart;
    description->bShadow = false;
    // Dark red reads on a light plate, not on the starfield.
    description->plateColour = LIGHT_TEXT_PLATE;
    description->plateRimColour = TEXT_PLATE_RIM;
    addChild(description);
  }

  helpButton = new MenuItemButton(0.0f, static_cast<float>(-cornerY), 0.0f, text(HELP), UString());
  helpButton->setWidth(CORNER_BUTTON_WIDTH);
  addItem(helpButton);
  auto* cancel =
      new MenuItemBack(static_cast<float>(80 - cornerX), static_cast<float>(-cornerY), 0.0f, text(CANCEL), UString());
  cancel->setWidth(CORNER_BUTTON_WIDTH);
  addItem(cancel);
  nextButton =
      new MenuItemButton(static_cast<float>(cornerX - 80), static_cast<float>(-cornerY), 0.0f, text(NEXT), UString());
  nextButton->setWidth(CORNER_BUTTON_WIDTH);
  addItem(nextButton);
}

ContextStartGame::~ContextStartGame() = default;

void ContextStartGame::tickContents(double time, double dt) {
  ContextMenu::tickContents(time, dt);
  if (selection < 0 || selection >= MODE_COUNT) XAF_FATAL(u"Should not be here.");
  const GameMode& mode = MODES[selection];

  // Back from the wizard that Next opened, with the network set up: Next goes on.
  const bool bBackFromWizard = wizardDetour.isBackSetUp();
  if (nextButton->bClicked || bBackFromWizard) {
    if (nextButton->bClicked)
      XAF_LOG(formatString(u"Starting net manager for gametype %d, bFriendsGame=%d", mode.gameType,
                           mode.bFriendsGame ? 1 : 0));
    nextButton->bClicked = false;
    // A network mode needs the network set up: the wizard comes first while it is not.
    if (!mode.bNetworkGame || wizardDetour.isSetUpOrDetour()) openMode(mode);
  }

  if (helpButton && helpButton->bClicked) {
    helpButton->bClicked = false;
    push(new ContextHelp);
  }
}

void ContextStartGame::openMode(const GameMode& mode) {
  if (mode.gameType == NetRole::GAME_LOCAL) {
    // The career screen starts solo games.
    push(ScreenRegistry::create(ScreenRegistry::CAREER));
  } else if (mode.gameType == NetRole::GAME_PLAYBACK) {
    ContextGameSettings::startNetManager(NetRole::GAME_PLAYBACK, false, false);
  } else {
    push(new ContextGameSettings(mode.gameType, mode.bFriendsGame));
  }
}
