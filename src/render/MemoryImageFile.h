#pragma once
// A 32-bit image held in memory: decoded from a TGA, BMP or JPEG file (the reader is chosen by the
// file name) read through the file manager, or blank of a given size. It offers the pixel work of
// textures and the font cache: clearing, blitting, halving and error-diffusion dithering to 15 or
// 12 bits per pixel. Its pixels are a PixelImage, which writes its files.
//
// A file-backed image can drop its pixels (purge, and on the engine's step from paused to frozen)
// and decodes them again from its file when next needed (unpurge). Blank images keep theirs.
//
// Pixels are 0xAARRGGBB words (the bytes blue, green, red, alpha in memory), rows from the top,
// without padding.
//
// Files come from outside: every header field and length is checked before use, and a file that
// is damaged or of an unsupported kind ends the program with a message naming the problem.

#include <cstdint>
#include <memory>

#include "core/PixelImage.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "core/SourceData.h"
#include "core/UString.h"
#include "core/XafBase.h"

class MemoryImageFile : public SourceData {
 public:
  // --- flags given at construction ---
  // With delayed loading on, the pixels are decoded by the first unpurge only.
  static constexpr std::int32_t IMAGE_DEFERRED = 1;
  // The TGA and JPEG readers take only the size and the alpha flag; the BMP reader decodes all.
  static constexpr std::int32_t IMAGE_HEADERONLY = 2;

  // The largest image: its pixel bytes must fit in a signed 32-bit count.
  static constexpr std::int64_t MAX_PIXELS = 0x7FFFFFFF / 4;

  // The image of a file, read through the file manager. Decoded at once unless IMAGE_DEFERRED is
  // given and delayed loading is on; then the file is only verified to exist.
  MemoryImageFile(std::int32_t flags, const UString& fileName);
  // The image of a file whose bytes are already in memory (tools, the fuzz target), decoded at
  // once. It has no file to return to, so it is never purged.
  MemoryImageFile(std::int32_t flags, const UString& fileName, const std::uint8_t* bytes, int length);
  // A blank image with alpha; its pixels are undefined until cleared or filled.
  MemoryImageFile(std::int32_t width, std::int32_t height);
  // Frees the pixels.
  ~MemoryImageFile() override;

  // --- decoded and purged ---
  // Decodes the file when there are no pixels: its bytes are loaded, read by the reader the file
  // name selects (".tga", else ".bmp", else ".jpg": case-sensitive, tested in that order), and
  // released.
  void unpurge();
  // Frees the pixels of a file-backed image; unpurge decodes them again.
  void purge() override;
  // Purges on the step from MODE_PAUSED to MODE_FROZEN.
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override;

  // --- pixel operations ---
  // Halves both sides (an odd last column or row is dropped); each pixel is the rounded-down
  // average of its 2 x 2 block, per channel.
  void halveSize();
  // Sets the pixels of rect (the whole image when null; clipped to the image) to 0, or to
  // 0x00FFFFFF when bWhite is set.
  void clear(const Rect* rect, bool bWhite);
  // Copies sourceRect of source (all of it when null) to destPoint (0, 0 when null), unblended.
  // A rectangle reaching outside either image is a fatal assertion.
  void blit(const MemoryImageFile& source, const Rect* sourceRect, const Point* destPoint);
  // Floyd-Steinberg error diffusion of blue, green and red to 5 or 4 bits; alpha is kept.
  void ditherDiffusion15bpp();
  void ditherDiffusion12bpp();

  // --- pixels ---
  // The first pixel of the top row; null while there are no pixels.
  std::uint32_t* getPixels() { return pixels.hasPixels() ? pixels.data().data() : nullptr; }
  const std::uint32_t* getPixels() const { return pixels.hasPixels() ? pixels.data().data() : nullptr; }
  const PixelImage& getPixelImage() const { return pixels; }

  // --- writing: PixelImage's files; false when there are no pixels or the file was not written ---
  bool saveTGA(const UString& path) const;
  bool saveBMP(const UString& path) const;
  bool saveJPG(int quality, const UString& path) const;

  // What keeps a TGA file's bytes from being read, or empty when the reader takes them: the text
  // the reader ends the program with. Lets a caller that can do without the image refuse it.
  static UString tgaProblem(const std::uint8_t* bytes, int length);

  // --- statistics ---
  // The bytes of every pixel buffer that exists, 4 per pixel (the engine's resident image bytes).
  static std::int64_t getImageBytes();

  // --- fields ---
  bool bHasAlpha = false;  // set by the TGA reader and for blank images
  std::int32_t width = 0;
  std::int32_t height = 0;
  UString fileName;  // empty for a blank image
  std::int32_t flags = 0;

 private:
  // Decodes file bytes with the reader fileName selects, replacing the pixels.
  void decode(const std::uint8_t* bytes, int length);
  // The readers check the header, set the size and alpha flag and, unless only the header is
  // asked for, decode the pixels.
  void readTGA(const std::uint8_t* bytes, int length);
  // The same pixels as readTGA, read from a file's block that it takes over and turns into the
  // pixels where they lie, without a copy into fresh memory (a little-endian machine's path for
  // files read through the file manager).
  void readTGAInPlace(ByteBuffer file);
  bool isTga() const;
  void readBMP(const std::uint8_t* bytes, int length);
  void readJPG(const std::uint8_t* bytes, int length);
  // Ends the program unless the size can be held.
  static void checkSize(std::int64_t width, std::int64_t height);
  static UString sizeProblem(std::int64_t width, std::int64_t height);

  // Installs new pixels, and their size as width and height, keeping the resident image bytes in
  // step.
  void replacePixels(PixelImage newPixels);
  void releasePixels();

  // The pixels; none while purged, before the first decode and for a header-only read. When there
  // are pixels their size is width x height.
  PixelImage pixels;

  void ditherDiffusion(std::uint8_t keepMask, std::uint8_t errorMask);
};
