// Outside bytes (files, web replies) decoded as text and digested never crash, and a digest taken
// in two pieces equals the digest of the whole.

#include <cstdint>

#include "core/ByteBuffer.h"
#include "core/MD5Context.h"
#include "core/Md5.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  ByteBuffer buffer(data, static_cast<int>(size));
  UString text = buffer.decodeText();
  if (text.size() > size) __builtin_trap();

  std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  MD5Context context;
  context.update(data, split);
  context.update(data + split, size - split);
  MD5Digest pieces;
  context.finish(pieces);
  if (!md5Equal(pieces, md5Digest(data, size))) __builtin_trap();
  return 0;
}
