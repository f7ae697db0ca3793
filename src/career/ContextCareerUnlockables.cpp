/*
 * Shows one Off/On row per unlockable and keeps the profile in step with the rows. The constructor
 * copies each option from the profile into options and hands addRow the address of that copy, so a
 * row edits the copy and not the profile. On each tick the base page runs first, and then any copy
 * that differs is carried back to the profile.
 */
#include "career/ContextCareerUnlockables.h"

#include "frontend/MenuItemTextChoice.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/Global.h"
#include "render/MultiLineLabel.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor PARAGRAPH_COLOUR{0xffff8080u};
// Each unlockable's caption key is this plus twice its index, its hint the key after.
constexpr std::int32_t FIRST_CAPTION = UNLOCKABLEDIFFICULTY2;

ProfileManager& profiles() { return *global->profileManager; }

}  // namespace

ContextCareerUnlockables::ContextCareerUnlockables() : OptionsPage(text(CAREERUNLOCKABLES)) {
  const std::int32_t s = itemSpacing;
  // The paragraph hangs from its bottom right corner, just above the bottom row's baseline.
  TextLabel paragraph(Vector3f(static_cast<float>(cornerX), static_cast<float>(-cornerY - s / 2), 0.0f),
                      text(UNLOCKABLESDESC), &fontSmall(), PARAGRAPH_COLOUR);
  paragraph.bShadow = false;
  paragraph.flags |= TEXT_RIGHT | TEXT_BOTTOM;
  addChild(new MultiLineLabel(paragraph, xaf->pXafGraphics->screenWidth / 4));
  addBackItem();

  ProfileManager& profile = profiles();
  for (std::int32_t i = 0; i < UNLOCKABLE_COUNT; ++i) {
    const auto index = static_cast<std::size_t>(i);
    options[index] = profile.isUnlockableOptionOn(i) ? 1 : 0;
    // With s as the spacing, row 0 stands at 3 * s, row 3 at 0 and row 6 at -3 * s, so the rows
    // run downwards around the centre. The row keeps a pointer into options, which lives as long
    // as the page.
    switches[index] = addRow(Vector3f(ROW_X, static_cast<float>((3 - i) * s), 0.0f), &options[index],
                             !profile.isUnlocked(i), text(FIRST_CAPTION + 2 * i), text(FIRST_CAPTION + 2 * i + 1));
  }
}

void ContextCareerUnlockables::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  ProfileManager& profile = profiles();
  for (std::int32_t i = 0; i < UNLOCKABLE_COUNT; ++i) {
    const bool bOn = options[static_cast<std::size_t>(i)] != 0;
    // Only a difference is written, so a tick without a change does not call the setter.
    if (bOn != profile.isUnlockableOptionOn(i)) profile.setUnlockableOption(i, bOn);
  }
}

MenuItemTextChoice* ContextCareerUnlockables::addRow(const Vector3f& position, std::int32_t* option, bool bLocked,
                                                     const UString& caption, const UString& hint) {
  auto* item = new MenuItemTextChoice(position.x, position.y, position.z, option, 0, 1, OFF, caption, hint);
  item->setWidth(ROW_WIDTH);
  item->bDisabled = bLocked;
  item->disabledHint = text(FEATURELOCKED);
  addItem(item);
  return item;
}
