#pragma once
// Decodes sound files on a worker thread of its own, in the order they were handed in, so that a
// sound is ready as frames before it first plays. The thread starts with the first file. Whoever
// needs the frames waits on the file's result; when the queue goes, files not yet started end
// with AUDIO_ERROR_UNKNOWN and no frames, and the one being decoded is finished first.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/AudioMixer.h"

namespace platform {

class SampleDecodeQueue {
 public:
  SampleDecodeQueue() = default;
  ~SampleDecodeQueue();
  SampleDecodeQueue(const SampleDecodeQueue&) = delete;
  SampleDecodeQueue& operator=(const SampleDecodeQueue&) = delete;

  // Queues the OGG Vorbis bytes, which the queue keeps until they are decoded.
  std::shared_future<DecodeResult> submit(std::vector<std::uint8_t> bytes);
  // Files handed in and not yet decoded.
  std::size_t pending() const;

 private:
  struct Job {
    std::vector<std::uint8_t> bytes;
    std::promise<DecodeResult> result;
  };
  void run();

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::size_t busy = 0;  // 1 while the worker decodes a file
  bool bStopping = false;
  std::thread worker;
};

}  // namespace platform
