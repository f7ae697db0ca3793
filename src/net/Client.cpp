#include "net/Client.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "net/NetInput.h"
#include "net/XafNetwork.h"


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
  getNetwork().printConsole(formatString(u"%s %s |   %s", marker, u"Client::start",
                                         formatString(u"Connecting to %s", address.toString())));
}

void Client::tick(double time, double dt) {
  NetRole::tick(time, dt);
  if (time > nextConnectTime && gameType != GAME_PLAYBACK && nodes.empty()) {
    sendConnect(serverAddress);
    nextConnectTime = time + 1.0;
  }
  const NetInput* input = getNetwork().getInput();
  if (input && input->getModifierState() == NetInput::MODIFIERS_CONTROL_ALT && input->isKeyDown(NetInput::KEY_X) &&
      !input->wasKeyDown(NetInput::KEY_X))
    quitReason = QUIT_EMERGENCY;
}

void Client::onConnect(Node&) { nextConnectTime += 999999.0; }

void Client::onDisconnect(Node&) { quitReason = QUIT_DISCONNECTED; }

void Client::processPacket(Packet& packet) {
  NetRole::processPacket(packet);
  if (bFirstPacket) {
    CurrentScope scope(this);
    postConstructAll();
    bFirstPacket = false;
  }
}
