/*
 * Collects a name one UTF-16 unit at a time and adds a profile when it is accepted. In a tick the
 * menu runs first, and a pressed grid key leaves its value in gridCharacter, which goes before the
 * keyboard's character; from there both sources share one path. The label is then rebuilt from the
 * name, and OK is judged last, on the name as it now stands. The name and a waiting half pair live
 * in the dialog and not in its widgets, so a change of input mode can replace the widgets without
 * losing text.
 */
#include "frontend/ContextEnterName.h"

#include <utility>

#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "frontend/DialogFrame.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemNameEdit.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr char16_t BACKSPACE = 8;
constexpr char16_t ENTER = 13;
constexpr char16_t SPACE = 0x20;
// The font's left-arrow icon: the grid's backspace key.
constexpr char16_t BACKSPACE_GLYPH = 3;
constexpr UColor WHITE{0xffffffffu};
constexpr float DIALOG_WIDTH = 640.0f;
constexpr std::int32_t OK_WIDTH = 160;
constexpr std::int32_t NAME_WIDTH = 600;

// The grid: 26 letters in rows of 7 keys, 74 apart and 72 wide, then space and backspace at the
// end of the last row.
constexpr std::int32_t LETTERS = 26, KEYS_PER_ROW = 7;
constexpr float KEY_PITCH = 74.0f, ROW_PITCH = 50.0f, FIRST_ROW_Y = 50.0f;
constexpr std::int32_t KEY_WIDTH = 72;

// The heights that differ between the two layouts. With the grid the name moves up to 150 and OK
// down to -150, leaving room for the key rows at 50, 0, -50 and -100.
struct Layout {
  float dialogHeight;
  float nameY;
  float okY;
};
constexpr Layout GRID_LAYOUT{400.0f, 150.0f, -150.0f};
constexpr Layout KEYBOARD_LAYOUT{256.0f, 50.0f, -80.0f};

UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

bool isHighSurrogate(char16_t c) { return c >= 0xd800 && c <= 0xdbff; }
bool isLowSurrogate(char16_t c) { return c >= 0xdc00 && c <= 0xdfff; }

}  // namespace

// Looks at a single unit. Return is below the space and so refused, which keeps an accepting Enter
// out of the name.
bool ContextEnterName::isRefusedCharacter(char16_t c) {
  return c < SPACE || (c >= 0x200b && c <= 0x200f) ||  // zero-width space, joiners, direction marks
         (c >= 0x202a && c <= 0x202e) ||               // direction embeddings and overrides
         (c >= 0x2066 && c <= 0x2069);                 // direction isolates
}

ContextEnterName::ContextEnterName(bool bNewPlayer) {
  bAutoDelete = true;
  bClosable = bNewPlayer;
  bNavigation = false;
  playSound(u"pop");
  buildLayout();
}

ContextEnterName::~ContextEnterName() = default;

void ContextEnterName::buildLayout() {
  // This deletes the widgets okButton and nameLabel point to, so both must be assigned again below
  // before the next tick uses them.
  deleteChildren();
  const bool bGrid = xaf->pXafInput->inputMode == INPUT_MODE_KEYS;
  const Layout& layout = bGrid ? GRID_LAYOUT : KEYBOARD_LAYOUT;
  addChild(new DialogFrame(0.0f, 0.0f, 0.0f, DIALOG_WIDTH, layout.dialogHeight, true, text(ENTERYOURNAME)));
  nameLabel = new TextLabel(Vector3f(0.0f, layout.nameY, 0.0f), UString(), &fontLarge(), WHITE);
  nameLabel->bShadow = false;
  addChild(nameLabel);
  okButton = new MenuItemButton(0.0f, layout.okY, 0.0f, text(OK), UString());
  okButton->setWidth(OK_WIDTH);
  addItem(okButton);
  if (!bGrid) return;

  auto addKey = [this](float x, float y, char16_t value, const UString& caption) {
    auto* key = new MenuItemNameEdit(x, y, 0.0f, &gridCharacter, value, caption, UString());
    key->setWidth(KEY_WIDTH);
    addItem(key);
  };
  // Column 3 is the centre. The letter a (0) lands at x -222, y 50, and z (25) in column 4 of row
  // 3, at x 74, y -100. That leaves columns 5 and 6 of the last row for space and backspace.
  for (std::int32_t i = 0; i < LETTERS; ++i) {
    const char16_t letter = static_cast<char16_t>(u'a' + i);
    addKey(static_cast<float>(i % KEYS_PER_ROW - 3) * KEY_PITCH,
           FIRST_ROW_Y - static_cast<float>(i / KEYS_PER_ROW) * ROW_PITCH, letter, formatString(u"%c", letter));
  }
  const float lastRowY = FIRST_ROW_Y - 3.0f * ROW_PITCH;
  addKey(2.0f * KEY_PITCH, lastRowY, SPACE, u" ");
  addKey(3.0f * KEY_PITCH, lastRowY, BACKSPACE, UString(1, BACKSPACE_GLYPH));
}

