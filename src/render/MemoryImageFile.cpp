/*
 * Keeps an image as 32-bit 0xAARRGGBB pixels, top row first, and decodes, edits, dithers and saves
 * it. Named images are decoded by the constructor or later by unpurge, which loads the file again
 * after purge has dropped the pixels. Each reader checks the sizes, builds a separate pixel buffer
 * and passes it to replacePixels; that method and releasePixels keep the shared count of resident
 * image bytes in step, so pixel buffers must be exchanged through them. Files that the readers
 * refuse end the program.
 */
#include "render/MemoryImageFile.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/JpegErrors.h"
#include "core/LittleEndian.h"
#include "core/Logger.h"
#include "core/TextUtils.h"
#include "runtime/ResidentBytes.h"
#include "runtime/Xaf.h"
#include "runtime/XafMode.h"

namespace {

constexpr int kTgaHeaderBytes = 18;
constexpr int kBmpHeaderBytes = 54;  // the file header and the 40-byte information header
static_assert(kBmpHeaderBytes == 14 + 40);

// A pixel from its bytes blue, green, red, alpha: the little-endian order of 0xAARRGGBB.
std::uint32_t pixelFromBGRA(const std::uint8_t* at) { return readUInt32LE(at); }

// ---- libjpeg glue -------------------------------------------------------------------------------
// A libjpeg error jumps back to the decoder's frame (core/JpegErrors.h), which releases the
// library's state and then ends the program the engine's way.

// The whole file is in memory from the start, so the library asks for more only when it is cut
// short.
boolean kb_fill_input_buffer(j_decompress_ptr info) {
  jumpWithJpegError(reinterpret_cast<j_common_ptr>(info), "Should not ever be called.", "kb_fill_input_buffer",
                    __LINE__);
}

// libjpeg calls both hooks through the source manager, so they must exist, but decodeJpeg fills in
// the buffer itself and the caller owns the bytes.
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

void skipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  // A skip beyond the data counts as a file cut short: with 10 bytes left, a skip of 12 goes to
  // the fill hook, which raises the error, and the pointer never leaves the buffer. A skip of
  // exactly 10 is fine.
  if (static_cast<unsigned long>(count) > source->bytes_in_buffer) {
    (*source->fill_input_buffer)(info);
    return;
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

[[noreturn]] void reportJpegError(const JpegErrorManager& errors) {
  ErrorManager::error(u"Error: %s\n Function: %s()\n File: %s\n Line: %d", fromUtf8(errors.message),
                      fromUtf8(errors.function), getFileName(fromUtf8(__FILE__)), errors.line);
}

// The decompressor's state, released however decoding ends.
struct JpegDecompressor {
  // info points at errors and source while decoding, so the three live in one object that must
  // stay where it is until the destructor has run.
  jpeg_decompress_struct info{};
  JpegErrorManager errors{};
  jpeg_source_mgr source{};
  bool bCreated = false;

  ~JpegDecompressor() {
    // The flag is set only once creation has succeeded, so a failure inside jpeg_create_decompress
    // does not lead to destroying a state that was never built.
    if (bCreated) jpeg_destroy_decompress(&info);
  }
};

// The size and, unless headerOnly, the pixels of a JPEG in memory. Returns false when libjpeg
// failed; errors then tells why. image's size is checked before any pixel is stored.
bool decodeJpeg(JpegDecompressor& state, const std::uint8_t* bytes, int length, bool headerOnly, MemoryImageFile& image,
                PixelImage& decoded) {
  jpeg_decompress_struct* info = &state.info;
  // The error manager goes in before the decompressor is created, because creation can itself
  // report an error.
  info->err = useJpegErrors(state.errors);
  // An error in any libjpeg call below lands here a second time with a nonzero result. The jump
  // runs no destructors in between, so whatever needs releasing belongs to the caller or to the
  // library's own pools.
  if (setjmp(state.errors.jump)) return false;

  jpeg_create_decompress(info);
  state.bCreated = true;
  state.source.next_input_byte = bytes;
  state.source.bytes_in_buffer = static_cast<std::size_t>(length);
  state.source.init_source = initSource;
  state.source.fill_input_buffer = kb_fill_input_buffer;
  state.source.skip_input_data = skipInputData;
  state.source.resync_to_restart = jpeg_resync_to_restart;
  state.source.term_source = termSource;
  // The source is attached after creation because jpeg_create_decompress clears the structure,
  // apart from the error manager and the client data.
  info->src = &state.source;

  jpeg_read_header(info, TRUE);
  image.width = static_cast<std::int32_t>(info->image_width);
  image.height = static_cast<std::int32_t>(info->image_height);
  if (headerOnly) return true;

  jpeg_start_decompress(info);
  if (info->output_components == 1) XAF_FATAL(u"Not implemented.");
  if (info->output_components != 3) XAF_FATAL(formatString(u"JPEG has %d colour components.", info->output_components));
  // The caller sized decoded from the header, so rows of any other size would not fit the buffer
  // written below.
  if (static_cast<std::int32_t>(info->output_width) != image.width ||
      static_cast<std::int32_t>(info->output_height) != image.height)
    XAF_FATAL(u"JPEG output size differs from its header.");

  const std::size_t rowBytes = std::size_t{info->output_width} * 3;
  // The row buffer comes from the library's image pool, so it is freed with the decompressor even
  // when an error jumps out of the loop.
  JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(rowBytes), 1);
  while (info->output_scanline < info->output_height) {
    jpeg_read_scanlines(info, row, 1);
    // Reading a line has already advanced output_scanline, so the row just read is one less: after
    // the first read it is 1 and the target is row 0.
    std::uint32_t* target = decoded.row(static_cast<int>(info->output_scanline) - 1);
    const JSAMPLE* source = row[0];
    for (JDIMENSION x = 0; x < info->output_width; ++x, source += 3)
      target[x] = 0xFF000000u | std::uint32_t{source[0]} << 16 | std::uint32_t{source[1]} << 8 | source[2];
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

MemoryImageFile::MemoryImageFile(std::int32_t flags, const UString& fileName)
    : SourceData(flags & IMAGE_DEFERRED ? SOURCEDATA_DELAYABLE : 0, fileName), fileName(fileName), flags(flags) {
  // Decoding is put off only when the image asks for it and the file manager allows it. Without a
  // file manager even a deferred image is read here.
  const FileManager* files = coreServices().fileManager;
  const bool bDelayedLoad = files && files->bEnableDelayedLoad;
  if (!(flags & IMAGE_DEFERRED) || !bDelayedLoad) unpurge();
}

MemoryImageFile::MemoryImageFile(std::int32_t flags, const UString& fileName, const std::uint8_t* bytes, int length)
    : SourceData(0, UString()), fileName(fileName), flags(flags) {
  // The base gets no source name, which purge and unpurge both require, so an image made from
  // bytes keeps its pixels: there is no file to read them from again.
  decode(bytes, length);
}

MemoryImageFile::MemoryImageFile(std::int32_t width, std::int32_t height) : SourceData(0, UString()), bHasAlpha(true) {
  // The size is checked before the buffer is allocated. Nothing here fills the pixels, so they
  // must be written or cleared before they are read.
  checkSize(width, height);
  replacePixels(PixelImage::uninitialised(width, height));
}

// Releasing explicitly takes the image's bytes off the shared count, which destroying the member
// alone would not do.
MemoryImageFile::~MemoryImageFile() { releasePixels(); }

std::int64_t MemoryImageFile::getImageBytes() { return residentBytes().images; }

// ---- decoded and purged -------------------------------------------------------------------------

void MemoryImageFile::unpurge() {
  if (pixels.hasPixels() || fileName.empty() || SourceData::name.empty()) return;
  load();
  // An uncompressed 32-bit TGA already holds its pixels in the memory order of a little-endian
  // machine, so the loaded block can become the image without a second buffer. That path gives the
  // block away; the other decodes from data and then releases it.
  if (isTga() && !(flags & IMAGE_HEADERONLY) && std::endian::native == std::endian::little) {
    readTGAInPlace(takeData());
    return;
  }
  decode(data.data(), data.length());
  release();
}

void MemoryImageFile::purge() {
  // Only an image that can read its file again gives its pixels up.
  if (!pixels.hasPixels() || fileName.empty() || SourceData::name.empty()) return;
  // width and height keep their values, so a purged image still knows its size.
  releasePixels();
}

void MemoryImageFile::onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  // Only the step from paused to frozen drops the pixels. Leaving the frozen mode does not bring
  // them back here; that takes a call to unpurge.
  if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) purge();
}

UString MemoryImageFile::sizeProblem(std::int64_t width, std::int64_t height) {
  // The arguments are 64-bit so that the product cannot wrap: 65535 x 65535 is 4294836225, more
  // than a signed 32-bit number holds. A side of zero passes this test.
  if (width < 0 || height < 0 || width * height > MAX_PIXELS)
    return formatString(u"Image size %lldx%lld is not supported.", width, height);
  return UString();
}

void MemoryImageFile::checkSize(std::int64_t width, std::int64_t height) {
  if (const UString problem = sizeProblem(width, height); !problem.empty()) XAF_FATAL(problem);
}

void MemoryImageFile::replacePixels(PixelImage newPixels) {
  // The old buffer goes first, while its own size can still be taken off the count. The new one
  // then adds four bytes per pixel: 256 x 128 adds 131072.
  releasePixels();
  pixels = std::move(newPixels);
  width = pixels.getWidth();
  height = pixels.getHeight();
  if (pixels.hasPixels()) residentBytes().images += std::int64_t{4} * width * height;
}

void MemoryImageFile::releasePixels() {
  if (!pixels.hasPixels()) return;
  // The size comes from the buffer, not from the width and height members, so exactly what
  // replacePixels added is taken off.
  residentBytes().images -= std::int64_t{4} * pixels.getWidth() * pixels.getHeight();
  pixels = PixelImage();
}

// ---- reading ------------------------------------------------------------------------------------

bool MemoryImageFile::isTga() const { return fileName.find(u".tga") != UString::npos; }

void MemoryImageFile::decode(const std::uint8_t* bytes, int length) {
  // A missing buffer or negative length becomes an empty file, which the readers then refuse as
  // cut short before touching a byte.
  if (length < 0 || (!bytes && length > 0)) length = 0;
  // The file name, not the content, selects the reader, and the first match wins.
  if (isTga())
    readTGA(bytes, length);
  else if (fileName.find(u".bmp") != UString::npos)
    readBMP(bytes, length);
  else if (fileName.find(u".jpg") != UString::npos)
    readJPG(bytes, length);
  else
    ErrorManager::error(u"Unknown image format (%s).", fileName);
}

UString MemoryImageFile::tgaProblem(const std::uint8_t* bytes, int length) {
  // This test has to come first: the checks after it read header bytes up to index 17.
  if (length < kTgaHeaderBytes) return u"TGA is truncated.";
  if (bytes[2] != 2) return u"TGA is compressed.";
  if (bytes[16] != 32) return u"TGA depth is not 32 bits";
  // With this bit clear the rows are stored from the bottom up, which is why both TGA readers
  // reverse them.
  if (bytes[17] & 0x20) return u"TGA is flipped vertically.";
  // The pixels follow the fixed header and the image ID (its length in the first byte), which is
  // skipped; a colour map would lie between them and is refused.
  if (bytes[1] != 0) return u"TGA has a colour map.";
  const std::int32_t fileWidth = readUInt16LE(bytes + 12);
  const std::int32_t fileHeight = readUInt16LE(bytes + 14);
  if (UString problem = sizeProblem(fileWidth, fileHeight); !problem.empty()) return problem;
  // A 2 x 2 image without an ID needs 18 + 0 + 16 = 34 bytes. Extra bytes after the pixels are
  // accepted.
  if (kTgaHeaderBytes + bytes[0] + std::int64_t{4} * fileWidth * fileHeight > length) return u"TGA is truncated.";
  return UString();
}

void MemoryImageFile::readTGA(const std::uint8_t* bytes, int length) {
  if (const UString problem = tgaProblem(bytes, length); !problem.empty()) XAF_FATAL(problem);
  const std::int64_t pixelOffset = kTgaHeaderBytes + bytes[0];
  const std::int32_t fileWidth = readUInt16LE(bytes + 12);
  const std::int32_t fileHeight = readUInt16LE(bytes + 14);
  const std::int64_t rowBytes = std::int64_t{4} * fileWidth;

  releasePixels();
  width = fileWidth;
  height = fileHeight;
  bHasAlpha = true;
  // A header-only image ends up with its size but no pixels, and any it had before are gone.
  if (flags & IMAGE_HEADERONLY) return;

  PixelImage decoded = PixelImage::uninitialised(width, height);
  for (std::int32_t i = 0; i < height; ++i) {
    const std::uint8_t* source = bytes + pixelOffset + rowBytes * i;
    // The first row in the file is the lowest: with a height of 4, file row 0 goes to row 3.
    std::uint32_t* target = decoded.row(height - 1 - i);
    // Blue, green, red, alpha is the pixel's own byte order on a little-endian machine: one copy
    // per row.
    if constexpr (std::endian::native == std::endian::little)
      std::memcpy(target, source, static_cast<std::size_t>(rowBytes));
    else
      for (std::int32_t x = 0; x < width; ++x) target[x] = pixelFromBGRA(source + 4 * x);
  }
  replacePixels(std::move(decoded));
}

void MemoryImageFile::readTGAInPlace(ByteBuffer file) {
  if (const UString problem = tgaProblem(file.data(), file.length()); !problem.empty()) XAF_FATAL(problem);
  const std::int64_t pixelOffset = kTgaHeaderBytes + file.data()[0];
  const std::int32_t fileWidth = readUInt16LE(file.data() + 12);
  const std::int32_t fileHeight = readUInt16LE(file.data() + 14);
  // Everything needed from the header is read before the move below, which overwrites it with
  // pixels.
  const auto pixelCount = static_cast<std::size_t>(fileWidth) * static_cast<std::size_t>(fileHeight);
  // The pixels move to the block's start, and the rows from the bottom up are swapped into rows
  // from the top: the file's own memory, already written by its read, becomes the image's.
  std::memmove(file.data(), file.data() + pixelOffset, pixelCount * 4);
  // The block now belongs to words and file must not be used again. Reading its bytes as whole
  // 32-bit pixels is right only on a little-endian machine, which unpurge has checked.
  std::unique_ptr<std::uint32_t[]> words = file.releaseWords();
  // The two indices meet in the middle: for 5 rows, 0 swaps with 4 and 1 with 3, while row 2 is
  // already in place.
  for (std::int32_t top = 0, bottom = fileHeight - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(words.get() + static_cast<std::size_t>(top) * static_cast<std::size_t>(fileWidth),
                     words.get() + static_cast<std::size_t>(top + 1) * static_cast<std::size_t>(fileWidth),
                     words.get() + static_cast<std::size_t>(bottom) * static_cast<std::size_t>(fileWidth));
  bHasAlpha = true;
  replacePixels(PixelImage::adopt(fileWidth, fileHeight, std::move(words)));
}

void MemoryImageFile::readBMP(const std::uint8_t* bytes, int length) {
  if (length < kBmpHeaderBytes) XAF_FATAL(u"BMP is truncated.");
  // Going through an unsigned type turns an offset with its top bit set into a large number, which
  // fails the length test below instead of pointing before the buffer.
  const std::int64_t pixelOffset = static_cast<std::uint32_t>(readInt32LE(bytes + 10));
  const std::int32_t infoSize = readInt32LE(bytes + 14);
  const std::int32_t fileWidth = readInt32LE(bytes + 18);
  const std::int32_t fileHeight = readInt32LE(bytes + 22);
  const std::uint16_t bitsPerPixel = readUInt16LE(bytes + 28);
  const std::int32_t compression = readInt32LE(bytes + 30);
  if (bitsPerPixel != 24) XAF_FATAL(u"Only 24-bit BMPs are supported.");
  // A negative height marks a BMP stored from the top row down, which the row loop below does not
  // handle.
  if (infoSize < 40 || compression != 0 || fileHeight < 0)
    XAF_FATAL(u"Only uncompressed BMPs stored from the bottom row up are supported.");
  checkSize(fileWidth, fileHeight);
  // An image without pixels is no image; refused before its rows are walked.
  if (fileWidth == 0 || fileHeight == 0)
    XAF_FATAL(formatString(u"Image size %dx%d is not supported.", fileWidth, fileHeight));
  const std::int64_t rowBytes = std::int64_t{3} * fileWidth;
  // BMP rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of pixels and a
  // stride of 16.
  const std::int64_t stride = (rowBytes + 3) / 4 * 4;
  if (pixelOffset + stride * fileHeight > length) XAF_FATAL(u"BMP is truncated.");

  PixelImage decoded = PixelImage::uninitialised(fileWidth, fileHeight);
  for (std::int32_t i = 0; i < fileHeight; ++i) {
    const std::uint8_t* source = bytes + pixelOffset + stride * i;
    std::uint32_t* target = decoded.row(fileHeight - 1 - i);
    // The bytes come as blue, green, red. The format has no alpha here, so each pixel is made
    // opaque.
    for (std::int32_t x = 0; x < fileWidth; ++x, source += 3)
      target[x] = 0xFF000000u | std::uint32_t{source[2]} << 16 | std::uint32_t{source[1]} << 8 | source[0];
  }
  bHasAlpha = false;
  replacePixels(std::move(decoded));
}

void MemoryImageFile::readJPG(const std::uint8_t* bytes, int length) {
  // decodeJpeg writes width and height directly, so the old pixels are released before the size
  // can stop matching them.
  releasePixels();
  bHasAlpha = false;
  const bool headerOnly = (flags & IMAGE_HEADERONLY) != 0;

  // The header first, so the size is checked before the pixel buffer is made.
  PixelImage decoded;
  {
    JpegDecompressor header;
    if (!decodeJpeg(header, bytes, length, true, *this, decoded)) reportJpegError(header.errors);
  }
  checkSize(width, height);
  if (headerOnly) return;

  decoded = PixelImage::uninitialised(width, height);
  // The first decompressor stopped after the header, so a fresh one reads the file again from its
  // start.
  JpegDecompressor decoder;
  if (!decodeJpeg(decoder, bytes, length, false, *this, decoded)) reportJpegError(decoder.errors);
  replacePixels(std::move(decoded));
}

// ---- pixel operations ---------------------------------------------------------------------------

void MemoryImageFile::halveSize() {
  XAF_LOG(formatString(u"Halving texture size (original size: %dx%d)", width, height));
  // Odd sides lose their last column or row: 5 x 3 becomes 2 x 1. The pixels must be present,
  // since a purged image still has a size but no rows to read.
  const std::int32_t newWidth = width / 2;
  const std::int32_t newHeight = height / 2;
  PixelImage halved = PixelImage::uninitialised(newWidth, newHeight);
  for (std::int32_t y = 0; y < newHeight; ++y) {
    const std::uint32_t* top = pixels.row(2 * y);
    const std::uint32_t* bottom = pixels.row(2 * y + 1);
    std::uint32_t* target = halved.row(y);
    for (std::int32_t x = 0; x < newWidth; ++x) {
      const std::uint32_t block[4] = {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]};
      std::uint32_t result = 0;
      // Each channel, alpha included, is averaged by itself so that no sum carries into its
      // neighbour. The division rounds down: 255, 255, 255 and 254 give 254.
      for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t sum = 0;
        for (std::uint32_t pixel : block) sum += (pixel >> shift) & 0xFF;
        result |= (sum / 4) << shift;
      }
      target[x] = result;
    }
  }
  replacePixels(std::move(halved));
}

