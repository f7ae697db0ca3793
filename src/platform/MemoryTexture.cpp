/*
 * Holds a one-level texture as a single block of rows without padding, and serves locks, loads and
 * pixel reads from it. Pixels are written either through the raw pointer LockRect hands out until
 * UnlockRect, or by LoadFromMemory, which copies or converts them row by row. Both routes check
 * their area with resolveRect and report it through pixelsChanged, except after a read-only lock.
 * A load is refused while a lock is held.
 */
#include "platform/MemoryTexture.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Any size other than 4 is read as 2 bytes. memcpy is used because the address need not be aligned
// for the integer.
std::uint32_t readPixel(const std::uint8_t* at, UINT size) {
  if (size == 4) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
  }
  std::uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

void writePixel(std::uint8_t* at, UINT size, std::uint32_t value) {
  if (size == 4) {
    std::memcpy(at, &value, 4);
  } else {
    std::uint16_t narrow = static_cast<std::uint16_t>(value);
    std::memcpy(at, &narrow, 2);
  }
}

}  // namespace

MemoryTexture::MemoryTexture(GraphicsDevice* device, UINT width, UINT height, D3DFORMAT format, DWORD usage,
                             D3DPOOL pool)
    : GraphicsTexture(device),
      textureWidth(width),
      textureHeight(height),
      textureFormat(format),
      usage(usage),
      pool(pool),
      storage(static_cast<std::uint8_t*>(
          std::calloc(std::max<std::size_t>(std::size_t{width} * height * bytesPerPixel(format), 1), 1))) {
  // calloc may return null for zero bytes, so the size is raised to at least 1 and null here can
  // only mean that memory ran out.
  if (!storage) throw std::bad_alloc();
}

HRESULT MemoryTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level != 0 || !desc) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{textureFormat, D3DRTYPE_SURFACE, usage, pool, textureWidth, textureHeight};
  return D3D_OK;
}

bool MemoryTexture::resolveRect(const RECT* rect, RECT& resolved) const {
  if (!rect) {
    resolved = RECT{0, 0, static_cast<std::int32_t>(textureWidth), static_cast<std::int32_t>(textureHeight)};
    return true;
  }
  // Right and bottom are exclusive: on a 64 × 64 texture {0, 0, 64, 64} passes, while an empty
  // {10, 10, 10, 20} is refused. The casts come after right and bottom are known to be positive.
  if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
      static_cast<UINT>(rect->right) > textureWidth || static_cast<UINT>(rect->bottom) > textureHeight)
    return false;
  resolved = *rect;
  return true;
}

HRESULT MemoryTexture::LockRect(UINT level, D3DLOCKED_RECT* lockedRectOut, const RECT* rect, DWORD flags) {
  if (!device() || level != 0 || !lockedRectOut || locked) return D3DERR_INVALIDCALL;
  RECT area;
  if (!resolveRect(rect, area)) return D3DERR_INVALIDCALL;
  UINT size = bytesPerPixel(textureFormat);
  lockedRectOut->Pitch = static_cast<std::int32_t>(pitch());
  // The pointer starts at the area's corner, but the pitch stays that of the whole texture. At 64
  // pixels of 4 bytes the pitch is 256, so left 3, top 2 lies at 2 * 256 + 3 * 4 = 524.
  lockedRectOut->pBits =
      storage.get() + static_cast<std::size_t>(area.top) * pitch() + static_cast<std::size_t>(area.left) * size;
  locked = true;
  lockedReadOnly = (flags & D3DLOCK_READONLY) != 0;
  lockedRect = area;
  return D3D_OK;
}

HRESULT MemoryTexture::UnlockRect(UINT level) {
  if (level != 0 || !locked) return D3DERR_INVALIDCALL;
  // Cleared before pixelsChanged runs, so an override finds the texture unlocked. Unlocking still
  // succeeds once the device is gone, but reports no change.
  locked = false;
  if (!lockedReadOnly && device()) pixelsChanged(lockedRect);
  return D3D_OK;
}

HRESULT MemoryTexture::LoadFromMemory(const RECT* destRect, const void* source, D3DFORMAT sourceFormat,
                                      UINT sourcePitch, const RECT* sourceRect) {
  if (!device() || !source || !sourceRect || locked || !isTextureFormat(sourceFormat)) return D3DERR_INVALIDCALL;
  RECT dest;
  if (!resolveRect(destRect, dest)) return D3DERR_INVALIDCALL;
  const RECT& from = *sourceRect;
  // There is no scaling, so both areas must have the same width and height.
  if (from.left < 0 || from.top < 0 || from.right - from.left != dest.right - dest.left ||
      from.bottom - from.top != dest.bottom - dest.top)
    return D3DERR_INVALIDCALL;
  UINT sourceSize = bytesPerPixel(sourceFormat);
  // Only the row width can be checked, in 64 bits so the product does not wrap; the caller must
  // supply source rows down to from.bottom.
  if (static_cast<std::uint64_t>(from.right) * sourceSize > sourcePitch) return D3DERR_INVALIDCALL;

  UINT size = bytesPerPixel(textureFormat);
  const auto* sourceBytes = static_cast<const std::uint8_t*>(source);
  for (std::int32_t row = 0; row < dest.bottom - dest.top; ++row) {
    const std::uint8_t* in = sourceBytes + static_cast<std::size_t>(from.top + row) * sourcePitch +
                             static_cast<std::size_t>(from.left) * sourceSize;
    std::uint8_t* out =
        storage.get() + static_cast<std::size_t>(dest.top + row) * pitch() + static_cast<std::size_t>(dest.left) * size;
    // The engine's images are in the textures' own format: their rows are copied as they are.
    if (sourceFormat == D3DFMT_A8R8G8B8 && textureFormat == D3DFMT_A8R8G8B8) {
      std::memcpy(out, in, static_cast<std::size_t>(dest.right - dest.left) * size);
      continue;
    }
    for (std::int32_t column = 0; column < dest.right - dest.left; ++column) {
      // Other format pairs, even two equal ones, go through a D3DCOLOR as the common form.
      D3DCOLOR color = unpackColor(readPixel(in + column * sourceSize, sourceSize), sourceFormat);
      writePixel(out + column * size, size, packColor(color, textureFormat));
    }
  }
  pixelsChanged(dest);
  return D3D_OK;
}

D3DCOLOR MemoryTexture::pixelAt(UINT x, UINT y) const {
  if (x >= textureWidth || y >= textureHeight) return 0;
  UINT size = bytesPerPixel(textureFormat);
  return unpackColor(readPixel(storage.get() + static_cast<std::size_t>(y) * pitch() + x * size, size), textureFormat);
}

}  // namespace platform
