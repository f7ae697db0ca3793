#pragma once
// The engine's text type: a string of UTF-16 code units. Nearly all text in the engine is wide.

#include <string>

using UString = std::u16string;
