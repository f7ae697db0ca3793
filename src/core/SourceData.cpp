/*
 * Loads a file's bytes at construction or on a later load(), and keeps a program-wide total of the
 * bytes held. Loading adds the block's length to the total; release and takeData subtract it.
 * bLoaded guards both sides, so repeated calls do not count a block twice.
 */
#include "core/SourceData.h"

#include <atomic>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"

namespace {

// A count, not state: it returns to 0 when every block is gone.
std::atomic<std::int64_t> loadedByteCount{0};

FileManager& fileManager() {
  FileManager* files = coreServices().fileManager;
  XAF_ASSERT(files != nullptr);
  return *files;
}

}  // namespace

SourceData::SourceData(int flags, const UString& name) : name(name) {
  if ((flags & SOURCEDATA_DELAYABLE) && fileManager().bEnableDelayedLoad) {
    fileManager().verifyFile(name);
    return;
  }
  load();
}

SourceData::~SourceData() { release(); }

void SourceData::load() {
  if (bLoaded) return;
  if (!name.empty()) fileManager().load(name, data);
  bLoaded = true;
  loadedByteCount += data.length();
}

void SourceData::release() {
  if (!bLoaded) return;
  loadedByteCount -= data.length();
  data.clear();
  bLoaded = false;
}

ByteBuffer SourceData::takeData() {
  ByteBuffer taken;
  if (!bLoaded) return taken;
  // Subtracted before the move, while data still has its length.
  loadedByteCount -= data.length();
  taken = std::move(data);
  bLoaded = false;
  return taken;
}

std::int64_t SourceData::getLoadedByteCount() { return loadedByteCount; }
