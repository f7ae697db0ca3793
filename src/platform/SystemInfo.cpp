/*
 * Gathers the kernel's version, memory figures and process list and turns them into plain numbers
 * and strings. The readers take raw data from uname, sysinfo or text under /proc, and return false
 * when that main source fails. No state is kept between calls, so their order is free. The process
 * listing walks /proc and hands each stat line to the parser, which also works alone on any
 * string.
 */
#include "platform/SystemInfo.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The leading decimal number of text from position at, moving at past it and one separator.
unsigned takeNumber(const std::string& text, std::size_t& at) {
  // With no digit at the position the result is 0 and at stays put: "6.1-rc3" gives 6, 1 and 0,
  // the third call stopping at the '-'.
  unsigned value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') value = value * 10 + unsigned(text[at++] - '0');
  if (at < text.size() && text[at] == '.') ++at;
  return value;
}

std::uint64_t virtualSizeOfThisProcess() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The label takes 7 characters, strtoull skips the blanks after it, and the figure is in kB,
  // hence the 1024.
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
  return 0;
}

}  // namespace

bool SystemInfo::readOsVersion(OsVersion& version) {
  struct utsname names {};
  if (::uname(&names) != 0) return false;
  version.name = names.sysname;
  std::string release = names.release;
  std::size_t at = 0;
  version.major = takeNumber(release, at);
  version.minor = takeNumber(release, at);
  version.build = takeNumber(release, at);
  version.version = names.version;
  return true;
}

bool SystemInfo::readMemoryStatus(MemoryStatus& status) {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return false;
  const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  status.totalPhysical = std::uint64_t(info.totalram) * unit;
  status.availablePhysical = (std::uint64_t(info.freeram) + info.bufferram) * unit;
  // Multiplying before dividing keeps the fraction: 8000 bytes with 2000 available give 6000 * 100
  // / 8000 = 75.
  status.loadPercent = status.totalPhysical
                           ? unsigned((status.totalPhysical - status.availablePhysical) * 100 / status.totalPhysical)
                           : 0;
  status.totalPageFile = status.totalPhysical + std::uint64_t(info.totalswap) * unit;
  status.availablePageFile = status.availablePhysical + std::uint64_t(info.freeswap) * unit;
  struct rlimit limit {};
  // Without a limit, the 47-bit user address space of x86-64.
  status.totalVirtual = (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
                            ? std::uint64_t(limit.rlim_cur)
                            : (std::uint64_t(1) << 47);
  std::uint64_t used = virtualSizeOfThisProcess();
  // The unsigned subtraction would wrap to a huge number if use exceeded the limit, so the result
  // stops at 0.
  status.availableVirtual = used < status.totalVirtual ? status.totalVirtual - used : 0;
  return true;
}

bool SystemInfo::parseProcessStat(const std::string& stat, Process& process) {
  // "<pid> (<name>) <state> <ppid> ...": the name may hold blanks and parentheses, so it runs to the
  // last ')'.
  std::size_t open = stat.find('(');
  std::size_t close = stat.rfind(')');
  // A '(' at position 0 leaves no room for the pid. "42 (a (b) c) S 1" gives pid 42, name "a (b)
  // c" and parent 1.
  if (open == std::string::npos || close == std::string::npos || close < open || open == 0) return false;
  char* end = nullptr;
  long pid = std::strtol(stat.c_str(), &end, 10);
  if (end == stat.c_str() || pid <= 0) return false;
  std::istringstream rest(stat.substr(close + 1));
  std::string state;
  long parent = -1;
  if (!(rest >> state >> parent) || parent < 0) return false;
  // Written only after every check has passed, so a false result leaves process untouched. A
  // parent of 0 is accepted, as pid 1 has it.
  process.processId = int(pid);
  process.parentProcessId = int(parent);
  process.exeName = stat.substr(open + 1, close - open - 1);
  return true;
}

bool SystemInfo::snapshotProcesses(std::vector<Process>& processes) {
  processes.clear();
  DIR* folder = ::opendir("/proc");
  if (!folder) return false;
  while (dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    // Process folders are named by pid; this skips entries such as "self" and "meminfo".
    if (*name < '1' || *name > '9') continue;
    std::ifstream file(std::string("/proc/") + name + "/stat");
    std::string stat;
    if (!std::getline(file, stat)) continue;  // the process ended meanwhile
    Process process;
    if (parseProcessStat(stat, process)) processes.push_back(process);
  }
  ::closedir(folder);
  return true;
}

}  // namespace platform
