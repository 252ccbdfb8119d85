#pragma once

#include <string>
#include <vector>

#include "analysis/section_data.h"
#include "program/text_files.h"

namespace analysis {

inline constexpr char kAnswersFile[] = "T1B";

// Reads the section's answers from the answers file: the items of the sections before it are
// read and dropped, the section's own items kept, and whatever follows left unread. A missing
// file or one that ends too early goes to the error trap.
std::vector<std::string> LoadSectionAnswers(program::TextFiles& files, const SectionData& section);

}  // namespace analysis
