#include "core/TextUtils.h"

#include <cwctype>

void replaceAll(UString& text, std::u16string_view from, std::u16string_view to) {
  if (from.empty()) return;
  std::size_t position = 0;
  while ((position = text.find(from, position)) != UString::npos) {
    text.replace(position, from.size(), to);
    position += to.size();
  }
}

void toUpperCase(UString& text) {
  for (char16_t& c : text) c = static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
}

void trim(UString& text) {
  constexpr std::u16string_view blanks = u" \t\r\n";
  std::size_t last = text.find_last_not_of(blanks);
  if (last == UString::npos) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(blanks));
}

UString getFileName(std::u16string_view path) {
  std::size_t separator = path.find_last_of(u"\\/");
  return UString(separator == std::u16string_view::npos ? path : path.substr(separator + 1));
}

std::vector<UString> splitLines(std::u16string_view text) {
  std::vector<UString> lines;
  std::size_t start = 0;
  for (std::size_t lf; (lf = text.find(u'\n', start)) != std::u16string_view::npos; start = lf + 1) {
    std::size_t end = lf;
    if (end > start && text[end - 1] == u'\r') --end;
    lines.emplace_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

double parseDouble(std::u16string_view text) {
  double value = 0.0;
  if (scanString(text, u"%lf", &value) != 1) return 0.0;
  return value;
}

UString fromUtf8(std::string_view bytes) {
  UString out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  auto byteAt = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  auto isContinuation = [&](std::size_t k) { return k < n && (byteAt(k) & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < n;) {
    const unsigned b0 = byteAt(i);
    // Only complete, shortest-form sequences decode: a stray byte must never swallow the line
    // end or the key after it, and an overlong form must never hide a character such as '/'.
    // Surrogates encoded one by one (ED A0..BF xx) are accepted: toUtf8 writes them that way.
    if (b0 >= 0xC2 && b0 <= 0xDF && isContinuation(i + 1)) {
      out.push_back(static_cast<char16_t>(((b0 & 0x1F) << 6) | (byteAt(i + 1) & 0x3F)));
      i += 2;
      continue;
    }
    if ((b0 & 0xF0) == 0xE0 && isContinuation(i + 1) && isContinuation(i + 2) &&
        (b0 != 0xE0 || byteAt(i + 1) >= 0xA0)) {
      out.push_back(
          static_cast<char16_t>(((b0 & 0x0F) << 12) | ((byteAt(i + 1) & 0x3F) << 6) | (byteAt(i + 2) & 0x3F)));
      i += 3;
      continue;
    }
    // ASCII, and any byte that starts no sequence decoded here, is one code unit of its own
    // value (like Latin-1) and consumes nothing after it.
    out.push_back(static_cast<char16_t>(b0));
    i += 1;
  }
  return out;
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

UString cutAtNul(std::u16string_view text) { return UString(text.substr(0, text.find(u'\0'))); }
