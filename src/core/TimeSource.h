#pragma once
// The engine clock as core code and the service table see it: game time in seconds. The runtime's
// time keeper implements it.

class TimeSource {
 public:
  virtual ~TimeSource() = default;

  // Game time in seconds.
  virtual double getTime() = 0;
};
