#include "platform/SampleDecodeQueue.h"

#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {

std::atomic<std::uint64_t> SampleDecodeQueue::nextNumber{1};

namespace {

// The worker's niceness: about a tenth of a processor's time against a thread of the default one.
constexpr int WORKER_NICENESS = 10;

}  // namespace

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

DecodeResult SampleDecodeQueue::decode(Job& job) {
  if (job.inflatedSize >= 0) {
    std::vector<std::uint8_t> inflated(static_cast<std::size_t>(job.inflatedSize) + 1);
    uLongf length = static_cast<uLongf>(job.inflatedSize);
    if (uncompress(inflated.data(), &length, job.bytes.data(), static_cast<uLong>(job.bytes.size())) != Z_OK ||
        length != static_cast<uLongf>(job.inflatedSize))
      return DecodeResult{};
    inflated.resize(length);
    job.bytes = std::move(inflated);
  }
  return AudioMixer::decode(job.bytes.data(), static_cast<int>(job.bytes.size()));
}

SampleDecodeQueue::Ticket SampleDecodeQueue::enqueue(std::vector<std::uint8_t> bytes, int inflatedSize) {
  Ticket ticket;
  {
    std::lock_guard lock(mutex);
    ticket.number = nextNumber.fetch_add(1, std::memory_order_relaxed);
    Job job{ticket.number, std::move(bytes), inflatedSize, {}};
    ticket.result = job.result.get_future().share();
    jobs.push_back(std::move(job));
    if (!worker.joinable()) worker = std::thread([this] { run(); });
  }
  wake.notify_one();
  return ticket;
}

DecodeResult SampleDecodeQueue::take(const Ticket& ticket) {
  if (!ticket.valid()) return DecodeResult{};
  Job job;
  {
    std::lock_guard lock(mutex);
    const auto found =
        std::find_if(jobs.begin(), jobs.end(), [&](const Job& queued) { return queued.number == ticket.number; });
    if (found != jobs.end()) {
      job = std::move(*found);
      jobs.erase(found);
    }
  }
  // Decoding or decoded: the worker's, waited for without the lock, which the worker takes to finish.
  if (!job.number) return ticket.result.get();
  DecodeResult decoded = decode(job);
  job.result.set_value(decoded);
  return decoded;
}

std::size_t SampleDecodeQueue::pending() const {
  std::lock_guard lock(mutex);
  return jobs.size() + busy;
}

bool SampleDecodeQueue::isDecoding(const Ticket& ticket) const {
  if (!ticket.valid() || ticket.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return false;
  std::lock_guard lock(mutex);
  return std::none_of(jobs.begin(), jobs.end(), [&](const Job& queued) { return queued.number == ticket.number; });
}

void SampleDecodeQueue::run() {
  // A low priority: where the worker shares a processor with the frames, it takes little of it, and
  // on a busy machine it still gets on. Where the system refuses, it decodes at the priority it has.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WORKER_NICENESS);

  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return bStopping || !jobs.empty(); });
    if (bStopping) return;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    busy = 1;
    lock.unlock();
    DecodeResult decoded = decode(job);
    // Whoever waits on the result may ask for pending() as soon as it is set: count the file done first.
    lock.lock();
    busy = 0;
    lock.unlock();
    job.result.set_value(std::move(decoded));
    lock.lock();
  }
}

}  // namespace platform
