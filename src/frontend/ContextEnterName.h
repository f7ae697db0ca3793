#pragma once
// The dialog that asks for a new player's name, over the screen below it: opened by the players
// screen's Add, or by itself at the first start, when it cannot be left without a name. The name
// is typed on the keyboard; with keys, a joystick or touch (input mode 2) a grid of letter keys,
// space and backspace shows as well. OK (or Enter) adds a profile with the name as typed.
//
// Names are shown to other players and uploaded, so the dialog takes no character that could
// hide or reorder text (controls, zero-width marks, direction marks, embeddings and isolates), and
// a character outside the basic plane only whole: a surrogate pair that the length limit would
// split, or half a pair, is dropped.

#include <cstdint>

#include "core/UString.h"
#include "frontend/ContextMenu.h"

class MenuItemButton;
class TextLabel;

class ContextEnterName : public ContextMenu {
 public:
  // The longest name, in UTF-16 units.
  static constexpr std::size_t MAX_NAME_LENGTH = 16;

  // Whether the dialog refuses the character in a name: the controls below the space and the
  // characters that hide or reorder text.
  static bool isRefusedCharacter(char16_t c);

  // bNewPlayer: opened by Add, and so closable by Escape. Without navigation, plays "pop" and
  // builds the layout of the input mode.
  explicit ContextEnterName(bool bNewPlayer);
  ~ContextEnterName() override;

  // Deletes every child and builds the layout of the current input mode again.
  void buildLayout();

  // --- operations replaced ---
  // Back to pointer navigation in input mode 2; then the layout anew, keeping the name.
  void onInputModeChange() override;
  // The grid key or typed character into the name, the label with its caret, OK, and the accept.
  void tickContents(double time, double dt) override;
  // The screen below, then the dialog's children; no navigation markers.
  void renderContents() override;

  // --- fields, in their documented order ---
  MenuItemButton* okButton = nullptr;  // a child
  TextLabel* nameLabel = nullptr;      // a child
  UString name;                        // typed so far
  char16_t gridCharacter = 0;          // the grid key pressed in this tick; 0 none
  // The first half of a surrogate pair, waiting for its second half.
  char16_t pendingHighSurrogate = 0;

 private:
  // Takes one character typed or pressed on the grid (not backspace).
  void takeCharacter(char16_t c);
};
