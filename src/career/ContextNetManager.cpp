/*
 * Runs a game session from set-up to its end as a state machine that owns a server and up to two
 * clients. start chooses the first state from the game type, onStateChange does the work of
 * entering a state, and tickContents ticks the roles, counts the timeout down and checks whether
 * the state can move on. Internet games go through the master server link before a role is made. A
 * role may borrow the link's socket, so roles must be destroyed before that socket.
 */
#include "career/ContextNetManager.h"

#include <utility>

#include "career/GameClient.h"
#include "career/GameServer.h"
#include "career/WorldMap.h"
#include "core/CrashFiles.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/PlatformUtils.h"
#include "core/ResourceManager.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "frontend/ContextHallOfFame.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "frontend/PercentageBar.h"
#include "generated/TextKey.h"
#include "net/NetConnection.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/GameGlobal.h"
#include "render/NamedResources.h"
#include "render/ScreenRegistry.h"
#include "render/ScreenTransition.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/SoundStream.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"

namespace {

// The first activation fades the music out over this many seconds.
constexpr float MUSIC_FADE_SECONDS = 1.0f;

UString text(int key) { return UString(xaf->pLanguage->getText(key)); }

// Called from the constructor's initialiser list, so the check comes before the link is built on
// the network.
XafNetwork& engineNetwork() {
  XAF_ASSERT(xaf != NULL && xaf->pXafNetwork != NULL);
  return *xaf->pXafNetwork;
}

// The name the roles introduce the player by: the current profile's.
UString playerName() {
  const ProfileManager& profiles = *global->profileManager;
  return profiles.getProfileName(profiles.currentProfile);
}

// The second player of a game on this computer: the next player listed on the players screen
// after the current one, or, with nobody else listed, the current player's name numbered 2. The two
// are told apart wherever names are shown, and the server has no reason to number a double.
UString secondPlayerName() {
  const ProfileManager& profiles = *global->profileManager;
  const UString own = playerName();
  for (std::int32_t step = 1; step < ProfileManager::MAX_PROFILES; ++step) {
    // Wraps round the list of profiles: with 8 places and profile 6 current, the steps look at 7,
    // 0, 1 and so on up to 5. The loop stops one short of a full round, so the current profile is
    // not met again.
    const UString other = profiles.getProfileName((profiles.currentProfile + step) % ProfileManager::MAX_PROFILES);
    // Names are compared, not indices, so another profile with the same name is passed over too.
    if (!other.empty() && other != own) return other;
  }
  return formatString(u"%s 2", own);
}

double gameVersion() { return parseDouble(GAME_VERSION); }

Context* makeNetManager(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
  return new ContextNetManager(gameType, bFriendsGame, bDoNotMatch);
}
const NetManagerScreenSeam::Filler netManagerSeam(&makeNetManager);

}  // namespace

ContextNetManager::LanSettings ContextNetManager::lanDefaults;

ContextNetManager::ContextNetManager(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch)
    : gameType(gameType),
      bFriendsGame(bFriendsGame),
      bDoNotMatch(bDoNotMatch),
      link(*this, engineNetwork().getClock(), *global->gameConfiguration, bFriendsGame, bDoNotMatch),
      network(engineNetwork()) {
  logMessage("ContextNetManager::ContextNetManager",
             formatString(u"Starting net manager for gametype %d, bFriendsGame=%d, bDoNotMatch=%d", gameType,
                          bFriendsGame ? 1 : 0, bDoNotMatch ? 1 : 0));
  bAutoDelete = true;
  bClosable = false;
  underlay = global->backgroundContext;

  const auto ex = static_cast<float>(cornerX), ey = static_cast<float>(cornerY);
  messageViewer = new MessageViewer;
  messageViewer->position = Vector3f(0.0f, ey, 0.0f);
  addChild(messageViewer);
  cancelButton = new MenuItemButton(80.0f - ex, -ey, 0.0f, text(CANCEL), UString());
  cancelButton->setWidth(CORNER_BUTTON_WIDTH);
  addItem(cancelButton);
  // Try again, Start anyway and the bar share the bottom centre; at most one of them shows.
  tryAgainButton = new MenuItemButton(0.0f, -ey, 0.0f, text(TRYAGAIN), UString());
  addItem(tryAgainButton);
  startAnywayButton = new MenuItemButton(0.0f, -ey, 0.0f, text(STARTANYWAY), UString());
  addItem(startAnywayButton);
  percentageBar = new PercentageBar(findTexture(u"percentageBar"), 0, 1);
  percentageBar->setPosition(0.0f, -ey, 0.0f);
  percentageBar->bHidden = true;
  addChild(percentageBar);
  showButton(*tryAgainButton, false);
  showButton(*startAnywayButton, false);

  global->highlightedHighScore = -1;
  // Comes last because entering a state uses the message viewer, the buttons and the bar created
  // above.
  start();
}

