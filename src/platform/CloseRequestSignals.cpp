#include "platform/CloseRequestSignals.h"

#include <signal.h>

#include <atomic>

namespace platform {

namespace {

// A signal handler can only reach process-wide state; this flag is the whole of it.
std::atomic<bool> closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction previousInt;
struct sigaction previousTerm;

void onCloseSignal(int) { closeRequested.store(true); }

}  // namespace

CloseRequestSignals::CloseRequestSignals() {
  closeRequested.store(false);
  struct sigaction action {};
  action.sa_handler = &onCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, &previousInt);
  ::sigaction(SIGTERM, &action, &previousTerm);
}

CloseRequestSignals::~CloseRequestSignals() {
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
}

bool CloseRequestSignals::takeRequest() { return closeRequested.exchange(false); }

}  // namespace platform
