#include <string>

#include "analysis/sections/sections.h"
#include "program/course_description.h"

namespace analysis::sections {

const SectionData& Verbal() {
  static const SectionData kVerbal{
      .title = " Score Analysis: Diagnostic, Verbal ",
      .title_col = 22,
      .question_offset = course::kVerbal.offset(),
      .answer_key = std::string(course::SectionKey(course::kVerbal)),
      .skill_codes = std::string(course::SectionSkillCodes(course::kVerbal)),
      .skill_names = {"1. Function", "2. Opposites", "3. Synonyms", "4. Defining Traits",
                      "5. Classification", "6. Part to Whole", "7. Degree of Intensity",
                      "8. Single-Blank", "9. Double-Blank", "10.Antonyms", "11.Main Idea",
                      "12.Specific Detail", "13.Drawing Inferences", "14.Word from Context",
                      "15.Attitude/Tone", "16.Literary Technique"},
      .group_headings = {"Analogy", "", "", "", "", "", "", "Sentence Completion", "", "Vocabulary",
                         "Reading Comprehension", "", "", "", "", ""},
      .dashes_under_heads = false,
      .score =
          {.right_weight = 1500, .wrong_weight = -375, .base = 19500, .floor = 200, .ceiling = 800},
  };
  return kVerbal;
}

}  // namespace analysis::sections
