#pragma once

#include <sys/types.h>

namespace pty {

// CPU time a running process has used, in seconds, from the scheduler's own count (finer than
// clock ticks); 0 once the process is gone.
double CpuSeconds(pid_t pid);
// Its resident memory in kilobytes, or -1 once it is gone.
long ResidentKilobytes(pid_t pid);
// Its parent's process id, or -1 once it is gone.
pid_t ParentOf(pid_t pid);

}  // namespace pty
