/*
 * Parses text by walking a scanf-like format, with one index into each string. White space and
 * literals are matched directly; a conversion picks its target before reading, cuts out its
 * characters and stores them if the target's type fits. takeNumberText decides how much text a
 * number covers, the C library converts it, and storeInteger or storeFloating checks the type. The
 * first mismatch ends the scan with the count so far; targets already written keep their values.
 */
#include "core/TextScan.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// A fixed ASCII set, independent of the locale; a no-break space is not white space here.
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

// Reads the characters of a number that strtoll/strtod would accept, at most width of them.
std::string takeNumberText(std::u16string_view text, std::size_t& pos, std::size_t width, bool floating, int base) {
  std::string s;
  auto more = [&] { return pos < text.size() && s.size() < width; };
  auto digit = [&](char16_t c) {
    if (c >= u'0' && c <= u'9') return base != 8 || c <= u'7';
    if (base == 16 || base == 0) return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    return false;
  };
  if (more() && (text[pos] == u'+' || text[pos] == u'-')) s.push_back(static_cast<char>(text[pos++]));
  if (floating) {
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." alone is
    // cleared below and fails the conversion.
    bool any = false;
    while (more() && text[pos] >= u'0' && text[pos] <= u'9') {
      s.push_back(static_cast<char>(text[pos++]));
      any = true;
    }
    if (more() && text[pos] == u'.') {
      s.push_back('.');
      ++pos;
      while (more() && text[pos] >= u'0' && text[pos] <= u'9') {
        s.push_back(static_cast<char>(text[pos++]));
        any = true;
      }
    }
    if (any && more() && (text[pos] == u'e' || text[pos] == u'E')) {
      // An exponent counts only with a digit: for "2em" the position goes back to the 'e' and the
      // number is 2. The digit loop includes exp in the width, so width 4 reads "1e+55" as "1e+5".
      std::size_t save = pos;
      std::string exp = "e";
      ++pos;
      if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) exp.push_back(static_cast<char>(text[pos++]));
      bool expDigits = false;
      while (pos < text.size() && s.size() + exp.size() < width && text[pos] >= u'0' && text[pos] <= u'9') {
        exp.push_back(static_cast<char>(text[pos++]));
        expDigits = true;
      }
      if (expDigits)
        s += exp;
      else
        pos = save;
    }
    if (!any) s.clear();
    return s;
  }
  // The prefix is taken only if width leaves room for a digit after it: "0x1F" gives "0x1" at
  // width 3, but just "0" at width 2.
  if ((base == 16 || base == 0) && more() && text[pos] == u'0' && pos + 1 < text.size() &&
      (text[pos + 1] == u'x' || text[pos + 1] == u'X') && s.size() + 2 < width) {
    s += "0x";
    pos += 2;
  }
  while (more() && digit(text[pos])) s.push_back(static_cast<char>(text[pos++]));
  return s;
}

// A signed target takes the value saturated to 64 bits and then narrowed as C converts; an
// unsigned one takes the magnitude, negated modulo 2^64 after a minus as strtoull does. No
// magnitude read from text can overflow a signed operation.
bool storeInteger(const ScanArg& target, bool negative, unsigned long long magnitude) {
  constexpr unsigned long long kLargest = std::numeric_limits<long long>::max();
  // Negation is done only up to the largest long long; 2^63 after a minus goes straight to the
  // minimum, which it equals.
  const long long saturated =
      negative ? (magnitude > kLargest ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude))
               : static_cast<long long>(std::min(magnitude, kLargest));
  // -1 gives 2^64 - 1, which an unsigned short target narrows to 65535.
  const unsigned long long modular = negative ? 0ULL - magnitude : magnitude;
  return std::visit(
      [&](auto* p) {
        using P = std::remove_pointer_t<decltype(p)>;
        // char16_t is an integral type too, but here it is a target for %c only.
        if constexpr (std::is_integral_v<P> && !std::is_same_v<P, char16_t>) {
          // A null pointer writes nothing yet counts as stored.
          if (p) *p = std::is_signed_v<P> ? static_cast<P>(saturated) : static_cast<P>(modular);
          return true;
        }
        return false;
      },
      target);
}

bool storeFloating(const ScanArg& target, double value) {
  return std::visit(
      [&](auto* p) {
        using P = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_floating_point_v<P>) {
          if (p) *p = static_cast<P>(value);
          return true;
        }
        return false;
      },
      target);
}

}  // namespace

