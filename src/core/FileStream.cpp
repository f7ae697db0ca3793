/*
 * Wraps a C stdio file for reading or writing, with the open flag guarding every operation. The
 * constructor settles everything: it opens the file, turns away folders and, for reading, measures
 * the length by seeking to the end and back. A failure on the way goes through close(), so the
 * later calls see a closed stream. Sequential reads and writes share stdio's buffer and position,
 * while readAt goes to the descriptor beneath them.
 */
#include "core/FileStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "core/TextUtils.h"

FileStream::FileStream(std::u16string_view path, int modeFlags) {
  // The "e" asks the C library for close-on-exec, so a program started later does not inherit the
  // descriptor.
  const char* mode = (modeFlags & MODE_READ) ? "rbe" : (modeFlags & MODE_WRITE) ? "wbe" : nullptr;
  if (!mode) {
    errno = EINVAL;
    return;
  }
  file = std::fopen(toUtf8(path).c_str(), mode);
  if (!file) return;
  open = true;
  if (!(modeFlags & MODE_READ)) return;

  // The C library opens a folder for reading without complaint; only its reads fail.
  struct stat info;
  if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    close();
    errno = EISDIR;
    return;
  }
  off_t end = -1;
  if (::fseeko(file, 0, SEEK_END) == 0) end = ::ftello(file);
  if (end < 0 || end > INT_MAX || ::fseeko(file, 0, SEEK_SET) != 0) {
    // The reason is saved first because fclose inside close() may change errno.
    int reason = end > INT_MAX ? EFBIG : errno;
    close();
    errno = reason;
    return;
  }
  size = static_cast<int>(end);
}

FileStream::~FileStream() { close(); }

void FileStream::close() {
  if (file) std::fclose(file);
  file = nullptr;
  open = false;
}

int FileStream::read(void* destination, int count) {
  if (!open) return -1;
  if (count <= 0) return 0;
  return static_cast<int>(std::fread(destination, 1, static_cast<std::size_t>(count), file));
}

int FileStream::readAt(std::int64_t position, void* destination, int count) const {
  if (!open || position < 0) return -1;
  auto* target = static_cast<std::uint8_t*>(destination);
  int done = 0;
  while (done < count) {
    // pread may return fewer bytes than asked, so the loop continues from what has arrived. With
    // 10 bytes in the file, position 8 and count 4, it gets 2, then 0, and returns 2.
    const ssize_t got = ::pread(::fileno(file), target + done, static_cast<std::size_t>(count - done), position + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<int>(got);
  }
  return done;
}

void FileStream::seek(int position) {
  if (open && position >= 0) ::fseeko(file, position, SEEK_SET);
}

bool FileStream::write(const void* bytes, int count) {
  if (!open || count < 0) return false;
  if (count == 0) return true;
  return std::fwrite(bytes, 1, static_cast<std::size_t>(count), file) == static_cast<std::size_t>(count);
}

bool FileStream::writeLine(std::u16string_view text) {
  if (!open) return false;
  std::string line = toUtf8(text);
  line += "\r\n";
  return write(line.data(), static_cast<int>(line.size()));
}

void FileStream::flush() {
  if (open) std::fflush(file);
}
