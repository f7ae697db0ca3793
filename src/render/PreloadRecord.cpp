/*
 * Builds the size, alpha flag and skin rectangles of an image by one of two routes: from the image
 * header plus an optional skin ini, or from a packed record. load picks the route from the file
 * manager's flags. Both routes meet in checkSkins before load returns, so its callers get only
 * rectangles that lie inside the image. toBytes and fromBytes are mirror images that share fixed
 * offsets; a change to the layout has to be made in both, and records already stored no longer fit
 * it.
 */
#include "render/PreloadRecord.h"

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/FileStream.h"
#include "core/LittleEndian.h"
#include "core/MemoryIniFile.h"
#include "core/ReadFromDiskScope.h"
#include "core/SourceData.h"
#include "render/MemoryImageFile.h"

// The literal offsets 4, 8, 12 and 16 in fromBytes and toBytes rest on this sum of 20.
static_assert(PreloadRecord::HEADER_BYTES == 4 + 4 + 4 + 1 + 3 + 4);
static_assert(PreloadRecord::SKIN_BYTES == 6 * 4);

PreloadRecord PreloadRecord::wholeImage(std::int32_t width, std::int32_t height, bool bHasAlpha) {
  PreloadRecord record;
  record.width = width;
  record.height = height;
  record.bHasAlpha = bHasAlpha;
  record.skins.push_back(Skin{0, 0, width, height, 0, 0});
  return record;
}

PreloadRecord PreloadRecord::fromSkinIni(MemoryIniFile& ini, std::int32_t width, std::int32_t height, bool bHasAlpha) {
  PreloadRecord record;
  record.width = width;
  record.height = height;
  record.bHasAlpha = bHasAlpha;
  // Counted before any read: asking about a section makes it.
  const int count = ini.getSectionCount();
  // Sections are looked up by name, so their order in the file is free, but the numbers must run
  // from 0 without gaps: three sections means asking for "Skin 0", "Skin 1" and "Skin 2".
  for (int i = 0; i < count; ++i) {
    const UString section = formatString(u"Skin %d", i);
    Skin skin;
    skin.left = ini.getInt(section, u"left");
    skin.top = ini.getInt(section, u"top");
    skin.width = ini.getInt(section, u"width");
    skin.height = ini.getInt(section, u"height");
    // hasKey comes first because reading an absent key is fatal; without the key the field keeps
    // its default of 0.
    if (ini.hasKey(section, u"origin_adjust_x")) skin.originAdjustX = ini.getInt(section, u"origin_adjust_x");
    if (ini.hasKey(section, u"origin_adjust_y")) skin.originAdjustY = ini.getInt(section, u"origin_adjust_y");
    record.skins.push_back(skin);
  }
  return record;
}

PreloadRecord PreloadRecord::fromImageBytes(const UString& imageName, const std::uint8_t* imageBytes, int imageLength,
                                            const ByteBuffer* skinIniBytes) {
  MemoryImageFile header(MemoryImageFile::IMAGE_HEADERONLY, imageName, imageBytes, imageLength);
  // Only a null pointer means there is no ini; an empty buffer is still parsed as one. Neither
  // branch calls checkSkins, which is left to the caller.
  if (!skinIniBytes) return wholeImage(header.width, header.height, header.bHasAlpha);
  MemoryIniFile ini(*skinIniBytes);
  return fromSkinIni(ini, header.width, header.height, header.bHasAlpha);
}

PreloadRecord PreloadRecord::load(const UString& imageName) {
  FileManager* files = coreServices().fileManager;
  XAF_ASSERT(files != nullptr);
  const UString iniPath = skinIniName(imageName);
  const UString preloadPath = recordName(imageName);
  if (files->bUseWad && !files->bReadFromDisk) {
    // The image and its ini are not opened on this route. fromBytes checks lengths and signs but
    // not the rectangles, hence the separate checkSkins.
    SourceData stored(0, preloadPath);
    PreloadRecord record = fromBytes(stored.data, preloadPath);
    record.checkSkins(imageName);
    return record;
  }

  PreloadRecord record;
  {
    MemoryImageFile header(MemoryImageFile::IMAGE_HEADERONLY, imageName);
    if (!files->exists(iniPath)) {
      record = wholeImage(header.width, header.height, header.bHasAlpha);
    } else {
      // The scope ends with this branch, so bReadFromDisk has its earlier value again when the
      // archive-creation test below looks at it.
      ReadFromDiskScope fromDisk(files, true);
      MemoryIniFile ini(iniPath);
      record = fromSkinIni(ini, header.width, header.height, header.bHasAlpha);
    }
  }
  // Runs before the write, so a record with a bad skin never reaches the disk.
  record.checkSkins(imageName);

  if (files->bCreateWad && !files->bReadFromDisk) {
    const ByteBuffer bytes = record.toBytes();
    {
      // The inner block destroys the stream before the same file is opened for reading below.
      FileStream out(preloadPath, FileStream::MODE_WRITE);
      out.write(bytes.data(), bytes.length());
    }
    SourceData recorded(0, preloadPath);
  }
  return record;
}

