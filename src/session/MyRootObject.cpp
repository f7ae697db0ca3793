#include "session/MyRootObject.h"

#include <array>

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ObjectEvent.h"
#include "core/PropertyContainer.h"
#include "core/PropertyPointer.h"
#include "core/ResourceManager.h"
#include "core/RuntimeClass.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "net/Node.h"
#include "net/XafNetwork.h"
#include "platform/InputTypes.h"
#include "player/GameEffects.h"
#include "render/Context.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/ScreenTransition.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/Sound.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObjectCalls.h"
#include "session/PlayerInfo.h"
#include "session/StoryOverlay.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(MyRootObject, RootObject, 0xa0bbd901)

namespace {

// A child of the player list as a record; null for anything else a peer may have put there.
PlayerInfo* asPlayer(BasicLink* link) { return xafCast<PlayerInfo>(static_cast<XafBase*>(link)); }

// Fades away any screen transition that is running: an overlay shows at once.
void clearScreenTransition() {
  if (global && global->contextManager && global->contextManager->transitionOverlay)
    global->contextManager->transitionOverlay->target = 0.0f;
}

// A new object of a later folder's class, made through the class registry; null when none is
// registered under the ID.
Context* makeByID(std::uint32_t classID) {
  const RuntimeClass* record = RuntimeClassManager::getInstance()->findByID(classID);
  return record ? record->create<Context>() : nullptr;
}

// Escape, Pause (the touch pause button sends Escape) or a configured joystick menu button.
bool isPauseKey(std::int32_t code) {
  if (code == platform::DIK_ESCAPE || code == platform::DIK_PAUSE) return true;
  if (code == 0 || !global || !global->gameConfiguration) return false;
  for (const std::int32_t button : global->gameConfiguration->joystickMenu)
    if (button != 0 && code == button) return true;
  return false;
}

bool wasChatKeyReleased() {
  return xaf && xaf->pXafInput && global && global->gameConfiguration &&
         xaf->pXafInput->wasKeyReleased(global->gameConfiguration->keyChat);
}

const char16_t* text(int key) {
  XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
  return xaf->pLanguage->getText(key);
}

}  // namespace

MyRootObject::~MyRootObject() {
  if (Context* open = contextOverlay) {
    holdOverlay(nullptr);
    open->netDelete();
  }
  delete chatEntry;
}

// ---- start, joins and departures ----

void MyRootObject::start() {
  playerInfoList = registerNewObject();
  playerInfoList->bPinned = true;
  rpcAddChild(playerInfoList);
  if (THEROLE->gameType == NetRole::GAME_LOCAL) {
    for (std::int32_t kind = 0; kind < SAVEGAME_KINDS; ++kind) {
      savedGames[kind] = profiles().loadSavegamePacket(kind);
      // The file's digest is the profile's check; what the record says is checked here, since an
      // edited file can be signed again.
      if (savedGames[kind] && !GameController::isSavegameValid(kind, *savedGames[kind])) {
        printLine(u"MyRootObject::start", formatString(u"Discarded an invalid savegame of type %d.", kind));
        profiles().clearSavegame(kind);
        savedGames[kind].reset();
      }
      if (savedGames[kind]) {
        printLine(u"MyRootObject::start", formatString(u"Found savegame type %d. ", kind));
        break;
      }
    }
  }
  createObjectWith<GameController>(this, [&](GameController& controller) {
    controller.bPinned = true;
    gameController = &controller;
    controller.construct();
  });
}

void MyRootObject::server_playerConnected(Node& node) {
  const UString name = node.playerName;
  createObject<PlayerInfo>(playerInfoList, static_cast<std::int32_t>(node.nodeUID), getAvailablePlayerID(), name);
  printLine(u"MyRootObject::server_playerConnected", formatString(u"Player '%s' joined.", name));
  addSystemMessage(false, formatString(text(PLAYERJOINED), name));
  XafNetwork& network = THEROLE->getNetwork();
  const std::uint32_t low = network.drawLocalRandom();
  const std::uint32_t high = network.drawLocalRandom();
  rpcSeedRandom(high << 16 | low);
}

void MyRootObject::server_playerDisconnected(Node& node) {
  PlayerInfo* pi = findPlayerInfoByHostID(static_cast<std::int32_t>(node.nodeUID));
  XAF_ASSERT(pi != NULL);
  printLine(u"MyRootObject::server_playerDisconnected", formatString(u"Player '%s' left.", pi->name));
  addSystemMessage(false, formatString(text(PLAYERLEFT), pi->name));
  pi->netDelete();
}

// ---- tick and render ----

