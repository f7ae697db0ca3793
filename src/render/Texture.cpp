/*
 * An image and its skins, held on the device as one texture or as a grid of tile textures.
 * Construction works out the sizes and cuts the skins; the device texture is made when needed, by
 * use or copyImageData through makeResident, which runs createTextures and then reloadImage.
 * releaseDeviceTexture drops it again, while sizes and skins remain for the next load. The
 * constructor and reloadImage must choose alike between whole, halved and tiled, and
 * splitIntoTiles and fillTiles must walk the same grid, or the skins would show the wrong pixels.
 */
#include "render/Texture.h"

#include <algorithm>

#include "core/ChildIterator.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/ReadFromDiskScope.h"
#include "render/DeviceError.h"
#include "render/PreloadRecord.h"
#include "render/Quad.h"
#include "render/TiledQuad.h"
#include "runtime/ResidentBytes.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafMode.h"

using namespace platform;

XAF_REGISTER_CLASS_NO_FACTORY(Texture, XafBase)

namespace {

constexpr std::int32_t SIMULATED_LIMIT = 256;        // texels per hq2x step of the simulated hardware
constexpr std::int32_t SIMULATED_LARGE_LIMIT = 512;  // the same for TEXTURE_LARGE

XafGraphics& graphics() {
  XAF_ASSERT(xaf && xaf->pXafGraphics && xaf->pXafGraphics->dxDevice);
  return *xaf->pXafGraphics;
}

FileManager& fileManager() {
  FileManager* files = coreServices().fileManager;
  XAF_ASSERT(files != nullptr);
  return *files;
}

std::int32_t clampTo(std::int32_t value, std::int32_t low, std::int32_t high) {
  return std::min(std::max(value, low), high);
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

Texture::Texture(std::int32_t flags, const UString& fileName) : fileName(fileName), flags(flags) {
  // The setting is remembered because reloadImage may run much later, and it reads the image under
  // the setting that held here.
  bReadFromDisk = fileManager().bReadFromDisk;
  // Tiles are added to this holder and not to the texture itself. makeResident relies on that
  // depth: it finds a tile's owner as the parent of its parent.
  pTileHolder = new XafBase;
  addChild(pTileHolder);

  const PreloadRecord record = loadSkinIni();
  bAlphaBlend = record.bHasAlpha || (flags & TEXTURE_FORCEALPHA);
  std::int32_t w = record.width, h = record.height;
  createEmptyTexture(w, h, flags, true);
  if (realWidth >= w && realHeight >= h) {
    createSkinQuads(record);
  } else if (flags & TEXTURE_HALVE) {
    // The skins keep the pixels of the image before halving; the larger source size maps them
    // onto the halved image.
    while (realWidth < w || realHeight < h) {
      w /= 2;
      h /= 2;
      scaleFactor *= 2;
    }
    // Example with hq2x 1: a 1000 × 600 image on a 512 × 512 texture is halved once to 500 × 300,
    // so scaleFactor is 2 and the source size becomes 1024 × 1024.
    sourceWidth *= scaleFactor;
    sourceHeight *= scaleFactor;
    createSkinQuads(record);
  } else {
    // These plain quads are temporary: splitIntoTiles reads their rectangles and origins and then
    // replaces them.
    createSkinQuads(record);
    splitIntoTiles(w, h);
  }

  if (flags & TEXTURE_KEEPSOURCE)
    pSavedSourceData = std::make_unique<MemoryImageFile>(MemoryImageFile::IMAGE_DEFERRED, fileName);
  // Without delayed loading the pixels are loaded during construction; otherwise the first use
  // loads them.
  if (!fileManager().bEnableDelayedLoad) {
    makeResident();
  } else {
    fileManager().verifyFile(fileName);
  }
}

Texture::Texture(std::int32_t width, std::int32_t height, std::int32_t flags) : flags(flags) {
  pTileHolder = new XafBase;
  addChild(pTileHolder);
  createEmptyTexture(width, height, flags, true);
  // A texture made by size is neither halved nor tiled, so it must not come out smaller than
  // asked. Tiles are made by this constructor too and depend on it.
  XAF_ASSERT(realWidth >= requestedWidth);
  XAF_ASSERT(realHeight >= requestedHeight);
  if (flags & TEXTURE_KEEPSOURCE) {
    // The saved image has the real size, not the requested one, so reloading it covers the whole
    // device texture.
    pSavedSourceData = std::make_unique<MemoryImageFile>(realWidth, realHeight);
    pSavedSourceData->clear(nullptr, false);
  }
  auto quad = std::make_unique<Quad>();
  quad->pTexture = this;
  quad->fitToSourceRect();
  // Rect is filled in the order left, top, bottom, right, so the height comes before the width
  // here and in the other Rect lists below.
  quad->setSourceRect(Rect{0, 0, requestedHeight, requestedWidth});
  skins.push_back(std::move(quad));
}

Texture::~Texture() {
  // The skins point back at this texture through pTexture, so they go while it still exists.
  pSavedSourceData.reset();
  skins.clear();
  releaseDeviceTexture();
}

std::int64_t Texture::getTextureBytes() { return residentBytes().textures; }

// ---- engine notifications -----------------------------------------------------------------------

void Texture::onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) releaseDeviceTexture();
}