ContextNetManager::~ContextNetManager() {
  // Runs while all members still exist, so the roles go before the link whose socket they may
  // borrow.
  reset();
  // A display test may draw the screen under plain Global, which has no net manager.
  if (auto* globals = dynamic_cast<GameGlobal*>(global); globals && globals->netManager == this)
    globals->netManager = nullptr;
}

// ---- the game ----

void ContextNetManager::start() {
  // Try again comes through here as well, so whatever an earlier attempt left is dropped before
  // new roles are made.
  reset();
  messageViewer->lines.clear();
  switch (gameType) {
    case NetRole::GAME_LOCAL:
      startLocalGame();
      // The client must exist by now, because the tick in this state asserts it.
      setState(static_cast<std::int32_t>(NetManagerState::WAITING_FOR_LOCAL_CLIENT), 0.0);
      break;
    case NetRole::GAME_DOUBLE:
      startDoubleGame();
      setState(static_cast<std::int32_t>(NetManagerState::WAITING_FOR_LOCAL_CLIENT), 0.0);
      break;
    case NetRole::GAME_LAN:
      // The client broadcasts its connect from the screen's socket; the first server that answers
      // on the LAN port is taken.
      link.masterConnection = std::make_unique<NetConnection>(network, NetAddress(NetAddress::ANY, 0));
      peerAddress = NetAddress(lan.broadcastTarget, lan.port);
      // A LAN game first tries to join. Only when the client's timeout runs out does onTimeout
      // turn this computer into the server.
      setState(static_cast<std::int32_t>(NetManagerState::CREATING_LOCAL_CLIENT), 0.0);
      break;
    case NetRole::GAME_INTERNET:
      // This socket is kept for the game: the role that talks to the other computers borrows it
      // later, so play runs on the very port used to register.
      link.masterConnection = std::make_unique<NetConnection>(network, NetAddress(NetAddress::ANY, 0));
      setState(static_cast<std::int32_t>(NetManagerState::REGISTERING), 0.0);
      break;
    case NetRole::GAME_PLAYBACK:
      startPlayback();
      // Playback skips the waiting states, and isClientInGame counts a playback client as in game
      // even without nodes.
      setState(static_cast<std::int32_t>(NetManagerState::PLAY), 0.0);
      break;
    default:
      break;
  }
}

// Takes down the map, the roles and the socket, in an order that matters. The roles may borrow
// link.masterConnection, so they go before it, and the unregister call is made before the socket
// is released.
void ContextNetManager::reset() {
  constexpr const char* function = "ContextNetManager::reset";
  logMessage(function, u"Resetting...");
  if (worldMap) {
    removeChild(worldMap);
    // The member is nulled as the map is deleted, so a second reset, or the next match, does not
    // touch the old one.
    delete std::exchange(worldMap, nullptr);
  }
  client.reset();
  secondClient.reset();
  server.reset();
  // Clearing this stops tickServerLinger from calling reset again on later ticks.
  serverLingerLeft = 0.0;
  bHostHere = false;
  if (gameType == NetRole::GAME_INTERNET) link.sendUnregister();
  link.masterConnection.reset();
  logMessage(function, u"Reset OK.");
}

