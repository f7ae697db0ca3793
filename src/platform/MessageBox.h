#pragma once
// The error message box: an SDL message box when a display is there, the text on stderr otherwise.

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// Shows the text in a modal box with a stop icon, owned by the focused window if there is one,
// with the mouse cursor visible, and returns once it has been closed. The text is wrapped to lines
// that fit the screen. SIGINT and SIGTERM close the box and are then handled as if they had come
// right after it. Without a display, or when the box cannot be shown, writes the caption and the
// text to stderr instead. Texts are UTF-8.
void showErrorMessageBox(const std::string& caption, const std::string& text);

// The box's colours as 0xRRGGBB, in the order of the library's colour scheme: background, text
// (the button's caption too), button border, button background, and the caption of the button
// under the pointer. Every text reads at 4.5:1 or better against what is behind it; the library's
// own grey button does not.
constexpr std::size_t MESSAGE_BOX_COLOURS = 5;
std::array<std::uint32_t, MESSAGE_BOX_COLOURS> messageBoxColours();

// The text broken into lines of at most `columns` characters (code points): at spaces where
// there are any, inside a word only when the word alone is longer. Line breaks of the text stay.
std::string wrapText(const std::string& text, int columns);

}  // namespace platform
