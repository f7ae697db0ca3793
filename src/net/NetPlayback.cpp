/*
 * Feeds recorded packets back on the network clock. playbackHeader has to run first: it checks the
 * header, fills the role's fields and reads the first time stamp. From then on the file rests just
 * behind a time stamp between calls, so readPacket reads a length and the bytes, then the next
 * record's stamp to learn when that one falls due.
 */
#include "net/NetPlayback.h"

#include <cmath>
#include <cstring>

#include "core/FileStream.h"
#include "core/FixedUTF8String.h"
#include "core/LittleEndian.h"
#include "core/Logger.h"
#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "net/NetInput.h"
#include "net/NetRandom.h"
#include "net/NetRecorder.h"
#include "net/XafNetwork.h"

NetPlayback::NetPlayback(const UString& path, const XafNetwork& network)
    : file(std::make_unique<FileStream>(path, FileStream::MODE_READ)), network(network), path(path) {
  // A null file records the failed open; playbackHeader and readPacket return early on it.
  if (!file->isOpen()) file.reset();
}

NetPlayback::~NetPlayback() = default;

bool NetPlayback::readExact(void* bytes, int count) { return file->read(bytes, count) == count; }

bool NetPlayback::readTime(double& time) {
  std::uint8_t bytes[8];
  if (!readExact(bytes, 8)) return false;
  time = readDoubleLE(bytes);
  return true;
}

void NetPlayback::finish(const UString& reason) {
  XAF_LOG(formatString(u"Playback of '%s' ends: %s", path, reason));
  bFinished = true;
}

void NetPlayback::playbackHeader(std::uint32_t& hostUID, double& tickInterval, NetRandom& random) {
  if (!file) return;
  std::uint8_t header[NetRecorder::HEADER_SIZE];
  if (!readExact(header, NetRecorder::HEADER_SIZE)) {
    XAF_LOG(formatString(u"Playback of '%s' refused: the header is incomplete.", path));
    return;
  }
  FixedUTF8String<NetRecorder::NAME_SIZE> name;
  FixedUTF8String<NetRecorder::VERSION_SIZE> version;
  std::memcpy(name.data(), header, NetRecorder::NAME_SIZE);
  std::memcpy(version.data(), header + NetRecorder::NAME_SIZE, NetRecorder::VERSION_SIZE);
  // The offsets add up from the layout: 32 + 16 = 48 for the hostUID, + 4 = 52 for the interval, +
  // 8 = 60 for the state size, + 4 = 64 for the state.
  const double interval = readDoubleLE(header + 52);
  const std::int32_t sizeofRandom = readInt32LE(header + 60);
  if (!(name.retrieve() == GAME_NAME) || !(version.retrieve() == GAME_VERSION) ||
      sizeofRandom != NetRandom::STORED_SIZE) {
    XAF_LOG(formatString(u"Playback of '%s' refused: not a recording of %s %s.", path, GAME_NAME, GAME_VERSION));
    return;
  }
  // The interval drives the role's tick schedule; one it cannot keep is not played.
  if (!(interval >= MIN_TICK_INTERVAL && interval <= MAX_TICK_INTERVAL)) {
    // A NaN interval ends here too, since both comparisons are false for it.
    XAF_LOG(formatString(u"Playback of '%s' refused: network tick interval %f.", path, interval));
    return;
  }
  hostUID = readUInt32LE(header + 48);
  tickInterval = interval;
  std::uint8_t state[NetRandom::STORED_SIZE];
  std::memcpy(state, header + 64, sizeof state);
  random.restore(state);

  double first = 0.0;
  if (!readTime(first)) return;  // no records: finished from the start
  const double now = network.getTime();
  bFinished = false;
  // First stamps of 100.0 and 100.5 with playback starting at 7.0 give an offset of -93.0, so the
  // records fall due at 7.0 and 7.5.
  timeOffset = now - first;
  nextTime = first + timeOffset;
}

std::unique_ptr<Packet> NetPlayback::readPacket() {
  if (!file || bFinished || nextTime > network.getTime()) return nullptr;
  std::uint8_t lengthBytes[4];
  if (!readExact(lengthBytes, 4)) {
    finish(u"the recording ends after a time stamp.");
    return nullptr;
  }
  const std::int32_t length = readInt32LE(lengthBytes);
  if (length < 0 || length > Packet::DEFAULT_CAPACITY) {
    finish(formatString(u"a record of %d bytes is outside the largest packet (%d bytes).", length,
                        Packet::DEFAULT_CAPACITY));
    return nullptr;
  }
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, length);
  if (length > 0 && !readExact(packet->getData(), length)) {
    finish(u"the recording ends inside a record.");
    return nullptr;
  }
  packet->setReceived(length);
  // Taking the offset off again gives the packet its recorded time, also after fast-forwarding.
  packet->time = nextTime - timeOffset;

  double recorded = 0.0;
  if (!readTime(recorded)) {
    bFinished = true;
    return packet;
  }
  nextTime = recorded + timeOffset;
  const NetInput* input = network.getInput();
  if (input && input->isKeyDown(NetInput::KEY_F11)) {
    const double now = network.getTime();
    // The offset loses the same wait as nextTime, so later records keep their spacing: due at 12.0
    // with now at 10.0 takes off 2.0, and a record stamped 0.5 later falls due at 10.5.
    timeOffset -= nextTime - now;
    nextTime = now;
  }
  return packet;
}
