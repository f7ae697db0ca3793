/*
 * Adds an on-screen message log and the game's own reporting to the engine's client. The log lives
 * in a context of its own, which tick updates and render draws after the world. The connection
 * hooks and failures put their lines through addSystemMessage, the one place where the second
 * local client is kept silent.
 */
#include "career/GameClient.h"

#include "career/NetManagerHooks.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "core/TextFormat.h"
#include "frontend/MessageViewer.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "net/NetInput.h"
#include "net/Node.h"
#include "platform/InputTypes.h"
#include "render/Context.h"
#include "render/FontQuad.h"
#include "render/FontQuadCanvas.h"
#include "render/NamedResources.h"
#include "render/TextAlignFlags.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

const char16_t* text(int key) {
  XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
  return xaf->pLanguage->getText(key);
}

}  // namespace

GameClient::GameClient(XafNetwork& network, std::int32_t gameType, const UString& gameName, double version,
                       const UString& playerName)
    : Client(network, gameType, gameName, version, playerName, NETWORK_TICK_INTERVAL),
      messageContext(new Context),
      systemMessageViewer(new MessageViewer) {
  // The screen size is read once, here: 640 by 480 puts the log's corner at (316, -240), measured
  // from the middle of the screen.
  XAF_ASSERT(xaf != NULL && xaf->pResourceManager != NULL && xaf->pXafGraphics != NULL);
  auto* font = findFont(u"fontTiny");
  MessageViewer& viewer = *systemMessageViewer;
  viewer.font = font;
  viewer.lineSpacing = -static_cast<float>(font->fontHeight);
  // The bottom right-hand corner, the newest line lowest; a few units in from the edge, which
  // would cut the ink of a line's last glyph where the screen stretches the picture onto its last
  // pixels.
  viewer.position = Vector3f(static_cast<float>(xaf->pXafGraphics->screenWidth) / 2.0f - MESSAGE_EDGE_INSET,
                             -static_cast<float>(xaf->pXafGraphics->screenHeight) / 2.0f, 0.0f);
  viewer.textFlags = TEXT_RIGHT | TEXT_BOTTOM;
  viewer.maxLines = 4;
  viewer.fadeDelay = 4.0;
  viewer.bBottomUp = true;
  viewer.bDimOld = true;
  messageContext->addChild(systemMessageViewer);
}

GameClient::~GameClient() { delete messageContext; }

void GameClient::tick(double time, double dt) {
  Client::tick(time, dt);
  messageContext->update(time, dt);
}

void GameClient::render() {
  if (xaf && !xaf->bRelease) {
    // The key is checked before NetRole::render, so holding F2 hides the world too; without an
    // input object the key counts as not held.
    const NetInput* input = getNetwork().getInput();
    if (input && input->isKeyDown(platform::DIK_F2)) return;
  }
  NetRole::render();
  if (bSecondClient) return;
  if (root) {
    FontQuadCanvas canvas(fontLarge());
    dumpStatistics(statisticsPosition.x, statisticsPosition.y, statisticsPosition.z, canvas);
  }
  // Drawn last, so that the log lies over the world and the statistics.
  messageContext->draw();
}

void GameClient::onConnect(Node& node) {
  Client::onConnect(node);
  addSystemMessage(formatString(text(CONNECTEDTO), node.address.toString()));
  // The netRecorder test keeps a recording that is already running from being started again on
  // another connect.
  if (!recordingPath.empty() && !netRecorder) startRecording(recordingPath);
}

void GameClient::onDisconnect(Node& node) {
  // The server's last packets run first, and one may leave the game: the node is gone then.
  const NetAddress address = node.address;
  Client::onDisconnect(node);
  addSystemMessage(formatString(text(DISCONNECTEDFROM), address.toString()));
}

void GameClient::onFailure(const UString& message) {
  addSystemMessage(message);
  // Without a net manager only the system message is given.
  if (NetManagerHooks* netManager = NetManagerHooks::find())
    netManager->addLogMessage(formatString(u"%s failure: %s", u"CLIENT", message));
}

void GameClient::servicePacket(Packet& datagram) {
  // The net manager gets the first look; a datagram it takes never reaches the transport.
  if (!NetManagerHooks::takeMasterServerDatagram(datagram)) Client::servicePacket(datagram);
}

void GameClient::addSystemMessage(const UString& message) {
  if (bSecondClient) return;
  systemMessageViewer->addMessage(message);
}