void MyRootObject::tick(double time, double dt) {
  if (ClientSideScope side; side.runs()) {
    const std::int32_t gameType = THEROLE->gameType;
    if (gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET) {
      if (!chatEntry && wasChatKeyReleased()) chatEntry = makeByID(CHAT_ENTRY_CLASS_ID);
      if (chatEntry && chatEntry->bFinished) {
        delete chatEntry;
        chatEntry = nullptr;
      }
    }
  }
  // The chat entry is no part of the world: the root runs and draws it.
  if (chatEntry) chatEntry->update(time, dt);
  if (contextOverlay) {
    if (playerInfoList) playerInfoList->tick(time, dt);
    // What the players' tick took along may have been the overlay: the watch has cleared it then.
    if (ClientSideScope side; side.runs() && contextOverlay) {
      // A pause menu found open on joining was opened before this machine came: it opens here
      // now. A story needs no opening: it plays its scenes as it ticks, and its opening would
      // only move the pointer of a player who is about to steer.
      if (joinedOverlayUID == contextOverlay->objectUID && contextOverlay->getClass()->classID == PAUSE_MENU_CLASS_ID)
        activateOverlay(*contextOverlay);
      joinedOverlayUID = 0;
      contextOverlay->update(time, dt);
    }
  } else {
    XafBase::tick(time, dt);
  }
  if (ServerSideScope side; side.runs()) openPauseMenuOnKey();
}

void MyRootObject::openPauseMenuOnKey() {
  if (!playerInfoList) return;
  for (ChildIterator it(playerInfoList, 0); !it.bDone; it.next()) {
    const PlayerInfo* player = asPlayer(it.current);
    if (!player || !isPauseKey(player->controls.keyPressed)) continue;
    if (!contextOverlay) {
      Context* menu = makeByID(PAUSE_MENU_CLASS_ID);
      XAF_ASSERT(menu != NULL);
      registerNewObject(menu);
      setContextOverlay(menu);
    }
    return;
  }
}

void MyRootObject::render() {
  if (contextOverlay) {
    NetRole* role = THEROLE;
    if (!(role && role->gameType == NetRole::GAME_DOUBLE && role->bSecondClient)) {
      contextOverlay->draw();
    } else if (gameController && contextOverlay->getClass()->classID == PAUSE_MENU_CLASS_ID) {
      // The first player's pause menu shows the frozen game with his panels; the second player's
      // controller draws only his own, which stay with it. A story covers the whole screen.
      gameController->draw();
    }
  } else {
    XafBase::render();
  }
  if (chatEntry) chatEntry->draw();
}

// ---- replication ----

void MyRootObject::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  packet.doPinnedPointer(gameController);
  packet.doPinnedPointer(playerInfoList);
  Context* overlay = contextOverlay;
  packet.doPointer(overlay);
  // The open overlay changes through the open and close calls only: a peer's copy names it again,
  // or, with none open (a machine that joins late), an overlay it may open, or none.
  if (!packet.isWriting() && !packet.isMalformed() && overlay != contextOverlay) {
    if (!mayOpenFromPeer(overlay))
      packet.markMalformed();
    else {
      holdOverlay(overlay);
      // Its own fields come later in the same state: the first tick opens it.
      if (overlay) joinedOverlayUID = overlay->objectUID;
    }
  }
  serializeObjectCounter(packet);
}

bool MyRootObject::onEvent(ObjectEvent* event) {
  if (event->type == EVENT_WATCHED_POINTER_CLEARED && event->param == static_cast<WatchedPointer*>(&overlayWatch)) {
    contextOverlay = nullptr;
    return true;
  }
  return SessionRoot::onEvent(event);
}

void MyRootObject::addPropertiesTo(PropertyContainer* container) {
  RootObject::addPropertiesTo(container);
  container->addChild(new PropertyPointerTo<GameController>(u"gameController", 0, &gameController));
  container->addChild(new PropertyPointerTo<XafBase>(u"playerInfoList", 0, &playerInfoList));
  container->addChild(new PropertyPointerTo<Context>(u"contextOverlay", 0, &contextOverlay));
}

// ---- finding players ----

GameControllerInterface* MyRootObject::getGameController() const { return gameController; }

std::int32_t MyRootObject::countPlayers() const {
  std::int32_t count = 0;
  if (playerInfoList)
    for (BasicLink* link = playerInfoList->firstChild; link; link = link->next) ++count;
  return count;
}