void Texture::purge() {
  // In frame 100 a texture last used in frame 99 is kept and one last used in frame 98 is
  // released.
  if (lastUsedFrame < xaf->frameNumber - 1) releaseDeviceTexture();
}

void Texture::releaseDeviceTexture() {
  if (!dxTexture) return;
  // Four bytes per texel, the same amount that createEmptyTexture added, so realWidth and
  // realHeight must not change while the device texture lives.
  residentBytes().textures -= std::int64_t{4} * realWidth * realHeight;
  dxTexture.reset();
}

// ---- building -----------------------------------------------------------------------------------

void Texture::fitToDevice(std::int32_t& width, std::int32_t& height) {
  // What D3DXCreateTexture does with the size it is given: at least one texel, powers of two
  // where the device needs them, and no more than the device's limits.
  const D3DCAPS9& caps = graphics().caps;
  for (auto [size, limit] : {std::pair<std::int32_t*, DWORD>{&width, caps.MaxTextureWidth},
                             std::pair<std::int32_t*, DWORD>{&height, caps.MaxTextureHeight}}) {
    if (*size < 1) *size = 1;
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
      // 300 becomes 512 and 256 stays 256. The stop at 1 << 30 keeps the doubling from
      // overflowing.
      std::int32_t power = 1;
      while (power < *size && power < (1 << 30)) power *= 2;
      *size = power;
    }
    // Clamping comes last and can leave the size below the one asked for, which is what leads to
    // halving or tiling. A limit of 0 counts as none.
    if (limit > 0 && static_cast<DWORD>(*size) > limit) *size = static_cast<std::int32_t>(limit);
  }
}

void Texture::createEmptyTexture(std::int32_t width, std::int32_t height, std::int32_t textureFlags, bool bDeferred) {
  // Three sizes result: requested is what was asked for, real is the texels on the device, and
  // source is real divided by hq2x. A deferred call sets them without touching the device, so that
  // skins can be cut before any texture exists.
  XafGraphics& g = graphics();
  const std::int32_t hq2x = xaf->hq2x;
  sourceWidth = realWidth = requestedWidth = width;
  sourceHeight = realHeight = requestedHeight = height;
  if (g.bSimulate256x256TextureHW) {
    // With hq2x 1, a width of 300 rounds up to 512 and is then cut to 256, or stays 512 with
    // TEXTURE_LARGE.
    const std::int32_t limit = hq2x * ((textureFlags & TEXTURE_LARGE) ? SIMULATED_LARGE_LIMIT : SIMULATED_LIMIT);
    realWidth = std::min(((width - 1) / SIMULATED_LIMIT + 1) * SIMULATED_LIMIT, limit);
    realHeight = std::min(((height - 1) / SIMULATED_LIMIT + 1) * SIMULATED_LIMIT, limit);
  }
  // The deferred size is the one the device will give, so the skins made now stay right.
  fitToDevice(realWidth, realHeight);

  if (!bDeferred) {
    releaseDeviceTexture();
    HRESULT result = g.dxDevice->CreateTexture(static_cast<UINT>(realWidth), static_cast<UINT>(realHeight), 1, 0,
                                               D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dxTexture);
    if (FAILED(result))
      XAF_DEVICE_ERROR(
          u"D3DXCreateTexture( xaf->pXafGraphics->dxDevice, realWidth, realHeight, 1, 0, "
          u"D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dxTexture)",
          result);
    D3DSURFACE_DESC description{};
    // The size is read back from the device, because the byte count and the source size below must
    // describe the texture really made.
    if (SUCCEEDED(dxTexture->GetLevelDesc(0, &description))) {
      realWidth = static_cast<std::int32_t>(description.Width);
      realHeight = static_cast<std::int32_t>(description.Height);
    }
    residentBytes().textures += std::int64_t{4} * realWidth * realHeight;
  }
  sourceWidth = realWidth / hq2x;
  sourceHeight = realHeight / hq2x;
  // Both source sizes and scaleFactor start over here, so a halved texture needs its factor
  // applied again after each call; reloadImage does that.
  scaleFactor = 1;
}

