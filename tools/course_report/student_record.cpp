#include "tools/course_report/student_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "analysis/answers_loader.h"
#include "program/block_reader.h"
#include "program/program_error.h"
#include "tools/course_report/report_text.h"

namespace course_report {

bool StudentRecord::Scored() const {
  return has_course_folder &&
         std::all_of(sections.begin(), sections.end(),
                     [](const SectionResult& section) { return section.error == 0; });
}

bool StudentRecord::InClassFigures() const {
  if (!Scored()) return false;
  return std::any_of(sections.begin(), sections.end(), [](const SectionResult& section) {
    return std::any_of(section.answers.begin(), section.answers.end(),
                       [](const std::string& answer) { return answer != "-"; });
  });
}

std::string_view FolderProblem(FolderState state) {
  switch (state) {
    case FolderState::kNotPermitted:
      return "permission denied: the course folder may not be read by this user";
    case FolderState::kLinkNotFollowed:
      return "the course folder is reached through a student's link, which is not followed";
    case FolderState::kNotAFolder:
      return "not a folder";
    case FolderState::kNone:
    case FolderState::kOpen:
      break;
  }
  return "";
}

StudentRecord ReadStudent(const OpenedStudent& opened) {
  StudentRecord student;
  student.name = opened.account;
  student.folder = opened.path;
  student.has_course_folder = opened.state != FolderState::kNone;
  student.full_name = opened.full_name;
  if (opened.state == FolderState::kNone) return student;
  if (opened.state != FolderState::kOpen) {
    // No section can be read: none is scored, and the folder's problem says why.
    student.folder_problem = FolderProblem(opened.state);
    for (SectionResult& result : student.sections) result.error = program::error::kNotPermitted;
    return student;
  }
  student.answers_time = opened.answers.time;
  // The sections follow one another in the file: one pass over its items reads them all, and
  // the first item that cannot be read stops every section that reaches it, as it stops the
  // analysis program of that section.
  program::BlockReader reader(std::string_view(opened.answers.bytes));
  int failed_item = opened.answers.error != 0 ? 0 : -1;
  int error = opened.answers.error;
  int items_read = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    SectionResult& result = student.sections[s];
    const int end = data.question_offset + data.question_count();
    if (failed_item < 0) {
      try {
        for (; items_read < data.question_offset; ++items_read) reader.ReadItem();
        result.answers.reserve(static_cast<std::size_t>(data.question_count()));
        for (; items_read < end; ++items_read) result.answers.push_back(reader.ReadItem());
      } catch (const program::ProgramError& e) {
        failed_item = items_read;
        error = e.number;
      }
    }
    if (failed_item >= 0 && failed_item < end) {
      result.error = error;
      result.answers.clear();
      continue;
    }
    result.score = analysis::ScoreSection(data, result.answers);
  }
  return student;
}

StudentRecord ReadStudent(const CourseFolder& folder) {
  StudentRecord student;
  VisitFolder(folder.path, [&](const OpenedStudent& opened) {
    student = ReadStudent(opened);
    if (!folder.student.empty()) student.name = folder.student;
  });
  student.has_course_folder = folder.exists && student.has_course_folder;
  return student;
}

std::string LeftOutReason(const StudentRecord& student) {
  if (!student.has_course_folder) return std::string("no course folder ") + kCourseFolderInHome;
  if (!student.folder_problem.empty()) return std::string(student.folder_problem);
  std::vector<std::string_view> stopped;
  int error = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const int number = student.sections[s].error;
    if (number == 0) continue;
    // The first section's error names the fault; later sections meet the same file.
    if (error == 0) error = number;
    stopped.push_back(ReportSections()[s].name);
  }
  if (error == 0) return student.InClassFigures() ? "" : "not started: no question answered yet";
  std::string text = "Error " + std::to_string(error);
  if (stopped.size() < kSectionCount) text += " in " + JoinedWithAnd(stopped);
  return text + ": " + ErrorDescription(error);
}

void SortByName(std::vector<StudentRecord>& students) {
  std::stable_sort(students.begin(), students.end(),
                   [](const StudentRecord& a, const StudentRecord& b) {
                     return a.name != b.name ? a.name < b.name : a.folder < b.folder;
                   });
}

}  // namespace course_report
