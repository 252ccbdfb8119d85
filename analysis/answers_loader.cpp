#include "analysis/answers_loader.h"

namespace analysis {

std::vector<std::string> LoadSectionAnswers(program::TextFiles& files, const SectionData& section) {
  program::TextFiles::Reader file = files.OpenForReading(kAnswersFile);
  std::vector<std::string> answers = ReadSectionAnswers(file, section);
  file.Close();
  return answers;
}

}  // namespace analysis
