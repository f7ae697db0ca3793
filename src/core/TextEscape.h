#pragma once
// Texts from outside made safe to quote on one line (a log line, a line of an error box).

#include <string_view>

#include "core/UString.h"

// The text with its control characters (C0, DEL, C1: what bytes that are no text decode to) and
// the backslash that introduces the escapes written as \xNN, so that it can be quoted on one line
// without splitting it or passing for another one.
UString escapeControls(std::u16string_view text);
