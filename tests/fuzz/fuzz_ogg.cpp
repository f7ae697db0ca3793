// OGG Vorbis bytes from a data file, loaded as a sample and as a stream and played to the end,
// never crash or read outside the bytes; lengths and positions stay within the stated length.

#include <cstdint>
#include <vector>

#include "platform/AudioMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1u << 16)) return 0;
  // The bytes are copied so that any read past them is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  platform::AudioMixer mixer(8000);
  std::vector<std::int16_t> out(2 * 512);
  platform::AudioHandle sample = mixer.sampleLoad(bytes.data(), static_cast<int>(size), 2, platform::AUDIO_SAMPLE_LOOP);
  if (sample) {
    platform::AudioSampleInfo info;
    if (!mixer.sampleGetInfo(sample, info) || info.chans < 1 || info.chans > 2) __builtin_trap();
    mixer.channelPlay(mixer.sampleGetChannel(sample), false);
    mixer.render(out.data(), 512);
  }
  platform::AudioHandle stream = mixer.streamCreate(bytes.data(), static_cast<int>(size), 0);
  if (stream) {
    mixer.channelSetAttribute(stream, platform::AUDIO_ATTRIB_FREQ, 64000.0f);
    mixer.channelPlay(stream, true);
    std::int64_t length = mixer.channelGetLength(stream);
    for (int i = 0; i < 64 && mixer.channelIsActive(stream); ++i) {
      mixer.render(out.data(), 512);
      if (mixer.channelGetPosition(stream) > length) __builtin_trap();
    }
    if (length > 4) mixer.channelSetPosition(stream, length / 2);
    mixer.render(out.data(), 64);
    mixer.streamFree(stream);
  }
  return 0;
}
