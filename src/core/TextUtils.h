#pragma once
// Free text functions used throughout the engine. None keeps state and none throws for bad input.

#include <string>
#include <string_view>
#include <vector>

#include "core/TextFormat.h"
#include "core/TextScan.h"
#include "core/UString.h"

// Replaces every occurrence of from (never empty) by to; inserted text is not searched again.
void replaceAll(UString& text, std::u16string_view from, std::u16string_view to);
// Maps each code unit through the C library's wide upper-case mapping.
void toUpperCase(UString& text);
// Removes leading and trailing blanks, tabs, CRs and LFs.
void trim(UString& text);
// The part after the last '\' or '/'; the whole path when neither occurs.
UString getFileName(std::u16string_view path);
// Splits at LF; a CR right before an LF is dropped; a non-empty rest after the last LF is a line.
std::vector<UString> splitLines(std::u16string_view text);
// A double read as "%lf" would; 0.0 when the text starts with no number.
double parseDouble(std::u16string_view text);

// UTF-8 to UTF-16: complete, shortest-form one-, two- and three-byte sequences; any other byte (a
// stray continuation, a lead without its continuations, an overlong or four-byte lead) becomes
// one code unit of its own value and consumes nothing after it. Never reads past the input.
UString fromUtf8(std::string_view bytes);
// UTF-16 to UTF-8, unit by unit: surrogates become three bytes each, so fromUtf8 gives them back.
std::string toUtf8(std::u16string_view text);
// The code units before the first NUL (the whole text when there is none).
UString cutAtNul(std::u16string_view text);
