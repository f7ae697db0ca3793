/*
 * Sends and receives IPv4 datagrams through one descriptor and turns errno and resolver failures
 * into Winsock codes. A socket is opened first, then configured and bound, then used for traffic.
 * Receiving goes either straight to recvfrom or, when a batch is set, through slots that one
 * recvmmsg call fills and later calls empty. The receive, wait and close paths share the batch's
 * two counters, which must agree on what is still to be handed out.
 */
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/SocketErrors.h"

namespace platform {

namespace {

// Has to run directly after the failed call, since any library call in between may overwrite
// errno.
int lastError() { return socketErrorFromErrno(errno); }

// Clearing the structure first also zeroes its padding. Address 0x7f000001 ends up in memory as
// the bytes 7f 00 00 01, the wire order of 127.0.0.1.
sockaddr_in toSockAddr(const Ipv4Endpoint& endpoint) {
  sockaddr_in result;
  std::memset(&result, 0, sizeof result);
  result.sin_family = AF_INET;
  result.sin_port = htons(endpoint.port);
  result.sin_addr.s_addr = htonl(endpoint.address);
  return result;
}

Ipv4Endpoint fromSockAddr(const sockaddr_in& address) {
  return Ipv4Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

}  // namespace

// Slots for recvmmsg; each holds the largest possible UDP datagram.
struct UdpSocket::Batch {
  static constexpr std::size_t SLOT_SIZE = 65536;

  // The vectors point into bytes, so bytes must not be resized after this. Four slots take 4 *
  // 65536 = 262144 bytes, slot 2 starting at 131072.
  explicit Batch(int slots)
      : bytes(slots * SLOT_SIZE), messages(slots), vectors(slots), addresses(slots), count(0), next(0) {
    for (int i = 0; i < slots; ++i) {
      vectors[i].iov_base = bytes.data() + i * SLOT_SIZE;
      vectors[i].iov_len = SLOT_SIZE;
    }
  }
  int slots() const { return static_cast<int>(messages.size()); }

  std::vector<std::uint8_t> bytes;
  std::vector<mmsghdr> messages;
  std::vector<iovec> vectors;
  std::vector<sockaddr_in> addresses;
  int count;  // datagrams received in the last call
  int next;   // the next one to hand out
};

UdpSocket::UdpSocket() = default;

UdpSocket::~UdpSocket() { close(); }

// The batch lives on the heap and only its pointer moves, so the addresses stored inside it stay
// valid. The source is set to -1 so that its destructor does not close the descriptor now owned
// here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept : descriptor(other.descriptor), batch(std::move(other.batch)) {
  other.descriptor = -1;
}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    close();
    descriptor = other.descriptor;
    batch = std::move(other.batch);
    other.descriptor = -1;
  }
  return *this;
}

int UdpSocket::open() {
  close();
  descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  return descriptor < 0 ? lastError() : 0;
}

int UdpSocket::setNonBlocking() {
  // The present flags are read first because F_SETFL replaces the whole set; O_NONBLOCK is added
  // to them.
  int flags = ::fcntl(descriptor, F_GETFL, 0);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) < 0) return lastError();
  return 0;
}

int UdpSocket::setReceiveBufferSize(int bytes) {
  return ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) < 0 ? lastError() : 0;
}

int UdpSocket::setBroadcast(bool allow) {
  int value = allow ? 1 : 0;
  return ::setsockopt(descriptor, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) < 0 ? lastError() : 0;
}

int UdpSocket::bind(const Ipv4Endpoint& local) {
  sockaddr_in address = toSockAddr(local);
  return ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 ? lastError() : 0;
}

int UdpSocket::getLocalEndpoint(Ipv4Endpoint& local) const {
  sockaddr_in address;
  socklen_t length = sizeof address;
  if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) < 0) return lastError();
  local = fromSockAddr(address);
  return 0;
}