// The server and its connection come first, because makeLocalClient reads the port to connect to
// from them. Port 0 leaves the choice of a free port to the system.
void ContextNetManager::startLocalGame() {
  server =
      std::make_unique<GameServer>(network, NetRole::GAME_LOCAL, SOLO_PLAYERS, GAME_NAME, gameVersion(), playerName());
  server->connection = makeConnection(NetAddress(NetAddress::LOOPBACK, 0));
  // Marks the connection as the server's own. startHosting sets no such mark, since there the link
  // keeps the socket.
  server->bOwnsConnection = true;
  server->start();
  client = makeLocalClient(false);
}

void ContextNetManager::startDoubleGame() {
  server = std::make_unique<GameServer>(network, NetRole::GAME_DOUBLE, DOUBLE_PLAYERS, GAME_NAME, gameVersion(),
                                        playerName());
  server->connection = makeConnection(NetAddress(NetAddress::LOOPBACK, 0));
  server->bOwnsConnection = true;
  server->start();
  client = makeLocalClient(false);
  // The second client joins the same server under secondPlayerName and is not recorded.
  secondClient = makeLocalClient(true);
}

// Needs no server: the client is fed from a recording. recordSession is not called here, as it
// would name the very file being played back.
void ContextNetManager::startPlayback() {
  client = std::make_unique<GameClient>(network, NetRole::GAME_PLAYBACK, GAME_NAME, gameVersion(), playerName());
  client->connection = makeConnection(NetAddress(NetAddress::ANY, 0));
  client->bOwnsConnection = true;
  // A missing or unreadable recording finishes the playback at once, like any other end.
  client->startPlayback(getCrashNetPath());
}

// Hosts without waiting for another player and goes straight on to the local client, whereas the
// host chosen in onMatched waits for the remote client first. Reached after registration when
// bDoNotMatch is set, or through Start anyway.
void ContextNetManager::startHosting() {
  bHostHere = true;
  server = std::make_unique<GameServer>(network, gameType, global->gameConfiguration->maxPlayers, GAME_NAME,
                                        gameVersion(), playerName());
  // Borrowed, not handed over: link still owns the socket, so reset destroys the server before it.
  server->connection = link.masterConnection.get();
  server->start();
  setState(static_cast<std::int32_t>(NetManagerState::CREATING_LOCAL_CLIENT), 0.0);
}

// Makes the client for LAN and internet games. On the hosting computer the server already uses the
// link's socket, so the client gets a socket of its own and connects over loopback. Otherwise the
// client borrows the link's socket and connects to peerAddress, which is the broadcast address on
// a LAN or the matched peer on the internet.
void ContextNetManager::createLocalClient() {
  client = std::make_unique<GameClient>(network, gameType, GAME_NAME, gameVersion(), playerName());
  recordSession(*client);
  if (bHostHere) {
    client->connection = makeConnection(NetAddress(NetAddress::ANY, 0));
    client->bOwnsConnection = true;
    client->start(NetAddress(NetAddress::LOOPBACK, server->connection->address.getPort()));
  } else {
    client->connection = link.masterConnection.get();
    client->broadcastTarget = lan.broadcastTarget;
    client->start(peerAddress);
  }
  // The state that calls this names its successor during its own entry, so tickContents has no
  // case for it.
  setState(static_cast<std::int32_t>(NetManagerState::WAITING_FOR_LOCAL_CLIENT), 0.0);
}

void ContextNetManager::becomeLanServer() {
  show(NETMANAGERCREATESERVER);
  // The client that found no server borrows link.masterConnection, so it goes before that socket
  // is released below.
  client.reset();
  // Makes createLocalClient connect over loopback later, and keeps onTimeout from coming here a
  // second time.
  bHostHere = true;
  server =
      std::make_unique<GameServer>(network, NetRole::GAME_LAN, LAN_PLAYERS, GAME_NAME, gameVersion(), playerName());
  link.masterConnection.reset();
  // Another game on this computer may hold the port: that is a failure to show, not a crash.
  UString failure;
  link.masterConnection = NetConnection::tryCreate(network, NetAddress(NetAddress::ANY, lan.port), failure);
  // The server has no connection yet at this point. Entering STOP runs stop, and with no client
  // left that leads to reset, which drops the server.
  if (!link.masterConnection) {
    addLogMessage(formatString(u"%s failure: %s", u"SERVER", failure));
    setState(static_cast<std::int32_t>(NetManagerState::STOP), 0.0);
    return;
  }
  server->connection = link.masterConnection.get();
  server->start();
  setState(static_cast<std::int32_t>(NetManagerState::WAITING_FOR_REMOTE_CLIENT), 0.0);
}

