/*
 * Loads the link and web-service settings, checks the service address, and passes datagrams
 * between endpoints through in-memory queues. Settings go from readFrom through the constructor
 * into plain fields. A datagram enters its destination's queue in queueEmulated and leaves by
 * receiveEmulated, expiry or a flush. queuedCount is the total over all queues, so code that adds
 * or removes a datagram must adjust it too. Texts, console lines and random draws come from a hook
 * when one is set and from a built-in fallback otherwise.
 */
#include "net/XafNetwork.h"

#include <algorithm>
#include <cmath>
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
  if (!configuration.hasKey(u"XafNetwork", u"webService"))
    configuration.setString(u"XafNetwork", u"webService", settings.webService);
  settings.webService = configuration.getString(u"XafNetwork", u"webService");
  // A value out of range, or no number at all, takes the nearest sound one: a typing slip gives a
  // plain link or a total loss, never a negative wait.
  const auto readEmulation = [&configuration](const char16_t* key, double value, double most) {
    if (!configuration.hasKey(u"XafNetwork", key)) configuration.setDouble(u"XafNetwork", key, value);
    const double read = configuration.getDouble(u"XafNetwork", key);
    // NaN is caught first because clamp would hand it back unchanged. A latency of 7 becomes 5, a
    // loss of -0.2 becomes 0.
    return std::isnan(read) ? 0.0 : std::clamp(read, 0.0, most);
  };
  settings.emulatedLoss = readEmulation(u"emulatedLoss", settings.emulatedLoss, 1.0);
  settings.emulatedLatency = readEmulation(u"emulatedLatency", settings.emulatedLatency, MAX_EMULATED_DELAY);
  settings.emulatedJitter = readEmulation(u"emulatedJitter", settings.emulatedJitter, MAX_EMULATED_DELAY);
  return settings;
}

UString XafNetworkSettings::getDefaultWebService() {
  return formatString(u"%s:%d", DEFAULT_WEB_SERVICE_HOST, static_cast<int>(DEFAULT_WEB_SERVICE_PORT));
}

namespace {

bool isAsciiLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A host name, an IPv4 address or a bracketed IPv6 address, then an optional port of 1..65535.
bool isHostAndPort(std::u16string_view text) {
  std::size_t hostEnd = 0;
  if (text.starts_with(u'[')) {
    hostEnd = text.find(u']');
    // The bracket's index shows how much stands before it: "[::]" gives 3 and passes, while "[]"
    // and "[1]" are refused.
    if (hostEnd == std::u16string_view::npos || hostEnd < 3) return false;
    for (char16_t c : text.substr(1, hostEnd - 1))
      if (!isAsciiLetterOrDigit(c) && c != u':' && c != u'.') return false;
    ++hostEnd;
  } else {
    // Stops at the first character no host name may hold and leaves it to the port check, so
    // "my_host" fails there because "_host" does not start with a colon.
    while (hostEnd < text.size() &&
           (isAsciiLetterOrDigit(text[hostEnd]) || text[hostEnd] == u'-' || text[hostEnd] == u'.'))
      ++hostEnd;
    if (hostEnd == 0) return false;
  }
  std::u16string_view rest = text.substr(hostEnd);
  if (rest.empty()) return true;
  // A colon and one to five digits. The size limit also keeps port at 99999 or less, so the sum
  // below cannot overflow before its range is tested.
  if (rest[0] != u':' || rest.size() < 2 || rest.size() > 6) return false;
  long port = 0;
  for (char16_t c : rest.substr(1)) {
    if (c < u'0' || c > u'9') return false;
    port = port * 10 + (c - u'0');
  }
  return port >= 1 && port <= 65535;
}

}  // namespace

UString XafNetworkSettings::getWebServiceBase(std::u16string_view setting) {
  std::u16string_view scheme = u"http://";
  std::u16string_view rest = setting;
  for (std::u16string_view given : {u"http://", u"https://"}) {
    if (setting.starts_with(given)) {
      scheme = given;
      // Cutting the scheme moves the start of the view. The folder check below relies on this:
      // rest and setting share a start only when no scheme was given.
      rest = setting.substr(given.size());
    }
  }
  while (rest.ends_with(u'/')) rest.remove_suffix(1);
  const std::size_t slash = rest.find(u'/');
  // Without a slash the position is npos, and substr then takes all of rest as the authority.
  std::u16string_view authority = rest.substr(0, slash);
  std::u16string_view folder = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash);
  if (!isHostAndPort(authority)) return {};
  // A bare setting is a host and port only; a full base may name a folder of plain characters.
  if (!folder.empty() && rest.data() == setting.data()) return {};
  // Characters such as '?', '#' and '%' are refused, so a page name appended to the base stays
  // part of the path.
  for (char16_t c : folder)
    if (!isAsciiLetterOrDigit(c) && std::u16string_view(u"-._~/").find(c) == std::u16string_view::npos) return {};
  // Two dots in a row are refused anywhere, so "a..b" fails as well as a parent folder step.
  if (folder.find(u"..") != std::u16string_view::npos) return {};
  return UString(scheme) + UString(rest);
}

