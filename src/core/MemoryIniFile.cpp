/*
 * Parses ini text into a map of sections, each a map of keys to text, and writes it back in sorted
 * order. Typed getters and setters convert to and from that text through getString and setString.
 * The read functions store a missing default first and then use the matching getter. Changes stay
 * in memory until save, which serializes everything and replaces the file in one step.
 */
#include "core/MemoryIniFile.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/Logger.h"
#include "core/SourceData.h"
#include "core/TextUtils.h"
#include "platform/AtomicFile.h"

MemoryIniFile::MemoryIniFile(const UString& fileName) : fileName(fileName) {
  FileManager* files = coreServices().fileManager;
  XAF_ASSERT(files != nullptr);
  // A missing file leaves no sections and still counts as whole; the name is kept, so save can
  // create the file.
  if (!files->exists(fileName)) return;
  SourceData source(0, fileName);
  parse(source.data.decodeText());
}

// With no file name, save on such an object returns false.
MemoryIniFile::MemoryIniFile(const ByteBuffer& bytes) { parse(bytes.decodeText()); }

MemoryIniFile::~MemoryIniFile() {}

void MemoryIniFile::parse(std::u16string_view text) {
  // Keys before any section line go to the section "", made only when such a key exists.
  Section* current = nullptr;
  const std::vector<UString> lines = splitLines(text);
  // Keeps the lowest faulty line. The first fault is recorded because bWhole is still true, so the
  // flag may be cleared only after the test. Parsing goes on after a fault.
  auto fault = [&](std::size_t index) {
    if (bWhole || static_cast<int>(index) + 1 < faultyLine) {
      faultyLine = static_cast<int>(index) + 1;
      faultyLineText = lines[index];
    }
    bWhole = false;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (char16_t unit : lines[i])
      if (unit < u' ' && unit != u'\t' && unit != u'\r') fault(i);
    UString line = lines[i];
    trim(line);
    if (line.empty()) continue;
    // The test for "=" comes before any look at brackets: "a=b=c" is key "a" with value "b=c", and
    // "[x=y]" is the key "[x", not a section.
    std::size_t equals = line.find(u'=');
    if (equals == UString::npos) {
      // The brackets are assumed, never checked: the first and last characters are dropped. A line
      // without them still names a section, but the text was not whole.
      if (line.size() < 2 || line.front() != u'[' || line.back() != u']') fault(i);
      // "[Video]" gives "Video", while a bare "Video" gives "ide" and a single character gives "".
      // A name seen before reopens its section. The pointer stays valid as sections are added,
      // since an unordered_map doesn't move its elements.
      current = &sections[line.size() >= 2 ? line.substr(1, line.size() - 2) : UString()];
      continue;
    }
    if (!current) current = &sections[UString()];
    // emplace leaves an existing key alone, which makes the first value win. Spaces around "=" are
    // kept: "a = 5" is key "a " with value " 5".
    current->emplace(line.substr(0, equals), line.substr(equals + 1));
  }
  // The last line has no line end: the text may have been cut short there.
  if (!text.empty() && text.back() != u'\n') fault(lines.size() - 1);
}

// The lookup by [] creates a missing section, which is why this can't be const.
bool MemoryIniFile::hasKey(const UString& section, const UString& key) { return sections[section].count(key) != 0; }

UString MemoryIniFile::getString(const UString& section, const UString& key) {
  Section& keys = sections[section];
  auto found = keys.find(key);
  if (found == keys.end()) ErrorManager::error(u"Key '%s' could not be found in section '%s'.", key, section);
  return found->second;
}

int MemoryIniFile::getInt(const UString& section, const UString& key) {
  const UString text = getString(section, key);
  long long value = 0;
  // Read wider than int so that the clamp can see the excess: 3000000000 becomes 2147483647.
  if (scanString(text, u"%lld", &value) != 1) return 0;
  const long long clamped = std::clamp<long long>(value, INT_MIN, INT_MAX);
  if (clamped != value) {
    // A hand-edited number too large for the setting would otherwise wrap to an unrelated one.
    logMessage("MemoryIniFile::getInt",
               formatString(u"WARNING: '%s' of key '%s' in section '%s' is out of range; using %d.", text, key, section,
                            static_cast<int>(clamped)));
  }
  return static_cast<int>(clamped);
}

