// The static configuration beside the program and the user configuration in the data folder, of
// outside bytes, are read by a whole headless engine that then shuts down and saves: a static file
// without its keys ends in a fatal report (thrown here), anything else starts and saves, and no
// value (a huge number, a stray byte, a missing line end) crashes a service reading its settings.
//
// Input: the static file's length (two bytes, little-endian), the static file, then the user file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzDataFolder.h"
#include "core/ErrorManager.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "runtime/Xaf.h"

// The engine's debug font looks a face up through fontconfig, whose configuration parser keeps
// one allocation per process that it never frees (suppressed in the unit tests the same way).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

void writeFile(const std::string& path, const std::uint8_t* bytes, std::size_t length) {
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (length > 0) std::fwrite(bytes, 1, length, file);
    std::fclose(file);
  }
}

// Fatal errors come back as exceptions; a data folder of the run's own.
bool prepare() {
  ErrorManager::setHandler(&ErrorManager::throwFatalError);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fuzzing::useOwnDataFolder("fuzz_config");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = prepare();
  (void)prepared;
  if (size < 2 || size > (1u << 16)) return 0;
  std::size_t staticLength = data[0] | static_cast<std::size_t>(data[1]) << 8;
  if (staticLength > size - 2) staticLength = size - 2;
  const std::string staticPath = toUtf8(getUserDataFolder()) + "fuzz.cfg.static";
  const std::string userPath = toUtf8(getUserConfigPath());
  writeFile(staticPath, data + 2, staticLength);
  writeFile(userPath, data + 2 + staticLength, size - 2 - staticLength);
  FakeClock clock;
  try {
    auto engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, fromUtf8(staticPath)});
    engine.reset();
  } catch (const FatalError&) {
  }
  return 0;
}
