#pragma once
// A file on disk opened for binary reading or writing. A stream that did not open ignores every
// write, seek and line, and its reads give -1, so writers can run their steps unchecked.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/Stream.h"
#include "core/UString.h"

class FileStream : public Stream {
 public:
  // Mode flags: reading wins when both are given.
  static constexpr int MODE_READ = 1;   // "rb"; the size is measured
  static constexpr int MODE_WRITE = 2;  // "wb": creates or truncates the file

  // Opens path (UTF-8 on disk). When it does not open, errno tells why: the C library's reason,
  // EISDIR for a folder, EFBIG for a file too long for an int size.
  FileStream(std::u16string_view path, int modeFlags);
  // Closes the file when it is open.
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // --- state ---
  bool isOpen() const { return open; }
  // The file's length in bytes when opened for reading; 0 otherwise.
  int getSize() const { return size; }

  // --- reading ---
  // Up to count bytes; -1 when the file is not open.
  int read(void* destination, int count) override;
  // Moves to position from the start; a position before the start is ignored.
  void seek(int position) override;
  // Up to count bytes from position, without moving the stream's own position; -1 when the file
  // is not open or cannot be read there.
  int readAt(std::int64_t position, void* destination, int count) const;

  // --- writing ---
  // Writes the bytes as they are; true when all of them were written.
  bool write(const void* bytes, int count);
  // Writes the text's UTF-8 bytes, then CR LF.
  bool writeLine(std::u16string_view text);
  // Hands buffered bytes to the operating system.
  void flush();

 private:
  void close();

  int size = 0;
  bool open = false;
  std::FILE* file = nullptr;
};
