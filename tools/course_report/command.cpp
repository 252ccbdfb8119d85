#include "tools/course_report/command.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "tools/course_report/class_figures.h"
#include "tools/course_report/course_folders.h"
#include "tools/course_report/csv_report.h"
#include "tools/course_report/html_report.h"
#include "tools/course_report/output_file.h"
#include "tools/course_report/question_texts.h"
#include "tools/course_report/report_text.h"
#include "tools/course_report/student_record.h"
#include "tools/course_report/terminal_report.h"

namespace course_report {
namespace {

constexpr char kUsage[] =
    "usage: course-report [--csv FILE] [--answers-csv FILE] [--html FILE] [--course DIR]\n"
    "                     [--homes PATTERN]... [DIR]...\n"
    "Reports every student's scores and the class's figures from the answers file T1B in each\n"
    "course folder DIR, or in the course folder .local/share/sat-course under every home\n"
    "folder that PATTERN matches (quote it: --homes '/home/*'). Nothing in a course folder is\n"
    "ever written. Without --csv, --answers-csv or --html the report goes to the terminal.\n"
    "--answers-csv writes every student's answers, one column a question. --course DIR names\n"
    "the course files the questions' texts are read from (default: the installed course).\n"
    "Where a course folder keeps records of the runs (results/), the latest Testing Mode run is\n"
    "scored; --current scores T1B as the analysis programs show it.\n"
    "Exit status: 0 done, 1 some students without scores, 2 bad usage, 3 a folder or pattern\n"
    "found no course folder, 4 a report could not be written.\n";

struct Options {
  std::vector<FolderRequest> requests;
  std::optional<std::string> csv;
  std::optional<std::string> html;
  std::optional<std::string> answers_csv;
  std::string course;
  bool current = false;
  bool help = false;
};

// Reads the options; returns an error message, empty when they are usable.
std::string ParseOptions(const std::vector<std::string>& arguments, Options& options) {
  bool only_folders = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (only_folders || argument.empty() || argument[0] != '-' || argument == "-") {
      options.requests.push_back({FolderRequest::Kind::kFolder, argument});
      continue;
    }
    if (argument == "--") {
      only_folders = true;
      continue;
    }
    if (argument == "--current") {
      options.current = true;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      options.help = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (name != "--csv" && name != "--html" && name != "--homes" && name != "--answers-csv" &&
        name != "--course")
      return "unknown option " + argument;
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return name + " needs a value";
    }
    if (value.empty()) return name + " needs a value";
    if (name == "--homes") {
      options.requests.push_back({FolderRequest::Kind::kHomes, value});
    } else if (name == "--course") {
      options.course = value;
    } else if (name == "--answers-csv") {
      options.answers_csv = value;
    } else {
      (name == "--csv" ? options.csv : options.html) = value;
    }
  }
  if (options.requests.empty() && !options.help) return "no course folder given";
  return "";
}

// Writes one report file; returns false after telling why it could not be written.
bool WriteReport(const std::string& path, const std::string& content,
                 const std::vector<std::string>& course_folders, std::ostream& out,
                 std::ostream& err) {
  if (LiesInAny(path, course_folders)) {
    err << "course-report: " << ShownText(path)
        << ": will not write into a student's course folder\n";
    return false;
  }
  const std::string failure = WriteOutputFile(path, content);
  if (!failure.empty()) {
    err << "course-report: cannot write " << ShownText(path) << ": " << failure << "\n";
    return false;
  }
  out << "course-report: wrote " << ShownText(path) << "\n";
  return true;
}

}  // namespace

int RunCourseReport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    std::time_t now) {
  Options options;
  const std::string usage_error = ParseOptions(arguments, options);
  if (!usage_error.empty()) {
    err << "course-report: " << ShownText(usage_error) << "\n" << kUsage;
    return exit_status::kBadUsage;
  }
  if (options.help) {
    out << kUsage;
    return exit_status::kDone;
  }

  const FolderSearch search = FindCourseFolders(options.requests);
  for (const std::string& problem : search.problems)
    err << "course-report: " << ShownText(problem) << "\n";
  int status = search.problems.empty() ? exit_status::kDone : exit_status::kNotFound;
  const bool any_folder = std::any_of(search.folders.begin(), search.folders.end(),
                                      [](const CourseFolder& f) { return f.exists; });
  if (!any_folder) {
    err << "course-report: no course folder found";
    if (!search.folders.empty())
      err << " (none of the " << search.folders.size() << " home folders holds "
          << kCourseFolderInHome << ")";
    err << "\n";
    return exit_status::kNotFound;
  }

  std::vector<StudentRecord> students;
  students.reserve(search.folders.size());
  std::vector<std::string> course_folders;
  for (const CourseFolder& folder : search.folders) {
    students.push_back(ReadStudent(folder));
    ApplySittings(students.back(), options.current);
    if (folder.exists) course_folders.push_back(folder.path);
  }
  SortByName(students);
  const ClassFigures figures = ComputeClassFigures(students);
  if (std::any_of(students.begin(), students.end(),
                  [](const StudentRecord& s) { return !s.Scored(); }))
    status = std::max(status, exit_status::kUnscored);

  const bool to_terminal = !options.csv && !options.html && !options.answers_csv;
  std::vector<int> item_numbers;
  for (const MissedQuestion& q : figures.most_missed) item_numbers.push_back(q.number);
  std::string texts_problem;
  const std::map<int, std::string> texts =
      item_numbers.empty() || !(to_terminal || options.html)
          ? std::map<int, std::string>{}
          : FirstLinesOfQuestions(CourseFolderForTexts(options.course), item_numbers,
                                  texts_problem);
  if (!texts_problem.empty())
    err << "course-report: questions' texts left out: " << texts_problem << "\n";

  if (to_terminal) {
    WriteTerminalReport(out, students, figures, texts);
    if (!out.flush()) {
      err << "course-report: cannot write the report to the standard output\n";
      return exit_status::kNotWritten;
    }
    return status;
  }
  if (options.csv) {
    std::ostringstream csv;
    WriteCsv(csv, students);
    if (!WriteReport(*options.csv, csv.str(), course_folders, out, err))
      status = exit_status::kNotWritten;
  }
  if (options.answers_csv) {
    std::ostringstream csv;
    WriteAnswersCsv(csv, students);
    if (!WriteReport(*options.answers_csv, csv.str(), course_folders, out, err))
      status = exit_status::kNotWritten;
  }
  if (options.html) {
    std::ostringstream html;
    WriteHtmlPage(html, students, figures, now, texts);
    if (!WriteReport(*options.html, html.str(), course_folders, out, err))
      status = exit_status::kNotWritten;
  }
  return status;
}

}  // namespace course_report