// Polled on each tick while registering. An outcome other than an error or a registration changes
// nothing, so the wait goes on until the timeout.
void ContextNetManager::receiveRegistration() {
  const MasterServerLink::Received received = link.receiveMasterServerPacket(NetManagerState::REGISTERING);
  switch (received.outcome) {
    case MasterServerLink::Received::ERROR:
      addLogMessage(formatString(text(NETMANAGERRECEIVEDERROR), received.errorText));
      setState(static_cast<std::int32_t>(NetManagerState::STOP), 0.0);
      break;
    case MasterServerLink::Received::REGISTERED:
      show(NETMANAGERREGISTRATIONOK);
      // Without matching there is nobody to wait for, so this computer hosts at once.
      if (bDoNotMatch)
        startHosting();
      else
        setState(static_cast<std::int32_t>(NetManagerState::WAITING_FOR_MATCH), 0.0);
      break;
    default:
      break;
  }
}

void ContextNetManager::receiveMatch() {
  const MasterServerLink::Received received = link.receiveMasterServerPacket(NetManagerState::WAITING_FOR_MATCH);
  if (received.outcome == MasterServerLink::Received::MATCHED) {
    onMatched(received);
    return;
  }
  // Reached only without a match; after one, onMatched has already chosen the next state.
  link.tickWaitingHeartbeat();
}

void ContextNetManager::onMatched(const MasterServerLink::Received& match) {
  peerAddress = match.peer;
  addLogMessage(formatString(text(NETMANAGERMATCHEDWITH), peerAddress.toString()));
  // The map is a child of the screen, so it is detached before it is deleted, as in reset.
  if (worldMap) {
    removeChild(worldMap);
    delete worldMap;
  }
  worldMap = new WorldMap(Vector3f(0.0f, WORLD_MAP_Y, 0.0f), WORLD_MAP_SCALE, WORLD_MAP_PIN_SKIN);
  worldMap->setLocation(match.location);
  addChild(worldMap);
  link.sendProbe(peerAddress);
  // The two sides part here. The host starts its server on the link's socket and waits for the
  // other player before making its own client. The other side lets HOST_DELAY pass before it
  // connects, which gives the host time to get its server going.
  if (match.bHostHere) {
    show(NETMANAGERLOCALHOST);
    XAF_ASSERT(server == NULL);
    bHostHere = true;
    server = std::make_unique<GameServer>(network, gameType, global->gameConfiguration->maxPlayers, GAME_NAME,
                                          gameVersion(), playerName());
    server->connection = link.masterConnection.get();
    server->start();
    setState(static_cast<std::int32_t>(NetManagerState::WAITING_FOR_REMOTE_CLIENT), 0.0);
  } else {
    show(NETMANAGERREMOTEHOST);
    setState(static_cast<std::int32_t>(NetManagerState::WAITING_FOR_HOST), 0.0);
  }
}

void ContextNetManager::onRegistrationTimeout() {
  // The entry of the state cleared the count; the state stays over the attempts.
  addLogMessage(formatString(text(NETMANAGERATTEMPTNORESPONSE), attemptCount + 1));
  attemptCount += 1;
  // Were REGISTRATION_ATTEMPTS 3, the first and second timeouts would raise the count to 1 and 2
  // and send again, and the third would raise it to 3 and stop.
  if (attemptCount < REGISTRATION_ATTEMPTS) {
    link.sendHeartbeat(true, false);
    return;
  }
  show(NETMANAGERRUNWIZARD);
  setState(static_cast<std::int32_t>(NetManagerState::STOP), 0.0);
}

