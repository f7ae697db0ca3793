/*
 * Checks the translation from SDL scancodes to DirectInput key numbers, and the 256-byte key state
 * built from it. Single keys are compared first, then the whole scancode range is searched for
 * collisions, then a state array is converted. The text for input error codes is checked as well.
 */
#include "platform/KeyScanCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/InputTypes.h"

using namespace platform;

TEST(KeyScanCodesTest, MapsKeysToTheirScanCodes) {
  struct Case {
    SDL_Scancode scancode;
    std::uint8_t dik;
  };
  // Zero means that a key has no number. The last case is one past the valid scancodes, so the
  // lookup must check its range. Keys with a twin on the main block differ by 0x80: Return is 0x1C
  // and keypad Enter 0x9C.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_TAB, 0x0F},      {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_SPACE, 0x39},    {SDL_SCANCODE_F9, 0x43},     {SDL_SCANCODE_F11, 0x57},
      {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_RALT, 0xB8},
      {SDL_SCANCODE_UP, 0xC8},       {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_DOWN, 0xD0},     {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB},
      {SDL_SCANCODE_UNKNOWN, 0},     {SDL_SCANCODE_LANG1, 0},     {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyScanCodes::toDik(c.scancode), c.dik) << c.scancode;
}

TEST(KeyScanCodesTest, DistinctKeysGetDistinctNumbers) {
  // Two physical keys share a number on purpose: the ISO key left of Return (backslash) and the
  // two mute keys.
  const std::set<std::uint8_t> shared = {DIK_BACKSLASH, DIK_MUTE};
  std::map<std::uint8_t, int> uses;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    if (std::uint8_t dik = KeyScanCodes::toDik(static_cast<SDL_Scancode>(scancode))) ++uses[dik];
  // The loop below looks only at numbers in use, so a nearly empty table would pass it without
  // this lower bound.
  EXPECT_GT(uses.size(), 120u);
  for (const auto& [dik, count] : uses) EXPECT_EQ(count, shared.count(dik) ? 2 : 1) << int(dik);
}

TEST(KeyScanCodesTest, FillsTheKeyBytesFromSdlState) {
  std::uint8_t sdl[SDL_NUM_SCANCODES] = {};
  sdl[SDL_SCANCODE_W] = 1;
  sdl[SDL_SCANCODE_RSHIFT] = 1;
  sdl[SDL_SCANCODE_LANG1] = 1;  // no number: ignored
  std::uint8_t keys[256];
  // The filler shows that every byte is written, released keys included.
  std::fill(std::begin(keys), std::end(keys), 0x55);
  KeyScanCodes::fillKeyState(sdl, SDL_NUM_SCANCODES, keys);
  // SDL's 1 becomes 0x80, the bit DirectInput uses for a held key. Byte 0 must stay 0 although
  // LANG1 is down and translates to 0.
  for (int dik = 0; dik < 256; ++dik) EXPECT_EQ(keys[dik], (dik == DIK_W || dik == DIK_RSHIFT) ? 0x80 : 0) << dik;

  // W still reads 0x80 from the call above, so this shows that a missing state releases the keys
  // instead of leaving them held.
  KeyScanCodes::fillKeyState(nullptr, 0, keys);
  EXPECT_EQ(keys[DIK_W], 0);
}

TEST(KeyScanCodesTest, InputErrorsReadWithTheirNames) {
  EXPECT_EQ(getInputErrorString(DIERR_INPUTLOST), "DIERR_INPUTLOST (0x8007001e)");
  EXPECT_EQ(getInputErrorString(DIERR_NOTACQUIRED), "DIERR_NOTACQUIRED (0x8007000c)");
  EXPECT_EQ(getInputErrorString(static_cast<HRESULT>(0x80001234u)), "Unknown (0x80001234)");
}
