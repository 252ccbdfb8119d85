#include "program/program_control.h"

#include <algorithm>
#include <cctype>

#include "program/program_error.h"

namespace program {

std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

RecordingLauncher::RecordingLauncher(std::set<std::string> installed) {
  for (const std::string& name : installed) installed_.insert(UpperCase(name));
}

std::set<std::string> RecordingLauncher::AllPrograms() {
  return {"VELKB", "VELKA", "MARSO", "MARSOV", "MARSOM", "MARSOT", "ZORIN"};
}

void RecordingLauncher::Start(const std::string& name) {
  if (!installed_.contains(UpperCase(name))) throw ProgramError{error::kNotFound};
  throw HandedOver{name};
}

}  // namespace program
