#pragma once
// A UDP socket over POSIX, owned RAII-style, in place of the Winsock calls the engine makes.
// Every operation reports failure as a Winsock error code (platform/SocketErrors.h), 0 for success.
// Addresses are IPv4 in host byte order; the conversion to the wire order happens here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

struct Ipv4Endpoint {
  std::uint32_t address = 0;  // host byte order: 127.0.0.1 is 0x7f000001
  std::uint16_t port = 0;
};

class UdpSocket {
 public:
  UdpSocket();
  ~UdpSocket();
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // --- set-up, in the order the engine calls them
  // Creates an IPv4 datagram socket (closing any held before).
  int open();
  // Makes every later call return at once (WSAEWOULDBLOCK when nothing can be done).
  int setNonBlocking();
  // Asks the kernel for a receive buffer of that many bytes.
  int setReceiveBufferSize(int bytes);
  // Allows sending to broadcast addresses.
  int setBroadcast(bool allow);
  // Binds to the local endpoint; port 0 picks a free one.
  int bind(const Ipv4Endpoint& local);
  // The endpoint actually bound.
  int getLocalEndpoint(Ipv4Endpoint& local) const;

  // --- traffic
  // Sends one datagram; 0 or the error code.
  int sendTo(const std::uint8_t* data, std::size_t length, const Ipv4Endpoint& to);
  // Receives one datagram of at most capacity bytes. Returns the byte count (>= 0) and fills
  // from, or minus the error code (-WSAEWOULDBLOCK when nothing is waiting).
  long receiveFrom(std::uint8_t* buffer, std::size_t capacity, Ipv4Endpoint& from);
  // From now on receiveFrom takes up to `slots` datagrams from the kernel in one call and hands
  // them out one at a time, in arrival order. 0 or 1 turns batching off.
  void setReceiveBatch(int slots);
  // Waits until a datagram can be received, at most the given time (negative: without limit).
  // False after the time is up, on a signal, or when the socket is closed.
  bool waitForDatagram(int timeoutMilliseconds);

  // --- state
  bool isOpen() const { return descriptor >= 0; }
  // Closes the socket now; the destructor does the same.
  void close();
  // The receive buffer size and broadcast flag as the kernel reports them (for tests).
  int getReceiveBufferSize() const;
  bool getBroadcast() const;

 private:
  // Datagrams taken from the kernel in one call and not handed out yet.
  struct Batch;
  // Fills the batch from the kernel; 0 or the error code.
  int fillBatch();

  int descriptor = -1;
  std::unique_ptr<Batch> batch;
};

// Resolves a host name to its first IPv4 address (host order) through getaddrinfo. Returns 0 or the
// Winsock code of the failure (WSAHOST_NOT_FOUND for a name that does not exist).
int resolveIPv4(std::string_view host, std::uint32_t& address);

}  // namespace platform
