#pragma once
// The network time every time stamp of the transport uses: the engine clock without the time the
// engine discarded. The engine hands its time keeper in; tests hand in a clock they move by hand.

class NetClock {
 public:
  virtual ~NetClock() = default;
  // Seconds of network time; never decreases.
  virtual double getTime() const = 0;
};

// A clock that stands still until it is set or advanced.
class ManualNetClock : public NetClock {
 public:
  explicit ManualNetClock(double start = 0.0) : now(start) {}
  double getTime() const override { return now; }
  void set(double time) { now = time; }
  void advance(double seconds) { now += seconds; }

 private:
  double now;
};
