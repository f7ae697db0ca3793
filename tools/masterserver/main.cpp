// masterserver: registers and matches Internet games over UDP, for players who host their own.
// One thread polls one non-blocking socket; SIGINT or SIGTERM end it after the datagram in hand.

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextUtils.h"
#include "master/MasterServer.h"
#include "master/MasterServerOptions.h"
#include "platform/Clock.h"
#include "platform/CloseRequestSignals.h"
#include "platform/SecureRandom.h"
#include "platform/SocketErrors.h"
#include "platform/UdpSocket.h"

namespace {

// How long one wait for traffic lasts: expiry and the close signals are looked at this often.
constexpr int WAIT_MILLISECONDS = 200;
// Datagrams handled between two looks at expiry and the close signals.
constexpr int DATAGRAMS_PER_TURN = 1024;

// The line need not end in a null, hence the explicit length. The flush gets each line out at once
// even when stdout is a file or a pipe, which would otherwise be buffered in blocks.
void printLine(std::string_view line) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
  std::printf("%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

NetAddress toAddress(const platform::Ipv4Endpoint& endpoint) { return NetAddress(endpoint.address, endpoint.port); }

platform::Ipv4Endpoint toEndpoint(const NetAddress& address) {
  return platform::Ipv4Endpoint{address.getAddress(), address.getPort()};
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = MasterServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "masterserver: %s\n%s\n", error.c_str(), MasterServerOptions::USAGE);
    // Exit codes tell the failures apart: 2 for bad options, 1 for a socket that cannot listen.
    return 2;
  }
  if (options->bHelp) {
    std::printf("%s\n", MasterServerOptions::USAGE);
    return 0;
  }

  platform::UdpSocket socket;
  // Each step runs only if those before it returned 0, so status keeps the first error for the
  // message.
  int status = socket.open();
  if (status == 0) status = socket.setNonBlocking();
  if (status == 0) status = socket.bind(toEndpoint(options->listen));
  platform::Ipv4Endpoint bound;
  // Read back from the socket because a requested port of 0 lets the system choose one; the log
  // then shows the real port.
  if (status == 0) status = socket.getLocalEndpoint(bound);
  if (status != 0) {
    std::fprintf(stderr, "masterserver: cannot listen on %s (socket error %d)\n",
                 toUtf8(options->listen.toString()).c_str(), status);
    return 1;
  }
  const platform::CloseRequestSignals signals;
  printLine("Listening on " + toUtf8(toAddress(bound).toString()));

  MasterServer server(monotonicClock(), options->settings, printLine, platform::secureRandom32());
  std::uint8_t buffer[MasterServer::MAX_DATAGRAM + 1];
  std::vector<MasterServer::Outgoing> out;
  while (!platform::CloseRequestSignals::takeRequest()) {
    // The result is not needed: the receive below finds out whether anything came, and a timeout
    // simply leads on to the expiry.
    socket.waitForDatagram(WAIT_MILLISECONDS);
    // The limit keeps steady traffic from holding off the expiry and the close signals.
    for (int i = 0; i < DATAGRAMS_PER_TURN; ++i) {
      platform::Ipv4Endpoint from;
      // One byte more than the largest datagram taken, so that a longer one shows as too long.
      const long received = socket.receiveFrom(buffer, sizeof buffer, from);
      if (received < 0) {
        // Errors come back negated. Would-block only means that the queue is empty, and a
        // connection reset on a UDP socket tells of an earlier send that found no listener, so
        // neither is logged. Each error ends the turn, and the outer loop tries again.
        if (-received != platform::WSAEWOULDBLOCK && -received != platform::WSAECONNRESET)
          printLine("Receive failed (socket error " + std::to_string(-received) + ").");
        break;
      }
      // The vector is reused for each datagram; without this, earlier answers would be sent again.
      out.clear();
      server.handleDatagram(toAddress(from), buffer, static_cast<std::size_t>(received), out);
      for (const MasterServer::Outgoing& datagram : out) {
        const int sent = socket.sendTo(datagram.bytes.data(), datagram.bytes.size(), toEndpoint(datagram.to));
        // An answer that finds the send buffer full is dropped without a log line, and the loop
        // goes on.
        if (sent != 0 && sent != platform::WSAEWOULDBLOCK)
          printLine("Send to " + toUtf8(datagram.to.toString()) + " failed (socket error " + std::to_string(sent) +
                    ").");
      }
    }
    // Runs each turn, so silent games expire even when no traffic arrives.
    server.expireGames();
  }

  const MasterServer::Counters& counters = server.getCounters();
  char summary[512];
  std::snprintf(
      summary, sizeof summary,
      "Stopped: %llu datagrams, %llu dropped (%llu malformed, %llu oversized, %llu over budget, "
      "%llu unreachable), %llu refused, %llu matches, %llu expired, %zu games registered.",
      static_cast<unsigned long long>(counters.received), static_cast<unsigned long long>(counters.dropped()),
      static_cast<unsigned long long>(counters.malformed), static_cast<unsigned long long>(counters.oversized),
      static_cast<unsigned long long>(counters.overBudget), static_cast<unsigned long long>(counters.unreachable),
      static_cast<unsigned long long>(counters.refused), static_cast<unsigned long long>(counters.matches),
      static_cast<unsigned long long>(counters.expired), server.getGameCount());
  printLine(summary);
  return 0;
}
