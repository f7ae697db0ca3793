/*
 * The dead zone bar edits the configuration's field in place, between 0 and 24, and the final
 * deactivation hands the configuration on to the engine. The two player buttons are polled after
 * the base tick, each opening the same screen class with its player number.
 */
#include "frontend/ContextJoystickOptions.h"

#include "frontend/ContextControls.h"
#include "frontend/ContextPlayerJoystick.h"
#include "frontend/MenuItemBar.h"
#include "frontend/MenuItemButton.h"
#include "generated/TextKey.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"

namespace {

constexpr std::int32_t MAX_DEAD_ZONE = 24;

}  // namespace

ContextJoystickOptions::ContextJoystickOptions() : OptionsPage(ContextControls::joystickDeviceTitle()) {
  addItem(new MenuItemBar(0.0f, rows(1), 0.0f, &options().joystickDeadZone, 0, MAX_DEAD_ZONE, text(JOYSTICKDEADZONE),
                          UString()));
  // Row 0 stays empty, which sets the buttons at rows -1 and -2 apart from the bar at row 1.
  player1 = new MenuItemButton(0.0f, rows(-1), 0.0f, text(CONTROLS1), UString());
  addItem(player1);
  player2 = new MenuItemButton(0.0f, rows(-2), 0.0f, text(CONTROLS2), UString());
  addItem(player2);
  addBackItem();
}

void ContextJoystickOptions::onDeactivate(bool bFinal) {
  OptionsPage::onDeactivate(bFinal);
  // A deactivation that is not final applies nothing, as the screen is still in use.
  if (bFinal) global->applyConfiguration(-1, -1);
}

void ContextJoystickOptions::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  if (takeClick(player1)) pushScreen(new ContextPlayerJoystick(1));
  if (takeClick(player2)) pushScreen(new ContextPlayerJoystick(2));
}
