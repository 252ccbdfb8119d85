#pragma once

#include <array>
#include <iterator>
#include <string_view>

// The shape of the course, said once: its programs, its answers files, and the diagnostic
// test's sections, answer key and skill areas. The programs, the launcher, the tools and the
// test doubles all read it from here; the build's list of programs (COURSE_PROGRAMS in the top
// CMakeLists.txt) names the same programs, and a test holds the two together.
namespace course {

// The programs that are not one section's analysis.
inline constexpr char kMainMenu[] = "ZORIN";
inline constexpr char kDiagnosticTest[] = "VELKB";  // also its question bank files' prefix
inline constexpr char kGuide[] = "VELKA";
inline constexpr char kSectionMenu[] = "MARSO";

// The module codes of the two test programs, and the answers files named after them ("T" and
// the code). The answers files are the students' own: nothing copies a course's over them.
inline constexpr char kDiagnosticModule[] = "1B";
inline constexpr char kGuideModule[] = "1A";
inline constexpr char kDiagnosticAnswersFile[] = "T1B";
inline constexpr char kGuideAnswersFile[] = "T1A";

// A section of the diagnostic test, scored by an analysis program of its own.
struct Section {
  const char* name;
  const char* program;  // its analysis program
  int first_question;
  int last_question;

  constexpr int question_count() const { return last_question - first_question + 1; }
  // The answers-file items that stand before the section's first question.
  constexpr int offset() const { return first_question - 1; }
};

inline constexpr Section kVerbal{
    .name = "Verbal", .program = "MARSOV", .first_question = 1, .last_question = 45};
inline constexpr Section kMath{
    .name = "Math", .program = "MARSOM", .first_question = 46, .last_question = 75};
inline constexpr Section kTswe{
    .name = "TSWE", .program = "MARSOT", .first_question = 76, .last_question = 100};

// In test order; the analysis programs' data sets (analysis/sections/) follow it.
inline constexpr Section kSections[] = {kVerbal, kMath, kTswe};
inline constexpr int kSectionCount = static_cast<int>(std::size(kSections));
inline constexpr int kQuestionCount = kSections[kSectionCount - 1].last_question;

// Letter i is the correct choice of question i.
inline constexpr std::string_view kAnswerKey =
    "DACEBBDADBBABEDCEADCBBDCACBAEECCEBECBBBCCAAADDCAEBCDCABCACBEDDCCCABCBCADCCCDCCBBBBBBDCDAEABAAB"
    "CECDED";

// Two decimal digits per question: its skill area, numbered within its section.
inline constexpr std::string_view kSkillCodes =
    "1010101010101010101010101010100808080908111513131311121312120909090909"  // Verbal 1-35
    "01060404040307020106"                                                    // Verbal 36-45
    "010202050708040110060609111111110604070712050811080803050202"            // Math
    "11070407011011020305040507080201060303050209030112";                     // TSWE

constexpr std::string_view SectionKey(const Section& section) {
  return kAnswerKey.substr(section.offset(), section.question_count());
}
constexpr std::string_view SectionSkillCodes(const Section& section) {
  return kSkillCodes.substr(2 * section.offset(), 2 * section.question_count());
}

// Every program of the course, each once: what the build makes, installs and hands over to.
inline constexpr int kProgramCount = 4 + kSectionCount;
constexpr std::array<std::string_view, kProgramCount> Programs() {
  std::array<std::string_view, kProgramCount> names{kDiagnosticTest, kGuide, kSectionMenu};
  for (int s = 0; s < kSectionCount; ++s) names[3 + s] = kSections[s].program;
  names[kProgramCount - 1] = kMainMenu;
  return names;
}

namespace shape_checks {
constexpr bool SectionsFollowEachOther() {
  int next = 1;
  for (const Section& section : kSections) {
    if (section.first_question != next || section.question_count() < 1) return false;
    next = section.last_question + 1;
  }
  return true;
}
constexpr bool NamedAfterModule(std::string_view file, std::string_view module) {
  return file.size() == module.size() + 1 && file[0] == 'T' && file.substr(1) == module;
}
}  // namespace shape_checks

static_assert(shape_checks::SectionsFollowEachOther(), "sections must run from question 1 on");
static_assert(kAnswerKey.size() == kQuestionCount, "one key letter per question");
static_assert(kSkillCodes.size() == 2 * kQuestionCount, "two skill code digits per question");
static_assert(shape_checks::NamedAfterModule(kDiagnosticAnswersFile, kDiagnosticModule));
static_assert(shape_checks::NamedAfterModule(kGuideAnswersFile, kGuideModule));

}  // namespace course
