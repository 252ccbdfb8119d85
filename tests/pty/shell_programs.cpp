#include "tests/pty/shell_programs.h"

#include <filesystem>
#include <fstream>

namespace pty {
namespace {

// $1 the folder for the records, $2 the program. The inner shell writes its own process id
// and then becomes the program.
constexpr const char* kRecordingScript = R"(
stty -g > "$1/before"
/bin/sh -c 'echo $$ > "$1/pid.part" && mv "$1/pid.part" "$1/pid" && exec "$2"' sh "$1" "$2"
echo $? > "$1/status"
stty -g > "$1/after"
)";

}  // namespace

void WriteShellProgram(const std::string& path, const std::string& script) {
  namespace fs = std::filesystem;
  {
    std::ofstream out(path, std::ios::trunc);
    out << "#!/bin/sh\n" << script;
    if (!script.empty() && script.back() != '\n') out << "\n";
  }
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

std::vector<std::string> RecordedCommand(const std::string& record_dir,
                                         const std::string& program) {
  return {"/bin/sh", "-c", kRecordingScript, "sh", record_dir, program};
}

}  // namespace pty
