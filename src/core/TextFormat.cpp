/*
 * Expands a printf-like UTF-16 format against a typed argument list. formatStringV copies literal
 * text and hands each '%' to readConversion, which parses without touching the arguments; '*'
 * values are then taken from the list, limits are checked, and formatOne appends the result.
 * Numbers go through snprintf with a rebuilt narrow spec, while text and characters are padded
 * here. A failed conversion discards the output built so far. findConversions shares the parser,
 * so it splits a format just as formatting does.
 */
#include "core/TextFormat.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/TextUtils.h"

namespace {

// The largest result, in code units, terminator excluded.
constexpr std::size_t kMaxFormattedLength = 65535;

using Spec = FormatConversion;

// number * 10 + digit, held just above the longest result: a width or precision of any length
// from a format text fails the format instead of overflowing.
int addDigit(int number, char16_t digit) {
  constexpr int kCap = static_cast<int>(kMaxFormattedLength) + 1;
  return std::min(kCap, number * 10 + (digit - u'0'));
}

// Appends text padded to the spec's width with blanks.
void appendPadded(UString& out, std::u16string_view text, const Spec& spec) {
  // The sign test comes before the cast, since a width of -1 (none) would become a huge unsigned
  // number. Width 5 with three units gives a pad of 2.
  std::size_t pad = spec.width > 0 && static_cast<std::size_t>(spec.width) > text.size()
                        ? static_cast<std::size_t>(spec.width) - text.size()
                        : 0;
  bool left = spec.flags.find('-') != std::string::npos;
  if (!left) out.append(pad, u' ');
  out.append(text);
  if (left) out.append(pad, u' ');
}

// The narrow printf spec for a numeric conversion, with the given length modifier.
std::string numericSpec(const Spec& spec, const char* length, char conversion) {
  // '*' must be resolved by now, as negative fields are left out. Flags "-", width 8, no
  // precision, "ll" and 'd' give "%-8lld".
  std::string s = "%" + spec.flags;
  if (spec.width >= 0) s += std::to_string(spec.width);
  if (spec.precision >= 0) s += "." + std::to_string(spec.precision);
  s += length;
  s += conversion;
  return s;
}

// The value's type must match the spec, because snprintf reads it as a variadic argument: long
// long for "lld", double without a modifier.
bool appendNarrowNumber(UString& out, const std::string& spec, auto value) {
  char buffer[512];
  int n = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
  // snprintf returns the length it needed without the terminator, so 512 already means a cut
  // result. Numbers of up to 511 characters pass, padding included.
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) return false;
  out.append(buffer, buffer + n);
  return true;
}

// Keeps the low bits and extends their sign: 65535 at 16 bits becomes -1.
std::int64_t truncateSigned(std::uint64_t raw, int bits) {
  switch (bits) {
    case 8:
      return static_cast<std::int8_t>(raw);
    case 16:
      return static_cast<std::int16_t>(raw);
    case 32:
      return static_cast<std::int32_t>(raw);
    default:
      return static_cast<std::int64_t>(raw);
  }
}

// 64 bits is handled apart because shifting a 64-bit value by 64 is undefined. At 32 bits, -1
// becomes 0xFFFFFFFF and %u prints 4294967295.
std::uint64_t truncateUnsigned(std::uint64_t raw, int bits) {
  return bits >= 64 ? raw : raw & ((std::uint64_t{1} << bits) - 1);
}

bool isInteger(const FormatArg& a) { return a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Unsigned; }

std::uint64_t rawInteger(const FormatArg& a) {
  return a.kind == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(a.s) : a.u;
}

