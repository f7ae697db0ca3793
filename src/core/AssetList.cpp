/*
 * Turns the lines of list files into checked AssetRow records. loadFolder is the full path: it
 * sorts the list files, loadFile reads each one whole, parse splits the text into lines, and
 * parseRow checks one row by itself before it is kept; checkUnique then compares the rows with
 * each other. The first problem stops the work, and its message goes back up through the error
 * argument with a false result. Rows accumulate across calls, so a caller that uses loadFile or
 * parse directly has to run checkUnique itself to find duplicates.
 */
#include "core/AssetList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr const char* ARCHIVE_BASE = "QX7Pellavin.dat";
// The record field holds a name of at most this many bytes (a NUL follows).
constexpr std::size_t MAX_ENTRY_NAME = 79;
// These 12 bytes are held back from the name limit for every path, whatever its kind, so a path
// may have at most 79 - 12 = 67 bytes.
constexpr std::string_view PRELOAD_SUFFIX = ".ini.preload";

struct KindName {
  const char* name;
  AssetRow::Kind kind;
};
constexpr KindName KIND_NAMES[] = {
    {"texture", AssetRow::Kind::TEXTURE},   {"sound", AssetRow::Kind::SOUND}, {"stream", AssetRow::Kind::STREAM},
    {"fontpage", AssetRow::Kind::FONTPAGE}, {"data", AssetRow::Kind::DATA},
};

struct LayoutName {
  const char* name;
  AssetRow::Layout layout;
};
constexpr LayoutName LAYOUT_NAMES[] = {
    {"cells", AssetRow::Layout::CELLS},
    {"frames", AssetRow::Layout::FRAMES},
    {"strip", AssetRow::Layout::STRIP},
    {"tile", AssetRow::Layout::TILE},
};

// True for any key but these two, even an unknown one; parseRow therefore refuses unknown archives
// before it relies on this.
bool isFontArchive(const std::string& key) { return key != "main" && key != "language"; }

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Empty parts are kept, so "a,,b" gives three parts and "a," gives two. The callers depend on this
// to refuse stray commas.
std::vector<std::string> splitCommas(const std::string& value) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = value.find(',', start);
    parts.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// The whole text has to be a number: "12x", "+5" and values too large for an int all fail. After a
// failure such as "12x" value may already hold 12, so callers must go by the result.
bool parseInt(const std::string& text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool parseSeconds(const std::string& text, double& value) {
  // Plain decimal only: digits, at most one point.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
      std::count(text.begin(), text.end(), '.') > 1 || text == ".")
    return false;
  // Only digits and a point get this far, so strtod meets no sign, exponent, hexadecimal prefix or
  // "inf" that it would otherwise accept.
  value = std::strtod(text.c_str(), nullptr);
  return true;
}

