// A packed data file of outside bytes is checked and unpacked: it loads or is refused, never read
// out of bounds. Each input is tried as it is and with its digest made right, so that the inflating
// behind the check is reached too.

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/FileManager.h"
#include "core/Md5.h"
#include "core/PackedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint32_t key = FileManager::hashName(u"QX7Pellavin.pro3.85");
  PackedFile packed;
  packed.unpack(data, static_cast<std::int64_t>(size), key);

  if (size <= PackedFile::PACKEDFILE_HEADER_BYTESIZE) return 0;
  std::vector<std::uint8_t> repaired(data, data + size);
  MD5Digest digest = md5DigestPrefixed(key, repaired.data() + 64, repaired.size() - 64);
  std::memcpy(repaired.data() + 48, digest.data(), digest.size());
  if (packed.unpack(repaired.data(), static_cast<std::int64_t>(repaired.size()), key)) {
    // What unpacks must pack and unpack to the same record.
    std::vector<std::uint8_t> record(packed.getBlock().data(), packed.getBlock().data() + packed.getBlock().length());
    PackedFile again;
    if (!again.pack(record.data(), static_cast<int>(record.size()), key)) __builtin_trap();
    std::vector<std::uint8_t> image(again.getBlock().data(), again.getBlock().data() + again.getBlock().length());
    if (!again.unpack(image.data(), static_cast<std::int64_t>(image.size()), key, static_cast<int>(record.size())))
      __builtin_trap();
    if (std::memcmp(again.getBlock().data(), record.data(), record.size()) != 0) __builtin_trap();
  }
  return 0;
}
