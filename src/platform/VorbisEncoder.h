#pragma once
// Encodes float frames into an OGG Vorbis file in memory (libvorbisenc). The asset builder makes
// every sound and music track with it, and the audio tests their short sounds. The output is a
// function of the frames alone (fixed stream serial, no time or random input), so the same sound
// always gives the same bytes, and its last page states the exact frame count: a loop decodes to
// the length it was made with.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class VorbisEncoder {
 public:
  // The value of one sample: (frame, channel) → -1 to 1.
  using SampleFunction = std::function<float(int, int)>;

  // frames frames of channels channels at rate Hz, each value from sample(frame, channel),
  // encoded at the variable-bit-rate quality (-0.1 to 1). Empty when libvorbisenc refuses the
  // rate, channel count or quality.
  static std::vector<std::uint8_t> encode(int rate, int channels, int frames, const SampleFunction& sample,
                                          float quality = 0.6f);
  // The same from interleaved samples (frames × channels values).
  static std::vector<std::uint8_t> encode(int rate, int channels, const std::vector<float>& interleaved,
                                          float quality = 0.6f);
  // A sine tone of hz at amplitude 0.5, the same on every channel.
  static std::vector<std::uint8_t> encodeTone(int rate, int channels, int frames, double hz = 440.0);
};

}  // namespace platform
