#pragma once
// What the road scenes share: the hero's ship flying along a fixed curved path through open space,
// from off the screen to off the screen, past a prop that bobs (or spins) while the narrator and
// the hero talk. Each scene gives its path's control points, its prop and its script; the script
// moves the ship by easing `progress`, its share of the path, towards a new value at a rate (the
// share of the move done per second), and steers the ship's thrust. The scenes have no music of
// their own: the star map's plays on until their scripts fade it out.
//
//   const CutsceneRoad::ControlPoint POINTS[] = {{-1.3f, -0.5f, 100, 100}, ...};  // in W/2 and H/2
//   const CutsceneScript script(u"CutsceneMemories", {
//       CutsceneScript::everyFrame<&CutsceneRoad::followPath>(u"followPath"),
//       CutsceneRoad::progressTo<0.55f, 0.2f>(2.0),
//       CutsceneShipScene::thrustTo<CutsceneSpaceship::IDLE_THRUST>(6.0),
//       ...
//   });

#include <cstdint>
#include <span>

#include "effects/cutscene/CutsceneShipScene.h"
#include "render/BezierPath.h"
#include "render/InterpolatedValue.h"

class CutsceneRoad : public CutsceneShipScene {
 public:
  // A control point of the path: its place in halves of the screen's width and height, and its
  // tangent in world units.
  struct ControlPoint {
    float x, y;
    float tangentX, tangentY;
  };
  // The bobbing prop's height above and below its rest, in world units.
  static constexpr float BOB_HEIGHT = 4.0f;

  // The starfield, the ship (the speaker) and the prop with its skin, bobbing over the origin, on
  // the actor layer; the path through the points.
  CutsceneRoad(std::span<const ControlPoint> points, const UString& propSkin);
  ~CutsceneRoad() override;

  // --- the script's own actions ---
  // Every frame, first: the prop bobbing (or spinning, see propSpin), progress, and the ship placed
  // on the path and headed along it.
  void followPath(double total, double dt);
  // "skid" played at the right edge of the screen, panned fully right wherever the ship is, at the
  // frequency 1 + pitch.
  static void skid(float pitch);

  // --- the cues the road scripts share ---
  // progress → v at the rate, or at the rate it has when the rate is 0.
  template <float v, float rate = 0.0f>
  static CutsceneScript::Cue progressTo(double time) {
    return CutsceneScript::call(time, u"progressTo", [](ContextCutscene& s) { road(s).progress.setTarget(v, rate); });
  }
  // progress jumps to v.
  template <float v>
  static CutsceneScript::Cue progressJump(double time) {
    return CutsceneScript::call(time, u"progressJump", [](ContextCutscene& s) { road(s).progress.set(v); });
  }
  template <float pitch>
  static CutsceneScript::Cue skidAt(double time) {
    return CutsceneScript::call(time, u"skid", [](ContextCutscene&) { skid(pitch); });
  }

  // The ship's place on the path at a share of its length, and the path's heading there.
  Vector3f pointAt(float share, float* heading = nullptr) const;

  BezierPath path;
  Renderable* sign = nullptr;  // the prop, an actor of the actor layer
  // The ship's share of the path, eased in and out.
  InterpolatedValue progress{6, 1.0f, true, false};
  // Radians per second the prop turns by, standing still; 0: it bobs instead.
  float propSpin = 0.0f;

 private:
  static CutsceneRoad& road(ContextCutscene& scene) { return static_cast<CutsceneRoad&>(scene); }
};
