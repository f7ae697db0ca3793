/*
 * Turns device states and window messages into one picture of the input per turn: a table of key
 * and joystick codes, mouse buttons, a pointer in screen units and a list of contacts. Messages
 * are stored between polls as pending buttons, a client position and contacts stamped for the next
 * frame. poll() then keeps the current states as the previous ones, reads the keyboard, ticks the
 * contacts, places the pointer and reads the joysticks, in that order. The pressed and released
 * queries compare the two states, so poll() must run once per turn before them. The input mode
 * decides whether the pointer follows the mouse or the first contact.
 */
#include "runtime/XafInput.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/ChildIterator.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/MemoryIniFile.h"
#include "core/ObjectList.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "runtime/TouchContact.h"
#include "runtime/XafInputHost.h"

using namespace platform;

XAF_REGISTER_CLASS_NO_FACTORY(XafInput, XafInput)

// A failing device set-up call ends the program in the assertion format, with the result's name
// and value as the error and the engine's statement for the call.
#define INPUT_REQUIRE(call, statement)                                                         \
  do {                                                                                         \
    HRESULT inputResult = (call);                                                              \
    if (FAILED(inputResult))                                                                   \
      ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", \
                          fromUtf8(getInputErrorString(inputResult)), statement, XAF_FUNCTION, \
                          getFileName(fromUtf8(__FILE__)), __LINE__);                          \
  } while (0)

namespace {

constexpr const char16_t* SECTION = u"XafInput";

// DirectInput marks a key or button as down with the high bit of its byte; the other bits are
// ignored.
bool isDown(std::uint8_t state) { return (state & 0x80) != 0; }

float clampUnit(float value) { return std::clamp(value, -1.0f, 1.0f); }

// The pointer is kept on the screen.
Vector3f clampToScreen(const PointerMapping& mapping, const Vector3f& point) {
  // Only x and y are limited. z passes through because in mouse mode it carries the wheel total,
  // which has no screen bound.
  return Vector3f(std::clamp(point.x, 0.0f, static_cast<float>(mapping.screenWidth)),
                  std::clamp(point.y, 0.0f, static_cast<float>(mapping.screenHeight)), point.z);
}

// The Shift/Control/Alt combination code.
std::int32_t modifierCode(bool shift, bool control, bool alt) {
  // Single keys give 1 (Shift), 2 (Control) and 3 (Alt). Control+Alt is codes[1][1][0] = 4,
  // Control+Shift is 5, Alt+Shift is 6 and all three give 7. The values are not a bit mask, so
  // they must be compared whole.
  static constexpr std::int32_t codes[2][2][2] = {
      // [control][alt][shift]
      {{0, 1}, {3, 6}},
      {{2, 5}, {4, 7}},
  };
  return codes[control][alt][shift];
}

}  // namespace

XafInput::XafInput(XafInputHost& host, MemoryIniFile& configuration) : host(host) {
  XAF_LOG(u"Starting...");
  // No press has happened yet. With 0 here, a stray release in a frame numbered 0 would pass for a
  // click within one frame in mouseButtonUp().
  mouseButtonDownFrame.fill(-1);
  // Comes before any device is made, because bTrackKeyboard and bTrackJoystick decide which ones
  // are.
  readConfiguration(configuration);

  INPUT_REQUIRE(
      host.createInputSystem(&dxInput),
      "DirectInput8Create(xaf->hAppInstance, DIRECTINPUT_VERSION, IID_IDirectInput8, (LPVOID*)&dxInput, NULL)");
  // Everything below goes through dxInput, so a call that succeeds without delivering an object is
  // treated as fatal too.
  if (!dxInput) XAF_FATAL(u"No input system.");

  if (bTrackKeyboard) {
    XAF_LOG(u"Grabbing keyboard.");
    INPUT_REQUIRE(dxInput->CreateKeyboard(&keyboardDevice),
                  "dxInput->CreateDevice(GUID_SysKeyboard, &keyboardDevice, NULL)");
    INPUT_REQUIRE(keyboardDevice->SetCooperativeLevel(DISCL_FOREGROUND | DISCL_NONEXCLUSIVE),
                  "keyboardDevice->SetCooperativeLevel(xaf->hWindowHandle, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE)");
    // DirectInput needs the data format before the device can be acquired; this one gives the
    // 256-byte key table that pollKeyboard() reads.
    INPUT_REQUIRE(keyboardDevice->SetDataFormat(c_dfDIKeyboard), "keyboardDevice->SetDataFormat(&c_dfDIKeyboard)");
    // Not acquired here: the first failed read acquires it.
  }

  if (bTrackJoystick) {
    INPUT_REQUIRE(
        dxInput->EnumDevices(
            DI8DEVCLASS_GAMECTRL, [this](const DIDEVICEINSTANCE& instance) { return enumerateCallback(instance); },
            DIEDFL_ATTACHEDONLY),
        "dxInput->EnumDevices(DI8DEVCLASS_GAMECTRL, enumerateCallbackHelper, this, DIEDFL_ATTACHEDONLY)");
    // enumerateCallback() runs inside EnumDevices and counts the joysticks it keeps, so the count
    // is final here.
    if (numJoysticks == 0) XAF_LOG(u"Did not find any joysticks.");
  }
  XAF_LOG(u"Started.");
}

XafInput::~XafInput() {
  if (keyboardDevice) {
    keyboardDevice->Unacquire();
    keyboardDevice.reset();
  }
  // The kept devices fill the slots from 0 without gaps, so numJoysticks bounds them.
  for (std::int32_t slot = 0; slot < numJoysticks; ++slot) {
    if (!joystickDevice[slot]) continue;
    joystickDevice[slot]->Unacquire();
    joystickDevice[slot].reset();
  }
  // The devices were made by this object, so it goes after them.
  dxInput.reset();
  contactRoot.deleteChildren();
}

void XafInput::readConfiguration(MemoryIniFile& configuration) {
  bTrackKeyboard = configuration.readBool(SECTION, u"bTrackKeyboard", true);
  bTrackJoystick = configuration.readBool(SECTION, u"bTrackJoystick", true);
  // A fraction of the full stick travel: with 0.2, the inner fifth reads as centred.
  joystickDeadZone = configuration.readDouble(SECTION, u"joystickDeadZone", 0.2);
  // Seconds between repeats of a held key; repeatDelay is the longer wait before the first repeat.
  repeatRate = configuration.readDouble(SECTION, u"repeatRate", 0.1);
  repeatDelay = configuration.readDouble(SECTION, u"repeatDelay", 0.25);
}

bool XafInput::enumerateCallback(const DIDEVICEINSTANCE& instance) {
  XAF_LOG(formatString(u"Enumerating joystick: %hs (%hs)", instance.tszInstanceName, instance.tszProductName));
  // Must come before the slot is taken below, since numJoysticks would then index past the last
  // one. Enumeration goes on, so each surplus joystick is still logged.
  if (numJoysticks >= MAX_JOYSTICKS) {
    XAF_LOG(u"Too many joysticks.");
    return DIENUM_CONTINUE;
  }
  // A reference to the next free slot. The slot counts as used only once numJoysticks is raised
  // below, so a device that fails its range set-up leaves it free for the next one.
  std::unique_ptr<InputDevice>& device = joystickDevice[numJoysticks];
  INPUT_REQUIRE(dxInput->CreateDevice(instance, &device),
                "dxInput->CreateDevice(devInstance->guidInstance, &(joystickDevice[numJoysticks]), NULL)");
  INPUT_REQUIRE(
      device->SetCooperativeLevel(DISCL_FOREGROUND | DISCL_NONEXCLUSIVE),
      "joystickDevice[numJoysticks]->SetCooperativeLevel(xaf->hWindowHandle, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE)");
  INPUT_REQUIRE(device->SetDataFormat(c_dfDIJoystick), "joystickDevice[numJoysticks]->SetDataFormat(&c_dfDIJoystick)");

  // getJoystickAxes() divides by AXIS_RANGE to get -1 to 1, so a joystick that refuses this range
  // on either axis is not kept.
  const bool bRangeX = SUCCEEDED(device->SetRange(DIJOFS_X, -AXIS_RANGE, AXIS_RANGE));
  if (!bRangeX) XAF_LOG(u"Error: Can't set range X.");
  const bool bRangeY = SUCCEEDED(device->SetRange(DIJOFS_Y, -AXIS_RANGE, AXIS_RANGE));
  if (!bRangeY) XAF_LOG(u"Error: Can't set range Y.");

  if (bRangeX && bRangeY) {
    XAF_LOG(formatString(u"Using '%hs' as joystick %d.", instance.tszInstanceName, numJoysticks));
    joystickNames[numJoysticks] = fromUtf8(instance.tszInstanceName);
    ++numJoysticks;
  } else {
    XAF_LOG(u"Joystick initialization failed. Removing joystick...");
    device.reset();
  }
  return DIENUM_CONTINUE;
}

void XafInput::onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  // Running (3) to paused (2): the window lost the focus, so no press can end normally.
  if (oldMode == 3 && newMode == 2) {
    // Both button arrays are cleared along with the contacts. Clearing only the current one would
    // make wasMouseButtonReleased() report a release that never happened.
    contactRoot.deleteChildren();
    mouseButtons.fill(0);
    previousMouseButtons.fill(0);
  }
}

