#pragma once
// An open output device that pulls frames from a mixer. Closing it is destroying it.

#include "platform/AudioTypes.h"

namespace platform {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Stops and restarts the device's pull; the mixer keeps its state meanwhile.
  virtual void pause() = 0;
  virtual void resume() = 0;
  // What the device offers.
  virtual AudioInfo describe() const = 0;
};

}  // namespace platform
