#pragma once
// A mounted archive: keeps the archive file open from mounting until the file manager goes, so it
// cannot be replaced under the running program unnoticed. The file manager holds one per mounted
// archive as a child of its archive holder; deleting the holder closes them all.

#include <memory>

#include "core/Stream.h"
#include "core/XafBase.h"

class WadFile : public XafBase {
 public:
  explicit WadFile(std::unique_ptr<Stream> stream);
  ~WadFile() override;

 private:
  std::unique_ptr<Stream> stream;
};
