#pragma once
// The window messages the engine's window procedure handles, by their Windows names and numbers,
// as one small tagged record.

#include <cstdint>

namespace platform {

enum WindowMessageId : std::uint32_t {
  WM_NULL = 0x0000,
  WM_DESTROY = 0x0002,
  WM_ACTIVATE = 0x0006,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_CHAR = 0x0102,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MOUSEWHEEL = 0x020A,
  WM_TOUCH = 0x0240,
};

// One wheel notch.
inline constexpr int WHEEL_DELTA = 120;

// The mark in a mouse message's extra information that says it was made from pen or touch input:
// (extraInfo & MI_WP_SIGNATURE_MASK) == MI_WP_SIGNATURE.
inline constexpr std::uint32_t MI_WP_SIGNATURE = 0xFF515700;
inline constexpr std::uint32_t MI_WP_SIGNATURE_MASK = 0xFF515700;
// Set besides the mark when the input was touch rather than pen.
inline constexpr std::uint32_t MI_WP_TOUCH = 0x80;

inline constexpr std::uint32_t TOUCHEVENTF_MOVE = 0x0001;
inline constexpr std::uint32_t TOUCHEVENTF_DOWN = 0x0002;
inline constexpr std::uint32_t TOUCHEVENTF_UP = 0x0004;

// One touch point: position in hundredths of a screen pixel, the touch point's id and its event.
struct TOUCHINPUT {
  std::int32_t x;
  std::int32_t y;
  std::uint32_t dwID;
  std::uint32_t dwFlags;
};

struct WindowMessage {
  WindowMessageId message = WM_NULL;
  // Mouse messages: the position in client pixels (the pixels of the back buffer).
  std::int32_t x = 0;
  std::int32_t y = 0;
  // WM_MOUSEWHEEL: the signed distance, WHEEL_DELTA per notch, positive away from the user.
  std::int32_t wheelDelta = 0;
  // WM_CHAR: one UTF-16 unit (a character outside the basic plane comes as two messages).
  char16_t character = 0;
  // WM_CHAR: typed by an extended key (bit 24 of lParam), as the keypad's Enter is; the main
  // Return key types the same character without it.
  bool extendedKey = false;
  // WM_ACTIVATE: true when the window became active (wParam not WA_INACTIVE).
  bool active = false;
  // Mouse messages: what GetMessageExtraInfo gives (MI_WP_SIGNATURE for input made from touch).
  std::uint32_t extraInfo = 0;
  // WM_TOUCH: the touch point.
  TOUCHINPUT touch{};
  // WM_QUIT: the exit code.
  std::int32_t exitCode = 0;
};

}  // namespace platform
