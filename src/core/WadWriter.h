#pragma once
// Builds a WAD archive: entries are added with their bytes (compressed when asked and when that
// pays), laid out after the directory at 8-byte boundaries, and written to a file in one piece.
// The directory lists the entries in name order, so the same files always give the same archive.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/UString.h"

class WadWriter {
 public:
  enum class Compression {
    STORED,  // every entry plain
    ZOPFLI,  // optimal deflate, slow: for archives that ship
    ZLIB,    // zlib's best level, fast: for archives rebuilt often
  };

  // One entry as it will be written.
  struct PendingEntry {
    std::string filename;  // the name in UTF-8, as stored in the record
    std::int32_t size = 0;
    std::int32_t storedSize = 0;
    std::int32_t offset = 0;
    std::int32_t gap = 0;  // zero bytes written before the data
    std::vector<std::uint8_t> stored;
  };

  // Adds size bytes under name. With compression, the compressed form is kept only when it is
  // shorter than 98% of the plain bytes. A name added before keeps its first bytes.
  void add(const UString& name, const std::uint8_t* bytes, std::size_t size, Compression compression);
  // Fixes every entry's gap and offset; the archive's total length results.
  std::int64_t layout();
  const std::map<UString, PendingEntry>& getEntries() const { return entries; }

  // Lays the archive out and writes it to path through a temporary file that replaces path only
  // when everything was written. False when the file could not be created or written.
  bool write(const UString& path);

 private:
  std::map<UString, PendingEntry> entries;
};
