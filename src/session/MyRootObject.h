#pragma once
// The root of a session's replicated world (UID 1 in every role). It owns the player list and the
// game controller, the open in-game overlay and the saved games a solo game resumes from. On the
// server it takes the decisions about players: it creates a record when a player connects and
// deletes it when the player leaves, hands out the lowest free player ID, and reseeds every
// machine's shared generator on each join. Every machine ticks and draws it.

#include <array>
#include <cstdint>
#include <memory>

#include "core/Packet.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/WatchedPointer.h"
#include "player/SessionRoot.h"

class Context;
class GameController;
class PlayerInfo;

class MyRootObject : public SessionRoot {
  XAF_DECLARE_CLASS(MyRootObject)

 public:
  // The kinds of saved game, in the order a solo game looks for them.
  static constexpr std::int32_t SAVEGAME_WAVE = 0;
  static constexpr std::int32_t SAVEGAME_PLANET = 1;
  static constexpr std::int32_t SAVEGAME_KINDS = 2;
  // The player IDs a session can hand out.
  static constexpr std::int32_t MAX_PLAYER_IDS = 16;
  // The longest system message on the wire, in characters.
  static constexpr std::int32_t MAX_MESSAGE_LENGTH = 256;
  // The front end's classes that the root makes through the class registry: the pause menu and
  // the chat entry. The chat entry takes the one ID of the game's class list that no other class
  // has: another would put a class into the class array that a peer's lacks, and move the index
  // of every class after it.
  static constexpr std::uint32_t PAUSE_MENU_CLASS_ID = 0x058a88f5;
  static constexpr std::uint32_t CHAT_ENTRY_CLASS_ID = 0xf1eb74ff;
  // The base of the in-game overlays (the pause menu, the story stack), a later folder's class.
  static constexpr std::uint32_t OVERLAY_CLASS_ID = 0x7ecaa5e7;

  MyRootObject() = default;
  // Net-deletes the open overlay, then the root's own part.
  ~MyRootObject() override;

  // --- XafBase operations ---
  // Clients of network games: a chat entry opened by the chat key's release, closed once
  // finished; an open chat entry runs. Then, with an overlay open, only the player list (the game
  // stands still, the controls flow), otherwise the whole world. Last, on the server, the first
  // player's pause key opens the pause menu.
  void tick(double time, double dt) override;
  // The overlay instead of the world while one is open (nothing on the second local player's
  // role), otherwise the world; then an open chat entry.
  void render() override;
  // The child list, gameController, playerInfoList, contextOverlay, then the role's UID counter.
  // The controller and the player list are pinned: a peer names them once and never others. A
  // peer's copy keeps the open overlay; with none open it may name one (mayOpenFromPeer) or none:
  // a machine that joins while the pause menu is open activates it on its first tick, as the open
  // call does everywhere else, so that it shows and works there as on the others.
  void serializeFields(Packet& packet) override;
  // The watch on the open overlay lost its object (deleted by whatever path): contextOverlay is
  // cleared with it, and the root goes on without an overlay.
  bool onEvent(ObjectEvent* event) override;
  // RootObject's, then "gameController", "playerInfoList" and "contextOverlay".
  void addPropertiesTo(PropertyContainer* container) override;

  // --- RootObject operations (server) ---
  // The player list first, so every record ticks before the controller; a solo game's saved game;
  // then the game controller.
  void start() override;
  // A record for the new player with the lowest free ID, the join line everywhere, a new seed.
  void server_playerConnected(Node& node) override;
  // The leave line everywhere, then the record goes on every machine (its ship with it).
  void server_playerDisconnected(Node& node) override;
  // Not the player list: a record goes alone, with its player.
  bool mayPeerDeleteChildrenOf(const XafBase& target) const override { return &target != playerInfoList; }

  // --- SessionRoot ---
  XafBase* getPlayerList() const override { return playerInfoList; }
  GameControllerInterface* getGameController() const override;
  std::int32_t countPlayers() const override;
  PlayerRecord* findRandomPlayerInfo_local() override;

  // --- finding players ---
  // The first record of the list (deleted ones skipped) with the host ID; null when none.
  PlayerInfo* findPlayerInfoByHostID(std::int32_t hostID) const;
  // Client roles: this machine's player.
  PlayerInfo* findLocalPlayerInfo() const;
  // Solo games: the one player.
  PlayerInfo* findSoloPlayerInfo() const;
  // Server: the lowest ID no player of the list has.
  std::int32_t getAvailablePlayerID() const;

  // --- calls ---
  // A line in each client's message log, with a beep when asked (body on clients only).
  void addSystemMessage(bool bBeep, const UString& text);
  void setContextOverlay(Context* overlay);
  void closeContextOverlay();
  // Any machine may ask; the server closes the overlay if it is still the open one.
  void requestCloseContextOverlay(std::int32_t overlayUID);

  // --- bodies ---
  void local_addSystemMessage(const UString& text, bool bBeep);
  void local_setContextOverlay(Context* overlay);
  void local_closeContextOverlay();
  void local_requestCloseContextOverlay(std::int32_t overlayUID);

  // Whether a peer may name the object as the overlay to open: none is open, and the object is an
  // in-game overlay (a ContextOverlay or a StoryOverlay) that is no part of the session's frame and
  // in no child list. The open call and a copy of the root ask it.
  bool mayOpenFromPeer(const XafBase* object) const;

  // --- fields, in their documented order ---
  XafBase* playerInfoList = nullptr;  // children: the PlayerInfo records in joining order
  GameController* gameController = nullptr;
  // Server, solo games: the saved game of each kind read at start; at most one is set.
  std::array<std::unique_ptr<Packet>, SAVEGAME_KINDS> savedGames;
  // The open in-game overlay, or null; not a child. Set only through holdOverlay, which watches it:
  // it is null again the moment the overlay is deleted, by whatever path.
  Context* contextOverlay = nullptr;
  Context* chatEntry = nullptr;  // client, network games: the open chat entry; owned, not a child

 private:
  // Makes the overlay (or none) the open one: the one open before is released, the new one watched
  // and pinned while it is open (XafBase::bPinned), so that no peer's call destroys it or takes it
  // along; only the close call deletes it.
  void holdOverlay(Context* overlay);
  // Server: the first player in list order whose controls bring a pause key opens the pause menu,
  // unless an overlay is open.
  void openPauseMenuOnKey();

  // Client side: fades any screen transition away and activates the overlay for the first time.
  void activateOverlay(Context& overlay);

  // The UID of an overlay that a copy of the root named as open when this machine joined, and that
  // this machine has not yet looked at (0 for none): the open call that activates an overlay ran
  // before the machine came.
  std::int32_t joinedOverlayUID = 0;
  // Watches contextOverlay (onEvent).
  WatchedPointerTo<Context> overlayWatch{this};
};