// A datagram goes out whole or not at all, so a non-negative result needs no check for a partial
// send. A call interrupted by a signal is repeated.
int UdpSocket::sendTo(const std::uint8_t* data, std::size_t length, const Ipv4Endpoint& to) {
  sockaddr_in address = toSockAddr(to);
  ssize_t sent;
  do {
    sent =
        ::sendto(descriptor, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (sent < 0 && errno == EINTR);
  return sent < 0 ? lastError() : 0;
}

long UdpSocket::receiveFrom(std::uint8_t* buffer, std::size_t capacity, Ipv4Endpoint& from) {
  if (batch) {
    // Equal counters mean that everything taken has been handed out. With 8 slots and 3 datagrams
    // waiting, one fill serves three calls and the fourth asks the kernel again.
    if (batch->next == batch->count) {
      int error = fillBatch();
      if (error != 0) return -static_cast<long>(error);
    }
    const int slot = batch->next++;
    // A datagram longer than capacity is cut and its rest dropped, just as recvfrom does in the
    // unbatched path.
    const std::size_t length = std::min<std::size_t>(batch->messages[slot].msg_len, capacity);
    std::memcpy(buffer, batch->vectors[slot].iov_base, length);
    from = fromSockAddr(batch->addresses[slot]);
    return static_cast<long>(length);
  }
  sockaddr_in address;
  socklen_t length = sizeof address;
  ssize_t received;
  do {
    std::memset(&address, 0, sizeof address);
    received = ::recvfrom(descriptor, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&address), &length);
  } while (received < 0 && errno == EINTR);
  if (received < 0) return -static_cast<long>(lastError());
  from = fromSockAddr(address);
  return static_cast<long>(received);
}

// Replacing or removing a batch also discards the datagrams it still holds, so choose the slot
// count before traffic starts.
void UdpSocket::setReceiveBatch(int slots) {
  if (slots > 1)
    batch = std::make_unique<Batch>(slots);
  else
    batch.reset();
}

bool UdpSocket::waitForDatagram(int timeoutMilliseconds) {
  // poll sees only the kernel's queue; datagrams already moved into the batch would not wake it.
  if (batch && batch->next < batch->count) return true;
  // poll ignores a negative descriptor and would merely sleep through the timeout.
  if (descriptor < 0) return false;
  pollfd entry{descriptor, POLLIN, 0};
  return ::poll(&entry, 1, timeoutMilliseconds) > 0 && (entry.revents & POLLIN) != 0;
}

int UdpSocket::fillBatch() {
  // The headers are rebuilt for each call because the kernel writes back into them, the address
  // length among others.
  for (int i = 0; i < batch->slots(); ++i) {
    std::memset(&batch->messages[i], 0, sizeof batch->messages[i]);
    batch->messages[i].msg_hdr.msg_iov = &batch->vectors[i];
    batch->messages[i].msg_hdr.msg_iovlen = 1;
    batch->messages[i].msg_hdr.msg_name = &batch->addresses[i];
    batch->messages[i].msg_hdr.msg_namelen = sizeof batch->addresses[i];
  }
  // Emptied before the call, so a failure leaves no old datagram to be handed out again.
  batch->count = batch->next = 0;
  int received;
  do {
    // MSG_DONTWAIT makes a batched receive return at once even on a blocking socket; waiting is
    // left to waitForDatagram.
    received =
        ::recvmmsg(descriptor, batch->messages.data(), static_cast<unsigned>(batch->slots()), MSG_DONTWAIT, nullptr);
  } while (received < 0 && errno == EINTR);
  if (received < 0) return lastError();
  if (received == 0) return WSAEWOULDBLOCK;
  batch->count = received;
  return 0;
}

// The batch keeps its memory and slot count, so batching survives a reopening, but its datagrams
// are forgotten: they belong to the old socket. Repeated calls do no harm.
void UdpSocket::close() {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
  if (batch) batch->count = batch->next = 0;
}

// Linux doubles the size asked for to cover its own bookkeeping, so this may differ from the value
// set. 0 stands for a failed query.
int UdpSocket::getReceiveBufferSize() const {
  int value = 0;
  socklen_t length = sizeof value;
  if (::getsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &value, &length) < 0) return 0;
  return value;
}

bool UdpSocket::getBroadcast() const {
  int value = 0;
  socklen_t length = sizeof value;
  if (::getsockopt(descriptor, SOL_SOCKET, SO_BROADCAST, &value, &length) < 0) return false;
  return value != 0;
}

int resolveIPv4(std::string_view host, std::uint32_t& address) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  // Naming one socket type keeps getaddrinfo from listing the same address once per type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // A string_view need not end in a zero byte, which getaddrinfo requires.
  std::string name(host);
  int result = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (result != 0) return socketErrorFromResolver(result);
  // Stands unless a usable entry turns up; address is written only on success.
  int error = WSAHOST_NOT_FOUND;
  for (addrinfo* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
    address = fromSockAddr(*reinterpret_cast<const sockaddr_in*>(entry->ai_addr)).address;
    error = 0;
    break;
  }
  ::freeaddrinfo(found);
  return error;
}

}  // namespace platform
