#pragma once

#include <string>
#include <vector>

namespace pty {

// Writes an executable shell script at `path`: a stand-in for a program that a test does not
// run for real.
void WriteShellProgram(const std::string& path, const std::string& script);

// The command that runs `program` under a small shell, as a student's shell would start it.
// The shell writes into `record_dir` the terminal's settings (stty -g) just before the program
// starts ("before") and just after it has ended ("after"), the program's process id ("pid",
// complete once it exists) and its exit status as the shell saw it ("status").
std::vector<std::string> RecordedCommand(const std::string& record_dir, const std::string& program);

}  // namespace pty
