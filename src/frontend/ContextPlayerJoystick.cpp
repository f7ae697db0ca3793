/*
 * Edits one player's joystick slot and button bindings directly in the configuration, and settles
 * a clash over the slot when the page closes for good. The player number, 1 or 2, selects index 0
 * or 1 of each configuration array.
 */
#include "frontend/ContextPlayerJoystick.h"

#include <array>

#include "core/ErrorManager.h"
#include "frontend/MenuItemKey.h"
#include "frontend/MenuItemTextChoice.h"
#include "generated/TextKey.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr std::int32_t ROW_WIDTH = 192;

// The display names of the four joystick slots, attached or free.
std::vector<UString> nameJoysticks() {
  std::vector<UString> names;
  for (std::int32_t slot = 0; slot < XafInput::MAX_JOYSTICKS; ++slot)
    names.push_back(xaf->pXafInput ? xaf->pXafInput->getJoystickName(slot) : UString());
  return names;
}

}  // namespace

ContextPlayerJoystick::ContextPlayerJoystick(std::int32_t player)
    : OptionsPage(text(player == 1 ? CONTROLS1 : CONTROLS2)), player(player), joystickNames(nameJoysticks()) {
  XAF_ASSERT(player == 1 || player == 2);
  GameConfiguration& config = options();
  const std::size_t p = static_cast<std::size_t>(player - 1);
  // The item receives the address of joystickNames, so the list is a member that lives as long as
  // the page. It is filled once, at construction.
  addItem(new MenuItemTextChoice(0.0f, rows(2), 0.0f, &config.joystickNumber[p], 0, XafInput::MAX_JOYSTICKS - 1,
                                 &joystickNames, text(DEVICE_JOYSTICK), UString()));
  auto binding = [this](float y, std::int32_t* field, std::int32_t caption) {
    auto* item = new MenuItemKey(0.0f, y, 0.0f, field, text(caption), UString());
    item->setWidth(ROW_WIDTH);
    addItem(item);
  };
  binding(0.0f, &config.joystickFire[p], CONTROLSFIRE);
  binding(rows(-1), &config.joystickMissile[p], CONTROLSALTFIRE);
  binding(rows(-3), &config.joystickMenu[p], CONTROLSINGAMEMENU);
  addBackItem();
}

void ContextPlayerJoystick::onDeactivate(bool bFinal) {
  OptionsPage::onDeactivate(bFinal);
  // While the page is only covered by another screen, a shared slot is left alone.
  if (!bFinal) return;
  std::array<std::int32_t, GameConfiguration::PLAYERS>& number = options().joystickNumber;
  if (number[0] != number[1]) return;
  std::int32_t& other = number[player == 1 ? 1 : 0];
  // The player being edited keeps the choice and the other moves on one slot. With four slots, a
  // clash on 1 moves the other to 2, and a clash on 3 wraps to 0.
  other = (other + 1) % XafInput::MAX_JOYSTICKS;
}
