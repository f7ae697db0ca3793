/*
 * Reports the configured frequency and two speakers as the silent device's format.
 */
#include "platform/NullAudioSink.h"

namespace platform {

AudioInfo NullAudioSink::describe() const {
  AudioInfo info;
  info.freq = static_cast<std::uint32_t>(frequency);
  info.speakers = 2;
  return info;
}

}  // namespace platform
