#pragma once
// Waiting in a test for something another thread, process or the system does in its own time: the
// test is polled until it holds, with a pause between polls. The limit only bounds a broken run; a
// working one returns as soon as the test holds, however loaded the machine.

#include <chrono>
#include <thread>

namespace testsupport {

template <typename Test>
bool waitUntil(Test test, std::chrono::milliseconds limit = std::chrono::seconds(30),
               std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!test()) {
    if (std::chrono::steady_clock::now() >= deadline) return test();
    std::this_thread::sleep_for(pause);
  }
  return true;
}

}  // namespace testsupport
