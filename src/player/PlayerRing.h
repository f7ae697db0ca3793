#pragma once
// The pulsing ring a ship wears for its first seconds in play: while it is attached the ship cannot
// be hit and does not collide. It pulses between radius 25v and 50 + 50v (v going 0 to 1 with
// period π/4 s) and, in its last π/8 s, bursts outward to radius 850 as it fades. Each player's
// ring shows that player's frame of "ring". The server's copy is hidden and deletes the ring when
// its time is up.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "player/Addon.h"

class Packet;
class SegmentedQuad;

class PlayerRing : public Addon {
  XAF_DECLARE_CLASS(PlayerRing)

 public:
  // The ring's segments (half on low detail) and how often its texture goes round it.
  static constexpr std::int32_t SEGMENTS = 64;
  static constexpr std::int32_t LOW_DETAIL_SEGMENTS = 32;
  static constexpr float TEXTURE_REPEATS = 6.0f;
  // The last stretch of the ring's time, in which it bursts and fades: π/8 s.
  static constexpr double BURST_TIME = 0.39269909262657166;

  // A shield drawn over the hull; its own ring mesh, textured with "ring:0".
  PlayerRing();
  ~PlayerRing() override = default;

  // --- operations replaced ---
  // The time runs down (the server deletes the ring at 0); clients lay the ring out round the ship.
  void tick(double time, double dt) override;
  // GameObject's fields, then timeLeft as a 16-bit float.
  void serializeFields(Packet& packet) override;
  // The owner's frame of "ring" (the player ID modulo the frames), repeated round the ring.
  void netPostReplicate() override;

  // --- remote call, server and clients ---
  void construct(XafBase* newOwner, float duration);
  // The owner and the time; the server's copy is hidden.
  void local_construct(XafBase* newOwner, double duration);

  // --- fields, in their documented order ---
  double timeLeft = 0.0;  // seconds until the ring ends

  SegmentedQuad* ring;  // the skin, owned by the ring
};
