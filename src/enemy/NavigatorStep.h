#pragma once
// One movement step of a Navigator: a child of the Navigator while queued, a child of its doneSteps
// once finished. Only the first queued step is ticked, by the Navigator; the tick at which progress
// is still exactly 0 is the step's first. A step produces a position (in the Navigator's local
// frame), a heading and a parent weight; the server treats it as finished at progress 1 or more.
// This base step moves nothing: it only takes its start and target weights on its first tick.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"

class Navigator;

class NavigatorStep : public XafBase {
  XAF_DECLARE_CLASS(NavigatorStep)

 public:
  NavigatorStep() = default;

  // --- operations replaced ---
  // The first-tick weight rule; a step ticked anywhere but in a Navigator does nothing. Steps
  // never tick their children.
  void tick(double time, double dt) override;
  // The base fields, position x and y (z reads as 0 on both ends), then heading, startWeight,
  // targetWeight, weight and progress, all 16-bit floats.
  void serializeFields(Packet& packet) override;

  // --- remote call on every machine ---
  void setProgress(float value);
  void local_setProgress(float value) { progress = value; }

  // The Navigator whose queue or finished steps hold the step; null elsewhere.
  Navigator* getNavigator() const;
  // The weight the step has at a fraction of its way.
  float weightAt(float fraction) const { return startWeight + fraction * (targetWeight - startWeight); }

  // --- fields, in their documented order ---
  Vector3f position;
  float heading = 0.0f;  // radians
  float progress = 0.0f;
  float weight = 0.0f;
  // The Navigator's parentWeight when the step started.
  float startWeight = 0.0f;
  // The parent weight at the end of the step; negative keeps the start weight.
  float targetWeight = -1.0f;

 protected:
  // On the first tick (progress exactly 0): startWeight from the Navigator, and a negative
  // targetWeight replaced by it.
  void takeStartWeight(const Navigator& navigator);
};
