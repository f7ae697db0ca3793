#pragma once
// The engine's network service: starts the socket layer, holds the "XafNetwork" settings, carries
// the in-memory link over which emulated localhost connections exchange datagrams, holds THEROLE
// and names socket error codes. The engine creates it after the console and hands it the clock,
// the settings and the hooks below; every connection and host of the engine reaches it.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "core/NetAddress.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "net/NetClock.h"
#include "platform/HttpWorkers.h"

class MemoryIniFile;
class NetInput;
class NetRole;

// The settings of the user configuration section "XafNetwork".
struct XafNetworkSettings {
  // Connections to 127.0.0.1 use the in-memory link instead of a socket.
  bool bEmulateLocalhost = true;
  // The web service that takes the uploads and the network test and serves the world-wide tables:
  // "host[:port]" for plain HTTP, or a full "http://..." or "https://..." base taken as given.
  UString webService = getDefaultWebService();
  // A poor link for trying games out: every new connection drops this share (0 to 1) of the
  // datagrams it receives and holds the rest back by the latency plus up to the jitter (seconds).
  // All 0, the default, is a link as it is.
  double emulatedLoss = 0.0;
  double emulatedLatency = 0.0;
  double emulatedJitter = 0.0;
  // The longest latency or jitter taken; longer ones are cut to it.
  static constexpr double MAX_EMULATED_DELAY = 5.0;
  static constexpr char16_t DEFAULT_WEB_SERVICE_HOST[] = u"localhost";
  static constexpr std::uint16_t DEFAULT_WEB_SERVICE_PORT = 23080;
  // "localhost:23080": the stand-in on this machine.
  static UString getDefaultWebService();

  // Reads the section; a missing key is first written with its default.
  static XafNetworkSettings readFrom(MemoryIniFile& configuration);
  // The address every web-service page lies below, without a trailing slash: "http://" and a bare
  // host[:port], or a full http or https base as given. Empty when the setting is not a plain
  // address (a stray scheme, a user name, characters that could end the address): requests to it
  // then fail to connect and no link below it counts as the program's own.
  static UString getWebServiceBase(std::u16string_view setting);
};

// One datagram on the in-memory link.
struct EmulatedPacket {
  NetAddress source;
  NetAddress destination;
  std::vector<std::uint8_t> bytes;
  double timeQueued = 0.0;
};

class XafNetwork {
  XAF_DECLARE_ROOT_CLASS(XafNetwork)

 public:
  // Key indices of the texts the handshake sends or shows.
  static constexpr int ERRORSERVERISFULL = 638;
  static constexpr int ERRORINCOMPATIBLEGAME = 639;
  static constexpr int ERRORMINVERSIONCLIENT = 640;  // format: string, double
  static constexpr int ERRORMINVERSIONSERVER = 641;  // format: string, double
  // Datagrams on the link older than this are dropped when a connection next reads.
  static constexpr double EMULATED_EXPIRY = 1.0;

  // Looks a text up by key index in the current language.
  using TextSource = std::function<UString(int keyIndex)>;
  // Writes one line to the console.
  using ConsoleSink = std::function<void(const UString& line)>;
  // Draws from the engine's unsynchronised generator: 0 to 65535.
  using RandomSource = std::function<std::uint32_t()>;
  // The duration of the last engine frame in seconds, as the roles step their clocks.
  using FrameStepSource = std::function<double()>;
  // The engine's seven frame counters, in the order the statistics overlay prints them: renderables
  // drawn, renderables considered, vertices, vertex buffer writes, visual updates, matrix
  // inversions, collision checks.
  using FrameCounters = std::array<std::int32_t, 7>;
  using FrameCounterSource = std::function<FrameCounters()>;
  // The engine's debug bits.
  using DebugLevelSource = std::function<std::int32_t()>;

  XafNetwork(const NetClock& clock, const XafNetworkSettings& settings = {});
  // Takes its settings from the user configuration's section "XafNetwork".
  XafNetwork(const NetClock& clock, MemoryIniFile& userConfiguration);
  virtual ~XafNetwork();
  XafNetwork(const XafNetwork&) = delete;
  XafNetwork& operator=(const XafNetwork&) = delete;

