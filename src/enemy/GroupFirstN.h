#pragma once
// A formation that keeps at most N members active: whenever a place is free (a killed member is
// gone one frame after its death), the next waiting member enters. It never gives the in-order
// bonus.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/WaitingGroup.h"

class GroupFirstN : public WaitingGroup {
  XAF_DECLARE_CLASS(GroupFirstN)

 public:
  GroupFirstN();

  // Server side: releases while fewer than maxActive children (a marked one counts until it is
  // gone); then the group's tick.
  void tick(double time, double dt) override;

  // --- remote calls on every machine ---
  void construct(std::int32_t n);
  // The member waits, invulnerable, until a place is free.
  void addWaitingMember(Enemy* member);
  void local_construct(std::int32_t n);

  std::int32_t maxActive = 0;  // server side
};
