#pragma once
// What the engine reports about the machine at start-up: the operating system, the memory and the
// running processes, read from uname, sysinfo and /proc.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SystemInfo {
 public:
  struct OsVersion {
    std::string name;    // the kernel's name, such as "Linux"
    unsigned major = 0;  // release numbers, "6.1.0-13-amd64" giving 6, 1 and 0
    unsigned minor = 0;
    unsigned build = 0;
    std::string version;  // the kernel's build text
  };
  struct MemoryStatus {
    unsigned loadPercent = 0;         // physical memory in use
    std::uint64_t totalPhysical = 0;  // bytes
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalPageFile = 0;  // physical memory and swap together: what may be committed
    std::uint64_t availablePageFile = 0;
    std::uint64_t totalVirtual = 0;  // this process's address space limit
    std::uint64_t availableVirtual = 0;
  };
  struct Process {
    int processId = 0;
    int parentProcessId = 0;
    std::string exeName;  // the executable's short name as the kernel keeps it
  };

  // False when the system does not say.
  static bool readOsVersion(OsVersion& version);
  static bool readMemoryStatus(MemoryStatus& status);
  // Every process, in the order /proc lists them. False when /proc cannot be read.
  static bool snapshotProcesses(std::vector<Process>& processes);
  // Parses the contents of /proc/<pid>/stat; false for text that is not such a line.
  static bool parseProcessStat(const std::string& stat, Process& process);
};

}  // namespace platform
