// The loader's manifest as data: against the asset list both ways (every step's name, archive,
// path, kind, flags and voices; every file of the main and language archives loaded by exactly
// one step), the numbers of the steps that others rely on, and every resource name that src/
// looks up by a literal registered by a step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/AssetList.h"
#include "core/TextUtils.h"
#include "frontend/LoaderManifest.h"

namespace {

const std::filesystem::path SOURCE_ROOT = std::filesystem::path(TEST_SOURCE_DIR) / "..";

// The textures the start-up registers before the loader exists, and the window's icon it reads.
const std::set<std::string> PRELOADED = {"gui-game-progressBar", "mousePointer", "programIcon"};
// The fonts, registered by the font steps.
const std::set<std::string> FONTS = {"fontTiny", "fontSmall", "fontSmallOutline", "fontMedium", "fontLarge"};

const std::vector<LoaderStep>& steps() { return LoaderManifest::steps(); }

std::string nameOf(const LoaderStep& step) { return step.name ? toUtf8(step.name) : std::string(); }

// The asset steps by name; a name loaded twice fails the test.
std::map<std::string, const LoaderStep*> stepsByName() {
  std::map<std::string, const LoaderStep*> byName;
  for (const LoaderStep& step : steps()) {
    if (step.kind == LoaderStep::Kind::ACTION) continue;
    EXPECT_TRUE(byName.emplace(nameOf(step), &step).second) << nameOf(step) << " is loaded twice";
  }
  return byName;
}

AssetList loadList() {
  AssetList list;
  std::string error;
  EXPECT_TRUE(list.loadFolder(SOURCE_ROOT / "assets" / "list", error)) << error;
  return list;
}

TEST(LoaderManifest, EveryAssetStepMatchesItsRowOfTheAssetList) {
  const AssetList list = loadList();
  std::map<std::string, const AssetRow*> rowByName;
  for (const AssetRow& row : list.getRows())
    for (const std::string& name : row.names) rowByName[row.archive + " " + name] = &row;

  for (const auto& [name, step] : stepsByName()) {
    const bool bLanguage = step->kind == LoaderStep::Kind::LANGUAGE_TEXTURE;
    const auto found = rowByName.find((bLanguage ? "language " : "main ") + name);
    ASSERT_NE(rowByName.end(), found) << name << ": no row in its archive";
    const AssetRow& row = *found->second;
    SCOPED_TRACE(name + " at " + row.where());
    const AssetRow::Kind kind = step->kind == LoaderStep::Kind::STREAM  ? AssetRow::Kind::STREAM
                                : step->kind == LoaderStep::Kind::SOUND ? AssetRow::Kind::SOUND
                                                                        : AssetRow::Kind::TEXTURE;
    EXPECT_EQ(kind, row.kind);
    EXPECT_EQ(row.path, toUtf8(step->path));
    EXPECT_EQ(row.flags, step->flags);
    if (kind == AssetRow::Kind::SOUND) {
      EXPECT_EQ(row.voices, step->voices);
    }
    if (kind == AssetRow::Kind::STREAM) {
      EXPECT_EQ(1, step->flags) << "music loops";
    }
    // An origin beyond the skins the list promises would not be set.
    if (step->zeroOriginSkin >= 0) {
      EXPECT_LT(step->zeroOriginSkin, row.skins);
    }
  }

  // The other way: every name of the main and language archives is loaded by a step, but those
  // the start-up reads itself.
  const std::map<std::string, const LoaderStep*> byName = stepsByName();
  for (const AssetRow& row : list.getRows()) {
    if (row.archive != "main" && row.archive != "language") continue;
    for (const std::string& name : row.names)
      EXPECT_TRUE(byName.count(name) || PRELOADED.count(name)) << name << " (" << row.where() << ") is never loaded";
  }
}

TEST(LoaderManifest, StepsKeepTheirNumbersAndTheAddedAssetsFollowTheSounds) {
  const std::vector<LoaderStep>& all = steps();
  auto nameAt = [&](std::size_t number) { return nameOf(all.at(number - 1)); };
  auto actionAt = [&](std::size_t number) { return all.at(number - 1).action; };

  EXPECT_EQ(&LoaderManifest::showEmptyBar, actionAt(1));
  EXPECT_EQ("musicMenu", nameAt(2));
  EXPECT_EQ(&LoaderManifest::applyConfiguration, actionAt(3));
  EXPECT_EQ(&LoaderManifest::startMenuMusic, actionAt(4));
  EXPECT_EQ("soundGameOver", nameAt(12));
  EXPECT_EQ("morrowkin", nameAt(13));
  EXPECT_EQ(LoaderStep::Kind::LANGUAGE_TEXTURE, all.at(13).kind);
  EXPECT_EQ("languageFlags", nameAt(14));
  EXPECT_EQ("hud-touchscreen", nameAt(124));
  EXPECT_EQ("mouseClick", nameAt(125));
  EXPECT_EQ("bonk", nameAt(212));
  EXPECT_EQ("plasmaSmooth", nameAt(213));
  EXPECT_EQ("scooter", nameAt(231));
  EXPECT_EQ("musicWin", nameAt(232));
  EXPECT_EQ(&LoaderManifest::settleLanguage, actionAt(233));
  EXPECT_EQ(&LoaderManifest::setLanguage, actionAt(234));
  EXPECT_EQ(&LoaderManifest::finish, all.back().action);

  std::map<LoaderStep::Kind, int> kinds;
  for (const LoaderStep& step : all) ++kinds[step.kind];
  EXPECT_EQ(8, kinds[LoaderStep::Kind::STREAM]);
  EXPECT_EQ(90, kinds[LoaderStep::Kind::SOUND]);
  EXPECT_EQ(130, kinds[LoaderStep::Kind::TEXTURE]);
  EXPECT_EQ(1, kinds[LoaderStep::Kind::LANGUAGE_TEXTURE]);

  // Only pop waits between two starts.
  for (const LoaderStep& step : all)
    EXPECT_EQ(nameOf(step) == "pop" ? 0.025 : 0.0, step.minReplayInterval) << nameOf(step);
}

// ---- the names src/ looks up ------------------------------------------------------------------

// The functions that find a resource by a name among their arguments (the first, but for the
// cutscenes' sound cues).
const std::vector<std::string> LOOKUPS = {"findSkin",
                                          "findTexture",
                                          "findQuad",
                                          "findFont",
                                          "findSound",
                                          "findSoundStream",
                                          "findOptionalTexture",
                                          "isResourceRegistered",
                                          "playSound",
                                          "playSoundAtFrequency",
                                          "CutsceneScript::sound"};

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Letters, digits and "_.-", starting with a letter, with an optional ":" and skin index.
bool isNameShaped(const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::string name = text.substr(0, colon);
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!isIdentifierChar(c) && c != '.' && c != '-') return false;
  if (colon == std::string::npos) return true;
  for (char c : text.substr(colon + 1))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "hud:4": a name with a skin index.
bool isSkinReference(const std::string& text) {
  const std::size_t colon = text.find(':');
  return colon != std::string::npos && colon + 1 < text.size() && text.find('.') == std::string::npos &&
         isNameShaped(text);
}

// The u"..." literals of a text.
std::vector<std::string> literals(const std::string& text) {
  std::vector<std::string> found;
  for (std::size_t at = text.find("u\""); at != std::string::npos; at = text.find("u\"", at)) {
    if (at > 0 && isIdentifierChar(text[at - 1])) {
      at += 2;
      continue;
    }
    std::size_t end = at + 2;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    found.push_back(text.substr(at + 2, end - at - 2));
    at = end + 1;
  }
  return found;
}

// The names in capitals (three characters or more) of a text: the tables a lookup may index.
std::vector<std::string> tableNames(const std::string& text) {
  std::vector<std::string> found;
  for (std::size_t at = 0; at < text.size();) {
    if (!isIdentifierChar(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isIdentifierChar(text[end])) ++end;
    const std::string word = text.substr(at, end - at);
    if (word.size() >= 3 && std::isupper(static_cast<unsigned char>(word[0])) &&
        std::all_of(word.begin(), word.end(), [](char c) {
          return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
        }))
      found.push_back(word);
    at = end;
  }
  return found;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The text from an opening bracket to its partner (without either).
std::string bracketed(const std::string& text, std::size_t open, char left, char right) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == left) ++depth;
    if (text[i] == right && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  return {};
}

void addLiterals(const std::string& text, const std::string& where, std::map<std::string, std::string>& names) {
  for (const std::string& literal : literals(text))
    if (isNameShaped(literal)) names.emplace(literal, where);
}

// Every literal name a lookup is called with (in a conditional too), the names in the tables a
// lookup indexes, and every skin reference ("hud:4") anywhere; each with the file it is in.
std::map<std::string, std::string> literalLookups() {
  std::map<std::string, std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SOURCE_ROOT / "src")) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    // The manifest names what it registers.
    if (path.filename() == "LoaderManifest.cpp") continue;
    const std::string text = readFile(path);
    const std::string where = std::filesystem::relative(path, SOURCE_ROOT).string();
    for (const std::string& lookup : LOOKUPS) {
      for (std::size_t at = text.find(lookup); at != std::string::npos; at = text.find(lookup, at + 1)) {
        if (at > 0 && isIdentifierChar(text[at - 1])) continue;
        std::size_t open = at + lookup.size();
        while (open < text.size() && text[open] == ' ') ++open;
        if (open >= text.size() || text[open] != '(') continue;
        const std::string argument = bracketed(text, open, '(', ')');
        addLiterals(argument, where, names);
        for (const std::string& table : tableNames(argument)) {
          const std::size_t definition = text.find(table + "[");
          const std::size_t brace = definition == std::string::npos ? definition : text.find('{', definition);
          if (brace != std::string::npos && text.find(';', definition) > brace)
            addLiterals(bracketed(text, brace, '{', '}'), where, names);
        }
      }
    }
    for (const std::string& literal : literals(text))
      if (isSkinReference(literal)) names.emplace(literal, where);
  }
  return names;
}

