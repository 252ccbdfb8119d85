#include <string>

#include "analysis/sections/sections.h"
#include "program/course_description.h"

namespace analysis::sections {

const SectionData& Tswe() {
  static const SectionData kTswe{
      .title = " Score Analysis: Diagnostic, TSWE ",
      .title_col = 23,
      .question_offset = course::kTswe.offset(),
      .answer_key = std::string(course::SectionKey(course::kTswe)),
      .skill_codes = std::string(course::SectionSkillCodes(course::kTswe)),
      .skill_names = {"1. Subordinating Ideas", "2. Coordination", "3. Verb Use",
                      "4. Subject/Verb Agreement", "5. Pronoun Use/Case", "6. Idiom/Diction",
                      "7. Wrong Word", "8. Sentence Is Correct", "9. Modifying Phrases",
                      "10.Punctuation", "11.Faulty Comparison", "12.Adjective/Adverb Use"},
      .group_headings = {},
      .dashes_under_heads = true,
      .score = {.right_weight = 240, .wrong_weight = -60, .base = 1300, .floor = 20, .ceiling = 60},
  };
  return kTswe;
}

}  // namespace analysis::sections
