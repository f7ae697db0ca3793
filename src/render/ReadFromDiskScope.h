#pragma once
// Sets the file manager's bReadFromDisk for one read and restores the previous value however the
// read ends.

#include "core/FileManager.h"

class ReadFromDiskScope {
 public:
  ReadFromDiskScope(FileManager& files, bool value) : files(files), previous(files.bReadFromDisk) {
    files.bReadFromDisk = value;
  }
  ~ReadFromDiskScope() { files.bReadFromDisk = previous; }
  ReadFromDiskScope(const ReadFromDiskScope&) = delete;
  ReadFromDiskScope& operator=(const ReadFromDiskScope&) = delete;

 private:
  FileManager& files;
  bool previous;
};
