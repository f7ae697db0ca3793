/*
 * Turns the numbered datagrams of one peer back into whole packets and keeps sent ones at hand for
 * resending. An arrival waits in inQarrived, sorted and possibly with gaps, moves to inQcontiguous
 * once no number before it is missing, and reaches the host's inQready when its last fragment is
 * there. Sent packets move from outQunacked to outQacknowledged as far as ackIn reaches, so ackIn
 * must be up to date before processAcknowledgement runs.
 */
#include "net/Node.h"

#include <algorithm>

#include "net/NetConnection.h"
#include "net/NetHost.h"
#include "platform/SecureRandom.h"

Node::Node(NetHost& host) : host(host) {
  nodeUID = drawUID();
  lastReceiveTime = host.now();
}

std::uint32_t Node::drawUID() {
  std::uint32_t uid;
  do {
    uid = platform::secureRandom32();
  } while (uid == NetHost::SPECIAL_MARKER);
  return uid;
}

// Numbers up to sequenceIn were already taken. One arrival can release several packets: with
// sequenceIn 4 and 6 and 7 waiting, 5 moves all three on, hence the loop.
void Node::newIncoming(std::unique_ptr<Packet> packet) {
  if (packet->sequence <= sequenceIn) return;
  insertBySequence(std::move(packet));
  collectContiguous();
  while (assembleReady()) {
  }
}

void Node::insertBySequence(std::unique_ptr<Packet> packet) {
  const std::int32_t sequence = packet->sequence;
  auto position = inQarrived.end();
  while (position != inQarrived.begin()) {
    auto previous = std::prev(position);
    if ((*previous)->sequence == sequence) return;  // a duplicate
    if ((*previous)->sequence < sequence) break;
    position = previous;
  }
  // Must be read before the insert, which invalidates the deque's iterators.
  const bool outOfOrder = position != inQarrived.end();
  inQarrived.insert(position, std::move(packet));
  if (outOfOrder && host.connection) host.connection->getCurrentStats().outOfOrder += 1;
}

void Node::collectContiguous() {
  while (!inQarrived.empty() && inQarrived.front()->sequence == sequenceIn + 1) {
    inQcontiguous.push_back(std::move(inQarrived.front()));
    inQarrived.pop_front();
    sequenceIn += 1;
    // Only progress in the sequence counts as a sign of life here; a duplicate or a packet behind
    // a gap leaves the time alone.
    lastReceiveTime = host.now();
  }
}

// True means that a whole packet was taken off the queue, delivered or dropped, and another may
// follow; false means that more fragments are needed.
bool Node::assembleReady() {
  std::int64_t total = 0;
  std::size_t last = 0;
  for (;; ++last) {
    if (last == inQcontiguous.size()) {
      // Not complete yet. A peer that never ends its packet cannot make us hold more than the
      // largest packet the engine builds.
      if (total > Packet::DEFAULT_CAPACITY) {
        inQcontiguous.clear();
        host.countMalformed();
      }
      return false;
    }
    total += inQcontiguous[last]->getLength();
    if (!inQcontiguous[last]->bMoreFragments) break;
  }
  if (total > Packet::DEFAULT_CAPACITY) {
    inQcontiguous.erase(inQcontiguous.begin(), inQcontiguous.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    host.countMalformed();
    return true;
  }
  if (last == 0) {
    host.inQready.push_back(std::move(inQcontiguous.front()));
    inQcontiguous.pop_front();
    return true;
  }
  auto joined = std::make_unique<Packet>(PACKET_FILTER_1, static_cast<std::int32_t>(total));
  for (std::size_t i = 0; i <= last; ++i) (void)inQcontiguous[i]->appendTo(*joined);
  inQcontiguous.erase(inQcontiguous.begin(), inQcontiguous.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  joined->rewindToRead();
  host.inQready.push_back(std::move(joined));
  return true;
}

void Node::processAcknowledgement() {
  const double now = host.now();
  double best = 1000000.0;
  while (!outQunacked.empty() && outQunacked.front()->sequence <= ackIn) {
    best = std::min(best, now - outQunacked.front()->time);
    outQacknowledged.push_back(std::move(outQunacked.front()));
    outQunacked.pop_front();
  }
  // Moves a tenth of the way to the shortest delay: ping 0.100 and best 0.200 give 0.110. When
  // nothing was newly acknowledged, best keeps its start value and ping stays.
  if (best < 1000000.0) ping = ping * 0.9 + best * 0.1;
  // A genuine peer never asks for what it acknowledged; these only answer a peer whose
  // acknowledgement someone else forged, for as long as that peer can still be waiting.
  while (!outQacknowledged.empty() &&
         (outQacknowledged.size() > MAX_ACKNOWLEDGED || now - outQacknowledged.front()->time > KEEP_ACKNOWLEDGED))
    outQacknowledged.pop_front();
}

// Cycles through the missing numbers, one per call, and returns 0 when nothing waits behind a gap.
// With sequenceIn 4 and 6 and 9 arrived, successive calls starting from lastResendRequest 0 return
// 5, 7, 8, then 5 again.
std::int32_t Node::nextResendRequest() {
  if (inQarrived.empty()) return 0;
  std::int32_t expected = sequenceIn + 1;
  std::int32_t first = 0;
  for (const std::unique_ptr<Packet>& entry : inQarrived) {
    if (expected != entry->sequence) {
      if (first == 0) first = expected;
      // The first missing number above the last one asked for, if this gap holds one.
      std::int32_t candidate = std::max(expected, lastResendRequest + 1);
      if (candidate < entry->sequence) {
        lastResendRequest = candidate;
        return candidate;
      }
    }
    expected = entry->sequence + 1;
  }
  lastResendRequest = first;
  return first;
}

namespace {

// The bisection needs the queue in ascending sequence order. The queue keeps ownership of the
// result.
Packet* findBySequence(const std::deque<std::unique_ptr<Packet>>& queue, std::int32_t sequence) {
  auto found =
      std::lower_bound(queue.begin(), queue.end(), sequence,
                       [](const std::unique_ptr<Packet>& entry, std::int32_t s) { return entry->sequence < s; });
  if (found == queue.end() || (*found)->sequence != sequence) return nullptr;
  return found->get();
}

}  // namespace

// False also for numbers up to sequenceIn, which have left inQarrived.
bool Node::hasArrived(std::int32_t sequence) const { return findBySequence(inQarrived, sequence) != nullptr; }

bool Node::isNewest(std::int32_t sequence) const {
  return sequence > sequenceIn && (inQarrived.empty() || sequence > inQarrived.back()->sequence);
}

Packet* Node::findUnacknowledged(std::int32_t sequence) const { return findBySequence(outQunacked, sequence); }

Packet* Node::findResendable(std::int32_t sequence) const {
  if (Packet* sent = findBySequence(outQunacked, sequence)) return sent;
  return findBySequence(outQacknowledged, sequence);
}
