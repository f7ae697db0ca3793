#pragma once
// The bytes of one file, read through the file manager, so they come from the mounted archives or
// from the disk by its flags. Textures, images, sounds, music and ini files load through it.

#include <cstdint>

#include "core/ByteBuffer.h"
#include "core/UString.h"
#include "core/XafBase.h"

class SourceData : public XafBase {
 public:
  // Flag: with delayed loading on, only verify that the file exists and load on first use.
  static constexpr int SOURCEDATA_DELAYABLE = 1;

  // Loads name now, or only verifies it when flags allow a delay and delayed loading is on.
  // A missing file is a fatal error either way. An empty name makes an empty block.
  SourceData(int flags, const UString& name);
  // Releases the bytes.
  ~SourceData() override;

  // Reads the bytes unless they are loaded already.
  void load();
  // Frees the bytes; load() reads them again.
  void release();
  bool isLoaded() const { return bLoaded; }
  // Takes the loaded bytes away, as release() frees them: load() reads them again.
  ByteBuffer takeData();

  // The bytes of every loaded block together, for the frame statistics.
  static std::int64_t getLoadedByteCount();

  ByteBuffer data;
  UString name;

 private:
  bool bLoaded = false;
};