XafNetwork::XafNetwork(const NetClock& clock, MemoryIniFile& userConfiguration)
    : XafNetwork(clock, XafNetworkSettings::readFrom(userConfiguration)) {}

// Settings passed in directly are copied as they are; the clamping happens only in readFrom.
XafNetwork::XafNetwork(const NetClock& clock, const XafNetworkSettings& settings) : clock(clock) {
  XAF_LOG(u"Starting...");
  // POSIX sockets need no start-up call; the version check of the socket library has nothing to
  // check either.
  bEmulateLocalhost = settings.bEmulateLocalhost;
  webService = settings.webService;
  emulatedLoss = settings.emulatedLoss;
  emulatedLatency = settings.emulatedLatency;
  emulatedJitter = settings.emulatedJitter;
  if (emulatedLoss > 0.0 || emulatedLatency > 0.0 || emulatedJitter > 0.0)
    XAF_LOG(formatString(u"Emulating a poor link: loss %.2f, latency %.3f s, jitter %.3f s.", emulatedLoss,
                         emulatedLatency, emulatedJitter));
  XAF_LOG(u"Done.");
}

XafNetwork::~XafNetwork() {
  XAF_LOG(u"Cleaning up...");
  // The destructor body runs before members are destroyed, so requests are aborted while the
  // queues and hooks still exist.
  if (const int running = httpWorkers.getRunningCount(); running > 0) {
    XAF_LOG(formatString(u"Aborting %d web request(s)...", running));
    if (const int letGo = httpWorkers.abortAll(); letGo > 0)
      XAF_LOG(formatString(u"%d web request(s) did not end in time.", letGo));
  }
  XAF_LOG(u"Done.");
}

void XafNetwork::queueEmulated(const NetAddress& from, const NetAddress& to, const std::uint8_t* bytes,
                               std::int32_t length) {
  EmulatedPacket packet;
  packet.source = from;
  packet.destination = to;
  // A datagram of length 0 is still queued, and its bytes pointer is then not read.
  if (length > 0) packet.bytes.assign(bytes, bytes + length);
  packet.timeQueued = getTime();
  // Appending keeps the queue oldest first, which the expiry loop and the reader depend on.
  emulatedQueues[keyOf(to)].push_back(std::move(packet));
  ++queuedCount;
}

void XafNetwork::discardExpired() {
  double now = getTime();
  for (auto it = emulatedQueues.begin(); it != emulatedQueues.end();) {
    std::deque<EmulatedPacket>& queue = it->second;
    // Only the front needs testing, since what lies behind it was queued later. A datagram aged
    // exactly EMULATED_EXPIRY stays.
    while (!queue.empty() && now - queue.front().timeQueued > EMULATED_EXPIRY) {
      queue.pop_front();
      --queuedCount;
    }
    // Erasing returns the next valid iterator; advancing an erased one would be undefined.
    it = queue.empty() ? emulatedQueues.erase(it) : std::next(it);
  }
}

bool XafNetwork::receiveEmulated(const NetAddress& to, std::uint8_t* buffer, std::int32_t capacity,
                                 std::int32_t& length, NetAddress& from) {
  // Must come before the lookup, because it can erase map entries, including the one for this
  // destination.
  discardExpired();
  auto it = emulatedQueues.find(keyOf(to));
  while (it != emulatedQueues.end() && !it->second.empty()) {
    EmulatedPacket packet = std::move(it->second.front());
    it->second.pop_front();
    --queuedCount;
    // A negative capacity counts as 0, as the cast would otherwise make it huge. With capacity 512
    // and waiting sizes 600 and 100, the first is dropped and the second returned.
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
  // Here length and from are untouched. A queue emptied by oversized drops stays in the map until
  // the next discardExpired.
  return false;
}

void XafNetwork::flushEmulatedPackets(const NetAddress& to) {
  auto it = emulatedQueues.find(keyOf(to));
  if (it != emulatedQueues.end()) {
    // Taken off before the erase, while the queue's size can still be read.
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
  if (textSource) {
    UString text = textSource(keyIndex);
    // An empty lookup falls through to the English text, so a gap in the table does not blank a
    // handshake message.
    if (!text.empty()) return text;
  }
  switch (keyIndex) {
    case ERRORSERVERISFULL:
      return u"The server is full.";
    case ERRORINCOMPATIBLEGAME:
      return u"The other side runs an incompatible game.";
    case ERRORMINVERSIONCLIENT:
      // Returned unformatted: the caller supplies a string, then a double, and a text from
      // textSource must fit the same arguments.
      return u"The server needs version %s or later; this client is version %.3f.";
    case ERRORMINVERSIONSERVER:
      return u"This client needs a server of version %s or later; the server is version %.3f.";
    default:
      return UString();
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
  // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From seed 1 the first
  // step gives 2745024, whose high 16 bits are 41.
  fallbackSeed = fallbackSeed * 214013u + 2531011u;
  return fallbackSeed >> 16;
}
