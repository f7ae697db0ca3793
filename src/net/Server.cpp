/*
 * Hosts a session: start creates and registers the root object, and a connecting client is sent
 * the world before the root object hears of the player.
 */
#include "net/Server.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "net/RootObject.h"

Server::Server(XafNetwork& network, std::int32_t gameType, std::int32_t maxNodes, const UString& buildName,
               double version, const UString& playerName, double netTickInterval)
    : NetRole(network, gameType, true, buildName, version, playerName, netTickInterval) {
  this->maxNodes = maxNodes;
  hostUID = drawHostUID();
}

Server::~Server() { XAF_LOG(u"SERVER stop"); }

void Server::start() {
  XAF_ASSERT(connection != NULL);
  CurrentScope scope(this);
  RootObject* rootObject = createRootObject();
  // Registration comes first, so start and netPostReplicate run on an object that already holds
  // UID 1.
  registerObject(rootObject, 1);
  rootObject->start();
  rootObject->netPostReplicate();
}

// Null when root is unset or of another type, so callers test the result.
RootObject* Server::getRootObject() const { return dynamic_cast<RootObject*>(root); }

void Server::onConnect(Node& node) {
  CurrentScope scope(this);
  Packet packet(PACKET_FILTER_1);
  // Written before server_playerConnected runs, so what that call changes is not in this packet.
  writeFullState(&packet);
  sendFragmented(packet, node);
  XAF_LOG(formatString(u"Sending initial client state: %d bytes", packet.getLength()));
  if (RootObject* rootObject = getRootObject()) rootObject->server_playerConnected(node);
}

void Server::onDisconnect(Node& node) {
  CurrentScope scope(this);
  if (RootObject* rootObject = getRootObject()) rootObject->server_playerDisconnected(node);
}