int scanStringV(std::u16string_view text, std::u16string_view format, std::span<const ScanArg> targets) {
  std::size_t pos = 0;
  std::size_t next = 0;
  int stored = 0;
  // Set once a conversion has found text to read. Running out of text before that returns -1,
  // later the count: "" with "%d" gives -1, "5" with "%d%d" gives 1.
  bool anyConversion = false;
  for (std::size_t i = 0; i < format.size();) {
    char16_t f = format[i];
    if (isSpace(f)) {
      while (i < format.size() && isSpace(format[i])) ++i;
      while (pos < text.size() && isSpace(text[pos])) ++pos;
      continue;
    }
    if (f != u'%' || (i + 1 < format.size() && format[i + 1] == u'%')) {
      if (f == u'%') ++i;
      if (pos >= text.size()) return anyConversion ? stored : -1;
      if (text[pos] != format[i]) return stored;
      ++pos;
      ++i;
      continue;
    }
    ++i;
    bool suppress = false;
    if (i < format.size() && format[i] == u'*') {
      suppress = true;
      ++i;
    }
    std::size_t width = 0;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') width = width * 10 + (format[i++] - u'0');
    while (i < format.size() && std::u16string_view(u"hlLqjztI6432").find(format[i]) != std::u16string_view::npos) ++i;
    if (i >= format.size()) return stored;
    char16_t conv = format[i++];
    const ScanArg* target = nullptr;
    if (!suppress && conv != u'n') {
      if (next >= targets.size()) return stored;
      target = &targets[next++];
    }
    // Handled before the end-of-text test, so it works when all text has been read. It skips no
    // white space and does not raise the count.
    if (conv == u'n') {
      if (next >= targets.size()) return stored;
      storeInteger(targets[next++], false, pos);
      continue;
    }
    // %c and %[ take white space as data.
    if (conv != u'c' && conv != u'[')
      while (pos < text.size() && isSpace(text[pos])) ++pos;
    if (pos >= text.size()) return anyConversion ? stored : -1;
    anyConversion = true;
    std::size_t limit = width ? width : std::u16string_view::npos;
    switch (conv) {
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        // Base 0 lets the prefix decide for %i: "0x1F" is 31 and "017" is 15, while %d reads "017"
        // as 17.
        int base = conv == u'x' || conv == u'X' ? 16 : conv == u'o' ? 8 : conv == u'i' ? 0 : 10;
        std::string digits = takeNumberText(text, pos, limit, false, base);
        if (digits.empty() || digits == "+" || digits == "-") return stored;
        errno = 0;
        bool negative = digits[0] == '-';
        // The sign is passed over so that strtoull returns a bare magnitude, held at its maximum
        // on overflow; storeInteger then applies the sign.
        unsigned long long magnitude =
            std::strtoull(digits.c_str() + ((negative || digits[0] == '+') ? 1 : 0), nullptr, base);
        if (target) {
          if (!storeInteger(*target, negative, magnitude)) return stored;
          ++stored;
        }
        break;
      }
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
      case u'a':
      case u'A': {
        std::string digits = takeNumberText(text, pos, limit, true, 10);
        if (digits.empty() || digits == "+" || digits == "-") return stored;
        double value = std::strtod(digits.c_str(), nullptr);
        if (target) {
          if (!storeFloating(*target, value)) return stored;
          ++stored;
        }
        break;
      }
      case u's': {
        std::size_t start = pos;
        while (pos < text.size() && !isSpace(text[pos]) && pos - start < limit) ++pos;
        if (target) {
          auto* out = std::get_if<UString*>(target);
          if (!out) return stored;
          if (*out) (*out)->assign(text.substr(start, pos - start));
          ++stored;
        }
        break;
      }
      case u'c': {
        std::size_t count = width ? width : 1;
        // All units of the width must be there; a shorter rest is a mismatch.
        if (pos + count > text.size()) return stored;
        if (target) {
          // A char16_t cannot hold the result of "%3c"; that needs a UString.
          if (auto* one = std::get_if<char16_t*>(target); one && count == 1) {
            if (*one) **one = text[pos];
          } else if (auto* many = std::get_if<UString*>(target)) {
            if (*many) (*many)->assign(text.substr(pos, count));
          } else {
            return stored;
          }
          ++stored;
        }
        pos += count;
        break;
      }
      case u'[': {
        bool negate = i < format.size() && format[i] == u'^';
        if (negate) ++i;
        std::size_t setStart = i;
        // A ']' right after '[' or '^' belongs to the set: "[]a]" holds ']' and 'a'.
        if (i < format.size() && format[i] == u']') ++i;
        while (i < format.size() && format[i] != u']') ++i;
        if (i >= format.size()) return stored;
        std::u16string_view set = format.substr(setStart, i - setStart);
        ++i;
        auto inSet = [&](char16_t c) {
          for (std::size_t k = 0; k < set.size(); ++k) {
            // A '-' makes a range only between two characters: in "a-c-" the first gives a to c,
            // the last stands for itself.
            if (k + 2 < set.size() && set[k + 1] == u'-') {
              if (c >= set[k] && c <= set[k + 2]) return true;
              k += 2;
            } else if (set[k] == c) {
              return true;
            }
          }
          return false;
        };
        std::size_t start = pos;
        while (pos < text.size() && pos - start < limit && inSet(text[pos]) != negate) ++pos;
        // An empty run is a mismatch, also when storing is suppressed.
        if (pos == start) return stored;
        if (target) {
          auto* out = std::get_if<UString*>(target);
          if (!out) return stored;
          if (*out) (*out)->assign(text.substr(start, pos - start));
          ++stored;
        }
        break;
      }
      default:
        return stored;
    }
  }
  return stored;
}