void ContextEnterName::onInputModeChange() {
  ContextMenu::onInputModeChange();
  buildLayout();
}

void ContextEnterName::takeCharacter(char16_t c) {
  // Half a pair is never kept: the first half waits for the second, and goes when anything else
  // comes instead.
  const char16_t high = std::exchange(pendingHighSurrogate, 0);
  if (isHighSurrogate(c)) {
    pendingHighSurrogate = c;
    return;
  }
  if (isLowSurrogate(c)) {
    // A pair needs room for two units: with 15 of 16 used it is dropped, though one more plain
    // character still fits. A second half with no first half waiting is dropped too.
    if (high == 0 || name.size() + 2 > MAX_NAME_LENGTH) return;
    playSound(u"pop");
    name += high;
    name += c;
    return;
  }
  if (name.size() >= MAX_NAME_LENGTH || isRefusedCharacter(c)) return;
  playSound(u"pop");
  name += c;
}

void ContextEnterName::tickContents(double total, double dt) {
  // Cleared before the menu ticks, so that a grid key counts only in the tick it is pressed.
  gridCharacter = 0;
  ContextMenu::tickContents(total, dt);
  const char16_t ch = gridCharacter != 0 ? gridCharacter : xaf->pXafInput->typedChar;

  if (ch == BACKSPACE) {
    // A waiting first half goes as well, or a second half typed after the deletion would be joined
    // to it.
    pendingHighSurrogate = 0;
    if (!name.empty()) {
      playSoundAtFrequency(u"pop", 2.0f);
      // A character outside the basic plane goes whole.
      const bool bPair = name.size() >= 2 && isLowSurrogate(name.back()) && isHighSurrogate(name[name.size() - 2]);
      name.resize(name.size() - (bPair ? 2 : 1));
    }
  } else if (ch != 0) {
    takeCharacter(ch);
  }

  // The name is centred without its caret, so it does not move as the caret blinks.
  const bool bCaretVisible = static_cast<std::int64_t>(total * 8.0) % 2 == 0;
  nameLabel->text = name;
  nameLabel->flags = TEXT_LEFT | TEXT_GDI;
  // The scale goes back to full before fitting, so the fit does not build on the one left by the
  // last tick.
  nameLabel->setScale(1.0f, 1.0f, 1.0f);
  nameLabel->fitWidth(NAME_WIDTH);
  // The extent is measured unscaled, hence the scale in the next step: a width of 800 at scale
  // 0.75 covers 600 units, and the left-aligned label starts at -300.
  const float width = fontLarge().getTextExtent(false, nullptr, nameLabel->flags, name).width;
  nameLabel->setPosition(-(nameLabel->scale.x * width * 0.5f), nameLabel->position.y, nameLabel->position.z);
  // The time multiplied by 8 and cut to a whole number changes every 0.125 s, so the caret shows
  // for one such step and hides for the next.
  if (bCaretVisible) nameLabel->text += u'_';

  // The trimmed copy only decides whether there is a name at all. Spaces alone keep OK disabled,
  // while a real name is stored with the spaces typed around it.
  UString trimmed = name;
  trim(trimmed);
  okButton->bDisabled = trimmed.empty();
  // The click is taken even when OK is disabled, so that it cannot linger and accept a name typed
  // later.
  const bool bOkClicked = std::exchange(okButton->bClicked, false);
  if (!okButton->bDisabled && (bOkClicked || ch == ENTER)) {
    global->profileManager->addProfile(name);
    global->gameConfiguration->bInGameHelp = true;
    bFinished = true;
  }
}

void ContextEnterName::renderContents() {
  if (auto* below = static_cast<Context*>(prev)) below->draw();
  Context::renderContents();
}