TEST(LoaderManifest, EveryNameTheCodeLooksUpIsRegistered) {
  const std::map<std::string, const LoaderStep*> byName = stepsByName();
  std::map<std::string, int> leastSkins;
  const AssetList list = loadList();
  for (const AssetRow& row : list.getRows())
    for (const std::string& name : row.names) leastSkins[name] = row.skins;

  const std::map<std::string, std::string> names = literalLookups();
  // The scan finds lookups of every shape: a call, a conditional, a table, a skin.
  for (const char* known : {"mouseClick", "pop", "gui-game-button", "logoHoliday:1", "bonusBeep", "gui-invisible",
                            "yolkBeamCharge", "musicYolk"})
    EXPECT_TRUE(names.count(known)) << known << " was not found: the scan misses lookups";

  auto isFontPage = [](const std::string& name) {
    return name.starts_with("font") && name.find("Tex") != std::string::npos &&
           std::isdigit(static_cast<unsigned char>(name.back()));
  };
  for (const auto& [name, where] : names) {
    SCOPED_TRACE(name + " in " + where);
    const std::size_t colon = name.find(':');
    const std::string resource = name.substr(0, colon);
    // Registered elsewhere: the fonts and their pages and tables come with the font steps; the
    // two themes are built but never applied, so their frames are never loaded.
    if (FONTS.count(resource) || isFontPage(resource) || resource.ends_with(".codepointLUT") ||
        resource.starts_with("gui-standard-") || resource.starts_with("gui-minimal-") || resource == "gui-invisible")
      continue;
    EXPECT_TRUE(byName.count(resource) || PRELOADED.count(resource)) << "looked up but never registered";
    if (colon == std::string::npos || colon + 1 == name.size()) continue;
    EXPECT_LT(std::stoi(name.substr(colon + 1)), leastSkins[resource]) << "a skin the asset list does not promise";
  }
}

}  // namespace
