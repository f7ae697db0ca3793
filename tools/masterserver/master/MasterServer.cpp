/*
 * Keeps the register of games and pairs the waiting ones. A heartbeat passes from handleDatagram
 * to handleHeartbeat, which registers or renews the game, refreshes its pool entry and, if it
 * waits, calls tryMatch; answers are appended to out for the caller to send. The games list runs
 * from the oldest heartbeat to the newest, index finds a game by address, and each registered game
 * holds one slot in one pool. These structures must change together, as removeGame and setPool see
 * to. After a change to a game's joins or waiting state, refreshPoolEntry must run, since matching
 * reads the cached entry.
 */
#include "master/MasterServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include "core/Packet.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"

namespace {

// The budget table's size: plenty of buckets for the sources of 4,096 games, and a fixed cost.
constexpr std::uint32_t BUDGET_BUCKETS = 65536;
// Versions are sent as 32-bit floats: "3.83" arrives a hair below 3.83.
constexpr double VERSION_TOLERANCE = 0.001;

// The port fills the low 16 bits and the address the bits above, so two different endpoints never
// share a key.
std::uint64_t keyOf(const NetAddress& address) {
  return static_cast<std::uint64_t>(address.getAddress()) << 16 | address.getPort();
}

std::string text(const UString& value) { return toUtf8(value); }

// Text beyond 511 characters is cut off, not overrun.
std::string format(const char* pattern, auto... values) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

// The bytes a string takes in a datagram when its text is ASCII: a one-byte count and the text.
constexpr std::size_t asciiStringSize(std::u16string_view value) { return 1 + value.size(); }

// The smallest heartbeat: marker, kind, flags, language, empty game name, version, empty reserved
// text, location, one-byte search range, players and maximum, empty keyword.
constexpr std::size_t MIN_HEARTBEAT = 4 + 1 + 1 + 1 + 1 + 4 + 1 + 6 + 1 + 1 + 1 + 1;
// The smallest heartbeat that names the accepted game.
constexpr std::size_t MIN_ACCEPTED_HEARTBEAT = MIN_HEARTBEAT - 1 + asciiStringSize(MasterServer::ACCEPTED_GAME);
constexpr std::size_t REGISTRATION_REPLY_SIZE = 1 + 4;
constexpr std::size_t ERROR_REPLY_SIZE(std::u16string_view value) { return 1 + asciiStringSize(value); }

// No answer outgrows its question: the sender of a heartbeat gets at most a registration reply and
// its match notice, or one error reply; a forged source address gains nothing by the exchange.
static_assert(REGISTRATION_REPLY_SIZE + MasterServerCodec::MATCH_NOTICE_SIZE <= MIN_HEARTBEAT);
// A refused game name may be empty, so this reply is measured against the smallest heartbeat. The
// other two errors are sent only after the name has matched, which allows the larger bound.
static_assert(ERROR_REPLY_SIZE(MasterServer::UNKNOWN_GAME) <= MIN_HEARTBEAT);
static_assert(ERROR_REPLY_SIZE(MasterServer::TOO_OLD) <= MIN_ACCEPTED_HEARTBEAT);
static_assert(ERROR_REPLY_SIZE(MasterServer::BUSY) <= MIN_ACCEPTED_HEARTBEAT);

// Besides the exact value (0, 0, -1), a vector that is not finite or is shorter than 0.5 counts as
// unset, since it gives no dependable direction.
bool isUnset(const Vector3f& location) {
  if (location.x == 0.0f && location.y == 0.0f && location.z == -1.0f) return true;
  const float length = location.lengthSquared();
  return !std::isfinite(length) || length < 0.25f;
}

std::vector<std::uint8_t> bytesOf(const Packet& packet) {
  return std::vector<std::uint8_t>(packet.getData(), packet.getData() + packet.getLength());
}

}  // namespace

MasterServer::MasterServer(Clock& clock, const Settings& settings, LogSink log, std::uint32_t salt)
    : clock(clock),
      settings(settings),
      logSink(std::move(log)),
      budget(settings.datagramsPerSecond, BUDGET_BUCKETS, salt) {}

