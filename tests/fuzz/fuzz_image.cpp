// Image files of outside bytes are decoded by the TGA, BMP and JPEG readers: a damaged file ends in
// a fatal report (thrown here), never in a read out of bounds or an allocation from an unchecked
// size. The first byte picks the reader; the rest is the file.

#include <cstdint>
#include <memory>

#include "core/ErrorManager.h"
#include "render/MemoryImageFile.h"

namespace {

// Larger images are only measured, so each input stays quick.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool handlerSet = [] {
    ErrorManager::setHandler(&ErrorManager::throwFatalError);
    return true;
  }();
  (void)handlerSet;
  if (size < 1 || size > (1u << 22)) return 0;

  static const char16_t* const names[] = {u"fuzz.tga", u"fuzz.bmp", u"fuzz.jpg"};
  const std::int64_t before = MemoryImageFile::getImageBytes();
  try {
    const UString name = names[data[0] % 3];
    MemoryImageFile header(MemoryImageFile::IMAGE_HEADERONLY, name, data + 1, static_cast<int>(size - 1));
    if (header.width < 0 || header.height < 0) __builtin_trap();
    if (std::int64_t{header.width} * header.height <= kMaxDecodedPixels) {
      MemoryImageFile image(0, name, data + 1, static_cast<int>(size - 1));
      if (!image.getPixels() || image.width != header.width || image.height != header.height) __builtin_trap();
      if ((data[0] / 3) & 1) image.ditherDiffusion12bpp();
      image.halveSize();
    }
  } catch (const FatalError&) {
  }
  if (MemoryImageFile::getImageBytes() != before) __builtin_trap();
  return 0;
}
