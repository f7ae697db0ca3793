#pragma once
// A mounted archive: keeps the archive file open from mounting until the file manager goes, so it
// cannot be replaced under the running program unnoticed, and every entry is read through this one
// open file. The file manager holds one per mounted archive as a child of its archive holder;
// deleting the holder closes them all.

#include <cstdint>
#include <memory>

#include "core/FileStream.h"
#include "core/XafBase.h"

class WadFile : public XafBase {
 public:
  explicit WadFile(std::unique_ptr<FileStream> file);
  ~WadFile() override;

  // The archive's length in bytes.
  int getSize() const { return file->getSize(); }
  // Up to count bytes from offset in the archive; fewer when the archive ends first.
  int readAt(std::int64_t offset, void* destination, int count) const {
    return file->readAt(offset, destination, count);
  }

 private:
  std::unique_ptr<FileStream> file;
};