// ---- Polling ----------------------------------------------------------------------------------------

void XafInput::poll() {
  // The timer is refilled one poll after it ran out, so it stays at or below zero for the turn in
  // which getKeyPressed() may report a repeat. With a rate of 0.1 and steps of 0.05 it goes 0.05,
  // 0, 0.05, 0, rounding aside: a repeat every second turn.
  if (repeatTimer <= 0.0) repeatTimer = repeatRate;
  repeatTimer -= host.getFrameStep();

  previousMouseButtons = mouseButtons;
  for (int n = 0; n < MOUSE_BUTTONS; ++n) {
    // A pending 2 is a press and release that both came within one frame. It counts as down for
    // this poll and is then cleared, so the next poll sees the release; without it such a quick
    // click would be lost.
    mouseButtons[n] = pendingMouseButtons[n] != 0 ? 1 : 0;
    if (pendingMouseButtons[n] == 2) pendingMouseButtons[n] = 0;
  }

  // Every code's previous state is taken here, whichever devices are read, so that a code that
  // stays down is never reported as newly pressed twice.
  previousKeyState = keyState;
  if (bTrackKeyboard) pollKeyboard();

  // Runs before updatePointer(), which may take the pointer from the first contact's position.
  contactRoot.tick(0.0, 0.0);
  updatePointer();
  if (bTrackJoystick) pollJoysticks();
}

