#pragma once
// The writer of session recordings. A recording is a header that restores a role's identity,
// network tick rate and shared random generator, then one record per packet the role processed:
//
//   offset  size  field
//   0       32    game name, NUL-terminated UTF-8 ("QX7Pellavin")
//   32      16    version, NUL-terminated UTF-8 ("3.85")
//   48      4     the role's hostUID (uint32)
//   52      8     the role's network tick interval in seconds (double)
//   60      4     size of the random state (int32, 2500)
//   64      2500  the NetRandom state: 624 words, then the index
//   2564    ...   records: time stamp (double, network time of the packet's first datagram),
//                 length n (int32), n bytes of replication commands
//
// All numbers little-endian. The game never records a session; tests and tools do.

#include <cstdint>
#include <memory>

#include "core/UString.h"

class FileStream;
class NetRandom;
class Packet;

class NetRecorder {
 public:
  static constexpr int NAME_SIZE = 32;
  static constexpr int VERSION_SIZE = 16;
  static constexpr int HEADER_SIZE = NAME_SIZE + VERSION_SIZE + 4 + 8 + 4 + 2500;
  // Time stamp and length before a record's bytes.
  static constexpr int RECORD_HEADER_SIZE = 8 + 4;

  // Creates (or truncates) the file.
  explicit NetRecorder(const UString& path);
  ~NetRecorder();
  NetRecorder(const NetRecorder&) = delete;
  NetRecorder& operator=(const NetRecorder&) = delete;

  bool isOpen() const;
  // Writes the header with this game's name and version.
  void writeHeader(std::uint32_t hostUID, double tickInterval, const NetRandom& random);
  // Appends one record with the packet's time and bytes.
  void writePacket(const Packet& packet);

 private:
  std::unique_ptr<FileStream> file;
};
static_assert(NetRecorder::HEADER_SIZE == 2564);
