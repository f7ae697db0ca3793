#pragma once
// Network time for the network module: the time keeper's game time, the physical time without
// the time the engine discarded while it was not running.

#include "net/NetClock.h"
#include "runtime/TimeKeeper.h"

class TimeKeeperNetClock final : public NetClock {
 public:
  explicit TimeKeeperNetClock(TimeKeeper& timeKeeper) : timeKeeper(timeKeeper) {}
  double getTime() const override { return timeKeeper.getTime(); }

 private:
  TimeKeeper& timeKeeper;
};