// Makes a client for a game on this computer. The server must already have its connection, whose
// port is read below.
std::unique_ptr<GameClient> ContextNetManager::makeLocalClient(bool bSecond) {
  auto made = std::make_unique<GameClient>(network, gameType, GAME_NAME, gameVersion(),
                                           bSecond ? secondPlayerName() : playerName());
  made->bSecondClient = bSecond;
  made->connection = makeConnection(NetAddress(NetAddress::LOOPBACK, 0));
  made->bOwnsConnection = true;
  // One recording per session: with two clients recording, both would be given the same path.
  if (!bSecond) recordSession(*made);
  made->start(NetAddress(NetAddress::LOOPBACK, server->connection->address.getPort()));
  return made;
}

// ContextErrorReport sends this same file as "crashNetTraffic", and startPlayback plays it back.
void ContextNetManager::recordSession(GameClient& recorded) { recorded.recordingPath = getCrashNetPath(); }

// Returns a raw pointer; callers set bOwnsConnection on the role that receives it.
NetConnection* ContextNetManager::makeConnection(const NetAddress& local) { return new NetConnection(network, local); }

// ---- Context operations ----

void ContextNetManager::onActivate(bool bFirst) {
  ContextMenu::onActivate(bFirst);
  XafAudio* audio = xaf->pXafAudio;
  // Only the first activation does this, so a later one leaves the music alone. The fading stream
  // is dropped as the current one, and onDeactivate sets the menu music when the screen goes for
  // good.
  if (bFirst && audio && audio->pCurrentMusic) {
    audio->pCurrentMusic->setVolume(0.0f, MUSIC_FADE_SECONDS);
    audio->pCurrentMusic = nullptr;
  }
  // Network games go on while the window is inactive: the other players do not wait.
  xaf->bTickWhilePaused = gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET;
}

void ContextNetManager::onDeactivate(bool bFinal) {
  ContextMenu::onDeactivate(bFinal);
  // A deactivation that is not final leaves the roles, and so the session, in place.
  if (!bFinal) return;
  // The roles go first: the game's controller silences the game's sound as it goes.
  if (server || client || secondClient) reset();
  if (!xaf->pXafAudio) return;
  xaf->pXafAudio->setCurrentMusic(findSoundStream(u"musicMenu"));
}

void ContextNetManager::tickContents(double time, double dt) {
  if (server) server->tick(time, dt);
  // Follows the server's tick, so it sees the node count as that tick left it.
  tickServerLinger(dt);

  // Taken before the clients tick, so a change to PLAY further down reaches the pointer, the
  // navigation and the underlay in the next tick.
  const bool bPlaying = state == static_cast<std::int32_t>(NetManagerState::PLAY);
  bShowPointer = !bPlaying;
  bNavigation = !bPlaying;
  if (bPlaying) {
    underlay = nullptr;
  } else {
    underlay = global->backgroundContext;
    ContextMenu::tickContents(time, dt);
  }

  if (client) client->tick(time, dt);
  if (secondClient) secondClient->tick(time, dt);

  // onTimeout runs once per countdown, in the tick that crosses zero: with 0.01 left and a dt of
  // 0.02 the rest becomes -0.01 and it is called. The next tick takes the first branch and only
  // hides the bar, unless a new countdown has begun.
  if (timeoutLeft <= 0.0) {
    percentageBar->bHidden = true;
  } else {
    timeoutLeft -= dt;
    percentageBar->setValue(static_cast<float>(timeoutLeft / timeoutLength));
    if (timeoutLeft <= 0.0) onTimeout();
  }

  // Reads state afresh, since onTimeout may just have changed it.
  switch (static_cast<NetManagerState>(state)) {
    case NetManagerState::REGISTERING:
      receiveRegistration();
      break;
    case NetManagerState::WAITING_FOR_MATCH:
      receiveMatch();
      break;
    case NetManagerState::WAITING_FOR_REMOTE_CLIENT:
      if (server && server->countNodes() > 0)
        setState(static_cast<std::int32_t>(NetManagerState::CREATING_LOCAL_CLIENT), 0.0);
      break;
    case NetManagerState::WAITING_FOR_LOCAL_CLIENT:
      XAF_ASSERT(client != NULL);
      // A first node on the client is the sign that it has joined; isClientInGame uses the same
      // test.
      if (!client->nodes.empty()) setState(static_cast<std::int32_t>(NetManagerState::PLAY), 0.0);
      break;
    case NetManagerState::PLAY:
      if (server && gameType == NetRole::GAME_INTERNET) link.tickHostingHeartbeat();
      if (client && client->quitReason != NetRole::QUIT_NONE) {
        addLogMessage(client->getQuitReasonText());
        setState(static_cast<std::int32_t>(NetManagerState::STOP), 0.0);
        return;
      }
      break;
    default:
      break;
  }

  // While a client is in game renderContents does not draw the menu, so its buttons are not read
  // either.
  if (!isClientInGame()) readButtons();
}

void ContextNetManager::renderContents() {
  if (server) server->render();
  // When a local game ends, stop sets bFinished and drops the client; without this line the menu
  // would be drawn in its place.
  if (bFinished) return;
  if (isClientInGame()) {
    client->render();
    if (secondClient) secondClient->render();
  } else {
    ContextMenu::renderContents();
  }
}

void ContextNetManager::onStateChange() {
  logMessage("ContextNetManager::onStateChange", formatString(u"State=%d", state));
  // Each entry first clears the countdown, the attempts and both centre buttons, so nothing
  // carries over from the state before. This must precede the switch, whose cases turn on what
  // their own state needs.
  timeoutLeft = timeoutLength = 0.0;
  attemptCount = 0;
  showButton(*tryAgainButton, false);
  showButton(*startAnywayButton, false);

  switch (static_cast<NetManagerState>(state)) {
    case NetManagerState::REGISTERING:
      show(NETMANAGERREGISTERING);
      link.sendHeartbeat(true, false);
      break;
    case NetManagerState::WAITING_FOR_MATCH:
      show(NETMANAGERWAITINGFORMATCH);
      startTimeout(MATCH_TIMEOUT);
      break;
    case NetManagerState::WAITING_FOR_REMOTE_CLIENT:
      // On a LAN the host waits as long as it takes, and may start over.
      if (gameType == NetRole::GAME_LAN)
        showButton(*tryAgainButton, true);
      else
        startTimeout(REMOTE_CLIENT_TIMEOUT);
      show(NETMANAGERWAITINGFORREMOTE);
      break;
    case NetManagerState::WAITING_FOR_HOST:
      // tickContents has no case for this state: only the end of the delay leads out of it.
      startTimeout(HOST_DELAY);
      break;
    case NetManagerState::CREATING_LOCAL_CLIENT:
      show(NETMANAGERCREATELOCAL);
      createLocalClient();
      break;
    case NetManagerState::WAITING_FOR_LOCAL_CLIENT:
      startTimeout(LOCAL_CLIENT_TIMEOUT);
      show(NETMANAGERWAITLOCALCONNECT);
      break;
    case NetManagerState::PLAY:
      show(NETMANAGERPLAY);
      break;
    case NetManagerState::STOP:
      show(STOP);
      // May finish the screen, keep the server for a while or reset everything, depending on the
      // game type and on why the client quit.
      stop();
      break;
  }
}

void ContextNetManager::onTimeout() {
  switch (static_cast<NetManagerState>(state)) {
    case NetManagerState::REGISTERING:
      onRegistrationTimeout();
      break;
    case NetManagerState::WAITING_FOR_MATCH:
      // Nobody yet: the player may host now and be joined later, or wait on.
      show(NETMANAGERNOGAMES1);
      show(NETMANAGERNOGAMES2);
      show(NETMANAGERNOGAMES3);
      // The state is kept, so receiveMatch goes on looking for a match while the button is
      // offered.
      showButton(*startAnywayButton, true);
      break;
    case NetManagerState::WAITING_FOR_LOCAL_CLIENT:
      // A LAN client that got no answer becomes the server. Once bHostHere is set, a further
      // timeout, now of the host's own client, stops the game instead of hosting again.
      if (gameType == NetRole::GAME_LAN && !bHostHere)
        becomeLanServer();
      else
        setState(static_cast<std::int32_t>(NetManagerState::STOP), 0.0);
      break;
    case NetManagerState::WAITING_FOR_REMOTE_CLIENT:
      setState(static_cast<std::int32_t>(NetManagerState::STOP), 0.0);
      break;
    case NetManagerState::WAITING_FOR_HOST:
      // bHostHere is false on this side, so the new client connects to the matched peer over the
      // link's socket.
      setState(static_cast<std::int32_t>(NetManagerState::CREATING_LOCAL_CLIENT), 0.0);
      break;
    default:
      break;
  }
}

