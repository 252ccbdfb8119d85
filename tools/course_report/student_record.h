#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/section_score.h"
#include "tools/course_report/answer_texts.h"
#include "tools/course_report/course_folders.h"
#include "tools/course_report/report_sections.h"

namespace course_report {

// One section of a student's answers, read and scored as its analysis program does.
struct SectionResult {
  int error = 0;        // the error the analysis program stops with; 0 when it shows the scores
  AnswerTexts answers;  // answer i - 1 for the section's question i
  analysis::SectionScore score;

  int omitted(const analysis::SectionData& section) const {
    return section.question_count() - score.right - score.wrong;
  }
};

struct StudentRecord {
  std::string name;       // the account, or the folder's name
  std::string full_name;  // from the account database; empty where none is set
  std::string folder;
  bool has_course_folder = true;
  std::optional<std::time_t> answers_time;            // when the answers file was last written
  std::array<SectionResult, kSectionCount> sections;  // in the order of ReportSections()
  // Why the course folder was not read (it may not be entered, or is a link not followed);
  // empty when it was read.
  std::string_view folder_problem;  // one of FolderProblem's texts

  // Every section read: the analysis programs show the student's scores.
  bool Scored() const;
  // Scored, and at least one question answered or passed: the student counts in the class
  // figures. A fresh answers file, every question unanswered, gives scores but no figures.
  bool InClassFigures() const;
};

// Scores every section of the answers file read from the student's folder, as each analysis
// program reads and scores it; a section that program could not read gets its error.
StudentRecord ReadStudent(const OpenedStudent& opened);

// Opens the course folder and reads it as above. Nothing in the folder is written or changed.
StudentRecord ReadStudent(const CourseFolder& folder);

// The text for a course folder that was not read.
std::string_view FolderProblem(FolderState state);

// Why a student is left out of the class figures: no course folder, the error and the sections
// it stops, or no question answered yet. Empty for a student in the class figures.
std::string LeftOutReason(const StudentRecord& student);

// Names, then folders, in order.
void SortByName(std::vector<StudentRecord>& students);

}  // namespace course_report