// Formats one conversion; false on a mismatch between conversion and argument.
bool formatOne(UString& out, const Spec& spec, const FormatArg& arg) {
  switch (spec.conversion) {
    case u'd':
    case u'i': {
      if (!isInteger(arg)) return false;
      return appendNarrowNumber(out, numericSpec(spec, "ll", 'd'),
                                static_cast<long long>(truncateSigned(rawInteger(arg), spec.intBits)));
    }
    case u'u':
    case u'x':
    case u'X':
    case u'o': {
      if (!isInteger(arg)) return false;
      return appendNarrowNumber(out, numericSpec(spec, "ll", static_cast<char>(spec.conversion)),
                                static_cast<unsigned long long>(truncateUnsigned(rawInteger(arg), spec.intBits)));
    }
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A': {
      double v;
      if (arg.kind == FormatArg::Kind::Floating)
        v = arg.f;
      else
        return false;
      return appendNarrowNumber(out, numericSpec(spec, "", static_cast<char>(spec.conversion)), v);
    }
    case u'p': {
      if (arg.kind != FormatArg::Kind::Pointer) return false;
      // The written flags, width and precision are replaced: a pointer is zero-filled upper-case
      // hex, 16 digits where pointers have 8 bytes. A precision would make printf ignore the '0'
      // flag.
      Spec hex = spec;
      hex.flags = "0";
      hex.width = static_cast<int>(sizeof(void*) * 2);
      hex.precision = -1;
      return appendNarrowNumber(out, numericSpec(hex, "ll", 'X'), static_cast<unsigned long long>(arg.u));
    }
    case u'c':
    case u'C': {
      if (!isInteger(arg)) return false;
      std::uint64_t raw = rawInteger(arg);
      char16_t c = spec.narrowText ? static_cast<char16_t>(raw & 0xFF) : static_cast<char16_t>(raw);
      appendPadded(out, std::u16string_view(&c, 1), spec);
      return true;
    }
    case u's':
    case u'S': {
      UString converted;
      std::u16string_view text;
      if (arg.kind == FormatArg::Kind::Wide) {
        text = arg.wide;
      } else if (arg.kind == FormatArg::Kind::Narrow) {
        // Decoded before measuring, so precision and width count UTF-16 units instead of bytes.
        converted = fromUtf8(arg.narrow);
        text = converted;
      } else {
        return false;
      }
      // Cut first, pad second: "%5.2s" with "abc" gives three blanks and "ab".
      if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision))
        text = text.substr(0, static_cast<std::size_t>(spec.precision));
      appendPadded(out, text, spec);
      return true;
    }
    default:
      return false;
  }
}

// Reads the conversion whose '%' stands at format[i].
FormatConversion readConversion(std::u16string_view format, std::size_t i) {
  FormatConversion spec;
  spec.offset = i++;
  if (i < format.size() && format[i] == u'%') {
    spec.conversion = u'%';
    spec.length = 2;
    return spec;
  }
  // A leading 0 is taken here as a flag, so "%05d" has the flag '0' and width 5.
  while (i < format.size() && std::u16string_view(u"-+ #0").find(format[i]) != std::u16string_view::npos)
    spec.flags.push_back(static_cast<char>(format[i++]));
  if (i < format.size() && format[i] == u'*') {
    ++i;
    spec.width = FormatConversion::STAR;
  } else {
    for (; i < format.size() && format[i] >= u'0' && format[i] <= u'9'; ++i)
      spec.width = addDigit(spec.width < 0 ? 0 : spec.width, format[i]);
  }
  if (i < format.size() && format[i] == u'.') {
    ++i;
    spec.precision = 0;
    if (i < format.size() && format[i] == u'*') {
      ++i;
      spec.precision = FormatConversion::STAR;
    } else {
      for (; i < format.size() && format[i] >= u'0' && format[i] <= u'9'; ++i)
        spec.precision = addDigit(spec.precision, format[i]);
    }
  }
  // Length modifiers.
  std::u16string_view rest = format.substr(i);
  // Longer modifiers are tested before their first letters: if "ll" reached the switch, the second
  // 'l' would be read as the conversion character.
  if (rest.starts_with(u"I64")) {
    spec.intBits = 64;
    i += 3;
  } else if (rest.starts_with(u"I32")) {
    spec.intBits = 32;
    i += 3;
  } else if (rest.starts_with(u"ll")) {
    spec.intBits = 64;
    i += 2;
  } else if (rest.starts_with(u"hh")) {
    spec.intBits = 8;
    spec.narrowText = true;
    i += 2;
  } else if (!rest.empty()) {
    switch (rest[0]) {
      case u'h':
        spec.intBits = 16;
        spec.narrowText = true;
        ++i;
        break;
      case u'l':
      case u'w':
        ++i;
        break;
      case u'L':
        ++i;
        break;
      case u'z':
      case u'j':
      case u't':
      case u'I':
        spec.intBits = 64;
        ++i;
        break;
      default:
        break;
    }
  }
  if (i < format.size()) {
    spec.conversion = format[i++];
    if (spec.conversion == u'S' || spec.conversion == u'C') spec.narrowText = true;
  }
  spec.length = i - spec.offset;
  return spec;
}

}  // namespace