double MemoryIniFile::getDouble(const UString& section, const UString& key) {
  return parseDouble(getString(section, key));
}

bool MemoryIniFile::getBool(const UString& section, const UString& key) {
  UString value = getString(section, key);
  // Just the first character counts, in this case only: "Yes" and "Y" are true; "yes", "1" and an
  // empty value are false.
  return !value.empty() && value[0] == u'Y';
}

void MemoryIniFile::setString(const UString& section, const UString& key, const UString& value) {
  // Replaces an existing value, unlike parse, which keeps the first.
  sections[section][key] = value;
}

void MemoryIniFile::setInt(const UString& section, const UString& key, int value) {
  setString(section, key, formatString(u"%d", value));
}

void MemoryIniFile::setDouble(const UString& section, const UString& key, double value) {
  // Eight decimals are kept: 0.1 is stored as 0.10000000, and 0.000000001 as 0.00000000.
  setString(section, key, formatString(u"%.8lf", value));
}

void MemoryIniFile::setBool(const UString& section, const UString& key, bool value) {
  setString(section, key, value ? u"Yes" : u"No");
}

UString MemoryIniFile::readString(const UString& section, const UString& key, const UString& defaultValue) {
  // Once the default is stored, getString can't meet its fatal missing key, and the next save
  // writes the default out.
  if (!hasKey(section, key)) setString(section, key, defaultValue);
  return getString(section, key);
}

int MemoryIniFile::readInt(const UString& section, const UString& key, int defaultValue) {
  if (!hasKey(section, key)) setInt(section, key, defaultValue);
  return getInt(section, key);
}

double MemoryIniFile::readDouble(const UString& section, const UString& key, double defaultValue) {
  if (!hasKey(section, key)) setDouble(section, key, defaultValue);
  // A default just stored comes back through its text, so it is rounded to eight decimals too.
  return getDouble(section, key);
}

bool MemoryIniFile::readBool(const UString& section, const UString& key, bool defaultValue) {
  if (!hasKey(section, key)) setBool(section, key, defaultValue);
  // A present value that doesn't start with "Y" reads as false, not as the default.
  return getBool(section, key);
}

std::string MemoryIniFile::serialize() const {
  // An unordered_map has no dependable order, so names are sorted to give the same text for the
  // same contents. Pointers avoid copying them and hold because nothing here changes the map.
  std::vector<const UString*> sectionNames;
  for (const auto& [name, keys] : sections) sectionNames.push_back(&name);
  std::sort(sectionNames.begin(), sectionNames.end(), [](const UString* a, const UString* b) { return *a < *b; });

  std::string text = "\xEF\xBB\xBF";
  for (const UString* name : sectionNames) {
    // Plain concatenation: formatted text has a length limit that values need not respect.
    text += "[" + toUtf8(*name) + "]\r\n";
    const Section& keys = sections.at(*name);
    std::vector<std::pair<const UString*, const UString*>> pairs;
    for (const auto& [key, value] : keys) pairs.emplace_back(&key, &value);
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    for (const auto& [key, value] : pairs) text += toUtf8(*key) + "=" + toUtf8(*value) + "\r\n";
    // The blank line is only for readers; parse skips it.
    text += "\r\n";
  }
  return text;
}

bool MemoryIniFile::save() const {
  // Set before the early return, so that a save without a file name also counts as failed.
  bLastSaveFailed = true;
  if (fileName.empty()) return false;
  std::string text = serialize();
  platform::AtomicFile file(toUtf8(fileName));
  file.write(text.data(), text.size());
  // The write takes effect at commit, so its result decides success.
  bLastSaveFailed = !file.commit();
  return !bLastSaveFailed;
}
