#pragma once
// Runs a tool built beside the test program and waits for it, or starts one that keeps running
// (a server) and talks to it while it does.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"

extern char** environ;

namespace testsupport {

// The tool's exit status, -1 when it could not run or did not exit. With output, what the tool
// wrote to its standard output and error.
inline int runTool(const std::string& name, const std::vector<std::string>& arguments, std::string* output = nullptr) {
  const std::string tool = toUtf8(getExecutableFolder()) + name;
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (output) {
    if (::pipe(pipeEnds) != 0) return -1;
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  }
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (output) {
    ::close(pipeEnds[1]);
    output->clear();
    char buffer[4096];
    for (ssize_t got; spawned == 0 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
      output->append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
  }
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A tool started beside the test program that runs until it is stopped; its standard output and
// error are read as they come. A tool still running at destruction is killed.
class RunningTool {
 public:
  RunningTool(const std::string& name, const std::vector<std::string>& arguments) {
    const std::string tool = toUtf8(getExecutableFolder()) + name;
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (::pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    if (::posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0) child = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    outputEnd = pipeEnds[0];
  }
  ~RunningTool() {
    if (child > 0) stop(SIGKILL);
    if (outputEnd >= 0) ::close(outputEnd);
  }
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  bool isStarted() const { return child > 0; }
  // Everything the tool has written so far.
  const std::string& getOutput() const { return output; }

  // Reads the tool's output until it holds text (true) or the tool closes its output or the time
  // runs out (false). The limit only bounds a broken run; a working one returns as soon as the
  // text arrives.
  bool waitForOutput(const std::string& text, int limitMilliseconds = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMilliseconds);
    while (output.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (outputEnd < 0 || left.count() <= 0) return false;
      pollfd entry{outputEnd, POLLIN, 0};
      if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(outputEnd, buffer, sizeof buffer);
      if (got <= 0) return output.find(text) != std::string::npos;
      output.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  // Sends the signal, reads the rest of the output and waits for the tool to end. Its exit status,
  // or -1 when it did not exit by itself (a signal ended it).
  int stop(int signal = SIGTERM) {
    if (child <= 0) return -1;
    ::kill(child, signal);
    while (outputEnd >= 0) {
      char buffer[4096];
      const ssize_t got = ::read(outputEnd, buffer, sizeof buffer);
      if (got <= 0) break;
      output.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, 0);
    child = -1;
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t child = -1;
  int outputEnd = -1;
  std::string output;
};

}  // namespace testsupport
