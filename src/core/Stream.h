#pragma once
// A readable source of bytes with random access: what the file manager hands out for a file on
// disk, an entry in an archive or a decompressed block. The caller reads it and deletes it.

#include <cstdint>

class Stream {
 public:
  virtual ~Stream();

  // Copies up to count bytes to destination; returns how many were copied (-1 when the stream
  // has nothing behind it).
  virtual int read(void* destination, int count) = 0;
  // Moves to a byte position counted from the start.
  virtual void seek(int position) = 0;
  // The stream's bytes in memory when it can offer them in place, else null. None of the
  // engine's streams can, so their callers always copy.
  virtual const std::uint8_t* directPointer();
};