void XafInput::pollKeyboard() {
  if (!keyboardDevice) return;
  // Fills the first 256 codes. A failed read, as after a loss of focus, asks for the device again
  // and leaves modifierState as it was; the next poll retries.
  if (FAILED(keyboardDevice->GetDeviceState(256, keyState.data()))) {
    keyboardDevice->Acquire();
    return;
  }
  // The left and right keys count as one modifier.
  const bool shift = isDown(keyState[DIK_LSHIFT]) || isDown(keyState[DIK_RSHIFT]);
  const bool control = isDown(keyState[DIK_LCONTROL]) || isDown(keyState[DIK_RCONTROL]);
  const bool alt = isDown(keyState[DIK_LMENU]) || isDown(keyState[DIK_RMENU]);
  modifierState = modifierCode(shift, control, alt);
}

void XafInput::updatePointer() {
  const PointerMapping mapping = host.getPointerMapping();
  const Vector3f before = pointerPosition;
  // In mouse mode the position is worked out afresh from the last client position on each poll, so
  // a value written to pointerPosition alone does not last; setMousePosition() therefore updates
  // the client position as well.
  if (inputMode == INPUT_MODE_MOUSE) {
    pointerPosition =
        mapping.windowToScreen(static_cast<float>(mouseClientPosition[0]), static_cast<float>(mouseClientPosition[1]),
                               static_cast<float>(wheelTotal));
  } else if (inputMode == INPUT_MODE_KEYS) {
    // Without a contact the pointer stays where it was, so the delta is zero.
    if (TouchContact* first = getContact(0)) pointerPosition = first->position;
  }
  // Taken before the clamp, so it holds the full move the new position asked for, even where the
  // clamp then stops the pointer at the edge.
  pointerDelta = pointerPosition - before;
  pointerPosition = clampToScreen(mapping, pointerPosition);
}

