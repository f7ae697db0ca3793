#pragma once
// What the texture loader needs to know of an image without its pixels: the size, whether it
// carries alpha, and the pixel rectangles of its skins. Built from the image and its skin
// definition file, or read from the ".ini.preload" file that archive creation writes beside the
// image. On disk, little-endian:
//   int32 1 (not read), int32 width, int32 height, uint8 alpha flag, 3 zero bytes, int32 skin count,
//   then per skin int32 left, top, width, height, origin_adjust_x, origin_adjust_y.

#include <cstdint>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/UString.h"

class MemoryIniFile;

class PreloadRecord {
 public:
  static constexpr int HEADER_BYTES = 20;
  static constexpr int SKIN_BYTES = 24;

  struct Skin {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t originAdjustX = 0;  // origin shift in image pixels
    std::int32_t originAdjustY = 0;
    bool operator==(const Skin& other) const = default;
  };

  // --- building ---
  // An image without a skin definition file: one skin covering all of it.
  static PreloadRecord wholeImage(std::int32_t width, std::int32_t height, bool bHasAlpha);
  // An image with a skin definition file: as many skins as the file has sections, skin i read
  // from the section "Skin i" (required keys "left", "top", "width", "height"; optional
  // "origin_adjust_x" and "origin_adjust_y", default 0). A missing key is the ini file's fatal error.
  static PreloadRecord fromSkinIni(MemoryIniFile& ini, std::int32_t width, std::int32_t height, bool bHasAlpha);
  // Reads the bytes of the record stored under name. A record shorter than its header and skin
  // count say, or with a negative size or count, ends the program.
  static PreloadRecord fromBytes(const std::uint8_t* bytes, int length, const UString& name);
  static PreloadRecord fromBytes(const ByteBuffer& bytes, const UString& name) {
    return fromBytes(bytes.data(), bytes.length(), name);
  }

  // --- writing ---
  ByteBuffer toBytes() const;

  // --- checks ---
  // Ends the program unless every skin has no negative side and lies inside the image.
  void checkSkins(const UString& imageName) const;

  std::int32_t width = 0;
  std::int32_t height = 0;
  bool bHasAlpha = false;
  std::vector<Skin> skins;

  bool operator==(const PreloadRecord& other) const = default;
};
