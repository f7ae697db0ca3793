#pragma once
// Starting other programs: always by fork and exec with an argument vector, never through a shell,
// so no text handed over can turn into a command.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class ProgramLauncher {
 public:
  // The full path of a program found in PATH as a shell would find it (a name with a '/' is taken
  // as it is); empty when there is no such executable file.
  static std::string findProgram(const std::string& name);
  // Runs the program (arguments[0] is its name as it sees it) and waits for it. Returns its exit
  // status, or -1 when it could not be started or did not end normally.
  static int run(const std::string& path, const std::vector<std::string>& arguments);
  // Starts the program on its own: in a session of its own, not a child of ours, nothing awaited
  // beyond its start. True when the program was started.
  static bool startDetached(const std::string& path, const std::vector<std::string>& arguments);

  // What a watch answers while its program runs.
  static constexpr int STILL_RUNNING = -2;

  // A program started as startDetached whose end is asked for without waiting: a watcher, a
  // process of its own, writes how the program ended into a pipe that the watch reads. The program
  // runs on when the watch goes.
  class Watch {
   public:
    // Watches nothing: answers -1.
    Watch() = default;
    Watch(Watch&& other) noexcept;
    Watch& operator=(Watch&& other) noexcept;
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch();

    // STILL_RUNNING while the program runs, after waiting up to waitMilliseconds for its end; once
    // it has ended, now and at every later call, its exit status, or -1 when it could not be
    // started or did not end normally.
    int answer(int waitMilliseconds = 0);

   private:
    friend class ProgramLauncher;
    explicit Watch(int pipe);

    int pipe = -1;
    int result = -1;
    std::array<unsigned char, 2> received{};
    std::size_t got = 0;
  };

  // Starts the program as startDetached and watches it.
  static Watch startWatched(const std::string& path, const std::vector<std::string>& arguments);
  // Hands an address to xdg-open, which finds the user's browser. The watch answers with
  // xdg-open's exit status: 0 once a browser has the page; any other when nothing could open it,
  // which may take xdg-open many seconds of trying. Some browsers keep xdg-open running for as
  // long as they stay open. -1 when xdg-open is missing or could not be started. The caller
  // decides which addresses may be opened.
  static Watch openInBrowser(const std::string& url);
};

}  // namespace platform
