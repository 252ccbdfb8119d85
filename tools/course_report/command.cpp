/*
 * Turns a command line into class reports and an exit status. ParseOptions fills an Options whose
 * requests go to FindStudents; VisitStudents then hands each opened folder to a callback that
 * builds the student records, and the figures and every report are made from those records after
 * all folders have been visited. Bad usage, help, a search that yields no record and a terminal
 * report that cannot be flushed end the run early. Otherwise one status is carried through the
 * steps and raised with std::max, so a later, lesser problem does not hide an earlier one.
 */
#include "tools/course_report/command.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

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
    "                     [--current] [--homes PATTERN]... [--group NAME]...\n"
    "                     [--students FILE]... [DIR]...\n"
    "Reports every student's scores and the class's figures from the answers file T1B in each\n"
    "course folder DIR, or in the course folder .local/share/sat-course under every home\n"
    "folder that PATTERN matches (quote it: --homes '/home/*'), under the home of every member\n"
    "of the group NAME, or of every account in FILE (one account or folder a line). Nothing in\n"
    "a course folder is ever written. Without --csv, --answers-csv or --html the report goes to\n"
    "the terminal. --answers-csv writes every student's answers, one column a question.\n"
    "--course DIR names the course files the questions' texts are read from (default: the\n"
    "installed course). Where a course folder keeps records of the runs (results/), the latest\n"
    "Testing Mode run is scored; --current scores T1B as the analysis programs show it.\n"
    "Course folders are open to their owners only: run it as root (sudo course-report ...).\n"
    "Exit status: 0 done, 1 some students without scores, 2 bad usage, 3 a folder, pattern,\n"
    "group or file found no course folder, 4 a report could not be written, 5 some course\n"
    "folders may not be read by this user.\n";

// With csv, html and answers_csv all unset the report goes to the terminal. A repeated --csv,
// --html, --answers-csv or --course keeps its last value, while each folder, --homes, --group and
// --students adds one more request, in the order given.
struct Options {
  std::vector<FolderRequest> requests;
  std::optional<std::string> csv;
  std::optional<std::string> html;
  std::optional<std::string> answers_csv;
  // Empty unless --course is given, as an empty value is refused; CourseFolderForTexts gets it as
  // it stands.
  std::string course;
  bool current = false;
  bool help = false;
};

// Reads the options; returns an error message, empty when they are usable.
std::string ParseOptions(const std::vector<std::string>& arguments, Options& options) {
  // Set by "--": after it even a name that begins with '-' is a folder.
  bool only_folders = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument and a lone "-" also count as folder names, so it is the search that judges
    // them, not the option parser.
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
    // Only the first '=' splits: "--csv=a=b" gives the name "--csv" and the value "a=b". Without
    // one, find returns npos and the whole argument is the name.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    // The name is checked before a value is looked for, so a last "--colour" is told as unknown
    // and not as lacking a value. The flags above are compared whole, so "--current=yes" ends here
    // too.
    if (name != "--csv" && name != "--html" && name != "--homes" && name != "--group" &&
        name != "--students" && name != "--answers-csv" && name != "--course")
      return "unknown option " + argument;
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like, and the loop then passes over it:
      // "--csv --html" names a file "--html".
      value = arguments[++i];
    } else {
      return name + " needs a value";
    }
    // Catches both "--homes=" and an empty argument of its own after "--homes".
    if (value.empty()) return name + " needs a value";
    if (name == "--homes") {
      options.requests.push_back({FolderRequest::Kind::kHomes, value});
    } else if (name == "--course") {
      options.course = value;
    } else if (name == "--answers-csv") {
      options.answers_csv = value;
    } else if (name == "--group") {
      options.requests.push_back({FolderRequest::Kind::kGroup, value});
    } else if (name == "--students") {
      options.requests.push_back({FolderRequest::Kind::kStudents, value});
    } else {
      (name == "--csv" ? options.csv : options.html) = value;
    }
  }
  // Help needs no folder, but an error found in the loop above is returned even when --help is
  // given.
  if (options.requests.empty() && !options.help) return "no course folder given";
  return "";
}

