#pragma once
// Helpers for tests that touch files: a temporary folder, a current-directory guard, whole-file
// reads and writes, and a file manager installed as the engine's for the test's duration.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreServices.h"
#include "core/FileManager.h"
#include "core/TextUtils.h"

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellaron-files-XXXXXX").string();
    if (::mkdtemp(pattern.data())) root = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  const std::filesystem::path& path() const { return root; }
  // A path inside the folder, as engine text.
  UString operator/(const std::string& name) const { return fromUtf8((root / name).string()); }

 private:
  std::filesystem::path root;
};

// Limits the size of the files this process writes while it lives; writes beyond fail.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler(::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous;
  sighandler_t previousHandler;
};

// Makes folder the current directory and restores the previous one.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
  }

 private:
  std::filesystem::path previous;
};

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  writeFile(path, Bytes(text.begin(), text.end()));
}

inline Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string readText(const std::filesystem::path& path) {
  Bytes bytes = readFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Bytes that deflate shrinks a lot: a short repeating pattern.
inline Bytes compressibleBytes(std::size_t count, std::uint8_t seed = 0) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>('a' + (i * 7 + seed) % 13);
  return bytes;
}

// Bytes that deflate cannot shrink: a fixed pseudo-random sequence.
inline Bytes randomBytes(std::size_t count, std::uint32_t seed = 1) {
  Bytes bytes(count);
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<std::uint8_t>(state);
  }
  return bytes;
}

// A file manager that is the engine's own while the object lives.
class InstalledFileManager {
 public:
  explicit InstalledFileManager(bool bCreateWad = false, bool bUseWad = true)
      : manager(std::make_unique<FileManager>(bCreateWad, bUseWad)), previous(coreServices().fileManager) {
    coreServices().fileManager = manager.get();
  }
  ~InstalledFileManager() { coreServices().fileManager = previous; }
  FileManager* operator->() { return manager.get(); }
  FileManager& operator*() { return *manager; }
  // Deletes the manager now (creation mode writes its archives).
  void destroy() {
    coreServices().fileManager = previous;
    manager.reset();
  }

 private:
  std::unique_ptr<FileManager> manager;
  FileManager* previous;
};

// Everything a stream gives, read in one go.
inline Bytes readAll(Stream& stream, int size) {
  Bytes bytes(static_cast<std::size_t>(size));
  if (size > 0 && stream.read(bytes.data(), size) != size) bytes.clear();
  return bytes;
}

}  // namespace testsupport
