/*
 * Hands out pointers straight into an in-memory byte array, one lock at a time, and on Unlock
 * passes the range that Lock remembered to bytesChanged unless the lock was read-only.
 */
#include "platform/MemoryVertexBuffer.h"

namespace platform {

MemoryVertexBuffer::MemoryVertexBuffer(GraphicsDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : GraphicsVertexBuffer(device), usage(usage), fvf(fvf), pool(pool), storage(length, 0) {}

HRESULT MemoryVertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!device() || !data || locked) return D3DERR_INVALIDCALL;
  if (offset == 0 && size == 0) size = length();
  // Offset 0 with size 0 has already become the whole buffer. Comparing size with what is left
  // after offset avoids a sum that could wrap around.
  if (offset > length() || size > length() - offset || size == 0) return D3DERR_INVALIDCALL;
  *data = storage.data() + offset;
  locked = true;
  lockedReadOnly = (flags & D3DLOCK_READONLY) != 0;
  lockedDiscard = (flags & D3DLOCK_DISCARD) != 0;
  lockedOffset = offset;
  lockedSize = size;
  return D3D_OK;
}

HRESULT MemoryVertexBuffer::Unlock() {
  if (!locked) return D3DERR_INVALIDCALL;
  locked = false;
  if (!lockedReadOnly && device()) bytesChanged(lockedOffset, lockedSize, lockedDiscard);
  return D3D_OK;
}

HRESULT MemoryVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length(), fvf};
  return D3D_OK;
}

}  // namespace platform