// ---- traffic ----

void MasterServer::handleDatagram(const NetAddress& from, const std::uint8_t* data, std::size_t size,
                                  std::vector<Outgoing>& out) {
  ++counters.received;
  if (!MasterServerCodec::isReachablePeer(from)) {
    ++counters.unreachable;
    return;
  }
  // The budget is charged before the size is checked or anything is decoded, so oversized and
  // malformed datagrams use it up too.
  if (!budget.take(from.getAddress(), now())) {
    ++counters.overBudget;
    return;
  }
  if (size > MAX_DATAGRAM) {
    ++counters.oversized;
    return;
  }
  Packet packet(PACKET_FILTER_1, static_cast<std::int32_t>(MAX_DATAGRAM) + 1);
  std::copy(data, data + size, packet.getData());
  packet.setReceived(static_cast<std::int32_t>(size));

  const std::optional<std::int32_t> kind = MasterServerCodec::readGameKind(packet);
  // An empty kind equals neither value, so a datagram whose kind cannot be read falls through to
  // the malformed count, as do a heartbeat with an unreadable body and an unregister with bytes
  // left over.
  if (kind == MasterServerCodec::HEARTBEAT) {
    if (const auto heartbeat = MasterServerCodec::readHeartbeatBody(packet)) {
      handleHeartbeat(from, *heartbeat, out);
      return;
    }
  } else if (kind == MasterServerCodec::UNREGISTER && packet.isAtEnd()) {
    handleUnregister(from);
    return;
  }
  ++counters.malformed;
}

void MasterServer::expireGames() {
  // The list is in order of last heartbeat, so the loop can stop at the first game still within
  // the limit.
  const double limit = EXPIRY_INTERVALS * settings.interval;
  const double time = now();
  // A host held by a notice stays at the front until its heartbeat; the silent ones behind it go.
  for (auto game = games.begin(); game != games.end() && time - game->lastHeartbeat > limit;) {
    if (isHeldByNotice(*game, time)) {
      ++game;
      continue;
    }
    log(format("Expired %s after %.0f s without a heartbeat.", text(game->address.toString()).c_str(),
               time - game->lastHeartbeat));
    ++counters.expired;
    // The iterator steps on before its game is erased; erasing from a list leaves the other
    // iterators valid.
    removeGame(game++);
  }
}

const MasterServer::Game* MasterServer::findGame(const NetAddress& address) const {
  const auto found = index.find(keyOf(address));
  return found == index.end() ? nullptr : &*found->second;
}

// ---- rules ----

double MasterServer::distanceKm(const Vector3f& a, const Vector3f& b) {
  // A negative distance stands for unknown; tryMatch logs it as such.
  if (isUnset(a) || isUnset(b)) return -1.0;
  // The angle between the two directions times the radius is the distance along the surface. The
  // clamp is needed because rounding can take the product of two equal directions just past 1,
  // where acos gives NaN.
  const double dot = a.getNormalized().dot(b.getNormalized());
  return EARTH_RADIUS_KM * std::acos(std::clamp(dot, -1.0, 1.0));
}

double MasterServer::rangeKm(std::int32_t searchRange) {
  if (searchRange <= 0) return SHORT_RANGE_KM;
  if (searchRange == 1) return MEDIUM_RANGE_KM;
  return std::numeric_limits<double>::infinity();
}

std::string MasterServer::escapeForLog(const UString& value) {
  UString escaped;
  for (char16_t c : value) {
    // C0 and C1 controls, and the line and direction marks that could rearrange a log line.
    const bool bControl = c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
                          (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    if (bControl) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, c < 0x100 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
      for (const char* p = buffer; *p; ++p) escaped += static_cast<char16_t>(*p);
    } else if (c == u'\\' || c == u'"') {
      // Names are logged in quotes, so a quote or backslash within one is marked to keep the end
      // of the name clear.
      escaped += u'\\';
      escaped += c;
    } else {
      escaped += c;
    }
  }
  return toUtf8(escaped);
}

// ---- inside ----

