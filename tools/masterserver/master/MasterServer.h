#pragma once
// The master server's registry and matching: it takes the datagrams games send it, keeps one entry
// per game, pairs waiting games with hosts or with each other, and says what to send back. It owns
// no socket and reads time only from its Clock, so the tool's loop and the tests drive it alike.
//
// Matching runs on each heartbeat of a waiting game (bServer and bDoNotMatch clear). Candidates are
// games of the same kind: public games meet public games, friends games meet friends games with
// exactly the same keyword. A host with room comes first, one that has shown a second heartbeat
// before one that has not (a game announces hosting only after its registration); otherwise
// another waiter, and the one registered earlier hosts. Among candidates of one sort the nearest
// wins (both search ranges must reach; an unset location reaches anywhere but counts as farther
// than any known one), then the same language, then the longest wait. A pair is not matched again
// within one interval. A place promised to a player that has shown a single heartbeat goes back
// after a few seconds; one promised to a player that has shown two waits for the host's heartbeat,
// and so does every place of a host once all its room is promised (the join may fill it, and a full
// host sends no heartbeat) or once notices have put its heartbeat off past the interval (its count
// is then older than ordinary play leaves it). A match notice puts a host's next heartbeat off (the game's rule): a
// host is not expired before the heartbeat its last notice put off has had the time to come.
//
// It is meant to face the open Internet: every datagram is checked before use, each source
// address has a budget of datagrams a second, the table has a cap, and nothing is sent to an
// address that has not sent a well-formed heartbeat. No answer to a datagram is larger than the
// datagram itself (see the size checks in the source), so it cannot amplify forged traffic.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "career/MasterServerCodec.h"
#include "core/NetAddress.h"
#include "core/UString.h"
#include "master/AddressBudget.h"

class Clock;

class MasterServer {
 public:
  struct Settings {
    double interval = 30.0;                // the heartbeat interval the registration reply gives, seconds
    double minVersion = 3.83;              // older games are refused
    std::int32_t maxGames = 4096;          // the registry's cap
    double datagramsPerSecond = 20.0;      // each source address's budget
    std::int32_t maxGamesPerAddress = 32;  // registrations one IPv4 address may hold (a NAT hides a few)
  };

  // A datagram to send.
  struct Outgoing {
    NetAddress to;
    std::vector<std::uint8_t> bytes;
  };

  // What happened to the datagrams so far.
  struct Counters {
    std::uint64_t received = 0;
    std::uint64_t malformed = 0;    // marker-less, truncated, over-long, unknown kind, bad text
    std::uint64_t oversized = 0;    // more than MAX_DATAGRAM bytes
    std::uint64_t overBudget = 0;   // the source address had used up its budget
    std::uint64_t unreachable = 0;  // from an address no answer could go to
    std::uint64_t refused = 0;      // error replies
    std::uint64_t matches = 0;
    std::uint64_t expired = 0;
    std::uint64_t displaced = 0;  // games that had shown one heartbeat only, let go for a new one
    // Every datagram that was dropped unread.
    std::uint64_t dropped() const { return malformed + oversized + overBudget + unreachable; }
  };

  // One registered game: the fields of its last heartbeat and the registry's own bookkeeping.
  struct Game {
    NetAddress address;
    MasterServerCodec::Heartbeat heartbeat;
    std::uint64_t order = 0;  // registration order, for ties of equal times
    double registeredAt = 0.0;
    double lastHeartbeat = 0.0;
    std::uint32_t heartbeats = 0;  // received since registration
    bool bWaiting = false;         // in the waiting pool
    double waitingSince = 0.0;
    double matchedAt = -1.0e300;
    double firstNoticeAt = 1.0e300;     // a host: the first match notice sent since its last heartbeat
    double lastNoticeAt = -1.0e300;     // a host: the last match notice sent
    std::int32_t pendingJoins = 0;      // players sent to this host since its last heartbeat, each held
    std::vector<double> unprovenJoins;  // when players with a single heartbeat were sent here since then
    std::vector<std::pair<std::uint64_t, double>> recentPartners;  // address key, time of the match
    UString poolKey;                                               // which games it may meet
    std::size_t poolSlot = 0;
  };

  // What matching reads of a game in its pool, kept side by side so that a scan of thousands of
  // candidates stays in the cache.
  struct PoolEntry {
    Game* game = nullptr;
    Vector3f direction;       // the location as a unit vector
    float reachCos = -2.0f;   // the cosine of the search range's angle; below -1 reaches anywhere
    bool bLocated = false;    // false for an unset location, which reaches anywhere
    bool bAvailable = false;  // a host with room, or a game in the waiting pool
    double roomBackAt = 0.0;  // for a host without room: when its oldest unproven promise lapses
  };

  using LogSink = std::function<void(std::string_view line)>;

