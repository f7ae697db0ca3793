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
  // The record of an image file whose bytes are in memory, with the bytes of its skin definition
  // file, or null when it has none. Damaged images end the program as the image readers do.
  static PreloadRecord fromImageBytes(const UString& imageName, const std::uint8_t* imageBytes, int imageLength,
                                      const ByteBuffer* skinIniBytes);
  // The record of an image file, as the texture loader gets it through the file manager: in
  // archive mode (archives in use, bReadFromDisk clear) the stored "<image>.ini.preload" alone;
  // otherwise built from the image's header and "<image>.ini" (read from disk) when it exists. In
  // archive-creation mode the built record is also written to disk beside the image and opened
  // once, so the file manager packs it. Skins outside the image end the program.
  static PreloadRecord load(const UString& imageName);
  // Reads the bytes of the record stored under name. A record shorter than its header and skin
  // count say, or with a negative size or count, ends the program.
  static PreloadRecord fromBytes(const std::uint8_t* bytes, int length, const UString& name);
  static PreloadRecord fromBytes(const ByteBuffer& bytes, const UString& name) {
    return fromBytes(bytes.data(), bytes.length(), name);
  }

  // --- writing ---
  ByteBuffer toBytes() const;

  // --- names ---
  // "<image>.ini": the skin definition file of an image.
  static UString skinIniName(const UString& imageName) { return imageName + u".ini"; }
  // "<image>.ini.preload": the record stored beside an image in the archives.
  static UString recordName(const UString& imageName) { return imageName + u".ini.preload"; }
  // True for the names of the image files the engine reads: ending in ".tga", ".bmp" or ".jpg".
  static bool isImageName(const UString& name);

  // --- checks ---
  // Ends the program unless every skin has no negative side and lies inside the image.
  void checkSkins(const UString& imageName) const;

  std::int32_t width = 0;
  std::int32_t height = 0;
  bool bHasAlpha = false;
  std::vector<Skin> skins;

  bool operator==(const PreloadRecord& other) const = default;
};