void MemoryImageFile::clear(const Rect* rect, bool bWhite) {
  // Rect takes its bottom before its right, hence the height before the width. The copy is clipped
  // to the image, so the caller's rectangle stays unchanged.
  Rect area = rect ? *rect : Rect{0, 0, height, width};
  if (area.left < 0) area.left = 0;
  if (area.top < 0) area.top = 0;
  if (area.right > width) area.right = width;
  if (area.bottom > height) area.bottom = height;
  if (!pixels.hasPixels() || area.width() <= 0 || area.height() <= 0) return;
  // Both fills have alpha 0; the choice only sets the colour beneath it.
  const std::uint32_t value = bWhite ? 0x00FFFFFFu : 0u;
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = pixels.row(y);
    std::fill(row + area.left, row + area.right, value);
  }
}

void MemoryImageFile::blit(const MemoryImageFile& source, const Rect* sourceRectIn, const Point* destPointIn) {
  const MemoryImageFile* sourceData = &source;
  const Rect wholeSource{0, 0, source.height, source.width};
  const Point origin{};
  const Rect* sourceRect = sourceRectIn ? sourceRectIn : &wholeSource;
  const Point* destPoint = destPointIn ? destPointIn : &origin;
  // Unlike clear, blit does not clip: both areas must lie fully inside their images.
  XAF_ASSERT(sourceRect->left >= 0 && sourceRect->top >= 0 && sourceRect->right <= sourceData->width &&
             sourceRect->bottom <= sourceData->height);
  XAF_ASSERT(destPoint->x >= 0 && destPoint->y >= 0 && destPoint->x + sourceRect->width() <= width &&
             destPoint->y + sourceRect->height() <= height);
  // An empty area returns before the pixels are required, so it is accepted even for a purged
  // image.
  if (sourceRect->width() <= 0 || sourceRect->height() <= 0) return;
  XAF_ASSERT(sourceData->pixels.hasPixels() && pixels.hasPixels());

  const std::size_t count = static_cast<std::size_t>(sourceRect->width());
  for (std::int32_t row = 0; row < sourceRect->height(); ++row) {
    const std::uint32_t* from = sourceData->pixels.row(sourceRect->top + row) + sourceRect->left;
    std::uint32_t* to = pixels.row(destPoint->y + row) + destPoint->x;
    // Pixels are replaced as they are, alpha included, without blending. memmove allows the two
    // spans of a row to overlap when an image is copied onto itself.
    std::memmove(to, from, count * sizeof(std::uint32_t));
  }
}

