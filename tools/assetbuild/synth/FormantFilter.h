#pragma once
// A vowel filter: three bandpasses in parallel at the formants of a vowel, so a buzz or a noise
// through it sounds voiced ("a", "e", "i", "o", "u"). The vowel may glide: a position between
// two vowels blends their formants.

#include <array>
#include <optional>
#include <string>

#include "BiquadFilter.h"

namespace synth {

class FormantFilter {
 public:
  struct Vowel {
    std::array<double, 3> hz;
    std::array<double, 3> gain;
  };
  // The vowel of a one-letter name, nothing for another name.
  static std::optional<Vowel> vowelOfName(const std::string& name);
  // Formants a share of the way from one vowel to the next (0: from, 1: to).
  static Vowel blend(const Vowel& from, const Vowel& to, double share);

  explicit FormantFilter(double sampleRate);

  double process(double input, const Vowel& vowel);

 private:
  std::array<BiquadFilter, 3> bands;
};

}  // namespace synth
