/*
 * Builds the solo-game page and turns its choices into actions. The radios write straight into the
 * page's selection and difficulty fields; each tick first applies the locking rules, then lets the
 * menu handle input, then passes a changed difficulty to the profile and acts on clicked buttons.
 * The career buttons open further screens, while Next closes the page and starts the local game,
 * clearing the saves first for a new mission.
 */
#include "career/ContextCareer.h"

#include "career/ContextCareerMedals.h"
#include "career/ContextCareerStatistics.h"
#include "career/ContextCareerUnlockables.h"
#include "frontend/ContextGameSettings.h"
#include "frontend/GameButton.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemLink.h"
#include "frontend/MenuItemRadio.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "net/XafNetwork.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor HINT_COLOUR{0xff800000u};
// The hint lines stand this far inside the radios' column and this far below a radio.
constexpr float HINT_INSET = 30.0f;
constexpr float HINT_DROP = 15.0f;
// The new-mission radio below the continue radio, and the difficulties further in and down.
constexpr float NEW_MISSION_DROP = 75.0f;
constexpr float DIFFICULTY_INSET = 80.0f;
// Measured from the continue radio like the new-mission drop, so the first level stands 75 below
// the new-mission radio and the others follow at steps of 40.
constexpr float DIFFICULTY_DROPS[ContextCareer::DIFFICULTY_COUNT] = {150.0f, 190.0f, 230.0f};
constexpr float DIFFICULTY_SCALE = 0.75f;
// Serves both as an index into difficultyRadios and as a difficulty value, so the radios must stay
// in level order.
constexpr std::int32_t TOP_DIFFICULTY = 2;
// The career box: its column stands this far inside the right margin, this wide; its buttons
// stand 24 apart beyond their own spacing.
constexpr float BOX_INSET = 160.0f;
constexpr float BOX_WIDTH = 320.0f;
constexpr float BOX_BUTTON_GAP = 24.0f;
constexpr float BOX_RAISE = 16.0f;

ProfileManager& profiles() { return *global->profileManager; }

Context* makeCareer() { return new ContextCareer; }
// Constructing this object at static initialisation ties the CAREER id to the factory above, so
// other code can ask for the screen without including this class.
const ScreenRegistry::Filler careerScreen(ScreenRegistry::CAREER, &makeCareer);

}  // namespace

ContextCareer::ContextCareer() : OptionsPage(text(SOLOTITLE)) {
  ProfileManager& profile = profiles();
  const auto s = static_cast<float>(itemSpacing);
  // The origin is the screen's centre, so this is 100 in from the left edge: a width of 800 gives
  // -300.
  const auto x0 = static_cast<float>(100 - xaf->pXafGraphics->screenWidth / 2);
  const float y0 = 2.0f * s;

  continueRadio = new MenuItemRadio(x0, y0, 0.0f, &selection, CONTINUE_MISSION, text(SOLOCONTINUEGAME), UString());
  addItem(continueRadio);
  const bool bWaveSave = profile.hasSavegame(SAVEGAME_WAVE);
  const bool bPlanetSave = profile.hasSavegame(SAVEGAME_PLANET);
  // With both kinds of save present, only the wave save's hint is shown.
  if (bWaveSave) {
    addHint(x0, y0, SOLOCONTINUEGAMEHINT1);
  } else if (bPlanetSave) {
    addHint(x0, y0, SOLOCONTINUEGAMEHINT2);
  } else {
    continueRadio->bDisabled = true;
    continueRadio->disabledHint = text(SOLOCONTINUEGAMEHINTDISABLED);
    // The field starts as CONTINUE_MISSION, so it has to move off the radio that has just been
    // disabled; otherwise Next would act on a choice the player cannot make.
    selection = NEW_MISSION;
  }
  addItem(new MenuItemRadio(x0, y0 - NEW_MISSION_DROP, 0.0f, &selection, NEW_MISSION, text(SOLONEWGAME), UString()));
  addHint(x0, y0 - NEW_MISSION_DROP, bWaveSave || bPlanetSave ? SOLONEWGAMEHINT1 : SOLONEWGAMEHINT2);

  // Loaded before the first tick, which compares this copy with the profile; left at its initial
  // 0, it would overwrite the stored level.
  difficulty = profile.getDifficulty();
  for (std::int32_t level = 0; level < DIFFICULTY_COUNT; ++level) {
    // The level is the value the radio writes into difficulty and also the offset into two runs of
    // text keys, which must therefore be consecutive.
    auto* radio = new MenuItemRadio(x0 + DIFFICULTY_INSET, y0 - DIFFICULTY_DROPS[level], 0.0f, &difficulty, level,
                                    text(ENUMDIFFICULTY0 + level), text(DIFFICULTY0HINT + level));
    radio->baseScale = DIFFICULTY_SCALE;
    addItem(radio);
    difficultyRadios[static_cast<std::size_t>(level)] = radio;
  }

  const auto right = static_cast<float>(cornerX);
  // Cut to a whole number so the column starts on a whole coordinate. With a spacing of 50, b is
  // 125, the five entries stand at 75, 25, -25, -75 and -125, and the box is placed at -9, which
  // is 16 above the third entry.
  const auto b = static_cast<float>(static_cast<std::int32_t>(2.5f * s));
  careerBox = new GameButton(right - BOX_INSET, b - 3.0f * s + BOX_RAISE, 0.0f, BOX_WIDTH,
                             s + 4.0f * (s + BOX_BUTTON_GAP), false, text(MYCAREER));
  addChild(careerBox);
  const float column = right - BOX_INSET;
  // The box holds its buttons; the screen's navigation reaches them.
  auto addToBox = [&](MenuItemButton* button) {
    careerBox->addChild(button);
    addNavigationItem(button);
    return button;
  };
  medalsButton = addToBox(new MenuItemButton(column, b - s, 0.0f, text(MEDALS), UString()));
  statisticsButton = addToBox(new MenuItemButton(column, b - 2.0f * s, 0.0f, text(STATISTICS), UString()));
  unlockablesButton = addToBox(new MenuItemButton(column, b - 3.0f * s, 0.0f, text(UNLOCKABLES), UString()));
  uploadButton = addToBox(new MenuItemButton(column, b - 4.0f * s, 0.0f, text(UPLOADCAREER), text(UPLOADCAREERHINT)));
  worldWideLink = new MenuItemLink(column, b - 5.0f * s, 0.0f, text(WORLDWIDECAREERS), text(WORLDWIDECAREERSHINT));
  // The address is put together once, when the page is built; a web service base that changes
  // later does not reach an open page.
  worldWideLink->url = xaf->pXafNetwork->getWebServiceBase() + CAREER_TABLE_PATH;
  addToBox(worldWideLink);

  addBackItem();
  nextButton = new MenuItemButton(right - 80.0f, static_cast<float>(-cornerY), 0.0f, text(NEXT), UString());
  nextButton->setWidth(CORNER_BUTTON_WIDTH);
  addItem(nextButton);
}

