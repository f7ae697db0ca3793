#pragma once
// Plays a session recording back (the file layout is described in NetRecorder.h). The header
// restores the role's hostUID, network tick interval and shared random generator; then each
// record falls due at the network time it had relative to the first one, and the role processes
// at most one due record per network tick. Holding F11 makes the next record due at once.
//
// A file that is missing, belongs to another game or version, has a random state of another size
// or an unusable tick interval is not played: the playback is finished from the start. A file
// that ends inside a record, right after a time stamp, or with a record length outside the
// largest packet the engine builds finishes the playback with a log line.

#include <cstdint>
#include <memory>

#include "core/Packet.h"
#include "core/UString.h"
#include "core/XafBase.h"

class FileStream;
class NetRandom;
class XafNetwork;

class NetPlayback : public XafBase {
 public:
  // Tick intervals a recording may carry.
  static constexpr double MIN_TICK_INTERVAL = 0.001;
  static constexpr double MAX_TICK_INTERVAL = 10.0;

  // Opens the file; when it cannot be opened the playback never yields a packet. Network time and
  // the F11 key come from the network module.
  NetPlayback(const UString& path, const XafNetwork& network);
  // Closes the file.
  ~NetPlayback() override;

  // Reads the header into the role's fields; they stay as they were when the header is not one
  // this game plays.
  void playbackHeader(std::uint32_t& hostUID, double& tickInterval, NetRandom& random);
  // The next due packet (reading, owned by the caller), or null.
  std::unique_ptr<Packet> readPacket();

  // True after construction, false once the header has been read and a record follows, true
  // again after the last record.
  bool bFinished = true;
  std::unique_ptr<FileStream> file;
  // The network time at which the next record is due.
  double nextTime = 0.0;
  // Network time minus recorded time; reduced by fast-forwarding.
  double timeOffset = 0.0;

 private:
  bool readExact(void* bytes, int count);
  bool readTime(double& time);
  void finish(const UString& reason);

  const XafNetwork& network;
  UString path;
};
