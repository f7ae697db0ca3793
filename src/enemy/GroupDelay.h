#pragma once
// A formation whose waiting members enter one by one: the first after a delay, each further one
// after a random pause between two bounds, measured from the tick of the previous release.

#include "core/RuntimeClass.h"
#include "enemy/WaitingGroup.h"

class GroupDelay : public WaitingGroup {
  XAF_DECLARE_CLASS(GroupDelay)

 public:
  // Server side: the countdown and its releases; then the group's tick.
  void tick(double time, double dt) override;

  // --- remote calls on every machine ---
  // The three values travel as 16-bit floats; the sender keeps them in single precision.
  void construct(double firstDelay, double pauseMin, double pauseMax);
  // The member waits, invulnerable, until its release.
  void addWaitingMember(Enemy* member);
  void local_construct(double firstDelay, double pauseMin, double pauseMax);

  // --- fields, in their documented order (server side, seconds) ---
  double countdown = 0.0;  // to the next release; what falls below 0 is dropped at a release
  double intervalMin = 0.0;
  double intervalMax = 0.0;
};
