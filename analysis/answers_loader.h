#pragma once

#include <string>
#include <vector>

#include "analysis/section_data.h"
#include "program/course_description.h"
#include "program/text_files.h"

namespace analysis {

inline constexpr const auto& kAnswersFile = course::kDiagnosticAnswersFile;

// The section's answers from an answers file open for reading: the items of the sections before
// it are read and dropped, the section's own items kept, and whatever follows left unread. Any
// reader with ReadItem will do; a read past the end fails as that reader fails.
template <typename Reader>
std::vector<std::string> ReadSectionAnswers(Reader& file, const SectionData& section) {
  for (int i = 0; i < section.question_offset; ++i) file.ReadItem();
  std::vector<std::string> answers;
  answers.reserve(section.question_count());
  for (int i = 0; i < section.question_count(); ++i) answers.push_back(file.ReadItem());
  return answers;
}

// Reads the section's answers from the answers file through the program's error trap: a missing
// file or one that ends too early is reported there.
std::vector<std::string> LoadSectionAnswers(program::TextFiles& files, const SectionData& section);

}  // namespace analysis