  // --- fields
  bool bEmulateLocalhost = false;
  // The "webService" setting (see XafNetworkSettings).
  UString webService = XafNetworkSettings::getDefaultWebService();
  // The link emulation settings, which each new connection takes (see XafNetworkSettings).
  double emulatedLoss = 0.0;
  double emulatedLatency = 0.0;
  double emulatedJitter = 0.0;
  // The role being ticked or rendered; null otherwise.
  NetRole* THEROLE = nullptr;
  // The port of the next emulated connection: 1, 2, ... per engine run.
  std::uint16_t nextEmulatedPort = 1;

  // --- the in-memory link
  // Queues a copy of the bytes for the destination, stamped now.
  void queueEmulated(const NetAddress& from, const NetAddress& to, const std::uint8_t* bytes, std::int32_t length);
  // Drops what has waited longer than a second, then moves the oldest datagram for `to` into the
  // buffer. False when none is waiting. A datagram longer than the capacity is dropped and counted
  // in `oversizedDropped`.
  bool receiveEmulated(const NetAddress& to, std::uint8_t* buffer, std::int32_t capacity, std::int32_t& length,
                       NetAddress& from);
  // Drops every datagram queued for `to`.
  void flushEmulatedPackets(const NetAddress& to);
  // Datagrams waiting on the link, for every destination.
  int getEmulatedQueueLength() const { return queuedCount; }
  int oversizedDropped = 0;

  // --- the web service
  // The web-service base of the setting (XafNetworkSettings::getWebServiceBase).
  UString getWebServiceBase() const { return XafNetworkSettings::getWebServiceBase(webService); }
  // The workers of HTTP requests; the service aborts and joins them when it goes, so no request
  // outlives the engine.
  platform::HttpWorkers& getHttpWorkers() { return httpWorkers; }

  // --- services for the network code
  // Network time in seconds.
  double getTime() const { return clock.getTime(); }
  const NetClock& getClock() const { return clock; }
  // The symbolic name of a Winsock error code; an unknown code is logged and gives "".
  UString getWSAErrorString(std::int32_t code) const;
  // The text of a key in the current language (a built-in English text of the handshake's keys
  // when no table is attached or it has none).
  UString getText(int keyIndex) const;
  // Writes a line to the console (to the log when no console is attached).
  void printConsole(const UString& line) const;
  // One draw of the engine's unsynchronised generator, 0 to 65535.
  std::uint32_t drawLocalRandom();
  // True when the engine tells the roles its frame step; without it a role steps by the network
  // time that passed since its previous tick.
  bool hasFrameStepSource() const { return static_cast<bool>(frameStepSource); }
  double getFrameStep() const { return frameStepSource ? frameStepSource() : 0.0; }
  // The engine's frame counters now; all 0 when the engine attaches none.
  FrameCounters getFrameCounters() const { return frameCounterSource ? frameCounterSource() : FrameCounters{}; }
  // The engine's debug bits; 0 when the engine attaches none.
  std::int32_t getDebugLevel() const { return debugLevelSource ? debugLevelSource() : 0; }
  // The keyboard; null when none is attached (no key is ever down).
  const NetInput* getInput() const { return input; }

  void setTextSource(TextSource source) { textSource = std::move(source); }
  void setConsoleSink(ConsoleSink sink) { consoleSink = std::move(sink); }
  void setRandomSource(RandomSource source) { randomSource = std::move(source); }
  void setFrameStepSource(FrameStepSource source) { frameStepSource = std::move(source); }
  void setInput(const NetInput* keyboard) { input = keyboard; }
  void setFrameCounterSource(FrameCounterSource source) { frameCounterSource = std::move(source); }
  void setDebugLevelSource(DebugLevelSource source) { debugLevelSource = std::move(source); }

 private:
  static std::uint64_t keyOf(const NetAddress& address) {
    return static_cast<std::uint64_t>(address.getAddress()) << 16 | address.getPort();
  }
  void discardExpired();

  const NetClock& clock;
  // Datagrams by destination, each queue oldest first.
  std::map<std::uint64_t, std::deque<EmulatedPacket>> emulatedQueues;
  int queuedCount = 0;
  TextSource textSource;
  ConsoleSink consoleSink;
  RandomSource randomSource;
  FrameStepSource frameStepSource;
  FrameCounterSource frameCounterSource;
  DebugLevelSource debugLevelSource;
  const NetInput* input = nullptr;
  platform::HttpWorkers httpWorkers;
  // The generator used when the engine attaches none: seed x 214013 + 2531011, high 16 bits.
  std::uint32_t fallbackSeed = 1;
};
