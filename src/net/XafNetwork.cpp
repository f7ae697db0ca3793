#include "net/XafNetwork.h"

#include <algorithm>
#include <cstring>

#include "core/Logger.h"
#include "core/MemoryIniFile.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "platform/SocketErrors.h"

XAF_REGISTER_CLASS_NO_FACTORY(XafNetwork, XafNetwork)

XafNetworkSettings XafNetworkSettings::readFrom(MemoryIniFile& configuration) {
  XafNetworkSettings settings;
  if (!configuration.hasKey(u"XafNetwork", u"bEmulateLocalhost"))
    configuration.setBool(u"XafNetwork", u"bEmulateLocalhost", settings.bEmulateLocalhost);
  settings.bEmulateLocalhost = configuration.getBool(u"XafNetwork", u"bEmulateLocalhost");
  return settings;
}

XafNetwork::XafNetwork(const NetClock& clock, MemoryIniFile& userConfiguration)
    : XafNetwork(clock, XafNetworkSettings::readFrom(userConfiguration)) {}

XafNetwork::XafNetwork(const NetClock& clock, const XafNetworkSettings& settings) : clock(clock) {
  XAF_LOG(u"Starting...");
  // POSIX sockets need no start-up call; the version check of the socket library has nothing to
  // check either.
  bEmulateLocalhost = settings.bEmulateLocalhost;
  XAF_LOG(u"Done.");
}

XafNetwork::~XafNetwork() {
  XAF_LOG(u"Cleaning up...");
  XAF_LOG(u"Done.");
}

void XafNetwork::queueEmulated(const NetAddress& from, const NetAddress& to, const std::uint8_t* bytes,
                               std::int32_t length) {
  EmulatedPacket packet;
  packet.source = from;
  packet.destination = to;
  if (length > 0) packet.bytes.assign(bytes, bytes + length);
  packet.timeQueued = getTime();
  emulatedQueues[keyOf(to)].push_back(std::move(packet));
  ++queuedCount;
}

void XafNetwork::discardExpired() {
  double now = getTime();
  for (auto it = emulatedQueues.begin(); it != emulatedQueues.end();) {
    std::deque<EmulatedPacket>& queue = it->second;
    while (!queue.empty() && now - queue.front().timeQueued > EMULATED_EXPIRY) {
      queue.pop_front();
      --queuedCount;
    }
    it = queue.empty() ? emulatedQueues.erase(it) : std::next(it);
  }
}

bool XafNetwork::receiveEmulated(const NetAddress& to, std::uint8_t* buffer, std::int32_t capacity,
                                 std::int32_t& length, NetAddress& from) {
  discardExpired();
  auto it = emulatedQueues.find(keyOf(to));
  while (it != emulatedQueues.end() && !it->second.empty()) {
    EmulatedPacket packet = std::move(it->second.front());
    it->second.pop_front();
    --queuedCount;
    if (packet.bytes.size() > static_cast<std::size_t>(std::max(capacity, 0))) {
      ++oversizedDropped;
      continue;
    }
    from = packet.source;
    length = static_cast<std::int32_t>(packet.bytes.size());
    if (length > 0) std::memcpy(buffer, packet.bytes.data(), packet.bytes.size());
    if (it->second.empty()) emulatedQueues.erase(it);
    return true;
  }
  return false;
}

void XafNetwork::flushEmulatedPackets(const NetAddress& to) {
  auto it = emulatedQueues.find(keyOf(to));
  if (it != emulatedQueues.end()) {
    queuedCount -= static_cast<int>(it->second.size());
    emulatedQueues.erase(it);
  }
  XAF_LOG(formatString(u"Flushed packets for %s, queue length is now %d.", to.toString(), queuedCount));
}

UString XafNetwork::getWSAErrorString(std::int32_t code) const {
  if (const char* name = platform::socketErrorName(code)) return fromUtf8(name);
  XAF_LOG(formatString(u"Unknown WSA error: %08x", code));
  return UString();
}

UString XafNetwork::getText(int keyIndex) const {
  if (textSource) return textSource(keyIndex);
  switch (keyIndex) {
    case ERRORSERVERISFULL: return u"The server is full.";
    case ERRORINCOMPATIBLEGAME: return u"The other side runs an incompatible game.";
    case ERRORMINVERSIONCLIENT: return u"The server needs version %s or later; this client is version %.3f.";
    case ERRORMINVERSIONSERVER: return u"This client needs a server of version %s or later; the server is version %.3f.";
    default: return UString();
  }
}

void XafNetwork::printConsole(const UString& line) const {
  if (consoleSink)
    consoleSink(line);
  else
    XAF_LOG(line);
}

std::uint32_t XafNetwork::drawLocalRandom() {
  if (randomSource) return randomSource() & 0xffff;
  fallbackSeed = fallbackSeed * 214013u + 2531011u;
  return fallbackSeed >> 16;
}