// A relative entry name with forward slashes and no empty, "." or ".." steps.
bool isCleanPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // A trailing or doubled slash shows up here as an empty step: "a/" yields "a" and then "".
    if (step.empty() || step == "." || step == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Parses one row; the problem in error when it is malformed.
bool parseRow(const std::vector<std::string>& words, AssetRow& row, std::string& error) {
  // Guards the fixed accesses to words[0] to words[2] below. Four words are not yet enough for a
  // valid row, since names and recipe are both required later.
  if (words.size() < 4) {
    error = "a row needs a kind, an archive, a path and its keys";
    return false;
  }
  auto kind =
      std::find_if(std::begin(KIND_NAMES), std::end(KIND_NAMES), [&](const KindName& k) { return words[0] == k.name; });
  if (kind == std::end(KIND_NAMES)) {
    error = "unknown kind '" + words[0] + "'";
    return false;
  }
  row.kind = kind->kind;
  row.archive = words[1];
  const auto& keys = AssetList::archiveKeys();
  if (std::find(keys.begin(), keys.end(), row.archive) == keys.end()) {
    error = "unknown archive '" + row.archive + "'";
    return false;
  }
  row.path = words[2];
  if (!isCleanPath(row.path) || row.path.size() + PRELOAD_SUFFIX.size() > MAX_ENTRY_NAME ||
      static_cast<unsigned char>(row.path[0]) >= 0x80) {
    error = "path '" + row.path + "' cannot be an archive entry";
    return false;
  }

  std::set<std::string> given;
  for (std::size_t i = 3; i < words.size(); ++i) {
    // The first equals sign splits the word, so a value may contain further ones: "a=b=c" is key
    // "a" with value "b=c".
    const std::size_t equals = words[i].find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == words[i].size()) {
      error = "'" + words[i] + "' is not key=value";
      return false;
    }
    const std::string key = words[i].substr(0, equals);
    const std::string value = words[i].substr(equals + 1);
    // Covers recipe parameters as well as the built-in keys, so a later value can never silently
    // replace an earlier one.
    if (!given.insert(key).second) {
      error = "key '" + key + "' given twice";
      return false;
    }
    bool bOk = true;
    if (key == "names") {
      row.names = splitCommas(value);
      bOk = std::none_of(row.names.begin(), row.names.end(), [](const std::string& n) { return n.empty(); });
    } else if (key == "flags") {
      bOk = parseInt(value, row.flags) && row.flags >= 0;
    } else if (key == "voices") {
      bOk = parseInt(value, row.voices) && row.voices >= 1;
    } else if (key == "length") {
      bOk = parseSeconds(value, row.length) && row.length > 0.0;
    } else if (key == "skins") {
      bOk = parseInt(value, row.skins) && row.skins >= 1;
    } else if (key == "roles") {
      row.roles = splitCommas(value);
      bOk = std::none_of(row.roles.begin(), row.roles.end(), [](const std::string& n) { return n.empty(); });
    } else if (key == "layout") {
      auto layout = std::find_if(std::begin(LAYOUT_NAMES), std::end(LAYOUT_NAMES),
                                 [&](const LayoutName& l) { return value == l.name; });
      bOk = layout != std::end(LAYOUT_NAMES);
      if (bOk) row.layout = layout->layout;
    } else if (key == "series") {
      bOk = value == "yes";
      row.bSeries = bOk;
    } else if (key == "recipe") {
      row.recipe = value;
    } else {
      // An unrecognised key is not an error but a parameter for the recipe. A misspelt built-in
      // key therefore ends up here, and is noticed only if the kind requires the correct one.
      row.params[key] = value;
    }
    if (!bOk) {
      error = "bad value for " + key + ": '" + value + "'";
      return false;
    }
  }

  // What each kind needs and allows.
  auto require = [&](const char* key) {
    // Looks at the keys written in the row rather than at the row's fields, because a field's
    // default, such as flags 0, cannot be told from a value that was given.
    if (given.count(key)) return true;
    error = std::string("missing key ") + key;
    return false;
  };
  auto forbid = [&](std::initializer_list<const char*> forbidden) {
    for (const char* key : forbidden)
      if (given.count(key)) {
        error = "key " + std::string(key) + " does not belong to a " + words[0];
        return false;
      }
    return true;
  };
  if (!require("names") || !require("recipe")) return false;
  switch (row.kind) {
    case AssetRow::Kind::TEXTURE:
    case AssetRow::Kind::FONTPAGE:
      if (!require("flags") || !forbid({"voices", "length"})) return false;
      if (!endsWith(row.path, ".tga") && !(row.kind == AssetRow::Kind::TEXTURE && endsWith(row.path, ".jpg"))) {
        error =
            "an image path ends in \".tga\"" + std::string(row.kind == AssetRow::Kind::TEXTURE ? " or \".jpg\"" : "");
        return false;
      }
      // Without a skins key the count stays at its default of 1, so a row with two roles must
      // state skins=2 or more.
      if (row.roles.size() > static_cast<std::size_t>(row.skins)) {
        error = "more roles than skins";
        return false;
      }
      // The two kinds split the archives between them: a texture goes into main or language, a
      // font page into one of the others.
      if (row.kind == AssetRow::Kind::TEXTURE ? isFontArchive(row.archive) : !isFontArchive(row.archive)) {
        error = "a " + words[0] + " does not belong in the archive " + row.archive;
        return false;
      }
      // pagePath cuts a fixed ending off the path, so the ending has to be checked before a row
      // may count as a series.
      if (row.bSeries && (row.kind != AssetRow::Kind::FONTPAGE || !endsWith(row.path, "-1.tga"))) {
        error = "a series is of font pages, its first path ending in \"-1.tga\"";
        return false;
      }
      if (row.isJpeg() && row.layout == AssetRow::Layout::STRIP) {
        error = "a strip needs alpha and cannot be a JPEG";
        return false;
      }
      break;
    case AssetRow::Kind::SOUND:
    case AssetRow::Kind::STREAM:
      if (!require("flags") || !require("length") || !forbid({"skins", "roles", "layout", "series"})) return false;
      if (row.kind == AssetRow::Kind::SOUND && !require("voices")) return false;
      if (row.kind == AssetRow::Kind::STREAM && !forbid({"voices"})) return false;
      if (!endsWith(row.path, ".ogg")) {
        error = "a sound path ends in \".ogg\"";
        return false;
      }
      // The first test also refuses any bit above bit 0, for sounds and streams alike.
      if (row.flags > 1 || (row.kind == AssetRow::Kind::STREAM && row.flags != 1)) {
        error = "sound flags are 0 or 1, and every stream loops (flags=1)";
        return false;
      }
      if (row.archive != "main") {
        error = "sounds belong in the archive main";
        return false;
      }
      break;
    case AssetRow::Kind::DATA:
      // These keys have been parsed into the row by now, so without this check they would be
      // accepted on a data row without any message.
      if (!forbid({"flags", "voices", "length", "skins", "roles", "layout", "series"})) return false;
      break;
  }
  return true;
}

}  // namespace

