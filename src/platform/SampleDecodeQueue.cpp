#include "platform/SampleDecodeQueue.h"

#include <utility>

namespace platform {

SampleDecodeQueue::~SampleDecodeQueue() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex);
    bStopping = true;
    dropped.swap(jobs);
  }
  wake.notify_all();
  if (worker.joinable()) worker.join();
  for (Job& job : dropped) job.result.set_value(DecodeResult{});
}

std::shared_future<DecodeResult> SampleDecodeQueue::submit(std::vector<std::uint8_t> bytes) {
  Job job{std::move(bytes), {}};
  std::shared_future<DecodeResult> result = job.result.get_future().share();
  {
    std::lock_guard lock(mutex);
    jobs.push_back(std::move(job));
    if (!worker.joinable()) worker = std::thread([this] { run(); });
  }
  wake.notify_one();
  return result;
}

std::size_t SampleDecodeQueue::pending() const {
  std::lock_guard lock(mutex);
  return jobs.size() + busy;
}

void SampleDecodeQueue::run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return bStopping || !jobs.empty(); });
    if (bStopping) return;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    busy = 1;
    lock.unlock();
    DecodeResult decoded = AudioMixer::decode(job.bytes.data(), static_cast<int>(job.bytes.size()));
    // Whoever waits on the result may ask for pending() as soon as it is set: count the file done first.
    lock.lock();
    busy = 0;
    lock.unlock();
    job.result.set_value(std::move(decoded));
    lock.lock();
  }
}

}  // namespace platform
