/*
 * Fits the engine's server to this game: it creates the root object, gives a debug drawing of the
 * server's world, and reports player changes and failures to the net manager. The connect and
 * disconnect hooks let Server do its work first and then look the net manager up, as find() can
 * answer null. Incoming datagrams take the opposite order: the net manager sees them before Server
 * does.
 */
#include "career/GameServer.h"

#include "career/NetManagerHooks.h"
#include "core/ErrorManager.h"
#include "core/TextFormat.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "net/NetInput.h"
#include "platform/InputTypes.h"
#include "render/FontQuadCanvas.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "session/MyRootObject.h"

GameServer::GameServer(XafNetwork& network, std::int32_t gameType, std::int32_t maxPlayers, const UString& gameName,
                       double version, const UString& playerName)
    : Server(network, gameType, maxPlayers, gameName, version, playerName, NETWORK_TICK_INTERVAL) {}

RootObject* GameServer::createRootObject() { return new MyRootObject; }

void GameServer::render() {
  if (!xaf || xaf->bRelease) return;
  const NetInput* input = getNetwork().getInput();
  if (input && input->isKeyDown(platform::DIK_F3)) return;
  NetRole::render();
  if (root) {
    FontQuadCanvas canvas(fontLarge());
    dumpStatistics(-390.0f, 280.0f, 0.0f, canvas);
  }
}

void GameServer::onConnect(Node& node) {
  Server::onConnect(node);
  if (NetManagerHooks* netManager = NetManagerHooks::find()) netManager->nudgeHeartbeat(PLAYER_CHANGE_HEARTBEAT_DELAY);
}

void GameServer::onDisconnect(Node& node) {
  Server::onDisconnect(node);
  NetManagerHooks* netManager = NetManagerHooks::find();
  if (!netManager || gameType != GAME_INTERNET) return;
  netManager->nudgeHeartbeat(PLAYER_CHANGE_HEARTBEAT_DELAY);
  // The cast gives null both without a root and for a root of another type, so either way the
  // message is skipped.
  if (auto* session = dynamic_cast<MyRootObject*>(root)) {
    XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
    CurrentScope scope(this);
    session->addSystemMessage(false, xaf->pLanguage->getText(INVITINGPLAYERS));
  }
}

void GameServer::onFailure(const UString& text) {
  if (NetManagerHooks* netManager = NetManagerHooks::find())
    netManager->addLogMessage(formatString(u"%s failure: %s", bServer ? u"SERVER" : u"CLIENT", text));
}

void GameServer::servicePacket(Packet& datagram) {
  // A true answer means the datagram was taken, so Server must not parse it too.
  if (!NetManagerHooks::takeMasterServerDatagram(datagram)) Server::servicePacket(datagram);
}
