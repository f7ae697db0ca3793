#pragma once
// The game controller as the game objects see it: the wave and planet counters, the difficulty,
// the play area, the layers that hold the live objects, the two lists of collision circles and the
// three statistics records. The session's GameController derives from it; game code reaches the
// current role's controller through GC:
//
//   GC->waveStats.shotsFired += 1;
//   GC->playerShotLayer->rpcAddChild(shot);

#include <array>
#include <cstdint>

#include "player/Stats.h"
#include "render/Context.h"

class ContextBlender;

class GameSession : public Context {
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

  // Null layers, cleared statistics, the play area from the logical screen, ten waves per planet
  // but one on planet 0.
  GameSession();

  // --- fields, in their documented order ---
  Context* starfield = nullptr;  // behind the world
  ContextBlender* worldContext = nullptr;  // the world; its children are the eight layers
  Context* hud = nullptr;  // in front of the world
  XafBase* enemyShotLayer = nullptr;
  XafBase* pickupLayer = nullptr;
  XafBase* backEffectLayer = nullptr;  // effects behind the enemies
  XafBase* enemyLayer = nullptr;  // the wave's groups and enemies; the wave ends when it is empty
  XafBase* playerShotLayer = nullptr;
  XafBase* weaponEffectLayer = nullptr;
  XafBase* playerLayer = nullptr;  // the ships
  XafBase* effectLayer = nullptr;  // in front of everything
  // Each machine's own lists of ObjectRefNodes, one per collision circle.
  XafBase enemyCircles;
  XafBase playerCircles;
  Stats waveStats;  // game code counts here
  Stats planetStats;
  Stats gameStats;
  std::int32_t wave = 0;  // 0 to 120
  std::int32_t planet = 0;  // 0 to 12
  std::int32_t waveInPlanet = 0;
  std::int32_t difficulty = 0;  // 0 to 2
  float waveProgress = 0.0f;  // wave over [0, 120], clamped to [0, 1]
  float planetProgress = 0.0f;  // planet over [1, 12], clamped to [0, 1]
  std::int32_t music = 0;
  std::int32_t taintCount = 0;  // results are void while not 0
  std::array<std::int32_t, PLANET_COUNT> wavesPerPlanet{};
  PlayArea playArea;
};

// GC: the current role's game controller, as game code reads it (GC->difficulty). Using it with no
// role current, or before the role's root has a controller, is the program's own fault.
struct GameSessionAccess {
  GameSession* operator->() const { return get(); }
  operator GameSession*() const { return get(); }
  static GameSession* get();
  // Null where get fails.
  static GameSession* find();
};
inline constexpr GameSessionAccess GC{};
