#pragma once
// The error message box: an SDL message box when a display is there, the text on stderr otherwise.

#include <string>

namespace platform {

// Shows the text in a modal box with a stop icon, owned by the focused window if there is one,
// with the mouse cursor visible, and returns once it has been closed. Without a display, or when
// the box cannot be shown, writes the caption and the text to stderr instead. Texts are UTF-8.
void showErrorMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform
