#pragma once
// The screen that starts every game and stays on the stack while it runs. It creates the game's
// network roles for the game type, reports each step in a message log with a bar for the step's
// time limit, ticks and draws the roles during play, and when the game ends shows why, with Try
// again. Solo and two-player games close at the end (a solo game that ended in game over leaves
// the hall of fame on screen); a playback stays with Try again.
//
//   Context* netManager = ScreenRegistry::createNetManager(NetRole::GAME_DOUBLE, false, false);
//   gameGlobal()->netManager = netManager;   // the roles reach the screen through it
//   global->contextManager->push(netManager);
//
// Game types: 0 solo (a server for one player and a client, on this computer), 1 two players on one
// computer (a server for two and two clients), 4 the playback of the session recording (one
// client). Every other game records what this computer's (first) client receives into the session
// recording, "crash.<game>.net" in the user data folder: the last game played is the one the
// playback shows and the one a crash report sends. The roles of a game on this computer meet over
// "localhost" connections, which the network module carries on its in-memory link when it
// emulates localhost.
//
// Game type 2, a LAN game: a client broadcasts its connect on the LAN port; when no server answers
// within 5 s this computer becomes the server for four on that port and waits, without a limit
// and with Try again, for a remote client, whose arrival creates the local client. Game type 3, an
// Internet game: the screen registers with the master server (three attempts of 3 s), waits for a
// match (after 10 s it offers Start anyway and waits on), then hosts the match on its
// master-server socket or joins the matched host through it.
//
// States (NetManagerState), each entered at once: REGISTERING, WAITING_FOR_MATCH,
// WAITING_FOR_REMOTE_CLIENT, WAITING_FOR_HOST (3 s before joining a matched host),
// CREATING_LOCAL_CLIENT, WAITING_FOR_LOCAL_CLIENT (5 s for the local client to connect), PLAY
// (the roles are drawn instead of the menu; the client's quit reason ends it), STOP (the reason,
// Try again, the stop actions). The master-server traffic goes through the screen's
// MasterServerLink.

#include <cstdint>
#include <memory>

#include "career/MasterServerLink.h"
#include "career/NetManagerHooks.h"
#include "career/NetManagerState.h"
#include "core/NetAddress.h"
#include "frontend/ContextMenu.h"

class GameClient;
class GameServer;
class MenuItemButton;
class MessageViewer;
class NetConnection;
class PercentageBar;
class WorldMap;
class XafNetwork;

class ContextNetManager : public ContextMenu, public NetManagerHooks, public MasterServerLink::Owner {
 public:
  // The role arguments every game on this screen uses.
  static constexpr std::int32_t SOLO_PLAYERS = 1;
  static constexpr std::int32_t DOUBLE_PLAYERS = 2;
  // Time limits of the steps, in seconds of the screen's clock.
  static constexpr double LOCAL_CLIENT_TIMEOUT = 5.0;
  static constexpr double REMOTE_CLIENT_TIMEOUT = 5.0;
  static constexpr double HOST_DELAY = 3.0;
  // After a network game's game over the server here goes on until every remote player has left,
  // at most this long: each of them then executes the game over before the server goes.
  static constexpr double SERVER_LINGER_SECONDS = 5.0;
  static constexpr double MATCH_TIMEOUT = 10.0;
  // Registration attempts without a reply before the screen gives up.
  static constexpr std::int32_t REGISTRATION_ATTEMPTS = 3;
  // The LAN game: its port, the players of the server a LAN game falls back to, and where it
  // broadcasts.
  static constexpr std::uint16_t LAN_PORT = 23006;
  static constexpr std::int32_t LAN_PLAYERS = 4;
  struct LanSettings {
    std::uint16_t port = LAN_PORT;
    std::uint32_t broadcastTarget = NetAddress::BROADCAST;
  };
  // What each new screen takes as its `lan` (a test sets a free port and the loopback broadcast).
  static LanSettings lanDefaults;
  // The world map of a match: position, scale and the pushpin's skin.
  static constexpr float WORLD_MAP_Y = -140.0f;
  static constexpr float WORLD_MAP_SCALE = 0.25f;
  static constexpr std::int32_t WORLD_MAP_PIN_SKIN = 1;

  // Logs the start, builds the log, the buttons and the bar, clears the highlighted high score and
  // starts the game. The roles live on the engine's network module.
  ContextNetManager(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch);
  // Resets (the roles go), then lets go of the game globals' pointer.
  ~ContextNetManager() override;

