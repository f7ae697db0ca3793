/*
 * Clears, sums and looks up the traffic counters of a bucket, leaving start, end and duration
 * alone, so a running sum keeps its own time span.
 */
#include "net/TrafficStats.h"

void TrafficStats::reset() {
  packetsOut = packetsIn = bytesOut = bytesIn = payloadOut = payloadIn = 0;
  resendRequests = resends = packetsLost = outOfOrder = malformed = 0;
  for (std::int32_t& count : commandCounts) count = 0;
}

// A counter added to the struct needs a line here and in reset, or sums miss it and old values
// survive a reset.
void TrafficStats::add(const TrafficStats& other) {
  packetsOut += other.packetsOut;
  packetsIn += other.packetsIn;
  bytesOut += other.bytesOut;
  bytesIn += other.bytesIn;
  payloadOut += other.payloadOut;
  payloadIn += other.payloadIn;
  resendRequests += other.resendRequests;
  resends += other.resends;
  packetsLost += other.packetsLost;
  outOfOrder += other.outOfOrder;
  malformed += other.malformed;
  for (int i = 0; i < COMMAND_CODES; ++i) commandCounts[i] += other.commandCounts[i];
}

std::int32_t TrafficStats::get(TrafficCounter counter) const {
  // Without a default label, a compiler that checks enum switches can report a missing counter;
  // the return below covers values outside the enumerators.
  switch (counter) {
    case TrafficCounter::packetsOut:
      return packetsOut;
    case TrafficCounter::packetsIn:
      return packetsIn;
    case TrafficCounter::bytesOut:
      return bytesOut;
    case TrafficCounter::bytesIn:
      return bytesIn;
    case TrafficCounter::payloadOut:
      return payloadOut;
    case TrafficCounter::payloadIn:
      return payloadIn;
    case TrafficCounter::resendRequests:
      return resendRequests;
    case TrafficCounter::resends:
      return resends;
    case TrafficCounter::packetsLost:
      return packetsLost;
    case TrafficCounter::outOfOrder:
      return outOfOrder;
    case TrafficCounter::malformed:
      return malformed;
  }
  return 0;
}
