#pragma once
// How many datagrams each source address may have handled: a token bucket per IPv4 address (every
// port of a host shares it), refilled at a steady rate. The buckets live in a fixed table indexed
// by a salted hash of the address, so a flood of forged sources costs no memory; two addresses
// that land in one bucket share its budget, and the salt keeps a sender from choosing whose.

#include <cstdint>
#include <vector>

class AddressBudget {
 public:
  // perSecond datagrams a second per address, with bursts of as many; buckets is rounded up to a
  // power of two.
  AddressBudget(double perSecond, std::uint32_t buckets, std::uint32_t salt);

  // Takes one datagram's worth from the address's bucket at the given time (seconds); false when
  // the bucket is empty and the datagram must be dropped.
  bool take(std::uint32_t address, double now);

 private:
  struct Bucket {
    double tokens = 0.0;
    double lastTime = 0.0;
    bool bUsed = false;
  };

  std::uint32_t slotOf(std::uint32_t address) const;

  double perSecond;
  std::uint32_t salt;
  std::uint32_t mask;
  std::vector<Bucket> table;
};
