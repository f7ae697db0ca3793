#pragma once
// The eye of a context. It looks along +z from position towards target; at depth 0 the default
// camera shows the logical screen with one world unit on one screen unit, the origin at the
// screen's centre, x to the right and y upwards (a horizontal field of view of 90 degrees).
//
// Each tick places eye and look: position and target shifted by the texel alignment, so that
// texels meet pixels as the device's pixel centres expect, and cut to whole units first with
// bPixelSnap. Its render sets the device's projection and view; a camera that has never ticked
// (a context drawn before its first update, as a game that a player joins while it is paused)
// places them first, so that it shows what its position and target see.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"
#include "render/WorldRect.h"

class Camera : public XafBase {
  XAF_DECLARE_CLASS(Camera)

 public:
  // At (0, 0, -W/2) looking at the origin, W the logical screen width; the aspect is the logical
  // screen's height over its width.
  Camera();
  ~Camera() override;

  // --- virtual operations ---
  // Places eye and look (time and dt are not used); children are not ticked.
  void tick(double time, double dt) override;
  // Sets the device's projection and view; draws nothing.
  void render() override;
  // The context's placement step after its contents ticked; nothing here.
  virtual void postTick(double time, double dt);

  // --- queries ---
  // The rectangle seen at a depth: with d = depth - position.z, x from position.x - d to
  // position.x + d, y from position.y - d × aspect to position.y + d × aspect.
  WorldRect getViewRect(float depth) const;

  // The logical screen's width in screen units (the graphics service's, 800 without one).
  static float getDesignWidth();

  Vector3f position;
  Vector3f target;
  float aspect;
  float roll = 0.0f;  // radians about the view axis
  bool bPixelSnap = true;
  Vector3f eye;
  Vector3f look;

 protected:
  bool bEyePlaced = false;  // eye and look have been placed at least once
  // eye and look from position and target, plus the texel offset; with bSnap, x and y of both
  // are first cut toward zero to whole units.
  void placeEye(bool bSnap);
};
