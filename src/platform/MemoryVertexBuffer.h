#pragma once
// A vertex buffer whose bytes live in memory: the managed-pool copy both devices keep. The OpenGL
// device derives from it to mirror written bytes into its GL buffer.

#include <cstdint>
#include <vector>

#include "platform/GraphicsDevice.h"

namespace platform {

class MemoryVertexBuffer : public GraphicsVertexBuffer {
 public:
  // length must be at least 1.
  MemoryVertexBuffer(GraphicsDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  UINT length() const { return static_cast<UINT>(storage.size()); }
  const std::uint8_t* bytes() const { return storage.data(); }
  bool isLocked() const { return locked; }

 protected:
  // Bytes [offset, offset + size) changed through an unlock; discard tells that the rest of the
  // buffer may be thrown away too (D3DLOCK_DISCARD).
  virtual void bytesChanged(UINT offset, UINT size, bool discard) { (void)offset, (void)size, (void)discard; }

 private:
  DWORD usage;
  DWORD fvf;
  D3DPOOL pool;
  std::vector<std::uint8_t> storage;
  bool locked = false;
  bool lockedReadOnly = false;
  bool lockedDiscard = false;
  UINT lockedOffset = 0;
  UINT lockedSize = 0;
};

}  // namespace platform