double MasterServer::now() const { return static_cast<double>(clock.counterNanoseconds()) * 1.0e-9; }

void MasterServer::log(const std::string& line) const {
  if (logSink) logSink(line);
}

void MasterServer::handleHeartbeat(const NetAddress& from, const MasterServerCodec::Heartbeat& heartbeat,
                                   std::vector<Outgoing>& out) {
  if (heartbeat.gameName != ACCEPTED_GAME) {
    refuse(from, UNKNOWN_GAME, "game \"" + escapeForLog(heartbeat.gameName) + "\"", out);
    return;
  }
  if (heartbeat.version + VERSION_TOLERANCE < settings.minVersion) {
    refuse(from, TOO_OLD, format("version %.2f", heartbeat.version), out);
    return;
  }
  // A clock that jumped may have left games past their expiry: they go before anything is matched.
  expireGames();
  const auto held = gamesPerAddress.find(from.getAddress());
  // The limit holds for new registrations only: a game already in the index can renew itself even
  // when its address is at the limit.
  if (!findGame(from) && held != gamesPerAddress.end() && held->second >= settings.maxGamesPerAddress) {
    refuse(from, BUSY, format("%d games registered from its address", settings.maxGamesPerAddress), out);
    return;
  }
  bool bNew = false;
  Game* game = registerGame(from, heartbeat, bNew);
  if (!game) {
    refuse(from, BUSY, format("%zu games registered", index.size()), out);
    return;
  }
  if (bNew) {
    const char* kind = heartbeat.bServer ? "hosting" : heartbeat.bDoNotMatch ? "not matching" : "waiting";
    std::string what =
        heartbeat.bFriendsGame ? "friends game \"" + escapeForLog(heartbeat.keyword) + "\"" : "public game";
    log(format("Registered %s: %s, %s, version %.2f, language %d, search range %d.", text(from.toString()).c_str(),
               what.c_str(), kind, heartbeat.version, heartbeat.language, heartbeat.searchRange));
  }
  if (heartbeat.bReplyRequested) {
    Packet reply(PACKET_FILTER_1, 64);
    MasterServerCodec::writeRegistrationReply(reply, settings.interval);
    out.push_back({from, bytesOf(reply)});
  }
  if (heartbeat.bServer) {
    // A host's heartbeat brings a fresh player count, so the places promised since the last one
    // are forgotten. The huge firstNoticeAt means that no notice is outstanding, which makes
    // isHeartbeatOverdue false.
    game->bWaiting = false;
    game->pendingJoins = 0;
    game->unprovenJoins.clear();
    game->firstNoticeAt = 1.0e300;
  } else if (!heartbeat.bDoNotMatch) {
    const double time = now();
    // A game just matched stays out for REPOOL_GRACE even if it goes on sending heartbeats.
    // waitingSince is set only on entering the wait, so later heartbeats do not cost a game its
    // turn.
    if (!game->bWaiting && time - game->matchedAt >= REPOOL_GRACE) {
      game->bWaiting = true;
      game->waitingSince = time;
    }
  } else {
    game->bWaiting = false;
  }
  // Must come before tryMatch, which reads this game's location and reach from the entry.
  refreshPoolEntry(*game);
  // Only a waiting game starts a search; a host is found when a waiter's heartbeat comes in.
  if (game->bWaiting) tryMatch(*game, out);
}

void MasterServer::handleUnregister(const NetAddress& from) {
  const auto found = index.find(keyOf(from));
  // An unregister from an unknown address is ignored, with no answer and no log line.
  if (found == index.end()) return;
  log(format("Unregistered %s.", text(from.toString()).c_str()));
  removeGame(found->second);
}

void MasterServer::refuse(const NetAddress& to, const UString& reason, const std::string& why,
                          std::vector<Outgoing>& out) {
  Packet reply(PACKET_FILTER_1, 128);
  MasterServerCodec::writeErrorReply(reply, reason);
  out.push_back({to, bytesOf(reply)});
  ++counters.refused;
  log(format("Refused %s (%s): %s", text(to.toString()).c_str(), why.c_str(), text(reason).c_str()));
}