void XafInput::pollJoysticks() {
  for (std::int32_t slot = 0; slot < numJoysticks; ++slot) {
    InputDevice* device = joystickDevice[slot].get();
    if (!device) continue;
    previousJoystickState[slot] = joystickState[slot];
    HRESULT result = device->Poll();
    if (SUCCEEDED(result)) result = device->GetDeviceState(sizeof(DIJOYSTATE), &joystickState[slot]);
    if (FAILED(result)) {
      // The slot's codes are not rewritten on this path. As poll() has already copied them to the
      // previous state, a held button stays down without counting as a new press.
      device->Acquire();
      continue;
    }
    // Stick and hat are added, so either can give a direction and opposite ones cancel out. Above
    // 0.5 counts as pressed; with a dead zone of 0.2 the stick alone must pass 0.6 of its travel,
    // as (0.6 - 0.2) / 0.8 = 0.5.
    const Vector3f stick = getJoystickAxes(slot) + getJoystickPOV(slot);
    const float x = clampUnit(stick.x);
    const float y = clampUnit(stick.y);
    const int base = JOYSTICK_CODES + CODES_PER_JOYSTICK * slot;
    // The four direction codes are up, down, left and right, with y positive upwards. A diagonal
    // sets two of them.
    keyState[base + 0] = y > 0.5f ? 0x80 : 0;
    keyState[base + 1] = y < -0.5f ? 0x80 : 0;
    keyState[base + 2] = x < -0.5f ? 0x80 : 0;
    keyState[base + 3] = x > 0.5f ? 0x80 : 0;
    for (int button = 0; button < 32; ++button)
      keyState[base + JOYSTICK_BUTTON_OFFSET + button] = joystickState[slot].rgbButtons[button];
  }
}

// ---- Codes ------------------------------------------------------------------------------------------

bool XafInput::isKeyDown(std::int32_t code) const {
  // The range test comes first, so a code outside the table reads as up instead of indexing past
  // its end.
  return code >= 0 && code < NUM_INPUT_CODES && isDown(keyState[code]);
}

bool XafInput::wasKeyPressed(std::int32_t code) const {
  return code >= 0 && code < NUM_INPUT_CODES && isDown(keyState[code]) && !isDown(previousKeyState[code]);
}

bool XafInput::wasKeyReleased(std::int32_t code) const {
  return code >= 0 && code < NUM_INPUT_CODES && !isDown(keyState[code]) && isDown(previousKeyState[code]);
}

// Returns the lowest code that went down since the previous poll, or 0 for none.
std::int32_t XafInput::firstPressedCode() const {
  // Eight codes at a time: a code went down where its state has the high bit and its previous
  // state has not.
  static_assert(NUM_INPUT_CODES % 8 == 0);
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ull;
  for (std::size_t at = 0; at < NUM_INPUT_CODES; at += 8) {
    std::uint64_t now = 0, before = 0;
    std::memcpy(&now, keyState.data() + at, 8);
    std::memcpy(&before, previousKeyState.data() + at, 8);
    // Drops code 0, which is the result for "nothing pressed". Its byte is the lowest of the word
    // on a little-endian machine and the highest on a big-endian one.
    if (at == 0) now &= std::endian::native == std::endian::little ? ~0xffull : ~(0xffull << 56);
    const std::uint64_t wentDown = now & ~before & HIGH_BITS;
    if (wentDown == 0) continue;
    // Finds the set bit whose byte comes first in memory. For code 30 on a little-endian machine,
    // at is 24 and the byte is number 6, so the bit is 6 * 8 + 7 = 55; 55 / 8 = 6 and 24 + 6 = 30.
    const int bit =
        std::endian::native == std::endian::little ? std::countr_zero(wentDown) : std::countl_zero(wentDown);
    return static_cast<std::int32_t>(at) + bit / 8;
  }
  return 0;
}

