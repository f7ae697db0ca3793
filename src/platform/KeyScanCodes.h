#pragma once
// The table from SDL's scancodes (USB usage numbers) to the engine's key numbers (DIK_).

#include <SDL_scancode.h>

#include <cstdint>

namespace platform {

class KeyScanCodes {
 public:
  // The key number of an SDL scancode; 0 for a key the engine has no number for.
  static std::uint8_t toDik(SDL_Scancode scancode);
  // Sets bit 7 of keys[dik] for every key down in SDL's keyboard state (numKeys entries) and clears
  // the rest of the 256 bytes.
  static void fillKeyState(const std::uint8_t* sdlState, int numKeys, std::uint8_t keys[256]);
};

}  // namespace platform
