#pragma once
// A data folder of the fuzz run's own (XDG_DATA_HOME), so that a target never touches the user's
// files; removed when the run exits.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace fuzzing {

// Makes "<temp>/<name>-XXXXXX" the data folder; a run whose folder cannot be made keeps the
// environment's.
inline void useOwnDataFolder(const char* name) {
  static std::string folder;
  std::string base = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (!::mkdtemp(base.data())) return;
  folder = base;
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

}  // namespace fuzzing
