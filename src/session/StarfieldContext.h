#pragma once
// The moving star background behind the game, the controller's first child. The stars never move:
// the context moves its camera up through a repeating star image, so they stream down the screen.
// How fast, and whether a second "hyperspace" image is faded in over the first, the server sets
// with setSpeed at the start of every wave and around the jump between planets; every change
// takes 4 seconds.
//
// All movement happens on client roles. The server keeps its copy as part of the controller's
// replicated tree, but it never moves and never gets the hyperspace layer. The layers are this
// machine's own objects, neither registered nor replicated, and so are the context's own fields: a
// client that joins starts still and moves from the next setSpeed on.

#include "render/ContextBlender.h"
#include "render/InterpolatedValue.h"
#include "render/InterpolatedVector.h"

class Renderable;

class StarfieldContext : public ContextBlender {
  XAF_DECLARE_CLASS(StarfieldContext)

 public:
  // The home y wraps back by this much once it is above it.
  static constexpr float WRAP_HEIGHT = 762.0f;
  // The colour that covers the view in place of the stars while debug access is open and F3 is
  // not held.
  static constexpr std::uint32_t DEBUG_FILL = 0x800000ffu;

  // The camera at (0, 0, -W/2) and at home there; the base layer; on a client built at High detail
  // or more, the hyperspace layer too, at alpha 0.
  StarfieldContext();
  ~StarfieldContext() override;

  // --- sender and body ---
  // Server: the camera's speed (z does not travel: it arrives as 0) and the hyperspace fade.
  void setSpeed(const Vector3f& newVelocity, bool bHyperspace);
  // setSpeed on a controller's starfield. A context that is no starfield (only a peer's
  // controller could lack its own) skips the change with a console line.
  static void setSpeedOf(ContextBlender* starfield, const Vector3f& newVelocity, bool bHyperspace);
  // Client: the speed and the hyperspace amount start over from where they are, each reaching its
  // target 4 seconds later.
  void local_setSpeed(const Vector3f& newVelocity, bool bHyperspace);

  // --- Context hooks ---
  // The layers; on a client the speed, the hyperspace alpha and the camera's home move on.
  void tickContents(double time, double dt) override;
  // The layers, or the debug fill over the view at depth 0 on a client with debug access open
  // while F3 is not held.
  void renderContents() override;

  // --- fields, in their documented order ---
  InterpolatedValue hyperspaceAmount;     // 0 to 1
  Renderable* hyperspaceLayer = nullptr;  // a child, when it exists
  InterpolatedVector velocity;            // game units per second
};
