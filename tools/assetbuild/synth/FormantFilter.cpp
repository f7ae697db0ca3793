#include "FormantFilter.h"

namespace synth {

std::optional<FormantFilter::Vowel> FormantFilter::vowelOfName(const std::string& name) {
  // The first three formants of a high voice, and their relative strengths.
  if (name == "a") return Vowel{{800, 1150, 2900}, {1.0, 0.5, 0.1}};
  if (name == "e") return Vowel{{400, 1600, 2700}, {1.0, 0.35, 0.15}};
  if (name == "i") return Vowel{{350, 2000, 2800}, {1.0, 0.25, 0.12}};
  if (name == "o") return Vowel{{450, 800, 2830}, {1.0, 0.3, 0.08}};
  if (name == "u") return Vowel{{325, 700, 2530}, {1.0, 0.15, 0.05}};
  return std::nullopt;
}

FormantFilter::Vowel FormantFilter::blend(const Vowel& from, const Vowel& to, double share) {
  Vowel vowel;
  for (std::size_t i = 0; i < 3; ++i) {
    vowel.hz[i] = from.hz[i] + (to.hz[i] - from.hz[i]) * share;
    vowel.gain[i] = from.gain[i] + (to.gain[i] - from.gain[i]) * share;
  }
  return vowel;
}

FormantFilter::FormantFilter(double sampleRate)
    : bands{BiquadFilter(BiquadFilter::Type::BANDPASS, sampleRate),
            BiquadFilter(BiquadFilter::Type::BANDPASS, sampleRate),
            BiquadFilter(BiquadFilter::Type::BANDPASS, sampleRate)} {}

double FormantFilter::process(double input, const Vowel& vowel) {
  double output = 0.0;
  // Narrow bands: the q grows with the formant so each is roughly 80 to 120 Hz wide.
  for (std::size_t i = 0; i < 3; ++i)
    output += vowel.gain[i] * bands[i].process(input, vowel.hz[i], vowel.hz[i] / 100.0);
  return output;
}

}  // namespace synth