// Keeps the upper five bits of each colour channel and spreads the lower three as error. The two
// masks must complement each other, or brightness would be lost or counted twice.
void MemoryImageFile::ditherDiffusion15bpp() { ditherDiffusion(0xF8, 0x07); }

void MemoryImageFile::ditherDiffusion12bpp() { ditherDiffusion(0xF0, 0x0F); }

void MemoryImageFile::ditherDiffusion(std::uint8_t keepMask, std::uint8_t errorMask) {
  if (!pixels.hasPixels() || width <= 0) return;
  // Slot s of a row belongs to column s - 1, so the diffusion never needs a bounds test. Each slot
  // holds sixteen times the error still to be added, per channel, in 8-bit arithmetic.
  struct Slot {
    std::uint8_t channel[3];
  };
  const std::size_t slots = std::size_t(width) + 2;
  std::vector<Slot> current(slots, Slot{}), next(slots, Slot{});
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint32_t* row = pixels.row(y);
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint32_t pixel = row[x];
      for (int c = 0; c < 3; ++c) {
        const int shift = 8 * c;  // blue, green, red
        // Slots hold sixteenths, so the shift brings them back to channel units. Alpha is not in
        // the loop and stays unchanged.
        int value = static_cast<int>((pixel >> shift) & 0xFF) + (current[x + 1].channel[c] >> 4);
        // Masking only rounds down, so the error is never negative and only the upper bound needs
        // a limit.
        if (value > 255) value = 255;
        const std::uint8_t error = static_cast<std::uint8_t>(value & errorMask);
        pixel = (pixel & ~(0xFFu << shift)) | std::uint32_t(value & keepMask) << shift;
        // The error is shared 7/16 to the right, then 3/16, 5/16 and 1/16 to the row below from
        // left to right. With the 15-bit masks a value of 100 is kept as 96 with error 4, adding
        // 28, 12, 20 and 4; the 28 then raises the next pixel by 1.
        current[x + 2].channel[c] = static_cast<std::uint8_t>(current[x + 2].channel[c] + 7 * error);
        next[x].channel[c] = static_cast<std::uint8_t>(next[x].channel[c] + 3 * error);
        next[x + 1].channel[c] = static_cast<std::uint8_t>(next[x + 1].channel[c] + 5 * error);
        next[x + 2].channel[c] = static_cast<std::uint8_t>(next[x + 2].channel[c] + error);
      }
      row[x] = pixel;
    }
    // The error pushed off the right end of this row and off the left end of the next one goes to
    // the next row's first pixel.
    for (int c = 0; c < 3; ++c)
      next[1].channel[c] = static_cast<std::uint8_t>(next[1].channel[c] + current[std::size_t(width) + 1].channel[c] +
                                                     next[0].channel[c]);
    // The used row is zeroed before the swap, so it serves as the empty next row while the
    // collected errors become current.
    std::fill(current.begin(), current.end(), Slot{});
    std::swap(current, next);
  }
}

// ---- writing ------------------------------------------------------------------------------------

bool MemoryImageFile::saveTGA(const UString& path) const { return pixels.hasPixels() && pixels.saveTGA(path); }

// Without pixels, as after a purge or a header-only read, saving returns false; the source file is
// not loaded again for it.
bool MemoryImageFile::saveBMP(const UString& path) const { return pixels.hasPixels() && pixels.saveBMP(path); }

bool MemoryImageFile::saveJPG(int quality, const UString& path) const {
  return pixels.hasPixels() && pixels.saveJPG(quality, path);
}