MasterServer::Game* MasterServer::registerGame(const NetAddress& from, const MasterServerCodec::Heartbeat& heartbeat,
                                               bool& bNew) {
  const double time = now();
  const std::uint64_t key = keyOf(from);
  auto found = index.find(key);
  bNew = found == index.end();
  if (bNew) {
    // The max keeps a negative setting from turning into a huge unsigned limit; it acts as 0.
    if (index.size() >= static_cast<std::size_t>(std::max(settings.maxGames, 0))) {
      // A full table first lets go of the games that have gone quiet, then of one that has shown no
      // second heartbeat.
      expireGames();
      if (index.size() >= static_cast<std::size_t>(std::max(settings.maxGames, 0))) {
        const Games::iterator victim = unprovenToGiveWay();
        // With nobody to displace, the null return makes handleHeartbeat answer BUSY.
        if (victim == games.end()) return nullptr;
        ++counters.displaced;
        removeGame(victim);
      }
    }
    Game game;
    game.address = from;
    game.order = nextOrder++;
    game.registeredAt = time;
    games.push_back(std::move(game));
    // List nodes do not move, so this iterator and the pool's pointer to the game stay valid while
    // other games come and go.
    found = index.emplace(key, std::prev(games.end())).first;
    gamesPerAddress[from.getAddress()] += 1;
  } else {
    // Moving the node to the back keeps the list in heartbeat order, on which expireGames relies,
    // and leaves the iterator in index valid.
    games.splice(games.end(), games, found->second);
  }
  Game& game = *found->second;
  game.heartbeat = heartbeat;
  game.lastHeartbeat = time;
  game.heartbeats += 1;
  std::erase_if(game.recentPartners, [&](const auto& partner) { return time - partner.second >= settings.interval; });
  // The prefix keeps public and friends games apart whatever the keyword, and it keeps the key
  // from being empty, which would mean that the game is in no pool.
  setPool(game, heartbeat.bFriendsGame ? u"F" + heartbeat.keyword : UString(u"P"));
  return &game;
}

MasterServer::Games::iterator MasterServer::unprovenToGiveWay() {
  // The list runs from the oldest heartbeat to the newest, and a single heartbeat is its game's
  // registration: the silent ones are at the front, the last registered at the back.
  const double silentLimit = UNPROVEN_INTERVALS * settings.interval;
  const double time = now();
  for (auto game = games.begin(); game != games.end() && time - game->lastHeartbeat > silentLimit; ++game)
    if (game->heartbeats < 2) return game;
  // From the back the newest registration goes first, which leaves the older ones time for their
  // second heartbeat.
  for (auto game = games.end(); game != games.begin();) {
    --game;
    if (game->heartbeats < 2) return game;
  }
  return games.end();
}

void MasterServer::removeGame(Games::iterator game) {
  // The pool, the index and the address count are all looked up through the game's own fields, so
  // the list node goes last.
  leavePool(*game);
  index.erase(keyOf(game->address));
  const auto count = gamesPerAddress.find(game->address.getAddress());
  if (count != gamesPerAddress.end() && --count->second <= 0) gamesPerAddress.erase(count);
  games.erase(game);
}

void MasterServer::setPool(Game& game, const UString& key) {
  // A game that stays in its pool keeps its slot and its entry.
  if (!game.poolKey.empty() && game.poolKey == key) return;
  leavePool(game);
  std::vector<PoolEntry>& pool = pools[key];
  game.poolKey = key;
  game.poolSlot = pool.size();
  PoolEntry entry;
  entry.game = &game;
  // The entry holds only the game so far; refreshPoolEntry must fill in the rest before it is used
  // for matching.
  pool.push_back(entry);
}

void MasterServer::leavePool(Game& game) {
  if (game.poolKey.empty()) return;
  const auto found = pools.find(game.poolKey);
  std::vector<PoolEntry>& pool = found->second;
  // The last entry fills the gap, so leaving takes no shifting: when slot 1 of four leaves, slot 3
  // moves to 1 and its game is told the new slot. The order within a pool therefore means nothing.
  // For the last slot itself this changes nothing before the pop.
  pool[game.poolSlot] = pool.back();
  pool[game.poolSlot].game->poolSlot = game.poolSlot;
  pool.pop_back();
  if (pool.empty()) pools.erase(found);
  game.poolKey.clear();
}

