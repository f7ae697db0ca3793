#include "platform/HttpWorkers.h"

#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Process-wide, as the library set-up it protects is.
std::atomic<int> liveWorkers{0};

}  // namespace

HttpWorkers::HttpWorkers() : shared(std::make_shared<Shared>()) {}

HttpWorkers::~HttpWorkers() { abortAll(); }

int HttpWorkers::launch(Job job) {
  auto worker = std::make_shared<Worker>();
  std::unique_lock lock(shared->mutex);
  reapEnded();
  liveWorkers.fetch_add(1);
  try {
    // The thread waits for the lock, so it never reports its end before it is listed.
    worker->thread = std::thread([state = shared, worker, job = std::move(job)] {
      job(worker->abort);
      std::lock_guard ended(state->mutex);
      worker->bEnded = true;
      liveWorkers.fetch_sub(1);
      state->ended.notify_all();
    });
  } catch (const std::system_error& failure) {
    liveWorkers.fetch_sub(1);
    return failure.code().value() ? failure.code().value() : EAGAIN;
  }
  shared->workers.push_back(std::move(worker));
  return 0;
}

int HttpWorkers::abortAll() {
  std::unique_lock lock(shared->mutex);
  for (const auto& worker : shared->workers) worker->abort.store(true);
  const auto deadline = std::chrono::steady_clock::now() + JOIN_LIMIT;
  shared->ended.wait_until(lock, deadline, [this] {
    for (const auto& worker : shared->workers)
      if (!worker->bEnded) return false;
    return true;
  });
  reapEnded();
  const int letGo = static_cast<int>(shared->workers.size());
  for (const auto& worker : shared->workers) worker->thread.detach();
  shared->workers.clear();
  return letGo;
}

int HttpWorkers::getRunningCount() const {
  std::lock_guard lock(shared->mutex);
  int running = 0;
  for (const auto& worker : shared->workers) running += worker->bEnded ? 0 : 1;
  return running;
}

int HttpWorkers::getLiveWorkerCount() { return liveWorkers.load(); }

void HttpWorkers::reapEnded() {
  for (auto it = shared->workers.begin(); it != shared->workers.end();) {
    if ((*it)->bEnded) {
      // An ended worker has only to return from its thread function; the join is short.
      (*it)->thread.join();
      it = shared->workers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