PlayerInfo* MyRootObject::findPlayerInfoByHostID(std::int32_t hostID) const {
  if (!playerInfoList) return nullptr;
  for (ChildIterator it(playerInfoList, 0); !it.bDone; it.next()) {
    PlayerInfo* player = asPlayer(it.current);
    if (player && player->hostID == hostID) return player;
  }
  return nullptr;
}

PlayerInfo* MyRootObject::findLocalPlayerInfo() const {
  XAF_ASSERT(THEROLE->isClient());
  return findPlayerInfoByHostID(static_cast<std::int32_t>(THEROLE->hostUID));
}

PlayerInfo* MyRootObject::findSoloPlayerInfo() const {
  XAF_ASSERT(THEROLE->gameType == NetRole::GAME_LOCAL);
  XAF_ASSERT(countPlayers() == 1);
  return asPlayer(playerInfoList->firstChild);
}

PlayerRecord* MyRootObject::findRandomPlayerInfo_local() {
  XAF_ASSERT(!(THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient));
  const std::int32_t count = countPlayers();
  if (count == 0) return nullptr;
  std::int32_t n =
      static_cast<std::int32_t>(THEROLE->getNetwork().drawLocalRandom() % static_cast<std::uint32_t>(count));
  for (ChildIterator it(playerInfoList, 0); !it.bDone; it.next())
    if (n-- == 0) return asPlayer(it.current);
  return nullptr;
}

std::int32_t MyRootObject::getAvailablePlayerID() const {
  std::array<bool, MAX_PLAYER_IDS> taken{};
  for (ChildIterator it(playerInfoList, 0); !it.bDone; it.next()) {
    const PlayerInfo* player = asPlayer(it.current);
    if (player && player->playerID >= 0 && player->playerID < MAX_PLAYER_IDS)
      taken[static_cast<std::size_t>(player->playerID)] = true;
  }
  for (std::int32_t id = 0; id < MAX_PLAYER_IDS; ++id)
    if (!taken[static_cast<std::size_t>(id)]) return id;
  XAF_FATAL(u"No available player IDs!");
}

// ---- system messages and overlays ----

void MyRootObject::addSystemMessage(bool bBeep, const UString& message) {
  AddSystemMessageRpc(this, message, bBeep).send();
}

void MyRootObject::local_addSystemMessage(const UString& message, bool bBeep) {
  XAF_ASSERT(THEROLE->isClient());
  GameEffects::get(u"addSystemMessage").addSystemMessage(*THEROLE, message);
  if (bBeep) {
    playSound(u"messageBeep");
  }
}

void MyRootObject::setContextOverlay(Context* overlay) { SetContextOverlayRpc(this, overlay).send(); }

void MyRootObject::closeContextOverlay() { CloseContextOverlayRpc(this).send(); }

void MyRootObject::requestCloseContextOverlay(std::int32_t overlayUID) {
  RequestCloseContextOverlayRpc(this, overlayUID).send();
}

void MyRootObject::local_setContextOverlay(Context* overlay) {
  if (ClientSideScope side; side.runs()) activateOverlay(*overlay);
  joinedOverlayUID = 0;
  holdOverlay(overlay);
}

void MyRootObject::activateOverlay(Context& overlay) {
  clearScreenTransition();
  overlay.onActivate(true);
}

void MyRootObject::holdOverlay(Context* overlay) {
  if (contextOverlay) contextOverlay->bPinned = false;
  overlayWatch.set(overlay);
  contextOverlay = overlay;
  if (overlay) overlay->bPinned = true;
}

bool MyRootObject::mayOpenFromPeer(const XafBase* object) const {
  if (contextOverlay || !object || object->bPinned || object->parent) return false;
  const RuntimeClass* overlayClass = RuntimeClassManager::getInstance()->findByID(OVERLAY_CLASS_ID);
  return (overlayClass && object->getClass()->isKindOf(overlayClass)) ||
         dynamic_cast<const StoryOverlay*>(object) != nullptr;
}

void MyRootObject::local_closeContextOverlay() {
  if (!contextOverlay) return;
  if (ClientSideScope side; side.runs()) {
    clearScreenTransition();
    contextOverlay->onDeactivate(true);
  }
  Context* closing = contextOverlay;
  holdOverlay(nullptr);
  closing->netDelete();
  if (ServerSideScope side; side.runs()) {
    for (ChildIterator it(playerInfoList, 0); !it.bDone; it.next())
      if (PlayerInfo* player = asPlayer(it.current)) player->bControlsConsumed = true;
  }
}

void MyRootObject::local_requestCloseContextOverlay(std::int32_t overlayUID) {
  if (contextOverlay && contextOverlay->objectUID == overlayUID) closeContextOverlay();
}
