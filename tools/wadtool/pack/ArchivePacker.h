#pragma once
// Packs files into one WAD archive as the engine reads them: each file under its entry name, and
// beside every image (a name ending in ".tga", ".bmp" or ".jpg") its preload record
// "<image>.ini.preload", built from the image's header and its skin definition file "<image>.ini"
// when that is among the files. A record already among the files gives way to the one built from
// its image. The archive tool and the asset builder both pack through this.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "core/UString.h"
#include "core/WadWriter.h"

class ArchivePacker {
 public:
  // Entry name → the file on disk that holds its bytes.
  using FileMap = std::map<UString, std::filesystem::path>;

  struct Result {
    bool bOk = false;
    std::string message;  // why packing failed
    int files = 0;        // files packed
    int records = 0;      // preload records built and packed
  };

  // Packs files into the archive at archivePath, replacing it only once it is complete. A damaged
  // image or skin definition file ends the program with the engine's message, as loading would.
  static Result pack(const FileMap& files, const std::filesystem::path& archivePath,
                     WadWriter::Compression compression);

  // A name the archive format can hold: its UTF-8 form with a NUL fits the record's field, and its
  // first byte is plain ASCII (readers tell a scrambled field by the top bit of that byte).
  static bool fitsArchive(const std::string& utf8Name);
};
