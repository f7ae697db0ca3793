// Ini text of outside bytes is parsed, read through the typed getters and saved: nothing crashes,
// and what is saved reads back to the very same file.

#include <cstdint>

#include "core/ByteBuffer.h"
#include "core/MemoryIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  MemoryIniFile ini(ByteBuffer(data, static_cast<int>(size)));
  for (const char16_t* section : {u"", u"Xaf", u"Graphics"}) {
    for (const char16_t* key : {u"", u"debugLevel", u"hq2x", u"bFullScreen"}) {
      if (!ini.hasKey(section, key)) continue;
      ini.getInt(section, key);
      ini.getDouble(section, key);
      ini.getBool(section, key);
    }
  }
  std::string saved = ini.serialize();
  MemoryIniFile reread(ByteBuffer(saved.data(), static_cast<int>(saved.size())));
  if (reread.serialize() != saved) __builtin_trap();
  return 0;
}
