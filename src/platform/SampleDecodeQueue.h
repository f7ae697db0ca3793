#pragma once
// Decodes sound files on a worker thread of its own, in the order they were handed in, so that a
// sound is ready as frames before it first plays. The thread starts with the first file and runs
// at a low priority, so that loading and frames on the same processor hardly wait for it. Whoever
// needs the frames takes the file's result: a file the worker has not begun is decoded there and
// then, one it is decoding is waited for. When the queue goes, files not yet started end with
// AUDIO_ERROR_UNKNOWN and no frames, and the one being decoded is finished first.

#include <atomic>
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
  // A file handed in: its number (unique in the process, whichever queue took it) and its result.
  struct Ticket {
    std::uint64_t number = 0;
    std::shared_future<DecodeResult> result;

    bool valid() const { return result.valid(); }
  };

  SampleDecodeQueue() = default;
  ~SampleDecodeQueue();
  SampleDecodeQueue(const SampleDecodeQueue&) = delete;
  SampleDecodeQueue& operator=(const SampleDecodeQueue&) = delete;

  // Queues the OGG Vorbis bytes, which the queue keeps until they are decoded. With inflatedSize 0
  // or more the bytes are the file deflated (zlib), inflated to that length before decoding; bytes
  // that do not inflate to it end as a file never decoded (no frames, AUDIO_ERROR_UNKNOWN), for the
  // caller to read again and report.
  Ticket enqueue(std::vector<std::uint8_t> bytes, int inflatedSize = -1);
  std::shared_future<DecodeResult> submit(std::vector<std::uint8_t> bytes) { return enqueue(std::move(bytes)).result; }
  // The file's result, at once: decoded on the calling thread when the worker has not begun it,
  // else waited for (or already there).
  DecodeResult take(const Ticket& ticket);
  // Files handed in and not yet decoded.
  std::size_t pending() const;
  // Whether the worker is decoding the file right now, so that take() would wait for it.
  bool isDecoding(const Ticket& ticket) const;

 private:
  struct Job {
    std::uint64_t number = 0;
    std::vector<std::uint8_t> bytes;
    int inflatedSize = -1;
    std::promise<DecodeResult> result;
  };
  void run();
  // Inflates the job's bytes when they are deflated, then decodes them.
  static DecodeResult decode(Job& job);

  static std::atomic<std::uint64_t> nextNumber;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::size_t busy = 0;  // 1 while the worker decodes a file
  bool bStopping = false;
  std::thread worker;
};

}  // namespace platform