std::int32_t XafInput::getKeyPressed() {
  const std::int32_t code = firstPressedCode();
  if (code > 0) {
    lastPressedCode = code;
    // The wait before the first repeat starts here, not in poll(), so it depends on this method
    // being called in the turn of the press. A newer key takes over the repeat from an older one
    // that is still held.
    repeatTimer = repeatDelay;
    return code;
  }
  return isKeyDown(lastPressedCode) && repeatTimer <= 0.0 ? lastPressedCode : 0;
}

// ---- Pointer ----------------------------------------------------------------------------------------

void XafInput::setInputMode(std::int32_t mode) {
  // Mouse and touch handlers call this for nearly every message, so an unchanged mode must cost
  // nothing and notify nobody.
  if (mode == inputMode) return;
  XAF_LOG(formatString(u"Setting input mode to %d", mode));
  inputMode = mode;
  if (host.isRelease()) host.showCursor(false);
  // Needs the new mode to be set already: the cursor is moved only in mouse mode, where it is
  // brought to the pointer so that the pointer does not jump.
  setMousePosition(pointerPosition.x, pointerPosition.y, pointerPosition.z);
  ObjectList* objects = coreServices().objectList;
  XAF_LOG(formatString(u"Notifying %d objects.", objects ? objects->count() : 0));
  // Comes last, so the objects find the new mode and pointer in place.
  if (objects) objects->notifyInputModeChange();
}

void XafInput::setMousePosition(float x, float y, float z) {
  pointerPosition = Vector3f(x, y, z);
  // A placed pointer has not been moved by the user, so the jump does not show up as a delta.
  pointerDelta = Vector3f();
  const PointerMapping mapping = host.getPointerMapping();
  placedPointer = clampToScreen(mapping, pointerPosition);
  if (inputMode != INPUT_MODE_MOUSE) return;
  const Vector3f client = mapping.screenToWindow(x, y, z);
  // Rounds to the nearest pixel. If the mapping scaled by 1.5 with no offset, x = 101 would give
  // 151.5 and so pixel 152, which maps back to about 101.33; that is what placedPointer ends up
  // with.
  const std::int32_t clientX = static_cast<std::int32_t>(std::lround(client.x));
  const std::int32_t clientY = static_cast<std::int32_t>(std::lround(client.y));
  host.setCursorPosition(clientX, clientY);
  // The cursor is there now: the next poll must not take the pointer back to where the last mouse
  // message left it (the move the warp reports may come later, or never without a window).
  setMouseClientPosition(clientX, clientY);
  // The cursor stands on a whole window pixel, which may lie a little beside the point asked for.
  placedPointer = clampToScreen(
      mapping, mapping.windowToScreen(static_cast<float>(clientX), static_cast<float>(clientY), placedPointer.z));
}

float XafInput::pointerDistanceSquaredFromPlaced() const {
  // Squared to save the root, so compare it with a squared limit: a move of 3 and 4 units gives
  // 25, for a distance of 5. The wheel's z does not count.
  const float dx = pointerPosition.x - placedPointer.x;
  const float dy = pointerPosition.y - placedPointer.y;
  return dx * dx + dy * dy;
}

void XafInput::centerPointer() {
  const PointerMapping mapping = host.getPointerMapping();
  pointerPosition =
      Vector3f(static_cast<float>(mapping.screenWidth / 2), static_cast<float>(mapping.screenHeight / 2), 0.0f);
  // Set here as well because setInputMode() returns at once if the mode is already
  // INPUT_MODE_KEYS, and then never reaches setMousePosition().
  placedPointer = pointerPosition;
  setInputMode(INPUT_MODE_KEYS);
}

void XafInput::simulateClick() {
  // Contacts hold raw positions in window pixels, so the pointer is converted back from screen
  // units.
  const Vector3f client =
      host.getPointerMapping().screenToWindow(pointerPosition.x, pointerPosition.y, pointerPosition.z);
  TouchContact* contact = new TouchContact(*this);
  contact->pressRawPosition = contact->rawPosition = contact->previousRawPosition = client;
  contact->eventTime = contact->previousEventTime = host.getTime();
  // Press and release carry the same frame number, which makes a complete click with no later
  // message needed to end it.
  contact->downFrame = contact->upFrame = host.getFrameNumber() + 1;
  contact->touchId = -1;
  contactRoot.addChild(contact);
}

