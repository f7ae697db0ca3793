#pragma once
// A mounted archive: keeps the archive file open from mounting until the file manager goes, so it
// cannot be replaced under the running program unnoticed.

#include <memory>

#include "core/Stream.h"

class WadFile {
 public:
  explicit WadFile(std::unique_ptr<Stream> stream);
  virtual ~WadFile();

 private:
  std::unique_ptr<Stream> stream;
};
