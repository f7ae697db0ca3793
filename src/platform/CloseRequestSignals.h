#pragma once
// SIGINT and SIGTERM ask the program to close, the same way a user closes its window: the handler
// only raises a flag, and the event pump turns that flag into a close message.

namespace platform {

class CloseRequestSignals {
 public:
  // Installs the handlers; the previous ones come back on destruction.
  CloseRequestSignals();
  ~CloseRequestSignals();
  CloseRequestSignals(const CloseRequestSignals&) = delete;
  CloseRequestSignals& operator=(const CloseRequestSignals&) = delete;

  // True once for each time a signal arrived since the last call (several arrivals count once).
  static bool takeRequest();
};

}  // namespace platform
