/*
 * Reads a process's figures from Linux's /proc, afresh at each call. Memory and sleep counts share
 * one search for a named line, which gives -1 when the file or the line can't be read; CPU time
 * gives 0 instead.
 */
#include "tests/pty/process_usage.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace pty {

double CpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long on_cpu_ns = 0;
  schedstat >> on_cpu_ns;
  return static_cast<double>(on_cpu_ns) / 1e9;
}

namespace {

// The number after "NAME:" on its line of /proc/PID/FILE, or -1.
long Field(pid_t pid, const char* file, std::string_view name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow at once, so a longer name that starts the same doesn't match.
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ':') {
      // Skips the blanks and stops at the unit: "VmRSS:   1234 kB" gives 1234.
      return std::atol(line.c_str() + name.size() + 1);
    }
  }
  return -1;
}

}  // namespace

long ResidentKilobytes(pid_t pid) {
  return Field(pid, "status", "VmRSS");
}

long VoluntarySleeps(pid_t pid) {
  return Field(pid, "status", "voluntary_ctxt_switches");
}

long PrivateKilobytes(pid_t pid) {
  const long clean = Field(pid, "smaps_rollup", "Private_Clean");
  const long dirty = Field(pid, "smaps_rollup", "Private_Dirty");
  // Without this test, 500 and a missing figure would add up to 499.
  return clean < 0 || dirty < 0 ? -1 : clean + dirty;
}

long AnonymousKilobytes(pid_t pid) {
  return Field(pid, "smaps_rollup", "Anonymous");
}

pid_t ParentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  // "pid (name) state ppid ...": the name may hold blanks and parentheses.
  const size_t end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  // From "7 (a) b) S 1" this leaves " S 1", so the parent is 1.
  std::istringstream rest(stat.substr(end_of_name + 1));
  char state = 0;
  pid_t parent = -1;
  rest >> state >> parent;
  return parent;
}

}  // namespace pty
