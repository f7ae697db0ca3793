#pragma once
// What the network roles read of the keyboard: a client's emergency exit (Control+Alt+X) and the
// fast-forward key of a recording's playback (F11). The engine hands its input service in through
// the network module; tests script the keys.

class NetInput {
 public:
  // DirectInput scan codes of the keys the roles read.
  static constexpr int KEY_X = 0x2D;
  static constexpr int KEY_F11 = 0x57;
  // The modifier state of Control and Alt held without Shift.
  static constexpr int MODIFIERS_CONTROL_ALT = 4;

  virtual ~NetInput() = default;
  // 0 none, 1 Shift, 2 Control, 3 Alt, 4 Control+Alt, 5 Control+Shift, 6 Shift+Alt, 7 all three.
  virtual int getModifierState() const = 0;
  // Whether the key is down in this frame.
  virtual bool isKeyDown(int keyCode) const = 0;
  // Whether the key was down in the previous frame.
  virtual bool wasKeyDown(int keyCode) const = 0;
};