void MasterServer::refreshPoolEntry(const Game& game) {
  PoolEntry& entry = pools[game.poolKey][game.poolSlot];
  const MasterServerCodec::Heartbeat& heartbeat = game.heartbeat;
  entry.bLocated = !isUnset(heartbeat.location);
  entry.direction = entry.bLocated ? heartbeat.location.getNormalized() : Vector3f();
  const double reach = rangeKm(heartbeat.searchRange);
  // Reach is kept as a cosine so that matching needs no acos for each candidate. -2 lies below any
  // cosine and so lets every distance through.
  entry.reachCos = std::isinf(reach) ? -2.0f : static_cast<float>(std::cos(reach / EARTH_RADIUS_KM));
  const std::int32_t promised = game.pendingJoins + static_cast<std::int32_t>(game.unprovenJoins.size());
  // Promised places count as taken: 5 players and 2 promised of 8 leave room for one more, while a
  // third promise closes the host.
  entry.bAvailable = heartbeat.bServer ? heartbeat.players + promised < heartbeat.maxPlayers : game.bWaiting;
  // Joins are added in order of time, so the front one is the first to lapse.
  entry.roomBackAt = game.unprovenJoins.empty() ? std::numeric_limits<double>::infinity()
                                                : game.unprovenJoins.front() + UNPROVEN_JOIN_SECONDS;
}

bool MasterServer::isHeartbeatOverdue(const Game& host, double time) const {
  // The heartbeat is due at the later of the regular one and the one a notice calls for. Were the
  // interval 30 s, the delay 5 s and the grace 3 s, a host last heard at 100 s and notified at 110
  // s would be due at 130 s and overdue after 133 s.
  const double due = std::max(host.lastHeartbeat + settings.interval, host.firstNoticeAt + NOTICE_HEARTBEAT_DELAY);
  return host.firstNoticeAt <= time && time > due + NOTICE_HEARTBEAT_GRACE;
}

bool MasterServer::isHeldByNotice(const Game& host, double time) {
  return time - host.lastNoticeAt <= NOTICE_HEARTBEAT_DELAY + NOTICE_HEARTBEAT_GRACE;
}

void MasterServer::releaseLapsedJoins(Game& host, double time) {
  // While the host owes a heartbeat its player count cannot be relied on, so no promised place is
  // given back.
  if (isHeartbeatOverdue(host, time)) return;
  std::erase_if(host.unprovenJoins, [&](double promised) { return time - promised >= UNPROVEN_JOIN_SECONDS; });
  refreshPoolEntry(host);
}

