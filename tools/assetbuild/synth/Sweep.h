#pragma once
// A value that moves through points evenly spaced over a stretch of time ("600>900>500": from 600
// to 900 by the middle, to 500 at the end), in equal ratios for pitches and cut-offs or in equal
// steps for amounts. One point holds still.

#include <string>
#include <vector>

namespace synth {

class Sweep {
 public:
  Sweep() = default;
  explicit Sweep(double value) : points{value} {}

  // Points separated by '>'; false when a point is not a number (or not above 0 for an
  // exponential sweep).
  bool parse(const std::string& text, bool bExponential);

  // The value a share (0 to 1) of the way through; outside that the end points hold.
  double valueAt(double share) const;
  bool isConstant() const { return points.size() < 2; }
  // Scales every point (a pitch snapped to a loop's length).
  void scale(double factor);

 private:
  std::vector<double> points{0.0};
  bool bExponential = false;
};

}  // namespace synth
