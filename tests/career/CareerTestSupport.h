#pragma once
// What the career tests share: a clean data folder for the profile file, the save games and the
// configuration file, a file manager and a log capture installed for the test's duration.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "career/DataFileNames.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "support/FileTestSupport.h"
#include "support/LogCapture.h"

namespace careertest {

// Removes the profile file, the configuration file, their damaged copies and the save games from
// the data folder.
inline void removeCareerFiles() {
  const std::filesystem::path folder(toUtf8(getUserDataFolder()));
  const std::string prefixes[] = {toUtf8(getProfileFileName()), toUtf8(getConfigurationFileName())};
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    for (const std::string& prefix : prefixes)
      if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove_all(entry.path(), ignored);
}

class CareerTest : public testing::Test {
 protected:
  CareerTest() { removeCareerFiles(); }
  ~CareerTest() override { removeCareerFiles(); }

  // The log lines written since the test began.
  std::vector<std::string> logged() const { return capture.texts(); }
  std::filesystem::path dataPath(const UString& name) const {
    return std::filesystem::path(toUtf8(getUserDataFolder() + name));
  }

  testsupport::InstalledFileManager files;
  LogCapture capture{u"career.log"};
};

}  // namespace careertest
