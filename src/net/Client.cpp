#include "net/Client.h"

#include <limits>
#include <memory>
#include <vector>

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "net/NetInput.h"
#include "net/XafNetwork.h"

namespace {

// The first reason a role records for its end stands: a server that goes right after the game
// over it sent leaves its clients with the game over.
void recordQuitReason(NetRole& role, std::int32_t reason) {
  if (role.quitReason == NetRole::QUIT_NONE) role.quitReason = reason;
}

}  // namespace

Client::Client(XafNetwork& network, std::int32_t gameType, const UString& buildName, double version,
               const UString& playerName, double netTickInterval)
    : NetRole(network, gameType, false, buildName, version, playerName, netTickInterval) {
  maxNodes = 1;
}

Client::~Client() { XAF_LOG(u"CLIENT stop"); }

void Client::start(const NetAddress& address) {
  XAF_ASSERT(connection != NULL);
  serverAddress = address;
  const NetRole* role = THEROLE;
  const char16_t* marker = !role ? u"???    " : role->isServerRole() ? u"S      " : u"     C ";
  getNetwork().printConsole(
      formatString(u"%s %s |   %s", marker, u"Client::start", formatString(u"Connecting to %s", address.toString())));
}

void Client::tick(double time, double dt) {
  NetRole::tick(time, dt);
  // Over sockets the server takes a client only once it has seen the client's datagrams after its
  // ACCEPT; until the server's first datagram comes, the CONNECT goes again each second, to the
  // server that accepted us (it answers with the same identifier, or takes the client at once when
  // it has seen them).
  if (!nodes.empty() && nodes.front()->hasDelivered()) nextConnectTime = std::numeric_limits<double>::infinity();
  if (time > nextConnectTime && gameType != GAME_PLAYBACK) {
    sendConnect(nodes.empty() ? serverAddress : nodes.front()->address);
    nextConnectTime = time + 1.0;
  }
  const NetInput* input = getNetwork().getInput();
  if (input && input->getModifierState() == NetInput::MODIFIERS_CONTROL_ALT && input->isKeyDown(NetInput::KEY_X) &&
      !input->wasKeyDown(NetInput::KEY_X))
    recordQuitReason(*this, QUIT_EMERGENCY);
}

void Client::onConnect(Node&) {}

void Client::onDisconnect(Node& node) {
  nextConnectTime = std::numeric_limits<double>::infinity();
  // A server that ends the game sends its last commands and goes: its DISCONNECT can come in the
  // same network tick as the packet that ended the game, which would otherwise be dropped with the
  // node. The node may be gone once they have run.
  std::vector<std::unique_ptr<Packet>> packets;
  for (auto it = inQready.begin(); it != inQready.end();) {
    if ((*it)->node == &node) {
      packets.push_back(std::move(*it));
      it = inQready.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::unique_ptr<Packet>& packet : packets) processPacket(*packet);
  recordQuitReason(*this, QUIT_DISCONNECTED);
}

void Client::processPacket(Packet& packet) {
  if (bRefusedInitialState) return;
  NetRole::processPacket(packet);
  if (!bFirstPacket) return;
  bFirstPacket = false;
  if (packet.isMalformed()) {
    refuseInitialState();
    return;
  }
  CurrentScope scope(this);
  postConstructAll();
}

void Client::refuseInitialState() {
  // Objects after the damaged one were created but never filled in: nothing of this world may be
  // ticked or drawn, so it leaves the role's tree (the role still deletes it at its end) and the
  // client leaves the game as if the server had gone.
  XAF_LOG(u"WARNING: the server's initial state cannot be used; leaving the game.");
  bRefusedInitialState = true;
  if (root && root->parent == this) removeChild(root);
  nextConnectTime = std::numeric_limits<double>::infinity();
  disconnectAll();
  recordQuitReason(*this, QUIT_DISCONNECTED);
}
