#include "analysis/answers_loader.h"

namespace analysis {

std::vector<std::string> LoadSectionAnswers(program::TextFiles& files, const SectionData& section) {
  program::TextFiles::Reader file = files.OpenForReading(kAnswersFile);
  for (int i = 0; i < section.question_offset; ++i) file.ReadItem();
  std::vector<std::string> answers;
  answers.reserve(section.question_count());
  for (int i = 0; i < section.question_count(); ++i) answers.push_back(file.ReadItem());
  file.Close();
  return answers;
}

}  // namespace analysis
