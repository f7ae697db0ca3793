#pragma once
// One player's joystick: which of the four joysticks steers the player (attached or not), and
// its fire, missile and in-game menu buttons. When the player leaves it sharing a joystick with
// the other player, the other player moves on to the next joystick: the player whose screen it
// was keeps the one just chosen.

#include <cstdint>
#include <vector>

#include "core/UString.h"
#include "frontend/OptionsPage.h"

class ContextPlayerJoystick : public OptionsPage {
 public:
  // player: 1 or 2.
  explicit ContextPlayerJoystick(std::int32_t player);

  // On the final leave, moves the other player to (index + 1) mod 4 when both use one joystick.
  void onDeactivate(bool bFinal) override;

  std::int32_t player;
  std::vector<UString> joystickNames;  // "(n) name" or "(n) --" for each of the four slots
};
