// Skin definitions ("<image>.ini" beside an image) from outside bytes become preload records: a
// damaged definition ends in a fatal report (thrown here), never in a crash, and a record that
// passes its checks is written and read back to the same record.
//
// Input: the image's width and height (two bytes each, little-endian), then the ini text.

#include <cstdint>

#include "core/ByteBuffer.h"
#include "core/ErrorManager.h"
#include "core/MemoryIniFile.h"
#include "render/PreloadRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool handlerSet = [] {
    ErrorManager::setHandler(&ErrorManager::throwFatalError);
    return true;
  }();
  (void)handlerSet;
  if (size < 4 || size > (1u << 20)) return 0;
  const std::int32_t width = data[0] | data[1] << 8;
  const std::int32_t height = data[2] | data[3] << 8;
  try {
    MemoryIniFile ini(ByteBuffer(data + 4, static_cast<int>(size - 4)));
    const PreloadRecord record = PreloadRecord::fromSkinIni(ini, width, height, true);
    record.checkSkins(u"fuzz.tga");
    const ByteBuffer bytes = record.toBytes();
    if (!(PreloadRecord::fromBytes(bytes, u"fuzz.tga.ini.preload") == record)) __builtin_trap();
  } catch (const FatalError&) {
  }
  return 0;
}