void Texture::createSkinQuads(const PreloadRecord& record) {
  const float hq2x = static_cast<float>(xaf->hq2x);
  for (const PreloadRecord::Skin& skin : record.skins) {
    auto quad = std::make_unique<Quad>();
    quad->pTexture = this;
    quad->fitToSourceRect();
    // A skin of odd size has no centre pixel: its origin moves half a pixel to the top left.
    if (skin.width > 0 && skin.width % 2 == 1) quad->origin.x -= 0.5f / hq2x;
    if (skin.height > 0 && skin.height % 2 == 1) quad->origin.y += 0.5f / hq2x;
    // The record counts image pixels while the origin is in units hq2x times larger: at hq2x 2 an
    // adjustment of 10 moves the origin by 5.
    quad->origin.x -= static_cast<float>(skin.originAdjustX) / hq2x;
    quad->origin.y += static_cast<float>(skin.originAdjustY) / hq2x;
    quad->setSourceRect(Rect{skin.left, skin.top, skin.top + skin.height, skin.left + skin.width});
    skins.push_back(std::move(quad));
  }
}

PreloadRecord Texture::loadSkinIni() const { return PreloadRecord::load(fileName); }

Texture::TileSteps Texture::tileSteps(std::int32_t imageWidth, std::int32_t imageHeight) const {
  // An axis on which the image is too large gives up 2 × hq2x texels per tile for borders, and its
  // content starts at texel 1. At hq2x 1, a 1000-wide image on 512 texels steps by 510 and needs
  // two columns. An axis that fits keeps its full size and gets no border. Callers must pass the
  // full image size, or their grids would differ.
  const std::int32_t hq2x = xaf->hq2x;
  TileSteps steps{realWidth, realHeight, 0, 0};
  if (imageWidth > realWidth) {
    steps.stepW -= 2 * hq2x;
    steps.padX = 1;
  }
  if (imageHeight > realHeight) {
    steps.stepH -= 2 * hq2x;
    steps.padY = 1;
  }
  XAF_ASSERT(steps.stepW > 0 && steps.stepH > 0);
  return steps;
}

std::vector<Texture*> Texture::tiles() const {
  std::vector<Texture*> list;
  // The order matters: callers index this list row by row, as splitIntoTiles added the tiles.
  for (ChildIterator it(pTileHolder, 0); !it.bDone; it.next()) list.push_back(static_cast<Texture*>(it.current));
  return list;
}