bool FormatConversion::isFillable() const {
  // "%5%" also ends in '%', but its length is 3 and formatStringV fails on it.
  if (conversion == u'%') return length == 2;
  // These characters must stay the same as the cases of formatOne.
  return conversion != 0 && std::u16string_view(u"diuxXofFeEgGaApcCsS").find(conversion) != std::u16string_view::npos;
}

// Compares parsed values, so "%ld" equals "%d" (both 32-bit), but flags as written: "-0" differs
// from "0-".
bool FormatConversion::sameAs(const FormatConversion& other) const {
  return flags == other.flags && width == other.width && precision == other.precision && intBits == other.intBits &&
         narrowText == other.narrowText && conversion == other.conversion;
}

std::vector<FormatConversion> findConversions(std::u16string_view format) {
  std::vector<FormatConversion> conversions;
  // Resuming after the whole conversion keeps the second '%' of "%%" from opening a new one:
  // "%d%%%s" yields offsets 0, 2 and 4.
  for (std::size_t i = format.find(u'%'); i != std::u16string_view::npos; i = format.find(u'%', i)) {
    conversions.push_back(readConversion(format, i));
    i += conversions.back().length;
  }
  return conversions;
}

UString formatStringV(std::u16string_view format, std::span<const FormatArg> args) {
  static const UString kFailed = u"<XXX>";
  UString out;
  std::size_t next = 0;
  std::size_t i = 0;
  // Advances next only on success. The calls below take width, then precision, then the value, as
  // printf does.
  auto takeInt = [&](int& target) {
    if (next >= args.size() || !isInteger(args[next])) return false;
    target = static_cast<int>(truncateSigned(rawInteger(args[next++]), 32));
    return true;
  };
  while (i < format.size()) {
    char16_t c = format[i];
    if (c != u'%') {
      out.push_back(c);
      ++i;
      continue;
    }
    Spec spec = readConversion(format, i);
    i += spec.length;
    if (spec.conversion == u'%' && spec.length == 2) {
      out.push_back(u'%');
      continue;
    }
    if (spec.width == FormatConversion::STAR) {
      if (!takeInt(spec.width)) return kFailed;
      if (spec.width < 0) {
        spec.flags.push_back('-');
        // -INT_MIN does not fit in an int; INT_MAX takes its place and fails the limit check
        // below. A '*' of -5 becomes left alignment with width 5.
        spec.width = spec.width == INT_MIN ? INT_MAX : -spec.width;
      }
    }
    if (spec.precision == FormatConversion::STAR) {
      if (!takeInt(spec.precision)) return kFailed;
      if (spec.precision < 0) spec.precision = -1;
    }
    // Must follow the '*' steps, whose values have not passed addDigit's cap.
    if (spec.width > static_cast<int>(kMaxFormattedLength) || spec.precision > static_cast<int>(kMaxFormattedLength))
      return kFailed;
    if (spec.conversion == 0) return kFailed;
    if (next >= args.size()) return kFailed;
    if (!formatOne(out, spec, args[next++])) return kFailed;
    if (out.size() > kMaxFormattedLength) return kFailed;
  }
  if (out.size() > kMaxFormattedLength) return kFailed;
  return out;
}