ContextCareer::~ContextCareer() = default;

void ContextCareer::addHint(float x, float y, std::int32_t textKey) {
  const ReadingOrderLayout& layout = sharedState().readingOrderLayout;
  // The inset is added before the sign is applied, so mirroring keeps the hint on the inner side:
  // x = -300 gives -270, or 270 when the sign is -1.
  auto* hint = new TextLabel(Vector3f((x + HINT_INSET) * layout.layoutSignF, y - HINT_DROP, 0.0f), text(textKey),
                             &fontSmall(), HINT_COLOUR);
  hint->flags = layout.alignStart;
  hint->bShadow = false;
  // Dark red reads on a light plate, not on the starfield.
  hint->plateColour = LIGHT_TEXT_PLATE;
  hint->plateRimColour = TEXT_PLATE_RIM;
  addChild(hint);
}

void ContextCareer::tickContents(double time, double dt) {
  // Before the menu ticks, so that a greyed radio cannot be clicked.
  for (MenuItemRadio* radio : difficultyRadios) radio->bDisabled = selection != NEW_MISSION;
  MenuItemRadio& top = *difficultyRadios[TOP_DIFFICULTY];
  // Cleared on every tick so that the locked message disappears once the option is on.
  top.disabledHint.clear();
  ProfileManager& profile = profiles();
  if (!profile.isUnlockableOptionOn(UNLOCKABLE_DIFFICULTY_2)) {
    top.bDisabled = true;
    top.disabledHint = text(FEATURELOCKED);
    // A stored level 2 is lowered as well, not just a clicked one; the comparison further down
    // then writes the 1 back to the profile.
    if (difficulty > 1) difficulty = 1;
  }
  // The radios change selection and difficulty in this call, so the comparison after it sees a
  // click in the same tick. A new selection greys or opens the difficulty radios only on the next
  // tick.
  OptionsPage::tickContents(time, dt);
  if (difficulty != profile.getDifficulty()) profile.setDifficulty(difficulty);

  if (takeClick(medalsButton)) pushScreen(new ContextCareerMedals);
  if (takeClick(statisticsButton)) pushScreen(new ContextCareerStatistics);
  if (takeClick(unlockablesButton)) pushScreen(new ContextCareerUnlockables);
  // The second condition resumes the upload when the player returns from the network wizard,
  // without another click. The inner test then decides between opening the upload screen and
  // taking the detour.
  if (takeClick(uploadButton) || uploadDetour.isBackSetUp())
    if (uploadDetour.isSetUpOrDetour()) pushScreen(ScreenRegistry::create(ScreenRegistry::CAREER_UPLOAD));
  if (takeClick(nextButton)) startGame();
}

void ContextCareer::startGame() {
  bFinished = true;
  // The saves are cleared before the game is started, so a new mission finds none to resume. For a
  // continued mission they are left alone, because the game loads from them.
  if (selection == NEW_MISSION)
    for (std::int32_t kind = 0; kind < SAVEGAME_KIND_COUNT; ++kind) profiles().clearSavegame(kind);
  ContextGameSettings::startNetManager(NetRole::GAME_LOCAL, false, false);
}