// ---- Contacts ---------------------------------------------------------------------------------------

TouchContact* XafInput::getContact(std::int32_t n) const {
  // Gives null for a negative n or one past the end of the list, so callers test the result. The
  // cast relies on contactRoot holding nothing but TouchContact children.
  if (n < 0) return nullptr;
  BasicLink* link = contactRoot.firstChild;
  while (link && n-- > 0) link = link->next;
  return static_cast<TouchContact*>(link);
}

// Released contacts can stay in the list, but their touchId is -1, so a search for a live touch
// passes them by.
TouchContact* XafInput::getContactById(std::int32_t id) {
  for (ChildIterator it(&contactRoot, 0); !it.bDone; it.next()) {
    TouchContact* contact = static_cast<TouchContact*>(it.current);
    if (contact->touchId == id) return contact;
  }
  return nullptr;
}

std::int32_t XafInput::countContactsWithTag3() {
  std::int32_t count = 0;
  for (ChildIterator it(&contactRoot, 0); !it.bDone; it.next())
    if (static_cast<TouchContact*>(it.current)->userTag == 3) ++count;
  return count;
}

bool XafInput::isContactPressed(std::int32_t n) const {
  const TouchContact* contact = getContact(n);
  return contact && contact->bPressed;
}

bool XafInput::isContactReleased(std::int32_t n) const {
  const TouchContact* contact = getContact(n);
  return contact && contact->bReleased;
}

bool XafInput::isContactDown(std::int32_t n) const {
  const TouchContact* contact = getContact(n);
  return contact && contact->bDown;
}

bool XafInput::isAnyContactPressed() {
  for (ChildIterator it(&contactRoot, 0); !it.bDone; it.next())
    if (static_cast<TouchContact*>(it.current)->bPressed) return true;
  return false;
}

bool XafInput::isAnyContactReleased() {
  for (ChildIterator it(&contactRoot, 0); !it.bDone; it.next())
    if (static_cast<TouchContact*>(it.current)->bReleased) return true;
  return false;
}

XafBase* XafInput::getFirstContactUserObject() const {
  const TouchContact* contact = getContact(0);
  return contact ? contact->userObject : nullptr;
}

// ---- Mouse buttons and joysticks --------------------------------------------------------------------

bool XafInput::wasMouseButtonPressed(std::int32_t n) const {
  return n >= 0 && n < MOUSE_BUTTONS && mouseButtons[n] && !previousMouseButtons[n];
}

bool XafInput::wasMouseButtonReleased(std::int32_t n) const {
  return n >= 0 && n < MOUSE_BUTTONS && !mouseButtons[n] && previousMouseButtons[n];
}

Vector3f XafInput::getJoystickAxes(std::int32_t slot) const {
  if (slot < 0 || slot >= numJoysticks) return Vector3f();
  const double d = joystickDeadZone;
  auto applyDeadZone = [d](double v) {
    // The second test also keeps the division below from dividing by zero when the dead zone is
    // the whole range.
    if (std::fabs(v) <= d || d >= 1.0) return 0.0;
    // Stretches the travel left outside the dead zone to the full 0 to 1, so the value grows from
    // zero at its edge without a jump. With a dead zone of 0.2, a raw -0.6 gives -(0.6 - 0.2) /
    // 0.8 = -0.5.
    return (v < 0.0 ? -1.0 : 1.0) * (std::fabs(v) - d) / (1.0 - d);
  };
  const double x = applyDeadZone(joystickState[slot].lX / static_cast<double>(AXIS_RANGE));
  // The device's y grows downwards; the sign is turned so that up is positive, as in
  // getJoystickPOV().
  const double y = applyDeadZone(-joystickState[slot].lY / static_cast<double>(AXIS_RANGE));
  return {clampUnit(static_cast<float>(x)), clampUnit(static_cast<float>(y)), 0.0f};
}