void MasterServer::tryMatch(Game& waiter, std::vector<Outgoing>& out) {
  const double time = now();
  std::vector<PoolEntry>& pool = pools[waiter.poolKey];
  const PoolEntry& self = pool[waiter.poolSlot];
  Game* best = nullptr;
  // Hosts first, those with a second heartbeat before those without; then the nearest (unset
  // locations last); then the same language; then the longest wait. Nearer is a larger cosine of
  // the angle between the two locations.
  using Rank = std::tuple<int, float, int, double, std::uint64_t>;
  Rank bestRank;
  for (PoolEntry& candidate : pool) {
    if (candidate.game == &waiter) continue;
    // Lapsed places are given back only when a waiter comes by. The call updates this same entry,
    // so the next check sees the new state.
    if (!candidate.bAvailable && candidate.game->heartbeat.bServer && time >= candidate.roomBackAt)
      releaseLapsedJoins(*candidate.game, time);
    if (!candidate.bAvailable) continue;
    // Lower than any cosine, so a pair with an unknown location ranks behind every pair whose
    // distance is known.
    float nearness = -3.0f;
    if (self.bLocated && candidate.bLocated) {
      const float cosine = self.direction.dot(candidate.direction);
      // Both sides must accept the distance. If either location is unset, the range is not checked
      // at all.
      if (cosine < self.reachCos || cosine < candidate.reachCos) continue;
      nearness = cosine;
    }
    const Game& other = *candidate.game;
    if (wereMatchedRecently(waiter, other, time)) continue;
    const bool bHost = other.heartbeat.bServer;
    const int sort = bHost ? (other.heartbeats >= 2 ? 0 : 1) : 2;
    // Tuples compare from the left and the smallest wins, hence the negated nearness. A host with
    // two heartbeats beats a nearer waiter, and order settles what is still equal.
    const Rank rank{sort, -nearness, other.heartbeat.language == waiter.heartbeat.language ? 0 : 1,
                    bHost ? other.registeredAt : other.waitingSince, other.order};
    if (!best || rank < bestRank) {
      best = candidate.game;
      bestRank = rank;
    }
  }
  if (!best) return;

  Game* host = best;
  Game* joiner = &waiter;
  if (!best->heartbeat.bServer) {
    // Two waiters: the one registered earlier hosts, and both leave the pool.
    if (std::tie(waiter.registeredAt, waiter.order) < std::tie(best->registeredAt, best->order))
      std::swap(host, joiner);
    host->bWaiting = false;
    host->matchedAt = time;
  } else {
    // The scan does this only for hosts without room, so a host that had room may still carry
    // lapsed joins, which would count against it below.
    releaseLapsedJoins(*host, time);
    const auto unproven = static_cast<std::int32_t>(host->unprovenJoins.size());
    const bool bLastPlace = host->heartbeat.players + host->pendingJoins + unproven + 1 >= host->heartbeat.maxPlayers;
    if (bLastPlace || isHeartbeatOverdue(*host, time)) {
      // Any of the players sent may be the one whose join fills the host, which then sends no
      // heartbeat; or the host's count is old: every place waits for the host's word.
      host->pendingJoins += unproven + 1;
      host->unprovenJoins.clear();
    } else if (joiner->heartbeats >= 2) {
      ++host->pendingJoins;
    } else {
      // A joiner with a single heartbeat may never turn up, so its place is kept with its time and
      // can lapse.
      host->unprovenJoins.push_back(time);
    }
    // The first notice since the host's last heartbeat sets when the next is due, so later notices
    // do not put it off.
    host->firstNoticeAt = std::min(host->firstNoticeAt, time);
    host->lastNoticeAt = time;
  }
  joiner->bWaiting = false;
  joiner->matchedAt = time;
  // Both sides note the pairing, so whichever of them searches next passes the other over for one
  // interval.
  waiter.recentPartners.emplace_back(keyOf(best->address), time);
  best->recentPartners.emplace_back(keyOf(waiter.address), time);
  ++counters.matches;
  refreshPoolEntry(waiter);
  refreshPoolEntry(*best);

  notify(*joiner, false, *host, out);
  notify(*host, true, *joiner, out);
  const double distance = distanceKm(host->heartbeat.location, joiner->heartbeat.location);
  const std::string apart = distance < 0.0 ? "distance unknown" : format("%.0f km apart", distance);
  log(format("Matched %s (hosts%s) with %s (joins), %s.", text(host->address.toString()).c_str(),
             host->heartbeat.bServer ? ", has room" : "", text(joiner->address.toString()).c_str(), apart.c_str()));
}

bool MasterServer::wereMatchedRecently(const Game& a, const Game& b, double time) const {
  // Partners are known by address, so a peer that unregistered and came back still counts as
  // recent.
  const std::uint64_t key = keyOf(b.address);
  return std::any_of(a.recentPartners.begin(), a.recentPartners.end(), [&](const auto& partner) {
    return partner.first == key && time - partner.second < settings.interval;
  });
}

void MasterServer::notify(const Game& to, bool bHostHere, const Game& peer, std::vector<Outgoing>& out) {
  Packet notice(PACKET_FILTER_1, 64);
  // The peer is named by the address its heartbeat came from.
  MasterServerCodec::writeMatchNotice(notice, bHostHere, peer.address, peer.heartbeat.location);
  out.push_back({to.address, bytesOf(notice)});
}
