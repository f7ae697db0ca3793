#include "KeyList.h"

#include <cctype>
#include <map>
#include <sstream>

namespace {

// Key strings the C and C++ libraries define as macros: their enumerators take a prefix.
const std::map<std::string, std::string> MACRO_NAMES = {{"NULL", "NULLTEXT"}};

bool isIdentifier(const std::string& text) {
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  // Names with a double underscore or an underscore and a capital belong to the implementation.
  return text.find("__") == std::string::npos && !(text[0] == '_' && std::isupper(static_cast<unsigned char>(text[1])));
}

// One printf conversion as the engine's formatter reads it: flags, width, precision, length, type.
bool isPlaceholder(const std::string& text) {
  std::size_t i = 0;
  auto skip = [&](const std::string& set) {
    while (i < text.size() && set.find(text[i]) != std::string::npos) ++i;
  };
  if (text.size() < 2 || text[i++] != '%') return false;
  skip("-+ #0");
  if (i < text.size() && text[i] == '*')
    ++i;
  else
    skip("0123456789");
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && text[i] == '*')
      ++i;
    else
      skip("0123456789");
  }
  if (text.compare(i, 3, "I64") == 0)
    i += 3;
  else
    skip("hlzjL");
  return i + 1 == text.size() && std::string("diuxXocCsSfFeEgGaAp").find(text[i]) != std::string::npos;
}

// The prefix of a stand-in key string ("RESERVED_" of "RESERVED_463"), or empty for a key string of
// its own.
std::string standInPrefix(const std::string& key) {
  for (const char* prefix : {"RESERVED_", "UNUSED_"})
    if (key.rfind(prefix, 0) == 0) return prefix;
  return std::string();
}

// Reads a line's fields after its index into entry; returns the line's fault, or empty.
std::string readFields(std::istream& fields, const std::string& indexText, TextKeyEntry& entry) {
  if (indexText.find_first_not_of("0123456789") != std::string::npos || indexText.size() > 9)
    return "\"" + indexText + "\" is not an index";
  entry.index = std::stoi(indexText);
  if (!(fields >> entry.key)) return "index " + indexText + " has no key string";
  if (!isIdentifier(entry.key)) return "key string \"" + entry.key + "\" is not a name code can use";
  entry.enumerator = KeyList::enumeratorFor(entry.key);
  for (std::string field; fields >> field;) {
    if (field == "empty" || field == "plain") {
      bool& mark = field == "empty" ? entry.empty : entry.plain;
      if (mark) return "\"" + field + "\" is marked twice";
      mark = true;
    } else if (isPlaceholder(field)) {
      entry.placeholders.push_back(field);
    } else {
      return "\"" + field + "\" is not a printf placeholder, \"empty\" or \"plain\"";
    }
  }
  // An empty text has nothing to format, and a plain text is never a format.
  if (entry.empty && entry.plain) return "key string \"" + entry.key + "\" is marked both empty and plain";
  if ((entry.empty || entry.plain) && !entry.placeholders.empty())
    return "key string \"" + entry.key + "\" is marked " + (entry.empty ? "empty" : "plain") + " but has placeholders";
  return std::string();
}

}  // namespace

std::string KeyList::enumeratorFor(const std::string& key) {
  const auto renamed = MACRO_NAMES.find(key);
  return renamed == MACRO_NAMES.end() ? key : renamed->second;
}

void KeyList::read(std::istream& in, const std::string& listName) {
  name = listName;
  entries.clear();
  errors.clear();
  lineOfIndex.clear();
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) readLine(text, line);
  if (entries.empty() && errors.empty()) errors.push_back(name + ": the list names no key");

  // A key string, or the enumerator it becomes, may stand only once.
  std::map<std::string, int> lineOfName;
  for (const TextKeyEntry& entry : entries) {
    if (!isIdentifier(entry.key)) continue;  // reported already
    for (const std::string* taken : {&entry.key, &entry.enumerator}) {
      const auto [first, added] = lineOfName.emplace(*taken, entry.line);
      if (!added && first->second != entry.line)
        fail(entry.line, "key string \"" + *taken + "\" repeats the one on line " + std::to_string(first->second));
      if (entry.enumerator == entry.key) break;
    }
  }
}

void KeyList::readLine(const std::string& text, int line) {
  std::istringstream fields(text.substr(0, text.find('#')));
  std::string indexText;
  if (!(fields >> indexText)) return;  // blank or comment only

  // Each line takes the next index: an index that repeats or runs ahead means a doubled or a
  // missing key, and every later key would get a wrong number. A faulty line still takes the next
  // place, so one fault is reported once, not again at every later line.
  TextKeyEntry entry;
  entry.line = line;
  const int expected = entries.empty() ? 0 : entries.back().index + 1;
  if (const std::string fault = readFields(fields, indexText, entry); !fault.empty()) {
    fail(line, fault);
    entry.index = expected;
    entries.push_back(std::move(entry));
    return;
  }
  const auto [first, added] = lineOfIndex.emplace(entry.index, line);
  if (!added)
    fail(line, "index " + indexText + " is doubled (first on line " + std::to_string(first->second) + ")");
  else if (entry.index > expected)
    fail(line, "index " + std::to_string(expected) + " is missing (this line lists index " + indexText + ")");
  else if (entry.index < expected)
    fail(line, "index " + indexText + " is out of order (it follows index " + std::to_string(expected - 1) + ")");
  if (entry.index < expected)
    entry.index = expected;
  else if (const std::string prefix = standInPrefix(entry.key);
           !prefix.empty() && (entry.key != prefix + std::to_string(entry.index) || !entry.empty))
    fail(line, "stand-in key string \"" + entry.key + "\" must name its own index, " + std::to_string(entry.index) +
                   ", and be marked empty");
  entries.push_back(std::move(entry));
}

void KeyList::fail(int line, const std::string& what) {
  errors.push_back(name + ":" + std::to_string(line) + ": " + what);
}
