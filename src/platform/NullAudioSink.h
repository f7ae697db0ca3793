#pragma once
// The silent device: accepts everything, pulls nothing. Channels keep their state but do not
// advance, since nothing renders.

#include "platform/AudioSink.h"

namespace platform {

class NullAudioSink final : public AudioSink {
 public:
  explicit NullAudioSink(int frequency) : frequency(frequency) {}
  void pause() override {}
  void resume() override {}
  AudioInfo describe() const override;

 private:
  int frequency;
};

}  // namespace platform
