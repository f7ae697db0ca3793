#pragma once
// The HTTP library's process-wide set-up, done once at program start before any thread exists, and
// undone at exit. Requests made without it would each race to set the library up on their own
// worker thread.

namespace platform {

class HttpLibrary {
 public:
  HttpLibrary();
  // Leaves the library set up while a request worker is still inside it: tearing it down under a
  // running transfer would crash the exit.
  ~HttpLibrary();
  HttpLibrary(const HttpLibrary&) = delete;
  HttpLibrary& operator=(const HttpLibrary&) = delete;

  // False when the library could not be set up; every request then fails to open its session.
  bool isReady() const { return bReady; }

 private:
  bool bReady = false;
};

}  // namespace platform
