#pragma once

#include <sys/types.h>

namespace pty {

// CPU time a running process has used, in seconds, from the scheduler's own count (finer than
// clock ticks); 0 once the process is gone.
double CpuSeconds(pid_t pid);
// Its resident memory in kilobytes, or -1 once it is gone.
long ResidentKilobytes(pid_t pid);
// How often it has gone to sleep of its own accord (once per wake-up of a waiting program), or
// -1 once it is gone.
long VoluntarySleeps(pid_t pid);
// Its private memory in kilobytes (Private_Clean + Private_Dirty of smaps_rollup), or -1 once
// it is gone.
long PrivateKilobytes(pid_t pid);
// Of those, the pages that are the process's alone whoever else runs: its heap, stacks and the
// data it changed (what it relocated among them), none of them backed by a file.
long AnonymousKilobytes(pid_t pid);
// Its parent's process id, or -1 once it is gone.
pid_t ParentOf(pid_t pid);

}  // namespace pty
