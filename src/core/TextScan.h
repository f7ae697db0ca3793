#pragma once
// scanf-style parsing of UString text, with type-checked targets.
//   %d %i %u %x %X %o  integers (h, hh, l, ll, I64 accepted; the target's type decides the size)
//   %f %e %g (and %lf ...)  floating point into float or double
//   %s   a run of non-white characters into a UString
//   %c   code units (width, default 1) into a char16_t, or into a UString
//   %[set] / %[^set]  a run of characters of (not of) the set into a UString
//   %n   the number of code units read so far into an int
//   %*…  reads without storing
// White space in the format matches any amount of white space, other characters match
// themselves. The result is the number of stored conversions, or -1 when the text ended before
// the first conversion, as swscanf.

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "core/UString.h"

using ScanArg = std::variant<int*, unsigned*, short*, unsigned short*, long*, unsigned long*, long long*,
                             unsigned long long*, signed char*, unsigned char*, float*, double*, UString*, char16_t*>;

int scanStringV(std::u16string_view text, std::u16string_view format, std::span<const ScanArg> targets);

template <typename... Targets>
int scanString(std::u16string_view text, std::u16string_view format, Targets*... targets) {
  const ScanArg list[] = {ScanArg(targets)..., ScanArg(static_cast<int*>(nullptr))};
  return scanStringV(text, format, std::span<const ScanArg>(list, sizeof...(Targets)));
}