bool PreloadRecord::isImageName(const UString& name) {
  return name.ends_with(u".tga") || name.ends_with(u".bmp") || name.ends_with(u".jpg");
}

PreloadRecord PreloadRecord::fromBytes(const std::uint8_t* bytes, int length, const UString& name) {
  // The reads below rely on error() not returning.
  if (!bytes || length < HEADER_BYTES) ErrorManager::error(u"Preload record '%s' is damaged.", name);
  PreloadRecord record;
  record.width = readInt32LE(bytes + 4);
  record.height = readInt32LE(bytes + 8);
  record.bHasAlpha = bytes[12] != 0;
  const std::int32_t count = readInt32LE(bytes + 16);
  // The size is computed in 64 bits: a count of 100,000,000 needs 2,400,000,020 bytes, which would
  // overflow an int. Passing this test also bounds the reserve and the reads in the loop. Bytes
  // beyond the last skin are accepted and ignored.
  if (record.width < 0 || record.height < 0 || count < 0 || HEADER_BYTES + std::int64_t{SKIN_BYTES} * count > length)
    ErrorManager::error(u"Preload record '%s' is damaged.", name);
  record.skins.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    // Skin 0 starts at byte 20, skin 1 at byte 44.
    const std::uint8_t* at = bytes + HEADER_BYTES + std::size_t{SKIN_BYTES} * std::size_t(i);
    record.skins.push_back(Skin{readInt32LE(at), readInt32LE(at + 4), readInt32LE(at + 8), readInt32LE(at + 12),
                                readInt32LE(at + 16), readInt32LE(at + 20)});
  }
  return record;
}

ByteBuffer PreloadRecord::toBytes() const {
  ByteBuffer bytes;
  bytes.allocate(HEADER_BYTES + SKIN_BYTES * static_cast<int>(skins.size()));
  std::uint8_t* at = bytes.data();
  writeInt32LE(at, 1);
  writeInt32LE(at + 4, width);
  writeInt32LE(at + 8, height);
  at[12] = bHasAlpha ? 1 : 0;
  // The padding is written out so that equal records give equal bytes.
  at[13] = at[14] = at[15] = 0;
  writeInt32LE(at + 16, static_cast<std::int32_t>(skins.size()));
  at += HEADER_BYTES;
  for (const Skin& skin : skins) {
    // The order must match the one in which fromBytes fills a Skin.
    const std::int32_t fields[6] = {skin.left,   skin.top,           skin.width,
                                    skin.height, skin.originAdjustX, skin.originAdjustY};
    for (std::int32_t field : fields) {
      writeInt32LE(at, field);
      at += 4;
    }
  }
  return bytes;
}

void PreloadRecord::checkSkins(const UString& imageName) const {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const Skin& skin = skins[i];
    // The sums are 64-bit so that a huge left plus width cannot wrap round and pass. Touching the
    // edge is allowed: in an image 64 wide, left 32 with width 32 passes and width 33 fails. Empty
    // skins pass, and the origin adjustments are not tested.
    if (skin.left < 0 || skin.top < 0 || skin.width < 0 || skin.height < 0 ||
        std::int64_t{skin.left} + skin.width > width || std::int64_t{skin.top} + skin.height > height)
      ErrorManager::error(u"Skin %d of '%s' (%d, %d, %d x %d) lies outside the image of %d x %d.", static_cast<int>(i),
                          imageName, skin.left, skin.top, skin.width, skin.height, width, height);
  }
}
