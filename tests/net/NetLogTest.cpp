// The log lines of the network module, the connection and the host.

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/NetTestSupport.h"

namespace {

// The capture is created outside the inner scope and read after it closes, so the lines logged by
// the destructors are compared too. Locals are destroyed in reverse order, which is why the flush
// for the connection stands before the cleanup lines of the network.
TEST(NetLog, ModuleAndConnectionLifecycle) {
  LogCapture capture;
  {
    ManualNetClock clock;
    XafNetwork network(clock);
    // The code is logged as eight digits padded with zeros, so 5 appears as 00000005.
    network.getWSAErrorString(5);
    NetConnection connection(network, NetAddress(NetAddress::LOOPBACK, 23006));
  }
  const std::vector<std::string> expected = {
      "XafNetwork::XafNetwork(): Starting...",
      "XafNetwork::XafNetwork(): Done.",
      "XafNetwork::getWSAErrorString(): Unknown WSA error: 00000005",
      "NetConnection::NetConnection(): Creating emulated localhost connection: 127.0.0.1:1.",
      "NetConnection::NetConnection(): Done.",
      "XafNetwork::flushEmulatedPackets(): Flushed packets for 127.0.0.1:1, queue length is now 0.",
      "XafNetwork::~XafNetwork(): Cleaning up...",
      "XafNetwork::~XafNetwork(): Done.",
  };
  EXPECT_EQ(expected, capture.texts());
}

TEST(NetLog, SocketConnectionLogsTheBoundAddress) {
  ManualNetClock clock;
  XafNetwork network(clock, XafNetworkSettings{false});
  // Starting the capture after the network is built keeps the constructor lines of the network out
  // of the expected list.
  LogCapture capture;
  NetConnection connection(network, NetAddress(NetAddress::LOOPBACK, 0));
  // Port 0 lets the system choose a free port, so the expected text has to be built from the port
  // the connection reports after binding.
  const std::string port = std::to_string(connection.address.getPort());
  const std::vector<std::string> expected = {
      "NetConnection::NetConnection(): Binding to address: 127.0.0.1:0.",
      "NetConnection::NetConnection(): Bound to address: 127.0.0.1:" + port + ".",
      "NetConnection::NetConnection(): Done.",
  };
  EXPECT_EQ(expected, capture.texts());
}

TEST(NetLog, HostReportsCorruptPayloadsAndDisconnects) {
  nettest::HostPair pair;
  pair.handshake();
  // The handshake is finished before the capture begins, so whatever it logs cannot disturb the
  // exact comparison.
  LogCapture capture;
  nettest::Bytes datagram;
  // The datagram starts with the UID of the client and carries the address of the client as its
  // sender, so the server treats it as traffic from the node made by the handshake and gets as far
  // as its contents.
  nettest::appendRaw32(datagram, pair.client.hostUID);
  for (std::uint8_t byte : {0x01, 0x02, 0x00, 0x01, 0x11, 0x22, 0x33, 0x44, 0x7f}) datagram.push_back(byte);
  auto packet = nettest::datagramOf(datagram, pair.clientAddress());
  pair.server.servicePacket(*packet);
  // Removing the node makes the server notify the client, which logs the disconnect only once it
  // services its incoming packets.
  pair.server.removeNode(*pair.server.nodes.front(), true);
  pair.client.serviceIncoming();
  const std::vector<std::string> expected = {
      "NetHost::serviceInPacketNormal(): WARNING: received corrupt packet contents (from=127.0.0.1:2, sequence=1)",
      "NetHost::serviceInPacketSpecial(): CLIENT: New DISCONNECT notify from 127.0.0.1:1",
  };
  EXPECT_EQ(expected, capture.texts());
}

}  // namespace
