// The test program's entry: fatal errors throw, and the data folder lives in a fresh temporary
// folder so no test touches the user's files.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/ErrorManager.h"
#include "frontend/MenuItemLink.h"
#include "platform/HttpLibrary.h"

// fontconfig's configuration parser keeps an allocation it never frees, once per process, when the
// font layer first looks a face up; the same library is listed in tests/e2e/lsan.supp.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  platform::HttpLibrary httpLibrary;
  testing::InitGoogleTest(&argc, argv);
  ErrorManager::setHandler(&ErrorManager::throwFatalError);
  // No browser: a test that clicks a link puts a stand-in there (tests/support/BrowserStandIn.h).
  MenuItemLink::opener = nullptr;

  std::string base = (std::filesystem::temp_directory_path() / "vellaron-tests-XXXXXX").string();
  char* made = ::mkdtemp(base.data());
  if (made) ::setenv("XDG_DATA_HOME", made, 1);
  int result = RUN_ALL_TESTS();
  if (made) {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  }
  return result;
}
