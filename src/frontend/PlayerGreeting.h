#pragma once
// The main menu's greeting: "Hello, <name>!" in the current profile's name, with a line under it
// that says how to change players (click or tap, by the input mode). A press on the greeting opens
// the players screen; while the current profile has no name, the name dialog of a first player
// covers the menu until one is entered.
//
// The greeting is reached by keyboard and joystick like a menu item, at its one navigation point.

#include <cstdint>

#include "core/UColor.h"
#include "frontend/NavigableItem.h"

class TextLabel;

class PlayerGreeting : public NavigableItem {
 public:
  // The greeting is hovered within this box around its label (world units of the menu): from
  // HALF_WIDTH left of the label's x to just short of HALF_WIDTH right of it, and from the label's
  // y down to just above BOX_HEIGHT below it.
  static constexpr float HALF_WIDTH = 100.0f;
  static constexpr float BOX_HEIGHT = 36.0f;
  static constexpr UColor HOVER_COLOUR{0xffffffffu};
  static constexpr UColor NORMAL_COLOUR{0xffff8080u};

  // Both labels; the hint of the current input mode.
  PlayerGreeting();

  // The hint label's text for the current input mode: tap with keys, joystick or touch, click
  // otherwise.
  void updateHint();
  // Whether a pointer at a world point of the menu is on the greeting.
  bool isHovered(const Vector3f& pointer) const;

  // --- operations replaced ---
  // The greeting's text, the children, the hover colour, a press that opens the players screen,
  // and the first player's name dialog while the current profile has none.
  void tick(double time, double dt) override;
  // The two labels; the greeting has no skin of its own.
  void render() override;
  // The hint follows the input mode.
  void onInputModeChange() override;
  // The greeting label's position lowered by half its font's height, in pointer coordinates.
  Vector3f getNavigationPoint(std::int32_t i) override;

  // --- fields ---
  TextLabel* greetingLabel;  // a child
  TextLabel* hintLabel;      // a child
};