  // The largest datagram read; a game's heartbeat is far smaller.
  static constexpr std::size_t MAX_DATAGRAM = 512;
  // A game is removed after this many intervals without a heartbeat.
  static constexpr double EXPIRY_INTERVALS = 3.0;
  // A full table makes room for a new game by letting go of one that has shown a single heartbeat:
  // a live game sends its next one an interval later, a forged source never does. First one silent
  // for longer than this many intervals (the oldest), then the one registered last. Games that have
  // shown a second heartbeat keep their places, and so do those registered before a storm of
  // forged sources filled the table, until they have had the time to show it.
  static constexpr double UNPROVEN_INTERVALS = 1.5;
  // A place a host promised to a player that has shown a single heartbeat goes back after this many
  // seconds, unless the host's heartbeat came first: about what a real join takes (the notice, the
  // probe, the handshake), after which the host's heartbeat gives the true count. A forged waiting
  // heartbeat, whose player never comes, holds a place no longer, so one a second holds at most two
  // of a host's places, and a third is left for the real players. A longer time lets such a stream
  // hold all three, each lapse bringing the host a new notice that puts off its heartbeat again.
  static constexpr double UNPROVEN_JOIN_SECONDS = 1.5;
  // A host that receives a match notice sends its next heartbeat this many seconds later, whatever
  // was due (the game's rule), so a notice every few seconds silences it. Until then and this
  // grace after it, its registration is kept past its expiry. Once notices have kept its heartbeat
  // away for longer than the interval and the grace, no promise to the host goes back before it
  // comes: its places fill with promises, the notices stop, and the heartbeat follows.
  static constexpr double NOTICE_HEARTBEAT_DELAY = 5.0;
  static constexpr double NOTICE_HEARTBEAT_GRACE = 2.0;
  // A waiting heartbeat this soon after a match crossed the notice on the way and does not put
  // the game back in the pool.
  static constexpr double REPOOL_GRACE = 2.0;
  // The search ranges in kilometres: short, medium; long reaches anywhere.
  static constexpr double SHORT_RANGE_KM = 2000.0;
  static constexpr double MEDIUM_RANGE_KM = 6000.0;
  static constexpr double EARTH_RADIUS_KM = 6371.0;

  // The error texts.
  static constexpr char16_t UNKNOWN_GAME[] = u"Unknown game.";
  static constexpr char16_t TOO_OLD[] = u"Your game version is too old.";
  static constexpr char16_t BUSY[] = u"Server busy.";
  // The game name accepted.
  static constexpr char16_t ACCEPTED_GAME[] = u"QX7Pellavin";

  // salt seeds the budget table's hash (the tool takes it from the system's random source).
  MasterServer(Clock& clock, const Settings& settings, LogSink log, std::uint32_t salt);

  // --- traffic
  // Handles one datagram from a game; what must be sent in answer is appended to out.
  void handleDatagram(const NetAddress& from, const std::uint8_t* data, std::size_t size, std::vector<Outgoing>& out);
  // Removes the games that sent no heartbeat for EXPIRY_INTERVALS intervals. Every heartbeat runs
  // it first, so matching never pairs a game with one that has expired by the clock.
  void expireGames();

  // --- state
  std::size_t getGameCount() const { return index.size(); }
  const Counters& getCounters() const { return counters; }
  const Settings& getSettings() const { return settings; }
  // The registered game at that address and port, or null.
  const Game* findGame(const NetAddress& address) const;

  // --- rules, exposed for the tests
  // The great-circle distance in kilometres between two locations; negative when either is unset.
  static double distanceKm(const Vector3f& a, const Vector3f& b);
  // The reach of a search range in kilometres (infinite for long and for anything above it).
  static double rangeKm(std::int32_t searchRange);
  // The text with control characters, backslashes and quotes escaped, as UTF-8, for a log line.
  static std::string escapeForLog(const UString& text);

 private:
  using Games = std::list<Game>;

  double now() const;
  void log(const std::string& line) const;
  void handleHeartbeat(const NetAddress& from, const MasterServerCodec::Heartbeat& heartbeat,
                       std::vector<Outgoing>& out);
  void handleUnregister(const NetAddress& from);
  // Sends an error reply and logs it.
  void refuse(const NetAddress& to, const UString& text, const std::string& why, std::vector<Outgoing>& out);
  // The entry for the heartbeat's sender, made when new; null when the table is full.
  Game* registerGame(const NetAddress& from, const MasterServerCodec::Heartbeat& heartbeat, bool& bNew);
  void removeGame(Games::iterator game);
  // The game with a single heartbeat that gives way to a new one in a full table; end() when none.
  Games::iterator unprovenToGiveWay();
  void setPool(Game& game, const UString& key);
  void leavePool(Game& game);
  // Copies what matching reads of the game into its pool entry.
  void refreshPoolEntry(const Game& game);
  // Gives back the places the host promised to unproven players that have had their time, unless
  // its heartbeat is overdue.
  void releaseLapsedJoins(Game& host, double time);
  // Notices have put the host's heartbeat off, and neither the heartbeat the interval asked for
  // nor the one the first notice put off has come.
  bool isHeartbeatOverdue(const Game& host, double time) const;
  // The heartbeat the host's last notice put off may still be on its way.
  static bool isHeldByNotice(const Game& host, double time);
  // Looks for a partner for the waiting game and, when one is found, sends both notices.
  void tryMatch(Game& waiter, std::vector<Outgoing>& out);
  bool wereMatchedRecently(const Game& a, const Game& b, double time) const;
  void notify(const Game& to, bool bHostHere, const Game& peer, std::vector<Outgoing>& out);

  Clock& clock;
  Settings settings;
  LogSink logSink;
  AddressBudget budget;
  Counters counters;
  std::uint64_t nextOrder = 0;
  // Ordered by last heartbeat, oldest first, so expiry looks only at the front.
  Games games;
  std::unordered_map<std::uint64_t, Games::iterator> index;
  // How many registered games each IPv4 address holds.
  std::unordered_map<std::uint32_t, std::int32_t> gamesPerAddress;
  // The games that may meet each other, by pool key.
  std::unordered_map<UString, std::vector<PoolEntry>> pools;
};
