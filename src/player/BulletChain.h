#pragma once
// The base of the chain shots, the lightning bolt and the plasma beam: persistent shots that stand
// at their muzzle offsets as children of a chain weapon and, while fire is held, lock onto the
// nearest enemy circle inside a cone and hit it each time the weapon strikes. On clients an active
// chain draws a continuous strip from the muzzle to its target (or straight up the screen) with a
// flare at each end, and loops a sound: its hit sound while locked, its miss sound otherwise.
//
// The server drives both states through remote calls: setActive on the fire edges (the weapon's
// start and stop calls), setTarget whenever a strike finds another circle, or none.
//
// The class is an abstract base: it has no registered class of its own, and its calls name their
// target as a persistent shot that must be a chain shot.

#include <cstdint>
#include <memory>

#include "core/UColor.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "player/BulletPersistent.h"
#include "player/CollisionCircle.h"
#include "render/InterpolatedValue.h"

class ChainStrip;
class Packet;
class Renderable;
class ShotSoundEmitter;
class Sound;

class BulletChain : public BulletPersistent {
 public:
  // The look and sound of a chain class.
  struct Look {
    ChainStrip* (*makeBolt)();  // the strip, through the effects seam
    const char16_t* flareSkin;
    UColor flareColour;
    const char16_t* missSound;
    const char16_t* hitSound;
  };
  // How far the debug cone's corners reach from its apex, in units.
  static constexpr float DEBUG_CONE_LENGTH = 400.0f;
  // The engine debug bit that shows the cone.
  static constexpr std::int32_t DEBUG_CONE_BIT = 0x100;
  // Seconds over which a stopped loop fades out.
  static constexpr double SOUND_FADE = 0.25;

  // Not destroyed by hits, damage 1 of no type until a subclass sets its own. In a client-side
  // section: the strip and the two flares of the look as hidden children, the voice and the two
  // sounds.
  explicit BulletChain(const Look& look);
  // The voice fades out over a quarter second while a role exists.
  ~BulletChain() override;

  // --- operations replaced ---
  // The bend moves on; on clients the strip, the flares and the voice follow the ship and the
  // target; then the state clock and the children.
  void tick(double time, double dt) override;
  // The children (the strip and flares); on clients with the debug bit, the search cone.
  void render() override;
  // GameObject's fields, aimAngle and coneAngle (16-bit floats), bActive (bit), damage (signed
  // varint), widthFactor (16-bit float).
  void serializeFields(Packet& packet) override;
  // The shot base's hit, then on clients at high detail a glint burst at the position.
  void onHit(CollisionCircle* circle, Vector3f position) override;

  // --- the appended virtual operation ---
  // Server: the nearest eligible enemy circle in the cone, by squared centre distance, is hit at
  // its edge when the edge is nearer than the top of the view; a change of that target (none
  // included) is sent with setTarget; one more shot fired in the wave's statistics.
  virtual void strike();

  // --- remote calls on every machine ---
  void construct(XafBase* newOwner, const Vector3f& muzzle, float newAimAngle, float newConeAngle,
                 std::int32_t newDamage, float newWidthFactor);
  void setActive(bool flag);
  void setTarget(CollisionCircle* circle);
  // Bodies.
  void local_construct(XafBase* newOwner, const Vector3f& muzzle, float newAimAngle, float newConeAngle,
                       std::int32_t newDamage, float newWidthFactor);
  // Stores the flag; off drops the target. On clients: off fades the loop out, on starts the miss
  // sound.
  void local_setActive(bool flag);
  // Stores the target and makes the shot active; on clients starts the hit sound, or the miss
  // sound without a target.
  void local_setTarget(CollisionCircle* circle);

  // --- other operations ---
  // The pitch offset of the loops: widthFactor × 0.3 − 0.15.
  float getSoundPitch() const;

  // --- fields, in their documented order ---
  Renderable* bolt = nullptr;                      // child, clients only: the strip from the muzzle
  Renderable* startFlare = nullptr;                // child, clients only: at the muzzle
  Renderable* endFlare = nullptr;                  // child, clients only: at the target
  Sound* missSound = nullptr;                      // clients only: looped while there is no target
  Sound* hitSound = nullptr;                       // clients only: looped while a target is locked
  float widthFactor = 1.0f;                        // size of the visuals and pitch of the sounds
  InterpolatedValue bend{1, 20.0f, true, false};   // sideways bend of the strip
  WatchedPointerTo<CollisionCircle> target{this};  // the locked enemy circle
  std::unique_ptr<ShotSoundEmitter> sound;         // clients only: the looping voice
  float aimAngle = 0.0f;                           // direction of the search cone, radians
  float coneAngle = 0.0f;                          // full opening of the search cone, radians
  bool bActive = false;                            // fire is held: the chain is drawn and may lock a target

 private:
  ChainStrip& strip() const;
  // Clients: the strip and flares of this frame, f the flicker of the flares.
  void placeVisuals(const PlayerObject& ship, float flicker);
  // Clients: a new bend target once the last one is reached, to the side of the muzzle.
  void pickBendTarget();
};
