#pragma once
// The one way the engine reads its asset and data files: from the mounted WAD archives or from the
// disk. Also builds archives (creation mode: every file read from disk is recorded for the archive
// named last, and the recorded files are written out at destruction), and saves and loads the
// checksummed packed data files of the data folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "core/RuntimeClass.h"
#include "core/Stream.h"
#include "core/UString.h"
#include "core/WadEntry.h"

class ByteBuffer;
class FileStream;
class WadFile;
class XafBase;

class FileManager {
  XAF_DECLARE_ROOT_CLASS(FileManager)

 public:
  // Where creation mode writes its archives, relative to the current directory.
  static constexpr char16_t WAD_OUTPUT_FOLDER[] = u"./wad/win/";

  // The program uses the defaults; an archive-building tool turns creation mode on and archive use
  // off. Both on is a fatal assertion.
  explicit FileManager(bool bCreateWad = false, bool bUseWad = true);
  // Writes the recorded archives in creation mode, then closes the mounted ones.
  virtual ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // --- opening files ---
  // The file's data as a stream at its start, from an archive in archive mode (archives in use
  // and bReadFromDisk clear), else from the disk. Stores its length through size when given.
  std::unique_ptr<Stream> open(int* size, const UString& name);
  // The file on disk (resolvePath); a file that does not open is fatal. Records it in creation mode.
  std::unique_ptr<Stream> openDisk(int* size, const UString& name);
  // The archive entry: the archive positioned at a plain entry, or a memory stream holding an
  // inflated one. An unknown name is fatal.
  std::unique_ptr<Stream> openWad(int* size, const UString& name);
  // Reads the whole file into bytes, by the same rules as open(); an archive entry is inflated
  // straight into them. Data blocks load through this, saving a copy of every inflated entry.
  void load(const UString& name, ByteBuffer& bytes);
  // Reads the file as it is stored, for a reader that inflates it on another thread: a compressed
  // archive entry's bytes as they lie in the archive, with inflatedSize its length once inflated;
  // else the whole file, as load() reads it, with inflatedSize -1.
  void loadStored(const UString& name, ByteBuffer& bytes, int& inflatedSize);
  // The path opened on disk: "override.hq2x/" + name when hq2x is 2 and that file exists, else name.
  UString resolvePath(const UString& name) const;

  // --- existence ---
  bool exists(const UString& name) const;
  bool existsOnDisk(const UString& name) const;
  bool existsInWad(const UString& name) const;
  // Fatal unless the file exists (in the archives in archive mode, else on disk).
  void verifyFile(const UString& name) const;
  void verifyFileDisk(const UString& name) const;
  void verifyFileWad(const UString& name) const;

  // --- archives ---
  // Mounts the archive at path (path + ".hq2x" when hq2x is 2). Entries of archives mounted earlier
  // win over entries of the same name. A missing, damaged or other-version archive is fatal.
  // In creation mode it only names the archive that the files read next are recorded for.
  void useWad(UString name);
  // Creation mode: writes the archive of that name from the files recorded for it, to
  // WAD_OUTPUT_FOLDER + name (+ ".z" when compressed), and forgets them. False (and logged) when
  // the file could not be written.
  bool saveSubWad(bool compress, UString wadName);
  // Creation mode: writes every archive that has recorded files, plainly.
  void writeCollectedWads();
  // Every known entry, the mounted archives' own marker entries included.
  const std::unordered_map<UString, WadEntry>& getEntries() const { return entries; }
  // The number of mounted archives.
  int getOpenedWadCount() const;

  // --- packed data files ---
  // Compresses size bytes of record and writes them checksummed to folder + "/" + fileName, keyed
  // by the file name and versionText. Nothing is written for size 0. The previous file is replaced
  // only by a complete new one; false when the file could not be written.
  bool savePackedFile(const UString& folder, const UString& fileName, const UString& versionText, const void* record,
                      int size);
  // Reads folder + "/" + fileName back into destination. True when the file passed its check and
  // held exactly size bytes (and at once for size 0); otherwise false with destination untouched.
  bool loadPackedFile(const UString& folder, const UString& fileName, const UString& versionText, void* destination,
                      int size);
  // The 32-bit key of a packed file: a multiplicative hash over the UTF-16 code units.
  static std::uint32_t hashName(std::u16string_view text);

  // --- flags (public: loaders switch bReadFromDisk around single loads) ---
  bool bReadFromDisk = false;  // every operation works on the disk, archives or not
  bool bCreateWad = false;     // archive-creation mode
  bool bUseWad = true;         // files are looked up in the mounted archives

  // --- engine settings that file access follows; the engine sets them from its configuration ---
  int hq2x = 1;  // asset scale: 2 selects the ".hq2x" archives and override files
  // Whether the engine's debug lock is open, asked when it matters: mounting then logs every
  // entry. Empty: closed.
  std::function<bool()> isDebugLockOpen;
  bool bEnableDelayedLoad = false;  // delayable data blocks only verify their file until first use

 private:
  const WadEntry& findEntry(const UString& name) const;
  // Reads a compressed entry's stored bytes from its archive and inflates them into destination,
  // which holds exactly entry.size bytes.
  void inflateEntry(const WadEntry& entry, std::uint8_t* destination);
  [[noreturn]] void reportDamagedWad(const UString& wadName, const UString& problem) const;
  bool isArchiveMode() const { return bUseWad && !bReadFromDisk; }

  // Opens a file on the disk for reading; fatal when it does not open.
  std::unique_ptr<FileStream> openDiskFile(const UString& name);

  std::unordered_map<UString, WadEntry> entries;
  // The mounted archives by name; each is a child of wadHolder.
  std::unordered_map<UString, WadFile*> archives;
  UString currentWadName;
  // Its children are the mounted archives (WadFile), kept open until the file manager goes.
  std::unique_ptr<XafBase> wadHolder;
};