void Texture::splitIntoTiles(std::int32_t w, std::int32_t h) {
  // First the grid is made, then each skin is replaced by a TiledQuad with one piece for each tile
  // it touches. The new skins keep the order of the old ones, so skin indices stay valid.
  const TileSteps s = tileSteps(w, h);
  for (std::int32_t y = 0; y < h; y += s.stepH) {
    for (std::int32_t x = 0; x < w; x += s.stepW) {
      // Tiles are as large as this texture: they keep TEXTURE_LARGE, or the simulated limit
      // would make them smaller than they are asked to be.
      auto* tile = new Texture(realWidth, realHeight, flags & TEXTURE_LARGE);
      pTileHolder->addChild(tile);
      tile->name = formatString(u"%s@(%d,%d)", fileName, x, y);
      tile->bAlphaBlend = bAlphaBlend;
    }
  }
  const std::vector<Texture*> grid = tiles();
  const std::int32_t numTileCols = (w - 1) / s.stepW + 1;

  std::vector<std::unique_ptr<Skin>> tiledSkins;
  for (const std::unique_ptr<Skin>& skin : skins) {
    const Quad& quad = static_cast<const Quad&>(*skin);
    const Rect& area = quad.sourceRect;
    const std::int32_t firstCol = area.left / s.stepW;
    // The right edge is exclusive, hence the - 1. With steps of 510, a skin from 500 to 600 covers
    // columns 0 and 1; an empty one with both edges at 510 gives 0 columns.
    const std::int32_t cols = (area.right - 1) / s.stepW - firstCol + 1;
    const std::int32_t firstRow = area.top / s.stepH;
    const std::int32_t rows = (area.bottom - 1) / s.stepH - firstRow + 1;

    auto tiled = std::make_unique<TiledQuad>();
    tiled->columns = std::max(cols, 0);
    tiled->rows = std::max(rows, 0);
    tiled->tileCount = tiled->columns * tiled->rows;
    tiled->tiles.resize(static_cast<std::size_t>(tiled->tileCount));
    tiled->vertexBuffer.resize(4 * tiled->tileCount);
    for (std::int32_t r = 0; r < tiled->rows; ++r) {
      for (std::int32_t c = 0; c < tiled->columns; ++c) {
        const std::size_t index = static_cast<std::size_t>((firstRow + r) * numTileCols + firstCol + c);
        XAF_ASSERT(index < grid.size());
        Texture* tile = grid[index];
        const std::int32_t tileX = (firstCol + c) * s.stepW, tileY = (firstRow + r) * s.stepH;
        // The skin's edges are moved into the tile's own coordinates, cut to its content and
        // shifted past the border. For the skin from 500 to 600, tile 0 gives 501 to 511 and tile
        // 1 gives 1 to 91: 10 + 90 texels, with no gap or overlap.
        const Rect piece{
            clampTo(area.left - tileX, 0, s.stepW) + s.padX, clampTo(area.top - tileY, 0, s.stepH) + s.padY,
            clampTo(area.bottom - tileY, 0, s.stepH) + s.padY, clampTo(area.right - tileX, 0, s.stepW) + s.padX};
        auto pieceQuad = std::make_unique<Quad>();
        pieceQuad->pTexture = tile;
        pieceQuad->fitToSourceRect();
        pieceQuad->setSourceRect(piece);
        // The tile owns the piece, and the TiledQuad keeps a plain pointer that survives the move
        // below. Clearing a tile's skins would therefore leave the TiledQuad dangling.
        tiled->tiles[static_cast<std::size_t>(c + r * tiled->columns)] = pieceQuad.get();
        tile->skins.push_back(std::move(pieceQuad));
      }
    }
    tiled->layout();
    tiled->origin = quad.origin;
    tiledSkins.push_back(std::move(tiled));
  }
  skins = std::move(tiledSkins);
}

// ---- use ----------------------------------------------------------------------------------------

UVRect Texture::calcUV(const Rect& rect) const {
  // This gives the real width, times scaleFactor for a halved image. In the halved example, a
  // right edge of 1000 gives 1000 / 1024, the same point as 500 / 512 on the device.
  const float w = static_cast<float>(sourceWidth * xaf->hq2x);
  const float h = static_cast<float>(sourceHeight * xaf->hq2x);
  return UVRect{static_cast<float>(rect.left) / w, static_cast<float>(rect.top) / h, static_cast<float>(rect.right) / w,
                static_cast<float>(rect.bottom) / h};
}

void Texture::use() {
  // The device texture must exist before it is bound, since dxTexture may have been released since
  // the last use.
  makeResident();
  graphics().dxDevice->SetTexture(0, dxTexture.get());
  // A texture counts once per frame however often it is bound; purge reads the same lastUsedFrame.
  if (lastUsedFrame < xaf->frameNumber) {
    ++xaf->texturesUsed;
    xaf->texturePixelsUsed += realWidth * realHeight;
    lastUsedFrame = xaf->frameNumber;
  }
}