Vector3f XafInput::getJoystickPOV(std::int32_t slot) const {
  if (slot < 0 || slot >= numJoysticks) return Vector3f();
  float x = 0.0f, y = 0.0f;
  for (DWORD word : joystickState[slot].rgdwPOV) {
    // A centred hat reports -1, which is in none of the ranges.
    const std::int64_t p = static_cast<std::int32_t>(word);
    // Hat angles are hundredths of a degree clockwise from up. The ranges overlap so that
    // diagonals give both axes: 4500 is up and right, 31500 is up and left, while 9000 is right
    // alone. Several hats add up and are clamped below.
    if ((p >= 0 && p <= 5999) || (p >= 30001 && p <= 41999)) y += 1.0f;
    if (p >= 3001 && p <= 14999) x += 1.0f;
    if (p >= 12001 && p <= 23999) y -= 1.0f;
    if (p >= 21001 && p <= 32999) x -= 1.0f;
  }
  return {clampUnit(x), clampUnit(y), 0.0f};
}

UString XafInput::getJoystickName(std::int32_t slot) const {
  if (slot < 0 || slot >= MAX_JOYSTICKS) return UString();
  // An unused slot still gets a numbered placeholder; the numbers shown start at 1.
  if (slot >= numJoysticks) return formatString(u"(%d) --", slot + 1);
  return formatString(u"(%d) %s", slot + 1, joystickNames[slot]);
}

// ---- Window messages --------------------------------------------------------------------------------

void XafInput::forgetTyping() {
  clearTypedChar();
  host.forgetTyping();
}

void XafInput::handleWindowMessage(const WindowMessage& message) {
  // Mouse messages that the system made from pen or touch input move and press nothing: the touch
  // messages carry those contacts.
  const bool bRealMouse = (message.extraInfo & MI_WP_SIGNATURE_MASK) != MI_WP_SIGNATURE;
  switch (message.message) {
    case WM_CHAR:
      charTyped(message.character, message.extendedKey);
      break;
    case WM_MOUSEMOVE:
      if (bRealMouse) onMouseMove(message.x, message.y);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (bRealMouse)
        onMouseButtonDown(message.x, message.y,
                          message.message == WM_LBUTTONDOWN   ? 0
                          : message.message == WM_RBUTTONDOWN ? 1
                                                              : 2);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (bRealMouse)
        onMouseButtonUp(message.x, message.y,
                        message.message == WM_LBUTTONUP   ? 0
                        : message.message == WM_RBUTTONUP ? 1
                                                          : 2);
      break;
    case WM_MOUSEWHEEL:
      addWheelDelta(message.wheelDelta);
      break;
    case WM_TOUCH: {
      // Hundredths of a screen pixel.
      std::int32_t x = 0, y = 0;
      host.screenToClient(message.touch.x / 100, message.touch.y / 100, &x, &y);
      const std::int32_t id = static_cast<std::int32_t>(message.touch.dwID);
      // The flags are tested separately because one message may carry more than one. After an up
      // the contact has lost its id, so a move in the same message no longer finds it.
      if (message.touch.dwFlags & TOUCHEVENTF_DOWN) onTouchDown(id, x, y);
      if (message.touch.dwFlags & TOUCHEVENTF_UP) onTouchUp(id, x, y);
      if (message.touch.dwFlags & TOUCHEVENTF_MOVE) onTouchMove(id, x, y);
      break;
    }
    default:
      break;
  }
}

void XafInput::setMouseClientPosition(std::int32_t x, std::int32_t y) {
  mouseClientPosition[0] = x;
  mouseClientPosition[1] = y;
}

void XafInput::mouseButtonDown(std::int32_t n) {
  if (n < 0 || n >= MOUSE_BUTTONS) return;
  pendingMouseButtons[n] = 1;
  mouseButtonDownFrame[n] = host.getFrameNumber();
}

void XafInput::mouseButtonUp(std::int32_t n) {
  if (n < 0 || n >= MOUSE_BUTTONS) return;
  // A release in the frame of the press leaves 2, which poll() still reports as down once. A later
  // release clears the button directly, since the press has had its own frame.
  pendingMouseButtons[n] = mouseButtonDownFrame[n] == host.getFrameNumber() ? 2 : 0;
}

