#pragma once
// The IPv4 address and UDP port of a peer, copied by value. The address is kept in host order,
// so its most significant byte is the first octet of the dotted form.

#include <cstdint>

#include "core/UString.h"

class NetAddress {
 public:
  NetAddress() = default;
  NetAddress(std::uint32_t address, std::uint16_t port) : address(address), port(port) {}

  // Sets the address (host order) and the port.
  void set(std::uint32_t newAddress, std::uint16_t newPort) {
    address = newAddress;
    port = newPort;
  }
  std::uint32_t getAddress() const { return address; }
  std::uint16_t getPort() const { return port; }

  // "%d.%d.%d.%d:%d", the first octet first.
  UString toString() const;

  bool operator==(const NetAddress& other) const = default;

 private:
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};
