// Preloaded into the program by a whole-program run (LD_PRELOAD, after the sanitizer's runtime when
// the program has one), this lets the run set how fast the program's monotonic clock goes: the
// clock a frame is timed on. The rate is the number at the start of the file that
// SCALED_CLOCK_FILE names, read at every reading of the clock; 1, a missing file or anything that
// is not a positive number leaves the clock as the system keeps it. Below 1 the clock goes on from
// where it stood at that rate, so that the program sees each frame take less time than it took;
// back at 1, the clock catches up with the system's at once, as after a long frame, and absolute
// deadlines the program gives other parts of the system mean what they meant again. Sleeps to an
// absolute deadline on that clock wait until the slowed clock reaches it.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using ClockGettime = int (*)(clockid_t, timespec*);
using ClockNanosleep = int (*)(clockid_t, int, const timespec*, timespec*);

constexpr std::int64_t NANOSECONDS = 1000000000;
constexpr std::size_t RATE_BYTES = 32;

// Constant-initialized: the clock can be read before any constructor of this library has run.
pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
ClockGettime realGettime = nullptr;
ClockNanosleep realNanosleep = nullptr;
const char* rateText = nullptr;  // the rate file, mapped; null until mapped or when it cannot be
bool bMapTried = false;
double rate = 1.0;
std::int64_t realBase = 0;    // the system's reading at which the current rate began
std::int64_t scaledBase = 0;  // the clock's reading then

std::int64_t nanosecondsOf(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * NANOSECONDS + time.tv_nsec;
}
timespec timespecOf(std::int64_t nanoseconds) {
  return {static_cast<time_t>(nanoseconds / NANOSECONDS), static_cast<long>(nanoseconds % NANOSECONDS)};
}

void resolve() {
  if (!realGettime) realGettime = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
  if (!realNanosleep) realNanosleep = reinterpret_cast<ClockNanosleep>(dlsym(RTLD_NEXT, "clock_nanosleep"));
}

// The rate the file asks for now (under the mutex).
double requestedRate() {
  if (!bMapTried) {
    bMapTried = true;
    const char* path = std::getenv("SCALED_CLOCK_FILE");
    const int file = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (file >= 0) {
      void* mapped = ::mmap(nullptr, RATE_BYTES, PROT_READ, MAP_SHARED, file, 0);
      ::close(file);
      if (mapped != MAP_FAILED) rateText = static_cast<const char*>(mapped);
    }
  }
  if (!rateText) return 1.0;
  char text[RATE_BYTES + 1] = {};
  std::memcpy(text, rateText, RATE_BYTES);
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  return end != text && value > 0.0 && value < 1.0 ? value : 1.0;
}

// The clock's reading for the system's reading (under the mutex), taking up a new rate first.
std::int64_t scaledAt(std::int64_t real) {
  const double wanted = requestedRate();
  if (wanted != rate) {
    scaledBase =
        wanted == 1.0 ? real : scaledBase + static_cast<std::int64_t>(static_cast<double>(real - realBase) * rate);
    realBase = real;
    rate = wanted;
  }
  if (rate == 1.0) return real;
  return scaledBase + static_cast<std::int64_t>(static_cast<double>(real - realBase) * rate);
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* time) {
  resolve();
  const int result = realGettime(clock, time);
  if (result != 0 || clock != CLOCK_MONOTONIC) return result;
  pthread_mutex_lock(&mutex);
  *time = timespecOf(scaledAt(nanosecondsOf(*time)));
  pthread_mutex_unlock(&mutex);
  return 0;
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remain) {
  resolve();
  if (clock != CLOCK_MONOTONIC || !(flags & TIMER_ABSTIME)) return realNanosleep(clock, flags, request, remain);
  // Sleeps a little at a time: the rate may change meanwhile.
  const std::int64_t deadline = nanosecondsOf(*request);
  for (;;) {
    timespec now;
    realGettime(CLOCK_MONOTONIC, &now);
    pthread_mutex_lock(&mutex);
    const std::int64_t real = nanosecondsOf(now);
    const std::int64_t scaled = scaledAt(real);
    const double current = rate;
    pthread_mutex_unlock(&mutex);
    if (scaled >= deadline) return 0;
    std::int64_t wait = static_cast<std::int64_t>(static_cast<double>(deadline - scaled) / current) + 1;
    if (wait > NANOSECONDS / 10) wait = NANOSECONDS / 10;
    const timespec until = timespecOf(real + wait);
    const int result = realNanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    if (result != 0) return result;
  }
}
