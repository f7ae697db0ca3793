// Preload records of outside bytes (archive entries) are read and their skins checked: a damaged
// record ends in a fatal report (thrown here), never in a read out of bounds or an allocation from
// an unchecked count. A record that is read back writes the same bytes it was read from.

#include <cstdint>
#include <cstring>

#include "core/ErrorManager.h"
#include "render/PreloadRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool handlerSet = [] {
    ErrorManager::setHandler(&ErrorManager::throwFatalError);
    return true;
  }();
  (void)handlerSet;
  if (size > (1u << 20)) return 0;
  try {
    const PreloadRecord record = PreloadRecord::fromBytes(data, static_cast<int>(size), u"fuzz.tga.ini.preload");
    const ByteBuffer written = record.toBytes();
    if (written.length() > static_cast<int>(size)) __builtin_trap();
    // Everything but the first word and the padding is read as written.
    if (std::memcmp(written.data() + 4, data + 4, 8) != 0 || (written.data()[12] != 0) != (data[12] != 0) ||
        std::memcmp(written.data() + 16, data + 16, static_cast<std::size_t>(written.length() - 16)) != 0)
      __builtin_trap();
    record.checkSkins(u"fuzz.tga");
  } catch (const FatalError&) {
  }
  return 0;
}