// Writes one report file; returns false after telling why it could not be written.
bool WriteReport(const std::string& path, const std::function<void(std::ostream&)>& content,
                 const std::vector<FolderIdentity>& course_folders, std::ostream& out,
                 std::ostream& err) {
  // Asked before WriteOutputFile is called, so a refused path is neither created nor changed.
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

// The argument as the shell would take it back: quoted unless it is plainly safe.
std::string ShellWord(const std::string& argument) {
  const bool plain = !argument.empty() && argument.find_first_not_of(
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789_./=:@%+,-") == std::string::npos;
  if (plain) return argument;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// How to run the same report as root, with sudo or, on a host without it, su or runuser.
std::string RunAsRootHint(const std::vector<std::string>& arguments) {
  std::string command = "course-report";
  for (const std::string& argument : arguments) command += " " + ShellWord(argument);
  return "Run the report as root: sudo " + command + " (where there is no sudo: su -c \"" +
         command + "\" as root, or runuser)";
}

// Homes without a course folder are most often those of users who are no students: told in one
// line, never as students without scores.
void WriteHomesWithoutFolder(std::ostream& out, const std::vector<std::string>& names) {
  if (names.empty()) return;
  constexpr std::size_t kNamesShown = 5;
  out << "course-report: " << names.size() << (names.size() == 1 ? " home" : " homes")
      << " without a course folder " << kCourseFolderInHome << ", not counted: ";
  // At most five names are listed, the rest counted: seven homes give five names and " and 2
  // more".
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
    out << (i == 0 ? "" : ", ") << ShownText(names[i]);
  if (names.size() > kNamesShown) out << " and " << names.size() - kNamesShown << " more";
  out << "\n";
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
  // Looked at only after the usage check; the text goes to `out` here, but to `err` after a
  // mistake.
  if (options.help) {
    out << kUsage;
    return exit_status::kDone;
  }

  FolderSearch search = FindStudents(options.requests);
  // What was asked for and what was found take as much room as the students' records: each is
  // let go as soon as it has served.
  options.requests = {};
  for (const std::string& problem : search.problems)
    err << "course-report: " << ShownText(problem) << "\n";
  // Problems of the search do not stop the run: the folders that were found are still reported,
  // with at least this status.
  int status = search.problems.empty() ? exit_status::kDone : exit_status::kNotFound;

  std::vector<StudentRecord> students;
  students.reserve(search.students.size());
  std::vector<FolderIdentity> course_folders;
  std::vector<std::string> homes_without_folder;
  int not_permitted = 0;
  // A case that returns leaves no record; one that breaks gets a record below, so the student is
  // shown even when the folder could not be opened.
  VisitStudents(std::move(search.students), [&](const OpenedStudent& opened) {
    switch (opened.state) {
      case FolderState::kNone:
        homes_without_folder.push_back(opened.account);
        return;
      case FolderState::kNotAFolder:
        // A folder named in the request that is none is a mistake in the request, told at once and
        // given no record. Under a home it belongs to a student and is kept as one.
        if (!opened.in_home) {
          err << "course-report: " << ShownText(opened.path) << ": not a folder\n";
          status = std::max(status, exit_status::kNotFound);
          return;
        }
        break;
      case FolderState::kNotPermitted:
        ++not_permitted;
        break;
      case FolderState::kOpen:
        // Device and inode identify the folder whatever path leads to it; WriteReport needs them
        // to keep reports out.
        course_folders.push_back({opened.device, opened.inode});
        break;
      case FolderState::kLinkNotFollowed:
      case FolderState::kOtherOwner:
        break;
    }
    students.push_back(ReadStudent(opened));
    // Sitting records are read through folder_fd, so only for a folder that was opened, and while
    // the callback still has it.
    if (opened.state == FolderState::kOpen)
      ApplySittings(students.back(), engine::ReadSittingRecords(opened.folder_fd), options.current);
  });
  // Done once all folders are known and before WriteReport hands the list to LiesInAny.
  std::sort(course_folders.begin(), course_folders.end());
  if (students.empty()) {
    err << "course-report: no course folder found";
    if (!homes_without_folder.empty())
      err << " (none of the " << homes_without_folder.size() << " home folders holds "
          << kCourseFolderInHome << ")";
    err << "\n";
    return exit_status::kNotFound;
  }
  // Sorted once here, so every writer gets the students in the same order.
  SortByName(students);
  const ClassFigures figures = ComputeClassFigures(students);
  if (std::any_of(students.begin(), students.end(),
                  [](const StudentRecord& s) { return !s.Scored(); }))
    status = std::max(status, exit_status::kUnscored);

  // One message covers all such folders, with the count and the command to run instead.
  if (not_permitted > 0) {
    err << "course-report: " << not_permitted
        << (not_permitted == 1 ? " course folder" : " course folders")
        << " may not be read by this user (permission denied): a course folder is open to its "
           "owner alone. "
        << ShownText(RunAsRootHint(arguments)) << "\n";
    status = std::max(status, exit_status::kNotPermitted);
  }

  const bool to_terminal = !options.csv && !options.html && !options.answers_csv;
  std::vector<int> item_numbers;
  for (const MissedQuestion& q : figures.most_missed) item_numbers.push_back(q.number);
  std::string texts_problem;
  // The course files are read only if some question was missed and the report shows texts: the CSV
  // writers take none. A failure here leaves the status as it was.
  const std::map<int, std::string> texts =
      item_numbers.empty() || !(to_terminal || options.html)
          ? std::map<int, std::string>{}
          : FirstLinesOfQuestions(CourseFolderForTexts(options.course), item_numbers,
                                  texts_problem);
  if (!texts_problem.empty())
    err << "course-report: questions' texts left out: " << texts_problem << "\n";

  if (to_terminal) {
    WriteTerminalReport(out, students, figures, texts);
    WriteHomesWithoutFolder(out, homes_without_folder);
    // A stream keeps its error state, so this one test also catches a write that failed earlier in
    // the report.
    if (!out.flush()) {
      err << "course-report: cannot write the report to the standard output\n";
      return exit_status::kNotWritten;
    }
    return status;
  }
  WriteHomesWithoutFolder(out, homes_without_folder);
  // Each file is written as its report is made.
  const struct {
    // Refers to the members of `options`, which outlives the table; an unset path skips its
    // report.
    const std::optional<std::string>& path;
    std::function<void(std::ostream&)> write;
  } files[] = {
      {options.csv, [&](std::ostream& file) { WriteCsv(file, students); }},
      {options.answers_csv, [&](std::ostream& file) { WriteAnswersCsv(file, students); }},
      {options.html,
       [&](std::ostream& file) { WriteHtmlPage(file, students, figures, now, texts); }},
  };
  // A report that fails does not keep the later ones from being written.
  for (const auto& file : files) {
    if (file.path && !WriteReport(*file.path, file.write, course_folders, out, err))
      status = std::max(status, exit_status::kNotWritten);
  }
  return status;
}

}  // namespace course_report
