#pragma once
// One second of a connection's traffic. The connection keeps a history of these buckets and the sum
// of every closed one (NetConnection).

#include <cstdint>

// The counters of a bucket, in the order they are stored; the statistics graphs pick one by it.
enum class TrafficCounter {
  packetsOut,
  packetsIn,
  bytesOut,
  bytesIn,
  payloadOut,
  payloadIn,
  resendRequests,
  resends,
  packetsLost,
  outOfOrder,
  malformed,
};

struct TrafficStats {
  static constexpr int COMMAND_CODES = 16;
  // Bytes of IP and UDP header counted with every datagram.
  static constexpr int HEADER_BYTES = 28;

  std::int32_t packetsOut = 0;  // datagrams sent
  std::int32_t packetsIn = 0;   // datagrams received
  std::int32_t bytesOut = 0;    // with 28 bytes of IP and UDP header per datagram
  std::int32_t bytesIn = 0;
  std::int32_t payloadOut = 0;  // datagram bytes without headers
  std::int32_t payloadIn = 0;
  std::int32_t resendRequests = 0;  // resend requests received
  std::int32_t resends = 0;         // datagrams sent again
  std::int32_t packetsLost = 0;     // datagrams dropped by loss emulation
  std::int32_t outOfOrder = 0;      // datagrams that arrived ahead of a lower sequence number
  std::int32_t malformed = 0;       // datagrams dropped as malformed, truncated, oversized or corrupt
  double start = 0.0;
  double end = 0.0;
  double duration = 1.0;
  // Replication commands written or read, by their 2-bit command code.
  std::int32_t commandCounts[COMMAND_CODES] = {};

  // Zeroes every counter; the time span stays.
  void reset();
  // Adds every counter of another bucket.
  void add(const TrafficStats& other);
  // One counter by its name.
  std::int32_t get(TrafficCounter counter) const;
};
