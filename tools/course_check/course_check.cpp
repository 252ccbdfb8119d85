#include "tools/course_check/course_check.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <set>
#include <string>

#include "program/file_kind.h"
#include "program/upper_case.h"
#include "tools/course_check/answers_file_check.h"
#include "tools/course_check/course_text.h"
#include "tools/course_check/explanation_file_check.h"
#include "tools/course_check/question_bank_check.h"
#include "tools/course_check/records_check.h"
#include "tools/course_check/repeated_items.h"

namespace course_check {

using program::UpperCase;

namespace {

enum class FileKind { kQuestionBank, kExplanation, kAnswers };

// A file that one of the programs reads.
struct CourseFile {
  std::string name;
  FileKind kind;
  const CourseProgram* program;
  int number;            // the group of a question bank file, the number of an explanation file
  std::string purpose;   // what the program reads it for, as a finding tells it
  std::string contents;  // what a new file of this kind holds
};

std::string QuestionRangeText(int first, int last) {
  return first == last ? "question " + std::to_string(first)
                       : "questions " + std::to_string(first) + " to " + std::to_string(last);
}

void AddQuestionBanks(const CourseProgram& program, std::vector<CourseFile>& files) {
  const engine::TestSettings& s = program.settings;
  const std::string contents = std::to_string(s.group_size * kLinesPerQuestion) + " lines, " +
                               std::to_string(kLinesPerQuestion) + " for each question";
  for (int group = 0; group < program.GroupCount(); ++group) {
    const int first = program.FirstQuestionOf(group);
    const int last = std::min(first + s.group_size - 1, s.last_question);
    files.push_back({program.BankFile(group), FileKind::kQuestionBank, &program, group,
                     "reads it for " + QuestionRangeText(first, last), contents});
  }
}

void AddExplanationFiles(const CourseProgram& program, std::vector<CourseFile>& files) {
  const engine::TestSettings& s = program.settings;
  const std::string contents = "the number of screens on line 1, then 9 lines for each screen";
  std::vector<int> numbers;
  for (const int number : s.explanation_file) {
    if (number != 0 && std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
      numbers.push_back(number);
    }
  }
  for (const int number : numbers) {
    files.push_back({program.ExplanationFile(number), FileKind::kExplanation, &program, number,
                     "shows it before " + QuestionsText(program.QuestionsShowing(number), "and"),
                     contents});
  }
  if (s.closing_file != 0 &&
      std::find(numbers.begin(), numbers.end(), s.closing_file) == numbers.end()) {
    files.push_back({program.ExplanationFile(s.closing_file), FileKind::kExplanation, &program,
                     s.closing_file, "shows it as its closing pages", contents});
  }
}

void AddAnswersFile(const CourseProgram& program, std::vector<CourseFile>& files) {
  files.push_back(
      {program.settings.answers_file(), FileKind::kAnswers, &program, 0,
       "reads it at start and writes the student's answers to it",
       std::to_string(program.settings.question_count()) + " lines of \"-\" (not answered)"});
}

// Every file of every program, each name once.
std::vector<CourseFile> FilesOf(const std::vector<CourseProgram>& programs) {
  std::vector<CourseFile> all;
  for (const CourseProgram& program : programs) {
    AddQuestionBanks(program, all);
    AddExplanationFiles(program, all);
    AddAnswersFile(program, all);
  }
  std::vector<CourseFile> unique;
  std::set<std::string> seen;
  for (CourseFile& file : all) {
    if (seen.insert(file.name).second) unique.push_back(std::move(file));
  }
  return unique;
}

// Every name in the folder, whatever it stands for: a course file that is a named pipe or a
// device is told as what it is, not as missing.
std::set<std::string> NamesIn(const std::filesystem::path& directory) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// No course file comes near this; a larger one is not read to its end.
constexpr std::size_t kMaxCourseFileBytes = 16 << 20;

// The whole of a plain file, read without waiting on anything but the disk. False when it
// cannot be read, or holds more than the bound (then `bytes` is longer than the bound).
bool ReadWhole(const std::string& path, std::string& bytes) {
  const int fd = program::OpenPlainFileForReading(path);
  if (fd < 0) return false;
  char block[16 * 1024];
  bool read_all = false;
  while (bytes.size() <= kMaxCourseFileBytes) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      read_all = n == 0;
      break;
    }
    bytes.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return read_all;
}

void CheckContents(const CourseFile& file, const std::string& bytes, FileFindings& findings,
                   std::vector<CourseItem>& items) {
  const std::vector<std::string> lines = ReadCourseLines(bytes, findings);
  switch (file.kind) {
    case FileKind::kQuestionBank: {
      CheckQuestionBank(lines, *file.program, file.number, findings);
      const std::vector<CourseItem> found = ItemsOf(lines, *file.program, file.number, file.name);
      items.insert(items.end(), found.begin(), found.end());
      break;
    }
    case FileKind::kExplanation:
      CheckExplanationFile(lines, *file.program, file.number, findings);
      break;
    case FileKind::kAnswers:
      CheckAnswersFile(lines, *file.program, findings);
      break;
  }
}

void ReportMissing(const CourseFile& file, const std::set<std::string>& present,
                   FileFindings& findings) {
  std::string text = "the file is missing; " + file.program->name() + " " + file.purpose +
                     " and stops with error 53 without it. Write it: " + file.contents + ".";
  for (const std::string& name : present) {
    if (UpperCase(name) == UpperCase(file.name)) {
      text += " (There is a file \"" + name +
              "\": the programs look for the name exactly as "
              "written here, in capitals.)";
    }
  }
  findings.Error(0, text);
}

// The programs whose file names a name resembles: it begins like their question bank or
// explanation files. Most likely such a file is one misnamed.
std::vector<const CourseProgram*> ProgramsWithNamesLike(
    const std::string& name, const std::vector<CourseProgram>& programs) {
  const std::string upper = UpperCase(name);
  std::vector<const CourseProgram*> like;
  for (const CourseProgram& program : programs) {
    for (const std::string& prefix :
         {program.settings.bank_prefix, "MESS" + program.settings.module_code}) {
      if (upper.rfind(UpperCase(prefix), 0) == 0) {
        like.push_back(&program);
        break;
      }
    }
  }
  return like;
}

std::string FilesReadBy(const CourseProgram& program, const std::vector<CourseFile>& files) {
  std::vector<std::string> banks;
  std::vector<int> explanations;
  for (const CourseFile& file : files) {
    if (file.program != &program) continue;
    if (file.kind == FileKind::kQuestionBank) banks.push_back(file.name);
    if (file.kind == FileKind::kExplanation) explanations.push_back(file.number);
  }
  std::sort(explanations.begin(), explanations.end());
  std::string text = program.name() + " reads ";
  if (!banks.empty()) {
    text += banks.front() + (banks.size() > 1 ? " to " + banks.back() : "") + " and ";
  }
  text += "MESS" + program.settings.module_code + " followed by ";
  for (std::size_t i = 0; i < explanations.size(); ++i) {
    if (i > 0) text += i + 1 == explanations.size() ? " or " : ", ";
    text += std::to_string(explanations[i]);
  }
  return text;
}

void ReportUnread(const std::vector<const CourseProgram*>& like,
                  const std::vector<CourseFile>& files, FileFindings& findings) {
  std::string read;
  for (const CourseProgram* program : like) {
    read += (read.empty() ? "" : "; ") + FilesReadBy(*program, files);
  }
  findings.Warning(0, "no program reads this file. Check its name: " + read + ".");
}

void CheckFile(const std::filesystem::path& directory, const CourseFile& file,
               const std::set<std::string>& present, std::vector<Finding>& all,
               std::vector<CourseItem>& items) {
  const std::size_t first_of_file = all.size();
  FileFindings findings(all, file.name);
  if (present.count(file.name) == 0) {
    ReportMissing(file, present, findings);
    return;
  }
  const std::string path = (directory / file.name).string();
  const program::FileKind kind = program::KindOfPath(path);
  if (kind != program::FileKind::kRegular) {
    const std::string what = kind == program::FileKind::kMissing
                                 ? "a symbolic link to nothing"
                                 : program::KindName(kind) + ", not a file";
    findings.Error(
        0, "this is " + what + "; " + file.program->name() + " " + file.purpose +
               " and stops with error 64 on it. Put a file in its place: " + file.contents + ".");
    return;
  }
  std::string bytes;
  if (!ReadWhole(path, bytes)) {
    findings.Error(0, bytes.size() > kMaxCourseFileBytes
                          ? "the file is larger than " + std::to_string(kMaxCourseFileBytes >> 20) +
                                " MiB, far more than any course file; it is not checked."
                          : "the file cannot be read. Check that it is a readable file.");
    return;
  }
  CheckContents(file, bytes, findings, items);
  std::stable_sort(all.begin() + static_cast<std::ptrdiff_t>(first_of_file), all.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

void ReportUnreadFiles(const std::filesystem::path& directory, const std::vector<CourseFile>& files,
                       const std::set<std::string>& present,
                       const std::vector<CourseProgram>& programs, std::vector<Finding>& all) {
  const auto read_as = [&](const std::string& name, bool exactly) {
    return std::any_of(files.begin(), files.end(), [&](const CourseFile& file) {
      return exactly ? file.name == name : UpperCase(file.name) == UpperCase(name);
    });
  };
  for (const std::string& name : present) {
    if (read_as(name, true)) continue;
    if (program::KindOfPath((directory / name).string()) != program::FileKind::kRegular) continue;
    // A name that differs only in case from a missing file is told with the missing file.
    const bool told_as_missing =
        read_as(name, false) &&
        std::none_of(files.begin(), files.end(), [&](const CourseFile& file) {
          return UpperCase(file.name) == UpperCase(name) && present.count(file.name) > 0;
        });
    const std::vector<const CourseProgram*> like = ProgramsWithNamesLike(name, programs);
    if (told_as_missing || like.empty()) continue;
    FileFindings findings(all, name);
    ReportUnread(like, files, findings);
  }
}

}  // namespace

std::vector<Finding> CheckCourse(const std::filesystem::path& directory,
                                 const std::vector<CourseProgram>& programs) {
  const std::vector<CourseFile> files = FilesOf(programs);
  const std::set<std::string> present = NamesIn(directory);
  std::vector<Finding> all;
  std::vector<CourseItem> items;
  for (const CourseFile& file : files) CheckFile(directory, file, present, all, items);
  ReportRepeatedItems(items, all);
  // The findings that compare files join those of each file, in file order and by line.
  std::map<std::string, std::size_t> rank;
  for (const CourseFile& file : files) rank.emplace(file.name, rank.size());
  std::stable_sort(all.begin(), all.end(), [&](const Finding& a, const Finding& b) {
    return std::pair(rank.at(a.file), a.line) < std::pair(rank.at(b.file), b.line);
  });
  ReportUnreadFiles(directory, files, present, programs, all);
  CheckSittingRecords(directory, all);
  return all;
}

}  // namespace course_check
