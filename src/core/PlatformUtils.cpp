/*
 * Supplies the game's identity strings, its data and program paths, its command line and thin
 * wrappers over the platform layer. Paths and text are UTF-16 on this side and are converted to
 * UTF-8 on the way to the platform and back on return. The data folder is worked out afresh on
 * each request and its levels are created along the way, so the log path and the folder check
 * build on it without a separate set-up step. Command line queries see an empty list until
 * setCommandLineArguments has run.
 */
#include "core/PlatformUtils.h"

#include <ctime>

#include "core/TextUtils.h"
#include "platform/System.h"

namespace {

// Kept by the program entry once; not engine state, so it survives engine rebuilds by design.
std::vector<UString>& commandLine() {
  static std::vector<UString> arguments;
  return arguments;
}

}  // namespace

UString getPlatformName() { return u"WIN"; }

UString getVersionString() {
  // The last argument is an empty string, so the result ends in the blank that stands before it in
  // the format.
  return formatString(u"%s v%s.%s %s %s", GAME_NAME, GAME_VERSION, GAME_PATCH, GAME_PLATFORM_WORD, u"");
}

UString getGameName() { return GAME_NAME; }

UString getUserDataFolder() {
  std::string path = platform::userDataHome();
  if (path.empty()) {
    path = ".";
  } else {
    platform::createPrivateDirectories(path);
  }
  // The levels are created from the outside in, since each directory needs its parent. The path
  // carries no closing slash until the return, which adds it so that callers can append a file
  // name directly.
  for (const char16_t* level : {u"Tollervane", GAME_NAME, GAME_VERSION}) {
    path += "/" + toUtf8(level);
    platform::createPrivateDirectory(path);
  }
  return fromUtf8(path) + u"/";
}

UString checkUserDataFolder() {
  // Asking for the folder also tries to create it, so a first run is tested against the new
  // folder.
  const UString folder = getUserDataFolder();
  if (platform::folderWritable(toUtf8(folder))) return UString();
  return formatString(
      u"The data folder %s cannot be used: it is not a folder this user may write to. "
      u"The game runs without its log, without saving settings, profiles and high scores, "
      u"and without its check for a second running copy.",
      folder);
}

UString getLogFileName() { return UString(GAME_NAME) + u".log"; }

// Has the side effect of creating the data folder, through getUserDataFolder.
UString getLogFilePath() { return getUserDataFolder() + getLogFileName(); }

UString getExecutablePath() { return fromUtf8(platform::executablePath()); }

UString getExecutableFolder() {
  UString path = getExecutablePath();
  std::size_t slash = path.find_last_of(u'/');
  // Cuts from the last slash on, and the return puts one slash back: /opt/game/run becomes
  // /opt/game/.
  if (slash != UString::npos) path.erase(slash);
  return path + u"/";
}

UString getCurrentDirectory() {
  std::string directory = platform::currentDirectory();
  return directory.empty() ? UString(u"Unknown") : fromUtf8(directory);
}

bool fileExists(std::u16string_view path) { return platform::fileReadable(toUtf8(path)); }

bool pathExists(std::u16string_view path) { return platform::pathExists(toUtf8(path)); }

void copyFile(std::u16string_view from, std::u16string_view to) { platform::copyFile(toUtf8(from), toUtf8(to)); }

bool renameFile(std::u16string_view from, std::u16string_view to) {
  return platform::renameFile(toUtf8(from), toUtf8(to));
}

void sleepMs(std::uint32_t milliseconds) { platform::sleepMilliseconds(milliseconds); }

UString getSystemLanguageCode() { return fromUtf8(platform::systemLanguageCode()); }

void setCommandLineArguments(int argc, const char* const* argv) {
  auto& arguments = commandLine();
  // Clearing first means a second call replaces the list. The loop starts at 1 to leave out the
  // program's own name.
  arguments.clear();
  for (int i = 1; i < argc; ++i) arguments.push_back(fromUtf8(argv[i]));
}

// Returns the stored list itself, so a held reference sees the effect of a later
// setCommandLineArguments.
const std::vector<UString>& getCommandLineArguments() { return commandLine(); }

bool hasParameter(std::u16string_view text) {
  for (const UString& argument : commandLine())
    if (argument == text) return true;
  return false;
}

UString formatUtcTimestamp(std::int64_t secondsSince1970) {
  std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm fields{};
  // gmtime_r fails when the year does not fit its field, and the result is then empty. For 3661
  // seconds the time part reads 01.01.01.
  if (!gmtime_r(&t, &fields)) return {};
  char buffer[256];
  std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H.%M.%S", &fields);
  return fromUtf8(std::string_view(buffer, n));
}
