/*
 * Reads one language's texts, a key string and a quoted UTF-8 text per line, and lays them out as
 * a row of UTF-16 texts in key order. read must come first: it sizes the tables by the key list
 * and passes each line to readLine, which stores a text under its key's index or records a fault
 * and goes on. resolve then fills the places that got no text, and needs the same key list, since
 * it looks texts up by those indexes.
 */
#include "LanguageFile.h"

#include <cctype>
#include <cstdio>

namespace {

std::string codePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

// Characters a text may hold only as "\u{...}": those an editor shows as nothing or as a plain space.
bool mustBeEscaped(char32_t c) { return c < 0x20 || c == 0x7F || c == 0xA0; }

// Characters above U+FFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper ten
// bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Decodes one UTF-8 character at text[i], moving i past it; false on a malformed sequence
// (overlong forms, surrogates and values above U+10FFFF included).
bool decodeUtf8(const std::string& text, std::size_t& i, char32_t& c) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  // The smallest value that needs this many bytes. The bytes C0 80 decode to 0, below 0x80, and
  // are refused as an overlong form.
  char32_t least = 0;
  if (lead < 0x80) {
    c = lead;
    ++i;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  // The last continuation byte must lie inside the text, or the loop would read past its end.
  if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += static_cast<std::size_t>(extra) + 1;
  return true;
}

// Reads the quoted text that starts at text[i] (the opening quote) into out; returns the fault, or
// empty. i ends after the closing quote.
std::string readQuoted(const std::string& text, std::size_t& i, std::u16string& out) {
  ++i;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      ++i;
      return std::string();
    }
    if (c != '\\') {
      char32_t decoded;
      if (!decodeUtf8(text, i, decoded)) return "the text is not valid UTF-8";
      if (mustBeEscaped(decoded)) {
        char escape[24];
        std::snprintf(escape, sizeof escape, "\\u{%X}", static_cast<unsigned>(decoded));
        return codePointName(decoded) + " must be written " + escape;
      }
      appendUtf16(out, decoded);
      continue;
    }
    // A backslash as the last character has nothing to escape, and the line is reported as lacking
    // its closing quote.
    if (i + 1 >= text.size()) break;
    const char escaped = text[i + 1];
    if (escaped == '\\' || escaped == '"') {
      out.push_back(static_cast<char16_t>(escaped));
      i += 2;
      continue;
    }
    if (escaped != 'u') return std::string("unknown escape \"\\") + escaped + "\"";
    const std::size_t close = text.find('}', i);
    const std::size_t digits = i + 3;
    if (i + 2 >= text.size() || text[i + 2] != '{' || close == std::string::npos || close == digits ||
        close - digits > 6 || text.find_first_not_of("0123456789abcdefABCDEF", digits) != close)
      return "\"\\u\" must be followed by one to six hexadecimal digits in braces, as in \\u{A0}";
    const char32_t value = static_cast<char32_t>(std::stoul(text.substr(digits, close - digits), nullptr, 16));
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return "\\u{" + text.substr(digits, close - digits) + "} is not a character a text can hold";
    appendUtf16(out, value);
    i = close + 1;
  }
  return "the text has no closing quote";
}

}  // namespace

void LanguageFile::read(std::istream& in, const std::string& fileName, const std::vector<TextKeyEntry>& keys) {
  name = fileName;
  complete = false;
  texts.assign(keys.size(), std::nullopt);
  // Zero stands for a key not seen yet, which works because lines count from 1.
  lineOfIndex.assign(keys.size(), 0);
  errors.clear();
  indexOfKey.clear();
  for (const TextKeyEntry& entry : keys) indexOfKey.emplace(entry.key, entry.index);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // The mark counts only on the first line, from its first column, with blanks allowed after it.
    // Anywhere else it is an ordinary comment.
    if (line == 1 && text.substr(0, text.find_last_not_of(" \t") + 1) == "#complete") {
      complete = true;
      continue;
    }
    readLine(text, line);
  }
}

void LanguageFile::readLine(const std::string& text, int line) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos || text[start] == '#') return;
  std::size_t end = start;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
  const std::size_t quote = text.find_first_not_of(" \t", end);
  // quote == end means no blank separates the key string from its text, so KEY"x" is refused.
  if (end == start || quote == end || quote == std::string::npos || text[quote] != '"')
    return fail(line, "a line is a key string, blanks and a text in double quotes");
  const std::string key = text.substr(start, end - start);

  const auto found = indexOfKey.find(key);
  if (found == indexOfKey.end()) return fail(line, "unknown key \"" + key + "\"");
  const auto index = static_cast<std::size_t>(found->second);

  std::u16string value;
  std::size_t i = quote;
  if (const std::string fault = readQuoted(text, i, value); !fault.empty())
    return fail(line, "key \"" + key + "\": " + fault);
  // readQuoted left i just past the closing quote. Only blanks may follow, so a comment after the
  // text is a fault too.
  if (text.find_first_not_of(" \t", i) != std::string::npos)
    return fail(line, "key \"" + key + "\": nothing may follow the closing quote");
  if (lineOfIndex[index] != 0)
    return fail(line, "key \"" + key + "\" repeats the one on line " + std::to_string(lineOfIndex[index]));
  // Only a line without fault gets here. After a repeat the first text stays, and a key whose only
  // line was faulty counts as having no text in resolve.
  lineOfIndex[index] = line;
  texts[index] = std::move(value);
}

void LanguageFile::fail(int line, const std::string& what) {
  errors.push_back(name + ":" + std::to_string(line) + ": " + what);
}

std::vector<std::u16string> LanguageFile::resolve(const std::vector<TextKeyEntry>& keys,
                                                  const std::vector<std::u16string>* english, int& taken,
                                                  std::vector<std::string>& resolveErrors) const {
  std::vector<std::u16string> row;
  row.reserve(keys.size());
  taken = 0;
  // Each branch adds exactly one text, even on an error, so the row stays in step with the keys.
  // The file's own text wins; a key marked empty is tested before complete, so a complete file may
  // leave it out.
  for (const TextKeyEntry& key : keys) {
    const std::optional<std::u16string>& own = texts.at(static_cast<std::size_t>(key.index));
    if (own) {
      row.push_back(*own);
    } else if (key.empty) {
      row.emplace_back();
    } else if (complete) {
      resolveErrors.push_back(name + ": key \"" + key.key + "\" is missing, and the file is marked complete");
      row.emplace_back();
    } else {
      // taken counts just these borrowed texts. Without an English row the key string itself
      // serves as the text, widened character by character.
      ++taken;
      row.push_back(english ? english->at(static_cast<std::size_t>(key.index))
                            : std::u16string(key.key.begin(), key.key.end()));
    }
  }
  return row;
}
