#pragma once
// A song for the sequencer: instruments built from the synthesiser's voices, patterns of notes
// per instrument, and the order the patterns play in, at a tempo, in a key, with swing. Songs are
// text, one statement a line, '#' to the end of a line a comment:
//
//   tempo 120                 beats per minute
//   meter 4 4                 beats a bar, steps a beat (4: sixteenth notes)
//   swing 0.12                share of a step every second step is played late (0 to 0.5)
//   key E minor               the tonic (C to B, with # or b) and major or minor
//   reverb 0.25 1.8           the reverb's share in the mix and its decay time (seconds to -60 dB)
//   length 2116800            the loop's length in samples at 44,100 Hz: must be what the patterns
//                             make (a check that the song is what its writer meant)
//   ending 1.5                instead of length: a jingle that plays once, with seconds of ring-out
//   level -16                 the loudness of the whole mix, RMS in dBFS
//   instrument <name> <wave> key=value...
//   pattern <name> <bars>
//   <instrument> <step> <step>...     inside a pattern: one token a step; lines add up
//   play <pattern> <pattern>*<times>...
//
// Instrument keys: attack, decay, sustain, release (the envelope, seconds and 0-1); gain (0-1);
// pan (-1 left to 1 right); octave (where degree 1 of the key sounds; 4 holds middle C); width
// (pulse width); lowpass and highpass (Hz); q; detune (cents of a second voice, for pads); fm
// and ratio (a sine modulator's index and frequency ratio, its depth following the envelope:
// bells); vibrato (cents, from a quarter second in); pitch (Hz: a drum's fixed pitch) and drop
// (the pitch starts this many times higher and falls within 40 ms: kicks and toms); send (share
// sent to the reverb).
//
// Steps: "." rest, "-" holds the note before, a scale degree (1-7, 8 and on the next octave up)
// with "#" or "b" to raise or lower it a semitone and "'" or "," per octave up or down, several
// joined by "+" for a chord ("1+3+5"). A drum instrument (with pitch) takes "x" (a hit) and "o"
// (a soft hit).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Oscillator.h"

namespace synth {

struct Instrument {
  std::string name;
  Waveform wave = Waveform::SINE;
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
  double gain = 0.5, pan = 0.0;
  int octave = 4;
  double width = 0.5;
  double lowpass = 0.0, highpass = 0.0, q = 0.7071;
  double detune = 0.0;
  double fm = 0.0, ratio = 1.0;
  double vibrato = 0.0;
  double pitch = 0.0, drop = 0.0;
  double send = 0.2;
  bool isDrum() const { return pitch > 0.0; }
};

// One note (or drum hit) of a pattern: the step it starts on, the steps it holds, its pitches
// (MIDI note numbers; none for a drum) and its velocity.
struct Note {
  int step = 0;
  int steps = 1;
  std::vector<int> pitches;
  double velocity = 1.0;
};

struct Pattern {
  std::string name;
  int bars = 1;
  std::map<std::string, std::vector<Note>> notes;  // by instrument
};

struct Song {
  double tempo = 120.0;
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  double swing = 0.0;
  int tonic = 0;  // semitones above C
  bool bMinor = false;
  double reverbMix = 0.2, reverbDecay = 1.5;
  std::int64_t length = 0;  // stated loop samples at RATE; 0 for a jingle
  double ending = 0.0;      // a jingle's ring-out in seconds
  double level = -16.0;
  std::vector<Instrument> instruments;
  std::map<std::string, Pattern> patterns;
  std::vector<std::string> order;

  // The rate songs are written for.
  static constexpr int RATE = 44100;

  bool loops() const { return ending <= 0.0; }
  int stepsPerBar() const { return beatsPerBar * stepsPerBeat; }
  // The steps of the whole song.
  int totalSteps() const;
  // The sample at rate where step (counted from the song's start) begins: every second step
  // late by the swing, each rounded to the nearest sample from the song's start, so no error
  // gathers over a long song.
  std::int64_t stepFrame(std::int64_t step, double rate) const;
  // The samples of a loop (its steps) or of a jingle (its steps and its ring-out) at rate.
  std::int64_t frames(double rate) const;
  // The song text parsed and checked; a SynthError naming the line otherwise.
  static Song parse(const std::string& text);
};

}  // namespace synth