void Texture::copyImageData(MemoryImageFile& source, const Rect* sourceRectIn, const Point* destPointIn) {
  makeResident();
  // A null source rectangle means the whole image and a null destination means the source's own
  // position. An empty rectangle returns without an error, but one that leaves either image fails
  // an assertion.
  const Rect whole{0, 0, source.height, source.width};
  const Rect* sourceRect = sourceRectIn ? sourceRectIn : &whole;
  if (sourceRect->right - sourceRect->left < 1 || sourceRect->bottom <= sourceRect->top) return;
  const Point atSource{sourceRect->left, sourceRect->top};
  const Point* destPoint = destPointIn ? destPointIn : &atSource;
  // A part's coordinates refer to the image before halving, so partial copies are allowed only
  // while nothing has been halved.
  if (sourceRectIn) XAF_ASSERT(scaleFactor == 1);
  XAF_ASSERT(destPoint->x + sourceRect->width() <= realWidth && destPoint->y + sourceRect->height() <= realHeight);
  // The device reads these pixels: the rectangles must lie inside both images.
  XAF_ASSERT(destPoint->x >= 0 && destPoint->y >= 0 && sourceRect->left >= 0 && sourceRect->top >= 0 &&
             sourceRect->right <= source.width && sourceRect->bottom <= source.height && source.getPixels());

  const RECT destRectDX{destPoint->x, destPoint->y, destPoint->x + sourceRect->width(),
                        destPoint->y + sourceRect->height()};
  const RECT sourceRectDX{sourceRect->left, sourceRect->top, sourceRect->right, sourceRect->bottom};
  HRESULT result = dxTexture ? dxTexture->LoadFromMemory(&destRectDX, source.getPixels(), D3DFMT_A8R8G8B8,
                                                         static_cast<UINT>(source.width) * 4, &sourceRectDX)
                             : D3DERR_INVALIDCALL;
  if (FAILED(result))
    XAF_DEVICE_ERROR(
        u"D3DXLoadSurfaceFromMemory( pSurfaceLevel, NULL, &destRectDX, sourceData->pImageData, "
        u"D3DFMT_A8R8G8B8, sourceData->width * sizeof(UColor), NULL, &sourceRectDX, "
        u"D3DX_FILTER_NONE, 0 )",
        result);
}

MemoryImageFile* Texture::getSavedSourceData() {
  // Only a texture made with TEXTURE_KEEPSOURCE has this image. It stays owned by the texture, and
  // unpurge is called before it is handed out.
  XAF_ASSERT(pSavedSourceData != NULL);
  pSavedSourceData->unpurge();
  return pSavedSourceData.get();
}

// ---- residency ----------------------------------------------------------------------------------

void Texture::makeResident() {
  Texture* texture = this;
  while (!texture->dxTexture) {
    XafBase* parent = texture->getParentObject();
    XafBase* grandparent = parent ? parent->getParentObject() : nullptr;
    if (grandparent && grandparent->getClass()->isKindOf(&Texture::staticClass())) {
      // A tile: its owner recreates and refills every tile.
      texture = static_cast<Texture*>(grandparent);
      continue;
    }
    // All device textures are made before any pixels are copied. copyImageData calls makeResident
    // itself, and a tile still without a texture would climb back to its owner and start the load
    // again.
    texture->createTextures();
    texture->reloadImage();
    return;
  }
}

bool Texture::isResident() const {
  // The owner of tiles has no device texture of its own, so it counts as resident only when all
  // its tiles have one.
  if (dxTexture) return true;
  if (!pTileHolder || !pTileHolder->firstChild) return false;
  for (BasicLink* tile = pTileHolder->firstChild; tile; tile = tile->next)
    if (!static_cast<Texture*>(tile)->dxTexture) return false;
  return true;
}

void Texture::createTextures() {
  if (dxTexture) return;
  // Only a texture without tiles creates one for itself. Tiles that still have theirs return at
  // once, so after a purge just the missing ones are made, though reloadImage then refills the
  // whole grid.
  if (!pTileHolder->firstChild) createEmptyTexture(requestedWidth, requestedHeight, flags, false);
  for (Texture* tile : tiles()) tile->createTextures();
}

