/*
 * Reads a sweep from text and interpolates between its points.
 */
#include "Sweep.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace synth {

bool Sweep::parse(const std::string& text, bool bExponentialSweep) {
  std::vector<double> parsed;
  std::size_t begin = 0;
  // The <= lets an empty text or a trailing '>' come round as an empty piece, which fails to
  // parse.
  while (begin <= text.size()) {
    std::size_t end = text.find('>', begin);
    if (end == std::string::npos) end = text.size();
    double value = 0.0;
    auto [stop, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (error != std::errc() || stop != text.data() + end || !std::isfinite(value)) return false;
    if (bExponentialSweep && value <= 0.0) return false;
    parsed.push_back(value);
    begin = end + 1;
  }
  // Assigned only once every piece has parsed, so a failure leaves the sweep as it was.
  points = std::move(parsed);
  bExponential = bExponentialSweep;
  return true;
}

double Sweep::valueAt(double share) const {
  if (points.size() == 1) return points.front();
  const double position = std::clamp(share, 0.0, 1.0) * static_cast<double>(points.size() - 1);
  // Stops at the last segment, so that a share of 1 gives within = 1 there and index + 1 stays in
  // range.
  const std::size_t index = std::min(static_cast<std::size_t>(position), points.size() - 2);
  const double within = position - static_cast<double>(index);
  const double from = points[index], to = points[index + 1];
  return bExponential ? from * std::pow(to / from, within) : from + (to - from) * within;
}

void Sweep::scale(double factor) {
  for (double& point : points) point *= factor;
}

}  // namespace synth
