#pragma once
// The engine's input service. Once per ticking turn it reads the keyboard and up to four game
// controllers into one table of input codes with their current and previous down states, takes
// over the mouse buttons, wheel and pointer contacts that the window messages brought since the
// last turn, and maps the pointer into screen units. It also keeps key repeat, the modifier
// combination, the last typed character and the input mode, whose changes every engine object
// hears.
//
// Input codes: 0 no key; 1-255 keyboard scan codes (DIK_); 256-447 four joystick slots of 48 codes
// (+0 up, +1 down, +2 left, +3 right, +16..+47 buttons 0-31); 448-455 the mouse directions and
// buttons, which only carry names. A code is down when bit 7 of its state byte is set.

#include <array>
#include <cstdint>
#include <memory>

#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"
#include "platform/InputSystem.h"
#include "platform/WindowMessage.h"

class MemoryIniFile;
class TouchContact;
class XafInputHost;

enum InputMode : std::int32_t {
  // The pointer follows the system mouse; the left button makes contacts.
  INPUT_MODE_MOUSE = 1,
  // Keys, joystick or touch: the pointer follows the first contact or stays where code puts it.
  INPUT_MODE_KEYS = 2,
};

class XafInput {
  XAF_DECLARE_ROOT_CLASS(XafInput)

 public:
  static constexpr int NUM_INPUT_CODES = 456;
  static constexpr int JOYSTICK_CODES = 256;
  static constexpr int CODES_PER_JOYSTICK = 48;
  static constexpr int JOYSTICK_BUTTON_OFFSET = 16;
  static constexpr int MOUSE_CODES = 448;
  static constexpr int MAX_JOYSTICKS = 4;
  static constexpr int MOUSE_BUTTONS = 4;
  // The range the axes are set to.
  static constexpr platform::LONG AXIS_RANGE = 1000;

  // Reads the section "XafInput" of the user configuration (writing missing keys with their
  // defaults), opens the input system, the keyboard and the game controllers. A failing set-up
  // call ends the program.
  XafInput(XafInputHost& host, MemoryIniFile& configuration);
  // Unacquires and releases every device, then the input system; deletes the contacts.
  virtual ~XafInput();
  XafInput(const XafInput&) = delete;
  XafInput& operator=(const XafInput&) = delete;

