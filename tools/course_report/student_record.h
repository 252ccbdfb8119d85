#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "analysis/section_score.h"
#include "tools/course_report/course_folders.h"
#include "tools/course_report/report_sections.h"

namespace course_report {

// One section of a student's answers, read and scored as its analysis program does.
struct SectionResult {
  int error = 0;  // the error the analysis program stops with; 0 when it shows the scores
  std::vector<std::string> answers;  // answer i - 1 for the section's question i
  analysis::SectionScore score;

  int omitted(const analysis::SectionData& section) const {
    return section.question_count() - score.right - score.wrong;
  }
  // The analysis's omitted questions told apart: "P" passed, "-" never answered nor passed.
  int passed() const { return CountOf("P"); }
  int not_reached() const { return CountOf("-"); }
  // Some answer other than "-": a section never started stays out of its class figures.
  bool started() const { return static_cast<int>(answers.size()) > not_reached(); }

 private:
  int CountOf(const char* code) const;
};

struct StudentRecord {
  std::string name;       // the account, or the folder's name
  std::string full_name;  // from the account database; empty where none is set
  std::string folder;
  bool has_course_folder = true;
  std::optional<std::time_t> answers_time;            // when the answers file was last written
  std::array<SectionResult, kSectionCount> sections;  // in the order of ReportSections()

  // Every section read: the analysis programs show the student's scores.
  bool Scored() const;
  // The section is scored and has an answer other than "-".
  bool Started(int section) const;
  // The test number of the last question holding an answer other than "-"; 0 when none does.
  int FurthestQuestion() const;
  // The full name where set, else the account.
  const std::string& ShownName() const { return full_name.empty() ? name : full_name; }
  // Scored, and at least one question answered or passed: the student counts in the class
  // figures. A fresh answers file, every question unanswered, gives scores but no figures.
  bool InClassFigures() const;
};

// Reads the student's answers file once for every section, as each analysis program reads it,
// and scores the sections that could be read. Nothing in the folder is written or changed.
StudentRecord ReadStudent(const CourseFolder& folder);

// Why a student is left out of the class figures: no course folder, the error and the sections
// it stops, or no question answered yet. Empty for a student in the class figures.
std::string LeftOutReason(const StudentRecord& student);

// Names, then folders, in order.
void SortByName(std::vector<StudentRecord>& students);

}  // namespace course_report