void Texture::reloadImage() {
  // A texture made by size without a saved image has nothing to reload; its pixels come from
  // copyImageData, as fillTiles supplies them to tiles.
  if (fileName.empty() && !pSavedSourceData) return;
  std::unique_ptr<MemoryImageFile> loaded;
  MemoryImageFile* image = nullptr;
  if (!fileName.empty()) {
    {
      ReadFromDiskScope fromDisk(&fileManager(), bReadFromDisk);
      loaded = std::make_unique<MemoryImageFile>(0, fileName);
    }
    image = loaded.get();
    // The skins were cut for the size the record gave; another image would not match them.
    if (image->width != requestedWidth || image->height != requestedHeight)
      ErrorManager::error(u"Image '%s' is %dx%d, but its skin record says %dx%d.", fileName, image->width,
                          image->height, requestedWidth, requestedHeight);
    // Dithering runs on the whole image before it is halved or cut, so the spreading of errors
    // carries on across tile edges.
    if (graphics().backBufferBits <= 16 && !(flags & TEXTURE_NODITHER)) {
      if (xaf->ditherDepth == 15) image->ditherDiffusion15bpp();
      if (xaf->ditherDepth == 12) image->ditherDiffusion12bpp();
    }
  } else {
    image = getSavedSourceData();
  }

  if (image->width <= realWidth && image->height <= realHeight) {
    copyImageData(*image, nullptr, nullptr);
  } else if (flags & TEXTURE_HALVE) {
    while (image->width > realWidth || image->height > realHeight) {
      image->halveSize();
      // createTextures has just reset scaleFactor to 1 through createEmptyTexture, so the factor
      // found by the constructor is not applied twice.
      scaleFactor *= 2;
    }
    sourceWidth *= scaleFactor;
    sourceHeight *= scaleFactor;
    copyImageData(*image, nullptr, nullptr);
  } else {
    fillTiles(*image);
  }
}

void Texture::fillTiles(MemoryImageFile& image) {
  const TileSteps s = tileSteps(image.width, image.height);
  const std::vector<Texture*> grid = tiles();
  std::size_t next = 0;
  for (std::int32_t y0 = 0; y0 < image.height; y0 += s.stepH) {
    const std::int32_t yEnd = std::min(image.height, y0 + s.stepH);
    for (std::int32_t x0 = 0; x0 < image.width; x0 += s.stepW) {
      const std::int32_t xEnd = std::min(image.width, x0 + s.stepW);
      XAF_ASSERT(next < grid.size());
      Texture* tile = grid[next++];
      // The area includes one neighbouring pixel on each bordered side, so filtering across a seam
      // finds the right colour. With steps of 510 on a 1000-wide image, tile 1 asks for 509 to
      // 1001, is cut to 1000 and fills texels 0 to 490; image column 510 lands on texel 1, where
      // the skins expect it.
      Rect area{x0 - s.padX, y0 - s.padY, yEnd + s.padY, xEnd + s.padX};
      Point at{0, 0};
      // These are noted before the area is cut, because afterwards the overhang can't be seen. On
      // an axis without borders they stay false.
      const bool bLeft = area.left < 0, bTop = area.top < 0;
      const bool bRight = area.right > image.width, bBottom = area.bottom > image.height;
      // Cutting one pixel off the left moves the target one texel right, so the image's first
      // column still lands on texel 1.
      if (bLeft) area.left = 0, at.x = 1;
      if (bTop) area.top = 0, at.y = 1;
      if (bRight) area.right = image.width;
      if (bBottom) area.bottom = image.height;
      tile->copyImageData(image, &area, &at);

      // The image's edge is repeated into the tile's free border, so filtering at the edge
      // samples image pixels. Corners stay as they are.
      if (bLeft) {
        const Rect column{area.left, area.top, area.bottom, area.left + 1};
        const Point to{at.x - 1, at.y};
        tile->copyImageData(image, &column, &to);
      }
      if (bTop) {
        const Rect row{area.left, area.top, area.top + 1, area.right};
        const Point to{at.x, at.y - 1};
        tile->copyImageData(image, &row, &to);
      }
      if (bRight) {
        const Rect column{area.right - 1, area.top, area.bottom, area.right};
        // In tile 1 of the example the width is 491, so image column 999 is repeated at texel 491,
        // next to its first copy at 490.
        const Point to{at.x + area.width(), at.y};
        tile->copyImageData(image, &column, &to);
      }
      if (bBottom) {
        const Rect row{area.left, area.bottom - 1, area.bottom, area.right};
        const Point to{at.x, at.y + area.height()};
        tile->copyImageData(image, &row, &to);
      }
    }
  }
}