  // On the step from running to paused: drops every contact and the mouse buttons.
  virtual void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode);

  // ---- Once per ticking turn ---------------------------------------------------------------------
  // Reads every device, steps the contacts and maps the pointer.
  void poll();
  // The engine turn forgets the typed character at its very end.
  void clearTypedChar() {
    typedChar = 0;
    bTypedCharExtended = false;
  }
  // A screen comes up: it takes no character typed before, nor any that a key already down then
  // types (a held key's repeats). The character of this turn goes, and the window forgets the rest.
  void forgetTyping();

  // ---- Codes -------------------------------------------------------------------------------------
  // Out-of-range codes read as up.
  bool isKeyDown(std::int32_t code) const;
  bool wasKeyPressed(std::int32_t code) const;
  bool wasKeyReleased(std::int32_t code) const;
  // The lowest code that went down in this turn, or 0 when none did (code 0 names no key).
  std::int32_t firstPressedCode() const;
  // The code newly pressed in this turn, or the held one again once the repeat timer ran out; 0
  // for none. Every call in one turn gives the same answer.
  std::int32_t getKeyPressed();

  // ---- Pointer -----------------------------------------------------------------------------------
  // Switches the input mode, tells every engine object and places the pointer again.
  void setInputMode(std::int32_t mode);
  // Puts the pointer at (x, y, z) in screen units; in mouse mode the system cursor follows.
  void setMousePosition(float x, float y, float z);
  // How far (squared, in the screen's plane) the pointer stands from where code last put it.
  float pointerDistanceSquaredFromPlaced() const;
  // The pointer to the centre of the screen, then the keys mode.
  void centerPointer();
  // A contact at the pointer that is pressed next turn and released the turn after.
  void simulateClick();

  // ---- Contacts ----------------------------------------------------------------------------------
  // The n-th contact from the oldest along the raw sibling chain; null when there is none.
  TouchContact* getContact(std::int32_t n) const;
  // The first live contact with this touch id; null when there is none.
  TouchContact* getContactById(std::int32_t id);
  std::int32_t countContactsWithTag3();
  bool isContactPressed(std::int32_t n) const;
  bool isContactReleased(std::int32_t n) const;
  bool isContactDown(std::int32_t n) const;
  bool isAnyContactPressed();
  bool isAnyContactReleased();
  XafBase* getFirstContactUserObject() const;

  // ---- Mouse buttons and joysticks ---------------------------------------------------------------
  bool wasMouseButtonPressed(std::int32_t n) const;
  bool wasMouseButtonReleased(std::int32_t n) const;
  // Stick of a slot in [-1, 1] with the dead zone applied, up positive; zero for an unused slot.
  Vector3f getJoystickAxes(std::int32_t slot) const;
  // Sum of the slot's hats, each component clamped to [-1, 1]; zero for an unused slot.
  Vector3f getJoystickPOV(std::int32_t slot) const;
  // The display name of slot 0..3: "(1) <device name>", or "(1) --" while the slot is free; empty
  // for a slot that does not exist.
  UString getJoystickName(std::int32_t slot) const;

  // ---- Fed by the window messages between turns --------------------------------------------------
  // Characters, mouse buttons and moves, the wheel and touch points, by the operations below.
  void handleWindowMessage(const platform::WindowMessage& message);
  void setMouseClientPosition(std::int32_t x, std::int32_t y);
  void mouseButtonDown(std::int32_t n);
  void mouseButtonUp(std::int32_t n);
  void addWheelDelta(std::int32_t delta) { wheelTotal += delta; }
  void charTyped(char16_t character, bool bExtendedKey = false) {
    typedChar = character;
    bTypedCharExtended = bExtendedKey;
  }
  // A real mouse press (button 0 left, 1 right, 2 middle) at a client pixel: mouse mode, the
  // button, and for the left button in mouse mode a new mouse contact replacing all others.
  void onMouseButtonDown(std::int32_t x, std::int32_t y, std::int32_t n);
  // A real mouse release: the button, and in mouse mode the release of the first contact.
  void onMouseButtonUp(std::int32_t x, std::int32_t y, std::int32_t n);
  // A real mouse move: mouse mode, the position, and in mouse mode the move of the first contact.
  void onMouseMove(std::int32_t x, std::int32_t y);
  // A touch point at a client pixel: a new contact (keys mode) and its moves and release.
  void onTouchDown(std::int32_t id, std::int32_t x, std::int32_t y);
  void onTouchMove(std::int32_t id, std::int32_t x, std::int32_t y);
  void onTouchUp(std::int32_t id, std::int32_t x, std::int32_t y);

  // ---- Fields ------------------------------------------------------------------------------------
  // Display names of the codes; the text table fills them when a language is set.
  std::array<UString, NUM_INPUT_CODES> inputNames;
  std::int32_t inputMode = 0;
  // 0 none, 1 Shift, 2 Control, 3 Alt, 4 Control+Alt, 5 Control+Shift, 6 Shift+Alt, 7 all three.
  std::int32_t modifierState = 0;
  char16_t typedChar = 0;
  // The typed character came from an extended key: 13 from the keypad's Enter, not from Return.
  bool bTypedCharExtended = false;
  // Its children are the live contacts, oldest first.
  XafBase contactRoot;
  // Screen units, y upwards; z is the wheel total in mouse mode.
  Vector3f pointerPosition;
  Vector3f pointerDelta;
  // Where code last put the pointer (setMousePosition), as the next poll reads it back: a pointer
  // that stands away from it has since been moved by the user.
  Vector3f placedPointer;
  bool bTrackKeyboard = true;
  std::array<std::uint8_t, NUM_INPUT_CODES> keyState{};
  std::array<std::uint8_t, NUM_INPUT_CODES> previousKeyState{};
  double repeatRate = 0.1;
  double repeatDelay = 0.25;
  // Seconds until the held key repeats; one timer for all codes.
  double repeatTimer = 0.0;
  std::int32_t lastPressedCode = 0;
  bool bTrackJoystick = true;
  std::int32_t numJoysticks = 0;
  double joystickDeadZone = 0.2;
  std::array<platform::DIJOYSTATE, MAX_JOYSTICKS> joystickState{};
  std::array<platform::DIJOYSTATE, MAX_JOYSTICKS> previousJoystickState{};
  std::array<std::uint8_t, MOUSE_BUTTONS> mouseButtons{};
  std::array<std::uint8_t, MOUSE_BUTTONS> previousMouseButtons{};
  // 0 up, 1 down, 2 went down and up within one engine frame.
  std::array<std::int32_t, MOUSE_BUTTONS> pendingMouseButtons{};
  std::array<std::int32_t, MOUSE_BUTTONS> mouseButtonDownFrame{};
  std::int32_t mouseClientPosition[2] = {0, 0};
  std::int32_t wheelTotal = 0;
  std::unique_ptr<platform::InputSystem> dxInput;
  std::unique_ptr<platform::InputDevice> keyboardDevice;
  std::array<std::unique_ptr<platform::InputDevice>, MAX_JOYSTICKS> joystickDevice;
  // The device name of each slot in use, as the enumeration gave it.
  std::array<UString, MAX_JOYSTICKS> joystickNames;

  XafInputHost& host;
  // The serial of the next contact.
  std::int32_t nextContactSerial = 0;

 private:
  void readConfiguration(MemoryIniFile& configuration);
  // Once per enumerated controller; always asks for the next one.
  bool enumerateCallback(const platform::DIDEVICEINSTANCE& instance);
  void pollKeyboard();
  void pollJoysticks();
  void updatePointer();
  // A new contact at a client pixel, appended to the contact list.
  TouchContact* addContact(std::int32_t x, std::int32_t y, std::int32_t id);
  // The release and move rules for one contact.
  void releaseContact(TouchContact* contact, std::int32_t x, std::int32_t y);
  void moveContact(TouchContact* contact, std::int32_t x, std::int32_t y);
};