// The full length is kept as the divisor for the bar: with 5 of 20 seconds left it shows 0.25.
void ContextNetManager::startTimeout(double seconds) {
  timeoutLeft = timeoutLength = seconds;
  percentageBar->setValue(1.0f);
  percentageBar->bHidden = false;
}

void ContextNetManager::stop() {
  showButton(*tryAgainButton, true);
  global->contextManager->transitionOverlay->target = 0.0f;
  // Read before the client is reset, since the quit reason goes with it.
  const bool bGameOver = client && client->quitReason == NetRole::QUIT_GAME_OVER;
  if (gameType == NetRole::GAME_LOCAL && bGameOver) global->contextManager->push(new ContextHallOfFame);
  // Games on this computer close the screen; LAN and internet games stay, with their messages and
  // Try again.
  if (gameType == NetRole::GAME_LOCAL || gameType == NetRole::GAME_DOUBLE) bFinished = true;
  if (bGameOver && server && (gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET)) {
    // This computer's client executed the game over first, right as the server sent it: were the
    // server to go now, the others could hear of it as a disconnection. It goes once they have
    // executed the game over and left.
    client.reset();
    secondClient.reset();
    serverLingerLeft = SERVER_LINGER_SECONDS;
    return;
  }
  reset();
}

// Keeps a host's server alive after a game over until its last node has left or the time is up,
// whichever is first. Try again ends the wait early, because start calls reset.
void ContextNetManager::tickServerLinger(double dt) {
  if (serverLingerLeft <= 0.0) return;
  serverLingerLeft -= dt;
  if (!server || server->countNodes() == 0 || serverLingerLeft <= 0.0) reset();
}

// Each click flag is cleared as it is read, so one click acts once. Cancel only marks the screen
// as finished; the roles are taken down in onDeactivate or the destructor.
void ContextNetManager::readButtons() {
  if (cancelButton->bClicked) {
    cancelButton->bClicked = false;
    bFinished = true;
  }
  if (tryAgainButton->bClicked) {
    tryAgainButton->bClicked = false;
    start();
  }
  if (startAnywayButton->bClicked) {
    startAnywayButton->bClicked = false;
    startHosting();
  }
}

// Decides between drawing the game and the menu, and whether the buttons are read. No client at
// all counts as not in game.
bool ContextNetManager::isClientInGame() const {
  return client && (client->gameType == NetRole::GAME_PLAYBACK || !client->nodes.empty());
}

// Both flags move together, so a button that is not shown is disabled as well.
void ContextNetManager::showButton(MenuItemButton& button, bool bShown) {
  button.bDisabled = !bShown;
  button.bHidden = !bShown;
}

void ContextNetManager::show(int textKey) { messageViewer->addMessage(text(textKey)); }

// ---- NetManagerHooks ----

void ContextNetManager::nudgeHeartbeat(double seconds) { link.delayHeartbeat(seconds); }

void ContextNetManager::addLogMessage(const UString& line) { messageViewer->addMessage(line); }

// A role may be using the link's own socket, so a master server datagram can arrive there during
// play; this passes it back to the link.
void ContextNetManager::onInGameMasterServerPacket(Packet& datagram) { link.onInGameMasterServerPacket(datagram); }

// ---- MasterServerLink::Owner ----

const NetHost* ContextNetManager::getHostedServer() const { return server.get(); }

// Lets the link start the countdown. onStateChange starts none for REGISTERING, and when this one
// runs out in that state, onTimeout leads to onRegistrationTimeout.
void ContextNetManager::startReplyTimeout(double seconds) { startTimeout(seconds); }
