#pragma once
// A sound as data: the text of one recipe file of assets/sfx, read into layers the renderer
// mixes. One statement a line, '#' starts a comment:
//
//   family NAME        the loudness family (its level is in the families file)
//   length SECONDS     a sound played once; or
//   loop SAMPLES       a seamless loop of exactly SAMPLES samples
//   highpass HZ        the whole sound's low cut (default 50: no rumble at half speed)
//   lowpass HZ         the whole sound's high cut (default 5500: no aliases at double speed)
//   drive AMOUNT       saturation of the whole sound (0: none)
//   crossfade SECONDS  a loop's cross-faded join (default 0.05)
//   layer WAVE key=value ...
//
// A layer is one voice: WAVE is sine, square, saw, triangle, white or pink; its keys are
//   freq=HZ[>HZ...]      pitch, swept over the glide      steps=HZ,HZ,... step=S  a note sequence
//   amp=A                gain (default 1)                 at=S dur=S  its start and length
//   env=A,D,S,R          attack, decay, sustain, release  pw=W  the square's pulse width
//   fm=RATIO,INDEX[>..]  a sine modulator at RATIO × the pitch, of that index (radians)
//   vibrato=HZ,SEMITONES tremolo=HZ,DEPTH[,WAVE]          wobble=HZ,OCTAVES  cut-off motion
//   lowpass=, highpass=, bandpass=HZ[>HZ...] with q=Q     onepole=HZ  a gentle lowpass
//   formant=V[>V...]     a vowel filter (a, e, i, o, u)   glide=S  the sweeps' time (default dur)
//   repeat=N,S[,GAIN[,PITCH]]  N notes S apart, each GAIN times as loud and PITCH times as high
//   seed=N               the noise's seed
// In a loop every sweep holds still and every periodic wave and motion is tuned to a whole
// number of cycles of the loop.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Envelope.h"
#include "FormantFilter.h"
#include "Oscillator.h"
#include "Sweep.h"

namespace synth {

class SynthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Layer {
  Waveform waveform = Waveform::SINE;
  Sweep freq{440.0};
  std::vector<double> steps;  // a note sequence in place of freq
  double stepTime = 0.1;
  double amp = 1.0;
  double start = 0.0;
  double duration = -1.0;  // to the end of the sound
  std::optional<Envelope> envelope;
  double pulseWidth = 0.5;
  double fmRatio = 0.0;
  Sweep fmIndex{0.0};
  double vibratoRate = 0.0, vibratoDepth = 0.0;
  double tremoloRate = 0.0, tremoloDepth = 0.0;
  Waveform tremoloWave = Waveform::SINE;
  double wobbleRate = 0.0, wobbleDepth = 0.0;
  std::optional<Sweep> lowpass, highpass, bandpass;
  double q = 0.707;
  double onePole = 0.0;
  std::vector<FormantFilter::Vowel> vowels;
  int repeats = 1;
  double interval = 0.0, repeatGain = 1.0, repeatPitch = 1.0;
  double glide = -1.0;  // the note's length
  std::uint64_t seed = 1;
};

struct SoundRecipe {
  std::string family;
  double seconds = 0.0;          // a sound played once
  std::int64_t loopSamples = 0;  // a loop
  double highpass = 50.0, lowpass = 5500.0, drive = 0.0, crossfade = 0.05;
  std::vector<Layer> layers;

  bool loops() const { return loopSamples > 0; }
  // The samples the sound is made of at rate.
  std::int64_t frames(double rate) const;

  // Reads a recipe; a SynthError "line N: problem" when it is malformed.
  static SoundRecipe parse(const std::string& text);
};

}  // namespace synth
