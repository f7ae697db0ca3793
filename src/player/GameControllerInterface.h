#pragma once
// Interface for a later folder: session/GameController implements it.
// The game controller as the game objects see it: the wave and planet counters, the difficulty,
// the play area, the layers that hold the live objects, the two lists of collision circles and the
// three statistics records. The session's GameController derives from it; game code reaches the
// current role's controller through GC:
//
//   GC->waveStats.shotsFired += 1;
//   GC->playerShotLayer->rpcAddChild(shot);
//   GC->shakeScreen(0.05f, 1.5f);
//
// The commands below are remote calls of the controller: called in server-side code they travel
// to the machines that run them; called inside a body that already runs on every machine they run
// here only. No client may call them.

#include <array>
#include <cstdint>

#include "core/UString.h"
#include "core/Vector3f.h"
#include "player/CircleGrid.h"
#include "player/Stats.h"
#include "render/Context.h"

class ContextBlender;
class GameObject;

class GameControllerInterface : public Context {
 public:
  // The rectangle the ships fly in, in world units (origin at the screen centre, y up).
  struct PlayArea {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };
  static constexpr int PLANET_COUNT = 13;
  // The state in which a wave runs.
  static constexpr std::int32_t STATE_WAVE_RUNNING = 7;
  // The waves of each planet, planet 0 (the prologue) first: 121 in all.
  static constexpr std::array<std::int32_t, PLANET_COUNT> WAVES_PER_PLANET = {1,  10, 10, 10, 10, 10, 10,
                                                                              10, 10, 10, 10, 10, 10};

  // The HUD's message lines, by the numbers the commands address them with.
  enum MessengerNumber : std::int32_t {
    MESSENGER_HEADER = 1,    // above the title: the wave number, "en route", ...
    MESSENGER_TITLE = 2,     // the big title line
    MESSENGER_SUBTITLE = 3,  // below the title
    MESSENGER_HINT = 8,      // first hint line
    MESSENGER_HINT2 = 9,     // second hint line, the chat hint
  };
  // The streamed music, 0 for none.
  enum MusicNumber : std::int32_t {
    MUSIC_NONE = 0,
    MUSIC_GAME1 = 1,
    MUSIC_GAME2 = 2,
    MUSIC_GAME3 = 3,
    MUSIC_BOSS_FIGHT = 4,
    MUSIC_YOLK = 5,
    MUSIC_WIN = 6,
    MUSIC_THEME = 7,
  };

  // Null layers, cleared statistics, the play area from the logical screen, WAVES_PER_PLANET.
  GameControllerInterface();

  // --- the controller's commands ---
  // Clients: shows the text of the key textId in each machine's own language (the text given when
  // textId is 0 or less) on the messenger for that many seconds. An unknown messenger is fatal.
  virtual void setMessage(std::int32_t messenger, std::int32_t textId, double seconds, const UString& text) = 0;
  // setMessage on the one machine whose connection has the host ID.
  virtual void setPlayerMessage(std::int32_t hostID, std::int32_t messenger, std::int32_t textId, double seconds,
                                const UString& text) = 0;
  // Server and clients: every enemy whose circles are listed takes the damage once, through its
  // first enabled circle; invulnerable enemies are skipped.
  virtual void damageAllEnemies(GameObject* source, std::int32_t damage, std::int32_t damageType,
                                const Vector3f& position) = 0;
  // Server and clients: the music number; the music that plays already is never restarted.
  virtual void setMusic(std::int32_t music) = 0;
  // Server and clients: the music fades to silence over the seconds; no music number.
  virtual void fadeOutMusic(float seconds) = 0;
  // Clients: the starfield's and the world's cameras roll, dying away over the duration; a new
  // shake replaces a running one.
  virtual void shakeScreen(float amplitude, float duration) = 0;
  // Clients: a ring of scrolling text around a safe or a dangerous zone, behind the enemies.
  virtual void showWarningStrip(const Vector3f& position, float radius, bool bSafe) = 0;

  // The starfield's speed value: how far its hyperspace is faded in, 0 to 1 (the ships' exhausts
  // grow with it).
  virtual float getStarfieldSpeed() const = 0;

  // --- the wave builder that game code calls ---
  // In a body that runs on every machine: a formation of count kamikaze chickens that wait just
  // outside the screen, at most active of them in play at a time, each at a point drawn from the
  // shared generator. Sends no message and reads no state; the caller adds the formation where it
  // belongs. It is the enemies' GroupFirstN, named here by the base this folder knows.
  virtual GameObject* createKamikazePublic(std::int32_t count, std::int32_t active) = 0;

  // --- fields, in their documented order ---
  ContextBlender* starfield = nullptr;     // behind the world
  ContextBlender* worldContext = nullptr;  // the world; its children are the eight layers
  Context* hud = nullptr;                  // in front of the world
  XafBase* enemyShotLayer = nullptr;
  XafBase* pickupLayer = nullptr;
  XafBase* backEffectLayer = nullptr;  // effects behind the enemies
  XafBase* enemyLayer = nullptr;       // the wave's groups and enemies; the wave ends when it is empty
  XafBase* playerShotLayer = nullptr;
  XafBase* weaponEffectLayer = nullptr;
  XafBase* playerLayer = nullptr;  // the ships
  XafBase* effectLayer = nullptr;  // in front of everything
  // Each machine's own lists of ObjectRefNodes, one per collision circle.
  XafBase enemyCircles;
  XafBase playerCircles;
  CircleGrid enemyCircleGrid;  // the shots' point tests against enemyCircles
  Stats waveStats;             // game code counts here
  Stats planetStats;
  Stats gameStats;
  std::int32_t wave = 0;    // 0 to 120
  std::int32_t planet = 0;  // 0 to 12
  std::int32_t waveInPlanet = 0;
  std::int32_t difficulty = 0;  // 0 to 2
  float waveProgress = 0.0f;    // wave over [0, 120], clamped to [0, 1]
  float planetProgress = 0.0f;  // planet over [1, 12], clamped to [0, 1]
  std::int32_t music = 0;
  std::int32_t taintCount = 0;  // results are void while not 0
  std::array<std::int32_t, PLANET_COUNT> wavesPerPlanet{};
  PlayArea playArea;
  // This machine's world ticks so far, counted before each tick's layers: an enemy can tell whether
  // it has had its tick in the current frame.
  std::int32_t worldTicks = 0;
};

// GC: the current role's game controller, as game code reads it (GC->difficulty). Using it with no
// role current, or before the role's root has a controller, is the program's own fault.
struct GameControllerAccess {
  GameControllerInterface* operator->() const { return get(); }
  operator GameControllerInterface*() const { return get(); }
  static GameControllerInterface* get();
  // Null where get fails.
  static GameControllerInterface* find();
};
inline constexpr GameControllerAccess GC{};

// Whether there is a session, as a remote call's target check (TargetWhere) when its body reads
// the controller: the target itself may be anything.
inline bool isInSession(const XafBase& /*target*/) { return GameControllerAccess::find() != nullptr; }
