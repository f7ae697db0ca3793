#pragma once
// The worker threads of HTTP requests. Each request runs on a thread of its own; its owner never
// waits for it. When the set goes (at shut-down and when the engine is rebuilt) every running
// request is told to abort and joined, so that no worker is left inside the HTTP library at exit.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class HttpWorkers {
 public:
  // How long the set waits in all for its aborted workers to end.
  static constexpr std::chrono::milliseconds JOIN_LIMIT{2000};

  // A request: it checks the flag while it waits and gives up once the flag is set.
  using Job = std::function<void(const std::atomic<bool>& abort)>;

  HttpWorkers();
  // Aborts and joins every running worker (abortAll).
  ~HttpWorkers();
  HttpWorkers(const HttpWorkers&) = delete;
  HttpWorkers& operator=(const HttpWorkers&) = delete;

  // Runs the job on a new thread. 0, or the errno of the failed thread creation (the job is then
  // dropped without being run).
  int launch(Job job);
  // Sets every worker's abort flag and joins them, waiting at most JOIN_LIMIT in all. A worker
  // still running then is let go (it keeps what it uses alive). Returns how many were let go.
  int abortAll();
  // Workers of this set that have not ended.
  int getRunningCount() const;
  // Workers of every set, let-go ones included, that have not ended.
  static int getLiveWorkerCount();

 private:
  struct Worker {
    std::thread thread;
    std::atomic<bool> abort{false};
    bool bEnded = false;  // under the shared lock
  };
  // What the threads share with the set; a let-go thread keeps it alive after the set has gone.
  struct Shared {
    std::mutex mutex;
    std::condition_variable ended;
    std::list<std::shared_ptr<Worker>> workers;
  };
  // Joins the workers that have ended. Called with the lock held.
  void reapEnded();

  std::shared_ptr<Shared> shared;
};

}  // namespace platform