void XafInput::onMouseButtonDown(std::int32_t x, std::int32_t y, std::int32_t n) {
  setInputMode(INPUT_MODE_MOUSE);
  // The press tells where the mouse is, wherever the mode change put the cursor.
  setMouseClientPosition(x, y);
  mouseButtonDown(n);
  // The mode is tested again because setInputMode() notifies other objects, which may have
  // switched it. The left button starts a fresh list, so the mouse has one contact at a time, with
  // id 0.
  if (n == 0 && inputMode == INPUT_MODE_MOUSE) {
    contactRoot.deleteChildren();
    addContact(x, y, 0);
  }
}

void XafInput::onMouseButtonUp(std::int32_t x, std::int32_t y, std::int32_t n) {
  mouseButtonUp(n);
  if (inputMode != INPUT_MODE_MOUSE) return;
  if (TouchContact* first = getContact(0)) releaseContact(first, x, y);
}

void XafInput::onMouseMove(std::int32_t x, std::int32_t y) {
  setInputMode(INPUT_MODE_MOUSE);
  // Has to follow the mode change, which stores the old pointer's place as the client position.
  setMouseClientPosition(x, y);
  if (inputMode != INPUT_MODE_MOUSE) return;
  if (TouchContact* first = getContact(0)) moveContact(first, x, y);
}

void XafInput::onTouchDown(std::int32_t id, std::int32_t x, std::int32_t y) {
  // A touch id can come back before its old contact was ended. That contact is ended for the next
  // frame and loses its id, so later moves and the release reach the new one.
  if (TouchContact* stale = getContactById(id)) {
    stale->upFrame = host.getFrameNumber() + 1;
    stale->touchId = -1;
  }
  setInputMode(INPUT_MODE_KEYS);
  addContact(x, y, id);
}

void XafInput::onTouchMove(std::int32_t id, std::int32_t x, std::int32_t y) {
  if (TouchContact* contact = getContactById(id)) moveContact(contact, x, y);
}

void XafInput::onTouchUp(std::int32_t id, std::int32_t x, std::int32_t y) {
  if (TouchContact* contact = getContactById(id)) releaseContact(contact, x, y);
}

TouchContact* XafInput::addContact(std::int32_t x, std::int32_t y, std::int32_t id) {
  TouchContact* contact = new TouchContact(*this);
  const Vector3f raw(static_cast<float>(x), static_cast<float>(y), 0.0f);
  contact->rawPosition = contact->pressRawPosition = contact->previousRawPosition = raw;
  contact->eventTime = contact->previousEventTime = host.getTime();
  contact->downFrame = host.getFrameNumber() + 1;
  contact->touchId = id;
  // The list owns the contact from here on; deleteChildren() on contactRoot frees it.
  contactRoot.addChild(contact);
  return contact;
}

void XafInput::releaseContact(TouchContact* contact, std::int32_t x, std::int32_t y) {
  contact->previousEventTime = contact->eventTime;
  contact->eventTime = host.getTime();
  // The contact is only marked as released and stays in the list, so its release can still be
  // queried. Dropping the id stops later touch messages from moving it.
  contact->upFrame = host.getFrameNumber() + 1;
  contact->rawPosition = Vector3f(static_cast<float>(x), static_cast<float>(y), contact->rawPosition.z);
  contact->touchId = -1;
}

void XafInput::moveContact(TouchContact* contact, std::int32_t x, std::int32_t y) {
  const std::int32_t nextFrame = host.getFrameNumber() + 1;
  // The first move of a turn saves the old position and time, and later ones overwrite just the
  // current values. Moves from x = 10 to 14 and then 20 in one turn leave 10 as previous and 20 as
  // current, so the whole step of 10 is kept.
  if (contact->moveFrame != nextFrame) {
    // Several moves in one turn keep the position from before the turn as the previous one.
    contact->previousRawPosition = contact->rawPosition;
    contact->previousEventTime = contact->eventTime;
    contact->moveFrame = nextFrame;
  }
  contact->eventTime = host.getTime();
  contact->rawPosition = Vector3f(static_cast<float>(x), static_cast<float>(y), contact->rawPosition.z);
}
