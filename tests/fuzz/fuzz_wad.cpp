// An archive of outside bytes is mounted and every entry read: a damaged archive ends in a fatal
// report (thrown here), never in a read out of bounds or an allocation from an unchecked size.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/TextUtils.h"

namespace {

// The archive file every input is written to, removed when the run ends.
class ScratchFile {
 public:
  ScratchFile() {
    char pattern[] = "/tmp/fuzz_wad-XXXXXX";
    int fd = ::mkstemp(pattern);
    if (fd >= 0) ::close(fd);
    path = pattern;
  }
  ~ScratchFile() { ::unlink(path.c_str()); }
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchFile scratch;
  static const bool handlerSet = [] {
    ErrorManager::setHandler(&ErrorManager::throwFatalError);
    return true;
  }();
  (void)handlerSet;

  std::FILE* file = std::fopen(scratch.path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  FileManager files;
  UString archive = fromUtf8(scratch.path);
  try {
    files.useWad(archive);
    for (const auto& [name, entry] : files.getEntries()) {
      if (name == archive) continue;
      int length = 0;
      std::unique_ptr<Stream> stream = files.open(&length, name);
      std::uint8_t buffer[4096];
      for (int left = length; left > 0;) {
        int read = stream->read(buffer, left < 4096 ? left : 4096);
        if (read <= 0) __builtin_trap();  // the directory promised these bytes
        left -= read;
      }
    }
  } catch (const FatalError&) {
  }
  return 0;
}
