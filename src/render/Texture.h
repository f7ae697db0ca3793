#pragma once
// One device texture and the skins cut out of it. Made from an image file (its skins from the
// image's preload record: the skin definition file "<image>.ini" on disk, or the stored
// "<image>.ini.preload" in the archives), or empty of a requested size (the font cache's).
//
// The device texture is made lazily: building a texture from a file reads only the record, and the
// pixels are decoded and uploaded on first use, and again whenever the device texture has been
// released (the engine's step to frozen, or purge when unused for two frames). An image larger than
// the size limit is halved until it fits (TEXTURE_HALVE) or split into a grid of tile textures,
// whose pieces its skins then draw as TiledQuads. With bSimulate256x256TextureHW (on by default)
// the limit is 256 × hq2x texels, or 512 × hq2x for TEXTURE_LARGE.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Point.h"
#include "core/Rect.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/UVRect.h"
#include "core/XafBase.h"
#include "platform/GraphicsDevice.h"
#include "render/MemoryImageFile.h"
#include "render/Skin.h"

class PreloadRecord;

class Texture : public XafBase {
  XAF_DECLARE_CLASS(Texture)

 public:
  // --- flags ---
  static constexpr std::int32_t TEXTURE_FORCEALPHA = 1;  // blend whatever the image holds
  static constexpr std::int32_t TEXTURE_HALVE = 2;       // halve a large image instead of tiling it
  static constexpr std::int32_t TEXTURE_LARGE = 4;       // the simulated limit is 512 × hq2x
  static constexpr std::int32_t TEXTURE_KEEPSOURCE = 8;  // keep a copy of the source image
  static constexpr std::int32_t TEXTURE_NODITHER = 16;   // never dither

  // A texture of an image file: its record read, its skins (or tiles and tiled skins) made. The
  // pixels wait for the first use unless delayed loading is off.
  Texture(std::int32_t flags, const UString& fileName);
  // An empty texture of at least the requested size with one skin covering that size; with
  // TEXTURE_KEEPSOURCE a blank kept image of the real size, cleared to transparent black.
  Texture(std::int32_t requestedWidth, std::int32_t requestedHeight, std::int32_t flags);
  // Deletes the kept image and the skins and releases the device texture; the tile holder and the
  // tiles go with the children.
  ~Texture() override;

  // --- engine notifications ---
  // Releases the device texture on the step from MODE_PAUSED to MODE_FROZEN.
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override;
  // Releases the device texture when it was used neither in this frame nor in the previous one.
  void purge() override;

  // --- building ---
  // Computes the real size (and, unless bDeferred, creates the device texture of it).
  void createEmptyTexture(std::int32_t width, std::int32_t height, std::int32_t flags, bool bDeferred);
  // Appends one Quad per skin of the record.
  void createSkinQuads(const PreloadRecord& record);
  // The record of fileName: see PreloadRecord::load.
  PreloadRecord loadSkinIni() const;

  // --- use ---
  // Texture coordinates of a rectangle of source pixels.
  UVRect calcUV(const Rect& rect) const;
  // Makes the texture resident, binds it on stage 0 and counts it once per frame.
  void use();
  // Copies sourceRect of source (all of it when null) into level 0 at destPoint (the rectangle's
  // own position when null).
  void copyImageData(MemoryImageFile& source, const Rect* sourceRect, const Point* destPoint);
  // The kept source image with its pixels loaded; fatal without TEXTURE_KEEPSOURCE.
  MemoryImageFile* getSavedSourceData();

  // --- residency ---
  // Until the device texture exists: a tile hands the work to the texture owning it, which
  // recreates and refills every tile; any other texture creates and fills itself.
  void makeResident();
  // Whether the device texture exists, or every tile's of a texture split into tiles.
  bool isResident() const;
  // Creates the device texture (unless it exists, or the texture is split into tiles) and those
  // of the tiles.
  void createTextures();
  // Fills the device texture (or the tiles) from the image file or the kept image.
  void reloadImage();

  // --- statistics ---
  // The bytes of every device texture that exists, 4 per texel (the engine's resident texture
  // bytes).
  static std::int64_t getTextureBytes();

  // --- fields, in their documented order ---
  std::int32_t sourceWidth = 0;  // source-image pixels across: realWidth / hq2x, × scaleFactor
  std::int32_t sourceHeight = 0;
  std::int32_t requestedWidth = 0;
  std::int32_t requestedHeight = 0;
  std::vector<std::unique_ptr<Skin>> skins;  // in skin-index order
  bool bAlphaBlend = true;
  XafBase* pTileHolder = nullptr;  // a child; its children are the tiles, row by row
  UString name;                    // a tile's: "<owner's file>@(<x>,<y>)"
  std::int32_t lastUsedFrame = 0;
  std::int32_t realWidth = 0;  // texels of the device texture
  std::int32_t realHeight = 0;
  std::int32_t scaleFactor = 1;  // doubled each time the source image is halved
  std::unique_ptr<MemoryImageFile> pSavedSourceData;
  UString fileName;  // empty for an empty texture
  std::int32_t flags = 0;
  bool bReadFromDisk = false;                            // the file manager's, as it stood at creation from a file
  std::unique_ptr<platform::GraphicsTexture> dxTexture;  // null while not resident

 private:
  // The steps of the grid of tiles the image of the given size is cut into.
  struct TileSteps {
    std::int32_t stepW, stepH, padX, padY;
  };
  TileSteps tileSteps(std::int32_t imageWidth, std::int32_t imageHeight) const;
  // Splits an image of w × h that does not fit into tiles and replaces the skins by tiled ones.
  void splitIntoTiles(std::int32_t w, std::int32_t h);
  // The tiles in creation order.
  std::vector<Texture*> tiles() const;
  // Copies the image into the tiles, with one pixel of each neighbour on inner edges.
  void fillTiles(MemoryImageFile& image);
  // The size the device gives a texture asked for at width × height.
  static void fitToDevice(std::int32_t& width, std::int32_t& height);
  void releaseDeviceTexture();
};
