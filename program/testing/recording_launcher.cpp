#include "program/testing/recording_launcher.h"

#include "program/program_error.h"
#include "program/upper_case.h"

namespace program {

RecordingLauncher::RecordingLauncher(std::set<std::string> installed) {
  for (const std::string& name : installed) installed_.insert(UpperCase(name));
}

std::set<std::string> RecordingLauncher::AllPrograms() {
  return {"VELKB", "VELKA", "MARSO", "MARSOV", "MARSOM", "MARSOT", "ZORIN"};
}

void RecordingLauncher::Start(const std::string& name) {
  if (!installed_.contains(UpperCase(name))) throw ProgramError{error::kNotFound};
  throw ProgramExit{HandOverRecorded{name}};
}

}  // namespace program
