#pragma once
// printf-style formatting into UString with the wide conventions the engine's texts assume:
//   %s, %ls, %ws  a wide string (UString or const char16_t*)
//   %hs, %S       a narrow UTF-8 string (std::string or const char*)
//   %c            a wide character, %hc a narrow one
//   %d %i %u %x %X %o  32-bit integers; with l also 32-bit (long is 32-bit there),
//                      with ll, I64, z or j 64-bit; with h 16-bit, hh 8-bit
//   %f %e %g %a (and upper case), with or without l; %p; %%
// Flags "-+ #0", width and precision (also as '*') work as in printf. Arguments are checked
// against their conversions: a mismatch, a missing argument or output longer than 65,535 code
// units gives the text "<XXX>".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/UString.h"

class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Floating, Wide, Narrow, Pointer };

  FormatArg(int v) : kind(Kind::Signed), s(v) {}
  FormatArg(long v) : kind(Kind::Signed), s(v) {}
  FormatArg(long long v) : kind(Kind::Signed), s(v) {}
  FormatArg(short v) : kind(Kind::Signed), s(v) {}
  FormatArg(signed char v) : kind(Kind::Signed), s(v) {}
  FormatArg(unsigned v) : kind(Kind::Unsigned), u(v) {}
  FormatArg(unsigned long v) : kind(Kind::Unsigned), u(v) {}
  FormatArg(unsigned long long v) : kind(Kind::Unsigned), u(v) {}
  FormatArg(unsigned short v) : kind(Kind::Unsigned), u(v) {}
  FormatArg(unsigned char v) : kind(Kind::Unsigned), u(v) {}
  FormatArg(bool v) : kind(Kind::Signed), s(v ? 1 : 0) {}
  FormatArg(char16_t v) : kind(Kind::Unsigned), u(v) {}
  FormatArg(char v) : kind(Kind::Signed), s(v) {}
  FormatArg(double v) : kind(Kind::Floating), f(v) {}
  FormatArg(float v) : kind(Kind::Floating), f(v) {}
  FormatArg(const UString& v) : kind(Kind::Wide), wide(v) {}
  FormatArg(std::u16string_view v) : kind(Kind::Wide), wide(v) {}
  FormatArg(const char16_t* v) : kind(Kind::Wide), wide(v ? std::u16string_view(v) : u"(null)") {}
  FormatArg(const std::string& v) : kind(Kind::Narrow), narrow(v) {}
  FormatArg(std::string_view v) : kind(Kind::Narrow), narrow(v) {}
  FormatArg(const char* v) : kind(Kind::Narrow), narrow(v ? std::string_view(v) : "(null)") {}
  FormatArg(const void* v) : kind(Kind::Pointer), u(reinterpret_cast<std::uintptr_t>(v)) {}
  FormatArg(std::nullptr_t) : kind(Kind::Pointer), u(0) {}

  Kind kind;
  std::int64_t s = 0;
  std::uint64_t u = 0;
  double f = 0.0;
  std::u16string_view wide;
  std::string_view narrow;
};

// One conversion of a format as formatString reads it, from its '%' to its conversion character.
struct FormatConversion {
  static constexpr int STAR = -2;  // a width or precision given as '*', taken from the arguments

  std::size_t offset = 0;   // of the '%'
  std::size_t length = 0;   // through the conversion character, or to the end of a format that stops first
  std::string flags;        // of "-+ #0", as written
  int width = -1;           // -1 when none is given
  int precision = -1;       // -1 when none is given
  int intBits = 32;         // size of an integer argument: 8, 16, 32 or 64
  bool narrowText = false;  // h, hh, S or C: the string or character is narrow
  char16_t conversion = 0;  // u'%' for "%%"; 0 when the format ends inside the conversion

  // Whether formatString can fill it: "%%" or a conversion character it knows. "% c" of "90% c" is
  // fillable (a blank flag and a character), "%q" and a format ending in "%" are not.
  bool isFillable() const;
  // The same conversion in kind, size, flags, width and precision, wherever it stands.
  bool sameAs(const FormatConversion& other) const;
};

// Every conversion of a format, in order, read as formatString reads them.
std::vector<FormatConversion> findConversions(std::u16string_view format);

// The worker behind every formatting call; the Logger and ErrorManager call it directly.
UString formatStringV(std::u16string_view format, std::span<const FormatArg> args);

// A new UString with the formatted text.
template <typename... Args>
UString formatString(std::u16string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  return formatStringV(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Assigns the formatted text to target.
template <typename... Args>
void formatStringInto(UString& target, std::u16string_view format, const Args&... args) {
  target = formatString(format, args...);
}
