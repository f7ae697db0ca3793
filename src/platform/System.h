#pragma once
// Operating-system services the engine needs outside windows, devices and sound, over POSIX.
// Paths are UTF-8 narrow strings at this level; the engine converts at its boundary.

#include <cstdint>
#include <string>

namespace platform {

// Full path of the running program file; empty when it cannot be read.
std::string executablePath();
// The process's current directory; empty when it cannot be read.
std::string currentDirectory();
// The machine's host name; empty when it cannot be read.
std::string computerName();
// The login name of the user running the program; empty when it cannot be read.
std::string userName();
// ISO 639 language of the user's locale (LC_ALL, LC_MESSAGES, LANG), "en" when unset or "C".
std::string systemLanguageCode();
// The base of per-user data: $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is set.
std::string userDataHome();

// Creates one folder level readable only by its owner (0700). True when it was created now;
// an existing folder is left as it is.
bool createPrivateDirectory(const std::string& path);
// Creates every missing level of path, each with mode 0700.
void createPrivateDirectories(const std::string& path);
// True when path names a regular file that can be opened for reading.
bool fileReadable(const std::string& path);
// True when something (a file, a folder, anything a link leads to) exists at path.
bool pathExists(const std::string& path);
// True when path is a folder in which files can be created.
bool folderWritable(const std::string& path);
// Copies a file, overwriting the destination; false on any failure.
bool copyFile(const std::string& from, const std::string& to);
// Removes a file; false when it did not exist or could not be removed.
bool removeFile(const std::string& path);
// Gives a file a new name in the same file system, replacing what had that name; false on any
// failure, the file then keeping its name.
bool renameFile(const std::string& from, const std::string& to);

// Suspends the calling thread.
void sleepMilliseconds(std::uint32_t ms);
// Seconds since 1970 (UTC wall clock).
std::int64_t wallClockSeconds();

}  // namespace platform