bool AssetRow::isJpeg() const { return endsWith(path, ".jpg"); }

// For "f/a-1.tga" and n = 12 the last five characters are dropped and "f/a-12.tga" results. The
// path must end in "1.tga", which parseRow ensures for series rows; nothing is checked here.
std::string AssetRow::pagePath(int n) const {
  constexpr std::string_view FIRST_PAGE = "1.tga";
  return path.substr(0, path.size() - FIRST_PAGE.size()) + std::to_string(n) + ".tga";
}

// Rounds to the nearest frame: 1.5 seconds at 44100 gives 66150.
std::int64_t AssetRow::loopFrames(int rate) const { return std::llround(length * rate); }
std::int64_t AssetRow::loopFrames() const { return loopFrames(AssetList::SAMPLE_RATE); }

const std::vector<std::string>& AssetList::archiveKeys() {
  static const std::vector<std::string> keys{"main", "language", "1252", "1250", "Japanese", "Korean"};
  return keys;
}

std::string AssetList::archiveFileName(const std::string& archiveKey, int scale) {
  std::string name = ARCHIVE_BASE;
  if (archiveKey == "language") {
    name += ".language.v2";
  } else if (archiveKey != "main") {
    name += "." + archiveKey;
  }
  // Added last, after the archive's own suffix: "1252" at scale 2 gives
  // "QX7Pellavin.dat.1252.hq2x". Any other scale leaves the name as it is.
  if (scale == 2) name += ".hq2x";
  return name;
}

// Rows before a malformed one have already been added when this returns false, so the list is then
// partly filled.
bool AssetList::parse(const std::string& text, const std::string& file, const std::string& group, std::string& error) {
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Text from loadFile is read in binary mode, so CRLF files keep their carriage return, which
    // would otherwise end up in a line's stored text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    AssetRow row;
    row.file = file;
    row.line = lineNumber;
    row.group = group;
    row.text = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    std::string problem;
    if (!parseRow(splitWords(line), row, problem)) {
      error = row.where() + ": " + problem;
      return false;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

bool AssetList::loadFile(const std::filesystem::path& listFile, std::string& error) {
  std::ifstream in(listFile, std::ios::binary);
  if (!in) {
    error = listFile.string() + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), listFile.string(), listFile.stem().string(), error);
}

bool AssetList::loadFolder(const std::filesystem::path& folder, std::string& error) {
  std::vector<std::filesystem::path> files;
  std::error_code problem;
  // A failed open or increment sets problem and ends the loop, so the check after it covers both.
  for (std::filesystem::directory_iterator i(folder, problem), end; !problem && i != end; i.increment(problem))
    if (i->path().extension() == ".list") files.push_back(i->path());
  if (problem) {
    error = folder.string() + ": " + problem.message();
    return false;
  }
  // Directory order is unspecified; sorting fixes the order of the rows, and with it which of two
  // duplicates is reported as the later one.
  std::sort(files.begin(), files.end());
  for (const auto& file : files)
    if (!loadFile(file, error)) return false;
  return checkUnique(error);
}

bool AssetList::checkUnique(std::string& error) const {
  // The maps point into rows, which holds because nothing is added to the vector during the check.
  std::map<std::pair<std::string, std::string>, const AssetRow*> paths;
  std::map<std::string, const AssetRow*> names;
  for (const AssetRow& row : rows) {
    // emplace leaves an existing entry alone and returns it, so the message can name the row that
    // came first.
    auto [path, bNewPath] = paths.emplace(std::make_pair(row.archive, row.path), &row);
    if (!bNewPath) {
      error = row.where() + ": path " + row.path + " is already listed at " + path->second->where();
      return false;
    }
    for (const std::string& name : row.names) {
      // Only one font archive is mounted at a time: its pages' names repeat in the others.
      const std::string key = isFontArchive(row.archive) ? row.archive + "/" + name : name;
      // Names in main and language share one key space and clash with each other, while a font
      // page's name is prefixed, as in "1252/name". A name repeated within a single row is caught
      // too, and is then reported against that same row.
      auto [known, bNewName] = names.emplace(key, &row);
      if (!bNewName) {
        error = row.where() + ": name " + name + " is already listed at " + known->second->where();
        return false;
      }
    }
  }
  return true;
}
