#pragma once
// The build's identity, the data folder, the program folder, files, locale, command line and time.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/UString.h"

inline constexpr char16_t GAME_NAME[] = u"QX7Pellavin";
inline constexpr char16_t GAME_VERSION[] = u"3.85";
inline constexpr char16_t GAME_PATCH[] = u"d";
inline constexpr char16_t GAME_PLATFORM_WORD[] = u"32bit";

// "WIN": the platform field the web service expects.
UString getPlatformName();
// "QX7Pellavin v3.85.d 32bit " (the trailing blank is part of it).
UString getVersionString();
UString getGameName();

// <XDG data home>/Tollervane/QX7Pellavin/3.85/, each missing level created with mode 0700;
// "." is the base when there is no home at all.
UString getUserDataFolder();
inline UString getUserDataPath() { return getUserDataFolder(); }
// Empty when the data folder is a folder files can be created in; otherwise the text that tells
// the user what this run goes without.
UString checkUserDataFolder();
// "QX7Pellavin.log", and its full path in the data folder.
UString getLogFileName();
UString getLogFilePath();
// The folder of the program file, ending in "/".
UString getExecutableFolder();
// The full path of the program file.
UString getExecutablePath();
// The current directory, or "Unknown".
UString getCurrentDirectory();

// True when the file can be opened for reading (folders are not files).
bool fileExists(std::u16string_view path);
// True when anything exists at the path, readable or not.
bool pathExists(std::u16string_view path);
// Copies a file, overwriting the destination; failure is ignored.
void copyFile(std::u16string_view from, std::u16string_view to);
// Renames a file, replacing what had the new name; false when it keeps its old name.
bool renameFile(std::u16string_view from, std::u16string_view to);
void sleepMs(std::uint32_t milliseconds);
// ISO 639 language of the user's locale, such as "en".
UString getSystemLanguageCode();

// The program's arguments after its own name, kept once at start-up.
void setCommandLineArguments(int argc, const char* const* argv);
const std::vector<UString>& getCommandLineArguments();
// True when one argument equals text exactly.
bool hasParameter(std::u16string_view text);

// UTC "%Y-%m-%d %H.%M.%S" of seconds since 1970.
UString formatUtcTimestamp(std::int64_t secondsSince1970);
