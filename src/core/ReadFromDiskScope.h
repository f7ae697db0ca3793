#pragma once
// Sets the file manager's bReadFromDisk for one read and restores the previous value however the
// read ends (a fatal error included). Without a file manager it does nothing.

#include "core/FileManager.h"

class ReadFromDiskScope {
 public:
  ReadFromDiskScope(FileManager* files, bool value) : files(files), previous(files && files->bReadFromDisk) {
    if (files) files->bReadFromDisk = value;
  }
  ~ReadFromDiskScope() {
    if (files) files->bReadFromDisk = previous;
  }
  ReadFromDiskScope(const ReadFromDiskScope&) = delete;
  ReadFromDiskScope& operator=(const ReadFromDiskScope&) = delete;

 private:
  FileManager* files;
  bool previous;
};
