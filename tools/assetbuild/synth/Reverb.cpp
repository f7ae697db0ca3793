/*
 * Turns a mono send into interleaved stereo by running it once per side through parallel combs,
 * whose sum then passes through the all-passes in series. The delay lines are built afresh in each
 * process call, so calls share no state. The output stops with the send, so a caller who wants the
 * ring-out has to append silence to it.
 */
#include "Reverb.h"

#include <array>
#include <cmath>

namespace synth {

namespace {

// Delays in samples at 44,100 Hz (mutually prime, so the echoes do not pile up on one beat).
constexpr std::array<int, 4> COMBS = {1116, 1188, 1277, 1356};
constexpr std::array<int, 2> ALLPASSES = {556, 441};
constexpr int SPREAD = 23;
constexpr double DAMPING = 0.3;  // share of a comb's feedback taken through a low-pass

struct DelayLine {
  std::vector<double> buffer;
  std::size_t at = 0;
  explicit DelayLine(int length) : buffer(static_cast<std::size_t>(length > 0 ? length : 1), 0.0) {}
  double& current() { return buffer[at]; }
  void advance() { at = at + 1 == buffer.size() ? 0 : at + 1; }
};

}  // namespace

Reverb::Reverb(double rate, double decay) : rate(rate), decay(decay) {}

std::vector<double> Reverb::process(const std::vector<double>& send) const {
  std::vector<double> out(send.size() * 2, 0.0);
  const double scale = rate / 44100.0;
  for (int side = 0; side < 2; ++side) {
    std::vector<DelayLine> combs, allpasses;
    std::array<double, COMBS.size()> feedback{}, low{};
    for (std::size_t c = 0; c < COMBS.size(); ++c) {
      const int length = static_cast<int>(std::lround((COMBS[c] + side * SPREAD) * scale));
      combs.emplace_back(length);
      // The gain per pass that adds up to 60 dB of fall after decay seconds: length 1116 at 44,100
      // Hz with a decay of 1 gives 10^-0.0759, about 0.84.
      feedback[c] = std::pow(10.0, -3.0 * length / (decay * rate));
    }
    for (int length : ALLPASSES)
      allpasses.emplace_back(static_cast<int>(std::lround((length + side * SPREAD) * scale)));
    for (std::size_t i = 0; i < send.size(); ++i) {
      double sum = 0.0;
      for (std::size_t c = 0; c < combs.size(); ++c) {
        double& delayed = combs[c].current();
        // A copy, because delayed refers to the slot that is overwritten two lines down.
        const double output = delayed;
        low[c] = output * (1.0 - DAMPING) + low[c] * DAMPING;
        delayed = send[i] + low[c] * feedback[c];
        combs[c].advance();
        sum += output;
      }
      for (DelayLine& allpass : allpasses) {
        double& delayed = allpass.current();
        const double output = delayed - sum;
        delayed = sum + delayed * 0.5;
        allpass.advance();
        sum = output;
      }
      out[2 * i + static_cast<std::size_t>(side)] = sum / static_cast<double>(combs.size());
    }
  }
  return out;
}

}  // namespace synth