  // --- the game ---
  // Begins a game of gameType from scratch (Try again calls it too).
  void start();
  // Deletes the world map, the roles (client, second client, server) and the master-server socket;
  // unregisters an Internet game first. Ends a lingering server.
  void reset();

  // --- Context operations replaced ---
  // The first time, the playing music fades out over a second and stops being current; every
  // time, the engine ticks while paused exactly for LAN and Internet games.
  void onActivate(bool bFirst) override;
  // Leaving for good brings back the menu music, unless it plays already.
  void onDeactivate(bool bFinal) override;
  // The server, the pointer and navigation flags, the menu outside PLAY, the clients, the time
  // limit, the state's work, then the buttons while no local client plays.
  void tickContents(double time, double dt) override;
  // The server; then, unless finished, the clients in play or else the menu.
  void renderContents() override;
  // The log line, the limit and the buttons cleared, then the new state's entry action.
  void onStateChange() override;

  // --- NetManagerHooks ---
  void nudgeHeartbeat(double seconds) override;
  void addLogMessage(const UString& text) override;
  void onInGameMasterServerPacket(Packet& datagram) override;

  // --- MasterServerLink::Owner ---
  const NetHost* getHostedServer() const override;
  void startReplyTimeout(double seconds) override;

  // --- fields, in their documented order ---
  std::int32_t gameType;
  bool bFriendsGame;
  bool bDoNotMatch;
  MessageViewer* messageViewer;       // a child
  PercentageBar* percentageBar;       // a child
  MenuItemButton* cancelButton;       // a child
  MenuItemButton* tryAgainButton;     // a child
  MenuItemButton* startAnywayButton;  // a child
  WorldMap* worldMap = nullptr;       // a child from a match on
  // The master-server socket, the heartbeat schedule and the datagrams of an Internet game.
  MasterServerLink link;
  std::unique_ptr<GameServer> server;
  std::unique_ptr<GameClient> client;
  std::unique_ptr<GameClient> secondClient;  // the second player of a two-player game
  NetAddress peerAddress;
  bool bHostHere = false;
  double timeoutLeft = 0.0;
  double timeoutLength = 0.0;
  std::int32_t attemptCount = 0;
  LanSettings lan = lanDefaults;
  // Above 0 while the server here outlasts its game over (SERVER_LINGER_SECONDS): what is left.
  double serverLingerLeft = 0.0;

 private:
  // Solo: a server for one player and its client, joined over localhost.
  void startLocalGame();
  // Two players on one computer: a server for two and both clients, joined over localhost.
  void startDoubleGame();
  // The playback of the session recording on one client.
  void startPlayback();
  // Hosts the game here on the master-server socket, then creates the local client.
  void startHosting();
  // The local client of a network game: towards the server here on a connection of its own, or
  // towards the peer on the master-server socket.
  void createLocalClient();
  // A client role of the game type on a new "localhost" connection of its own, started towards
  // the server's port.
  std::unique_ptr<GameClient> makeLocalClient(bool bSecond);
  // The client records the session once it connects.
  static void recordSession(GameClient& recorded);
  // A new connection bound to the address, for a role that owns it.
  NetConnection* makeConnection(const NetAddress& local);

  // No LAN server answered: this computer serves the LAN game on its port, or stops with the
  // failure when the port cannot be had.
  void becomeLanServer();
  // Registering: one datagram from the master server, if one waits.
  void receiveRegistration();
  // Waiting for a match: one datagram from the master server, if one waits, then the heartbeat.
  void receiveMatch();
  // A match notice: the peer on the world map, the probe, then hosting or waiting for the host.
  void onMatched(const MasterServerLink::Received& match);
  // A registration attempt went unanswered: another, or after the last the advice and STOP.
  void onRegistrationTimeout();
  // The local client is playing: connected to its server, or playing the recording back.
  bool isClientInGame() const;
  // The time limit ran out: the state's action.
  void onTimeout();
  // Starts the state's time limit and shows the bar.
  void startTimeout(double seconds);
  // The stop actions: Try again, the overlay cleared, the hall of fame after a solo game over,
  // closing for games on this computer, and the reset (after a network game's game over the
  // clients go at once and the server lingers).
  void stop();
  // Counts down a lingering server; the reset once its remote players have left or the time is up.
  void tickServerLinger(double dt);
  // Reads and clears the buttons' clicks.
  void readButtons();
  void showButton(MenuItemButton& button, bool bShown);
  void show(int textKey);

  XafNetwork& network;
};
