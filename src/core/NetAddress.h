#pragma once
// The IPv4 address and UDP port of a peer, copied by value. The address is kept in host order,
// so its most significant byte is the first octet of the dotted form; the socket layer converts
// to the wire order at its boundary and packets write it field by field.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/UString.h"

class NetAddress {
 public:
  static constexpr std::uint32_t ANY = 0;
  static constexpr std::uint32_t LOOPBACK = 0x7f000001;   // 127.0.0.1
  static constexpr std::uint32_t BROADCAST = 0xffffffff;  // 255.255.255.255

  // 0.0.0.0 port 0.
  NetAddress() = default;
  NetAddress(std::uint32_t address, std::uint16_t port) : address(address), port(port) {}

  // --- setting
  // The address in host order and the port.
  void set(std::uint32_t newAddress, std::uint16_t newPort) {
    address = newAddress;
    port = newPort;
  }
  // "localhost" gives 127.0.0.1 without a lookup; a dotted address is taken as it is; any other name
  // is resolved and its first IPv4 address taken. A name that cannot be resolved leaves the address
  // unchanged and returns false.
  bool setBoth(std::uint16_t port, std::u16string_view host);
  // "host:port", or "host" alone for port 0; the host goes through setBoth and the port is read as
  // "%d" reads it. False when the host cannot be resolved or the port lies outside 0 to 65535; the
  // address is then unchanged.
  bool parse(std::u16string_view text);
  // The address a name or "host:port" text stands for, or nothing.
  static std::optional<NetAddress> resolve(std::uint16_t port, std::u16string_view host);
  static std::optional<NetAddress> fromText(std::u16string_view text);
  void setPort(std::uint16_t newPort) { port = newPort; }

  // --- reading
  std::uint32_t getAddress() const { return address; }
  std::uint16_t getPort() const { return port; }
  // "%d.%d.%d.%d:%d", the most significant byte first.
  UString toString() const;
  bool isLoopback() const { return address == LOOPBACK; }
  bool isBroadcast() const { return address == BROADCAST; }
  // Equal IPv4 address and port.
  bool operator==(const NetAddress& other) const = default;
  // Equal IPv4 address; the port is not compared.
  bool sameHost(const NetAddress& other) const { return address == other.address; }

 private:
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};
