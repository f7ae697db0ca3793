#pragma once
// Starting other programs: always by fork and exec with an argument vector, never through a shell,
// so no text handed over can turn into a command.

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
  // As startDetached, then waits up to waitMilliseconds for the program to end: its exit status
  // when it ended in that time, STILL_RUNNING when it runs on, -1 when it could not be started.
  static constexpr int STILL_RUNNING = -2;
  static int startDetachedAndWatch(const std::string& path, const std::vector<std::string>& arguments,
                                   int waitMilliseconds);
  // Opens an address in the user's browser with xdg-open, and waits a moment for its answer.
  // False when xdg-open is missing, could not be started or reports that nothing could open the
  // address. The caller decides which addresses may be opened.
  static bool openInBrowser(const std::string& url);
};

}  // namespace platform
