/*
 * Ends each hand-over with an exception: HandOverRecorded for a name in the installed set,
 * ProgramError for one outside it.
 */
#include "program/testing/recording_launcher.h"

#include "program/course_description.h"
#include "program/program_error.h"
#include "program/upper_case.h"

namespace program {

RecordingLauncher::RecordingLauncher(std::set<std::string> installed) {
  for (const std::string& name : installed) installed_.insert(UpperCase(name));
}

std::set<std::string> RecordingLauncher::AllPrograms() {
  std::set<std::string> all;
  for (const std::string_view name : course::Programs()) all.emplace(name);
  return all;
}

void RecordingLauncher::Start(const std::string& name) {
  // The set holds upper-case names, so the name is raised for the lookup but recorded as given.
  if (!installed_.contains(UpperCase(name))) throw ProgramError{error::kNotFound};
  throw HandOverRecorded{name};
}

}  // namespace program
