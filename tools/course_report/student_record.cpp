#include "tools/course_report/student_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "analysis/answers_loader.h"
#include "program/directory_file_system.h"
#include "program/program_error.h"
#include "tools/course_report/report_text.h"

namespace course_report {

bool StudentRecord::Scored() const {
  return has_course_folder &&
         std::all_of(sections.begin(), sections.end(),
                     [](const SectionResult& section) { return section.error == 0; });
}

int SectionResult::CountOf(const char* code) const {
  return static_cast<int>(std::count(answers.begin(), answers.end(), code));
}

bool StudentRecord::Started(int section) const {
  return Scored() && sections[section].started();
}

int StudentRecord::FurthestQuestion() const {
  for (int s = kSectionCount - 1; s >= 0; --s) {
    const std::vector<std::string>& answers = sections[s].answers;
    for (int i = static_cast<int>(answers.size()); i >= 1; --i) {
      if (answers[i - 1] != "-") return ReportSections()[s].data->TestNumber(i);
    }
  }
  return 0;
}

bool StudentRecord::InClassFigures() const {
  if (!Scored()) return false;
  return std::any_of(sections.begin(), sections.end(), [](const SectionResult& section) {
    return std::any_of(section.answers.begin(), section.answers.end(),
                       [](const std::string& answer) { return answer != "-"; });
  });
}

StudentRecord ReadStudent(const CourseFolder& folder) {
  StudentRecord student{folder.student, "", folder.path, folder.exists, std::nullopt, {}};
  if (!folder.exists) return student;

  const std::string answers_path =
      (std::filesystem::path(folder.path) / analysis::kAnswersFile).string();
  struct stat info;
  if (::stat(answers_path.c_str(), &info) == 0) student.answers_time = info.st_mtime;

  program::DirectoryFileSystem disk(folder.path);
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    SectionResult& result = student.sections[s];
    try {
      auto file = disk.OpenForReading(analysis::kAnswersFile);
      result.answers = analysis::ReadSectionAnswers(*file, data);
      result.score = analysis::ScoreSection(data, result.answers);
    } catch (const program::ProgramError& e) {
      result.error = e.number;
    }
  }
  return student;
}

std::string LeftOutReason(const StudentRecord& student) {
  if (!student.has_course_folder) return std::string("no course folder ") + kCourseFolderInHome;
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
