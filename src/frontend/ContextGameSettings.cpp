/*
 * Lets the player set up a network game and then hands over to the net manager. The constructor
 * chooses the rows from the game type and the friends flag; they edit the configuration or this
 * screen's own copies through pointers. A tick updates Next, runs the menu, stores a changed
 * difficulty and only then looks at the buttons. That order matters, because Next may finish this
 * screen and start the net manager, and the difficulty has to be in the profile by then.
 */
#include "frontend/ContextGameSettings.h"

#include "core/NetAddress.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/GameButton.h"
#include "frontend/KeywordEntryItem.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MenuItemTextChoice.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/GameGlobal.h"
#include "render/ScreenRegistry.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

namespace {

constexpr UColor WHITE{0xffffffffu};
constexpr std::int32_t KEYWORD_MAX_LENGTH = 15;
// The advanced-options group and the box inside it.
constexpr float GROUP_WIDTH = 320.0f, GROUP_HEIGHT = 160.0f;
constexpr float IGNORE_ONGOING_X = -103.0f;
constexpr std::int32_t SEARCH_RANGE_MAX = 2;

UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

void push(Context* screen) { global->contextManager->push(screen); }

}  // namespace

ContextGameSettings::ContextGameSettings(std::int32_t gameType, bool bFriendsGame)
    : gameType(gameType), bFriendsGame(bFriendsGame) {
  bAutoDelete = true;
  underlay = global->backgroundContext;
  GameConfiguration& options = *global->gameConfiguration;
  ProfileManager& profiles = *global->profileManager;
  const float s = static_cast<float>(itemSpacing);

  auto* title =
      new TextLabel(Vector3f(0.0f, static_cast<float>(cornerY), 0.0f), text(NETOPTIONSTITLE), &fontLarge(), WHITE);
  title->flags |= TEXT_VCENTRE;
  addChild(title);

  const bool bTopDifficulty = profiles.isUnlockableOptionOn(UNLOCKABLE_DIFFICULTY_2);
  // A stored difficulty of 2 would lie outside the row's range of 0 to 1 while the top one is
  // locked, so the profile itself is lowered to 1 before the row's copy is taken.
  if (!bTopDifficulty && profiles.getDifficulty() > 1) profiles.setDifficulty(1);
  difficulty = profiles.getDifficulty();
  addItem(new MenuItemTextChoice(0.0f, 2.0f * s, 0.0f, &difficulty, 0, bTopDifficulty ? 2 : 1, ENUMDIFFICULTY0,
                                 text(NETOPTIONSDIFFICULTY), text(NETOPTIONSDIFFICULTYHINT)));

  // Other game types get neither a keyword, a range nor the wizard. The wizard button is made only
  // in this branch, which is why the tick tests its pointer first.
  if (gameType == NetRole::GAME_INTERNET) {
    if (bFriendsGame) {
      addItem(new KeywordEntryItem(Vector3f(0.0f, s, 0.0f), &options.gameKeyword, KEYWORD_MAX_LENGTH,
                                   text(NETOPTIONSKEYWORD), text(NETOPTIONSKEYWORDHINT)));
    } else {
      // A framed group, not a navigation item itself; the box inside it is one.
      auto* group = new GameButton(0.0f, -2.0f * s, 0.0f, GROUP_WIDTH, GROUP_HEIGHT, false, text(ADVANCEDOPTIONS));
      addChild(group);
      auto* ignoreOngoing = new MenuItemCheckbox(IGNORE_ONGOING_X, -2.0f * s, 0.0f, &bIgnoreOngoingGames,
                                                 text(NETOPTIONSDONOTMATCH), text(NETOPTIONSDONOTMATCHHINT));
      ignoreOngoing->captionLocation = MenuItem::CAPTION_RIGHT;
      group->addChild(ignoreOngoing);
      // The box is a child of the group and so does not go through addItem; it has to be entered
      // for navigation separately.
      addNavigationItem(ignoreOngoing);
      addItem(new MenuItemTextChoice(0.0f, s, 0.0f, &options.searchRange, 0, SEARCH_RANGE_MAX, ENUMNETRANGE0,
                                     text(NETOPTIONSRANGE), text(NETOPTIONSRANGEHINT)));
    }
    wizardButton = new MenuItemButton(0.0f, static_cast<float>(-cornerY), 0.0f, text(NETWORKWIZARDDOTS), UString());
    addItem(wizardButton);
  }

  // Back and Next mirror each other about the centre: a cornerX of 400 puts them at -320 and 320.
  // Going back does not undo edits, since the tick has already stored the difficulty and nothing
  // here restores the rest.
  auto* back =
      new MenuItemBack(static_cast<float>(80 - cornerX), static_cast<float>(-cornerY), 0.0f, text(BACK), UString());
  back->setWidth(CORNER_BUTTON_WIDTH);
  addItem(back);
  nextButton =
      new MenuItemButton(static_cast<float>(cornerX - 80), static_cast<float>(-cornerY), 0.0f, text(NEXT), UString());
  nextButton->setWidth(CORNER_BUTTON_WIDTH);
  addItem(nextButton);
}

ContextGameSettings::~ContextGameSettings() = default;

void ContextGameSettings::tickContents(double time, double dt) {
  GameConfiguration& options = *global->gameConfiguration;
  // Before the menu ticks, so that a disabled Next cannot be clicked.
  if (bFriendsGame) nextButton->bDisabled = options.gameKeyword.retrieve().empty();
  ContextMenu::tickContents(time, dt);

  ProfileManager& profiles = *global->profileManager;
  // The row edits only the local copy. Comparing first means the profile is written on a change
  // and not on every tick.
  if (difficulty != profiles.getDifficulty()) profiles.setDifficulty(difficulty);

  if (wizardButton && wizardButton->bClicked) {
    // The flag is cleared before the push, so that one click does not open the wizard again on a
    // later tick.
    wizardButton->bClicked = false;
    push(ScreenRegistry::create(ScreenRegistry::NETWORK_WIZARD));
  }

  if (nextButton->bClicked) {
    nextButton->bClicked = false;
    // An address equal to the default one counts as not set. Only internet games need it; other
    // types go straight on. This screen is not finished here, so the player comes back to it after
    // the message.
    if (gameType == NetRole::GAME_INTERNET && options.masterServer == NetAddress()) {
      // No master server has ever answered the wizard: there is nobody to match with.
      auto* box = new ContextMessageBox;
      box->text = text(NETGAMESUNAVAILABLE);
      // The text is set first because the box is built from it.
      box->build();
      push(box);
    } else {
      // Closing the net manager goes back to the game-mode screen.
      bFinished = true;
      startNetManager(gameType, bFriendsGame, bIgnoreOngoingGames);
    }
  }
}

// Works from its parameters alone, which hide the fields of the same names, so the caller must
// pass the values it wants used.
void ContextGameSettings::startNetManager(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
  Context* netManager = ScreenRegistry::createNetManager(gameType, bFriendsGame, bDoNotMatch);
  // The net manager clears the field itself when it goes.
  gameGlobal()->netManager = netManager;
  // Pushed only after the global pointer is set, so that code run from here on can already find
  // the net manager through it.
  push(netManager);
}
