#pragma once
// A texture whose pixels live in memory, in the texture's own format: the managed-pool copy both
// devices keep. The OpenGL device derives from it to mirror changed pixels into its GL texture; the
// recording device uses it as it is.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/GraphicsDevice.h"

namespace platform {

class MemoryTexture : public GraphicsTexture {
 public:
  // The format must pass isTextureFormat and the size must be at least 1 × 1.
  MemoryTexture(GraphicsDevice* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool);

  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT LoadFromMemory(const RECT* destRect, const void* source, D3DFORMAT sourceFormat, UINT sourcePitch,
                         const RECT* sourceRect) override;

  UINT width() const { return textureWidth; }
  UINT height() const { return textureHeight; }
  D3DFORMAT format() const { return textureFormat; }
  // Bytes from one row of pixels to the next.
  UINT pitch() const { return textureWidth * bytesPerPixel(textureFormat); }
  const std::uint8_t* pixels() const { return storage.get(); }
  bool isLocked() const { return locked; }
  // The pixel at (x, y) as an A8R8G8B8 colour; 0 outside the texture.
  D3DCOLOR pixelAt(UINT x, UINT y) const;

 protected:
  // Pixels inside rect changed through an unlock for writing or a load.
  virtual void pixelsChanged(const RECT& rect) { (void)rect; }

 private:
  // Checks rect (or takes the whole level when null) against the texture; false when outside.
  bool resolveRect(const RECT* rect, RECT& resolved) const;

  UINT textureWidth;
  UINT textureHeight;
  D3DFORMAT textureFormat;
  DWORD usage;
  D3DPOOL pool;
  // Zeroed pixels from calloc: a large block comes as fresh zero pages that nothing writes until
  // the pixels are loaded, so a new texture's memory is written once.
  struct FreeBytes {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<std::uint8_t[], FreeBytes> storage;
  bool locked = false;
  bool lockedReadOnly = false;
  RECT lockedRect{};
};

}  // namespace platform
