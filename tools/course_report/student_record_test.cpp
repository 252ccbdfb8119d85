/*
 * Checks the reading, scoring and sorting of student records against real files in temporary
 * folders. The first and third tests also run the analysis program on the same T1B and read its
 * screen, so the expected numbers come from that program and not from a table. The others compare
 * with fixed texts, with the file's state before the reading, or with a known order. Records made
 * from runs of the test are not covered here.
 */
#include "tools/course_report/student_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "analysis/analysis_program.h"
#include "analysis/testing/analysis_run.h"
#include "console/key.h"
#include "program/program_error.h"
#include "tools/course_report/testing/class_folders.h"

namespace course_report {
namespace {

using analysis::test_support::AnswersFixture;
using program::test_support::ProgramHarness;

// What an analysis program shows for the answers file in the harness's folder: the right and
// wrong counts and the scaled score of the summary screen, or the number of its error screen.
struct Shown {
  int error = 0;
  int right = 0;
  int wrong = 0;
  int scaled = 0;
};

// Leading blanks are skipped and reading stops at the first character that cannot belong to the
// number, so " 62: x" gives 62. Blank text leaves -1, which can match no count of right or wrong
// answers.
int NumberIn(const std::string& text) {
  std::istringstream in(text);
  int number = -1;
  in >> number;
  return number;
}

// Runs the program on the T1B already in the harness's folder, so the file must be written first.
// Either the error is filled in and the counts stay 0, or the counts are filled in and the error
// stays 0.
Shown ShownByAnalysis(ProgramHarness& h, const analysis::SectionData& section) {
  h.keys.Press(console::key::kEnterKey);
  h.Run(program::FrameSettings::Analysis(), analysis::AnalysisProgramFactory(section));
  Shown shown;
  const std::string error_row = h.Row(12);
  if (error_row.find("Error") != std::string::npos) {
    // The 5 is the length of "Error", so the number is read from what follows the word.
    shown.error = NumberIn(error_row.substr(error_row.find("Error") + 5));
    return shown;
  }
  // ASSERT_EQ cannot be used in a function that returns a value, so a wrong screen is reported
  // here and the counts are still read.
  EXPECT_EQ(analysis::test_support::ScreenShown(h), "summary") << section.title;
  shown.right = NumberIn(h.Text(8, 30, 5));
  shown.wrong = NumberIn(h.Text(8, 39, 5));
  shown.scaled = NumberIn(h.Text(8, 49, 5));
  return shown;
}

// Lines end in CR LF; the case of lone line feeds in the first test covers the other form.
std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

// Writes the keys in the order of ReportSections(), one letter to a line, so that each section
// meets its own key in the file.
std::string AllKeyLetters() {
  std::string text;
  for (const ReportSection& section : ReportSections())
    for (const char letter : section.data->answer_key) text += std::string(1, letter) + "\r\n";
  return text;
}

// Runs each file through ReadStudent and through the analysis program of each section. A new
// harness for each pair keeps one run's screen and keys from reaching the next.
TEST(StudentRecordTest, ScoresAndErrorsAreWhatTheAnalysisProgramsShow) {
  const analysis::SectionData& verbal = *ReportSections()[0].data;
  const analysis::SectionData& math = *ReportSections()[1].data;
  const analysis::SectionData& tswe = *ReportSections()[2].data;
  AnswersFixture mixed;
  // These single answers try the forms that need care in reading: lower case, an empty line, a
  // passed question and, further down, a letter between blanks.
  mixed.Mix(verbal, 30, 10).Set(41, "d").Set(42, "p").Set(43, "").Set(44, "P");
  mixed.Mix(math, 15, 15).Set(70, "E").Mix(tswe, 12, 3).Set(99, " B ");
  std::string lone_line_feeds = AllKeyLetters();
  std::erase(lone_line_feeds, '\r');

  const struct Case {
    const char* label;
    std::optional<std::string> file;  // none: no T1B at all
  } cases[] = {
      {"every answer right", AllKeyLetters()},
      {"nothing answered", Lines("-", 100)},
      {"everything passed or wrong", Lines("P", 50) + Lines("A", 50)},
      {"right, wrong, lower case, empty and blanks", mixed.FileText()},
      {"lone line feeds", lone_line_feeds},
      {"two answers on one line, then more lines", "A,B\r\n" + Lines("C", 110)},
      {"ends after Verbal", Lines("D", 50)},
      {"ends after Math", Lines("C", 75)},
      {"one line short", Lines("B", 99)},
      {"empty", ""},
      {"missing", std::nullopt},
  };
  for (const Case& c : cases) {
    for (int s = 0; s < kSectionCount; ++s) {
      const analysis::SectionData& section = *ReportSections()[s].data;
      ProgramHarness h;
      if (c.file) h.WriteFile("T1B", *c.file);
      const StudentRecord student = ReadStudent({h.folder.path(), "student", true});
      const Shown shown = ShownByAnalysis(h, section);
      const SectionResult& result = student.sections[s];
      const std::string label = std::string(c.label) + ", " + std::string(ReportSections()[s].name);
      EXPECT_EQ(result.error, shown.error) << label;
      // An error screen shows no counts, so there is nothing more to compare.
      if (shown.error != 0) continue;
      EXPECT_EQ(result.score.right, shown.right) << label;
      EXPECT_EQ(result.score.wrong, shown.wrong) << label;
      EXPECT_EQ(result.score.scaled, shown.scaled) << label;
      EXPECT_EQ(result.omitted(section), section.question_count() - shown.right - shown.wrong)
          << label;
      // omitted() is found by subtraction and the other two by counting codes, so they agree only
      // if each answer that is neither right nor wrong is held as "P" or "-".
      EXPECT_EQ(result.passed() + result.not_reached(), result.omitted(section)) << label;
    }
  }
}

// Ties the sections' errors to the text built from them. With 60 lines Verbal is whole and Math
// breaks off, so the errors are {0, 62, 62} and the text names Math and TSWE; with an empty file
// all three fail and no section is named.
TEST(StudentRecordTest, StudentsLeftOutOfTheClassFiguresGetTheReasonTheAnalysisWouldGive) {
  namespace error = program::error;
  const struct Case {
    const char* label;
    std::optional<std::string> file;
    std::array<int, kSectionCount> errors;
    const char* text;
  } cases[] = {
      {"missing",
       std::nullopt,
       {error::kNotFound, error::kNotFound, error::kNotFound},
       "Error 53: no answers file T1B"},
      {"empty",
       "",
       {error::kPastEnd, error::kPastEnd, error::kPastEnd},
       "Error 62: T1B ends too early"},
      {"Verbal only",
       Lines("A", 60),
       {0, error::kPastEnd, error::kPastEnd},
       "Error 62 in Math and TSWE: T1B ends too early"},
      {"Verbal and Math",
       Lines("A", 75),
       {0, 0, error::kPastEnd},
       "Error 62 in TSWE: T1B ends too early"},
      {"fresh", Lines("-", 100), {0, 0, 0}, "not started: no question answered yet"},
  };
  test_support::ClassFolders folders;
  for (const Case& c : cases) {
    const StudentRecord student = ReadStudent({folders.Add(c.label, c.file), c.label, true});
    for (int s = 0; s < kSectionCount; ++s)
      EXPECT_EQ(student.sections[s].error, c.errors[s]) << c.label << " " << s;
    EXPECT_FALSE(student.InClassFigures()) << c.label;
    EXPECT_EQ(LeftOutReason(student), c.text) << c.label;
    // Even an empty file has a time of last writing; only the missing one leaves it unset.
    EXPECT_EQ(student.answers_time.has_value(), c.file.has_value()) << c.label;
  }
}

// Opening a named pipe for reading normally waits for a writer, and /dev/zero never ends, so a
// reader that did not look at the kind of file first would hang this test instead of failing it.
TEST(StudentRecordTest, WhatIsNoPlainAnswersFileGetsTheErrorOfTheAnalysisWithoutWaiting) {
  const struct Case {
    const char* label;
    // Gets the path of T1B itself and puts something there in place of a plain answers file.
    std::function<void(const std::string& path)> make;
    const char* text;
  } cases[] = {
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
       "Error 64: T1B is not a plain file"},
      {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       "Error 64: T1B is not a plain file"},
      {"a link to a device without end",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "Error 64: T1B is not a plain file"},
      {"a line longer than any answer",
       [](const std::string& path) { std::ofstream(path) << std::string(70'000, 'A') << "\r\n"; },
       "Error 23: a line of T1B is too long to hold an answer"},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    c.make(h.PathOf("T1B"));
    const StudentRecord student = ReadStudent({h.folder.path(), "student", true});
    const Shown shown = ShownByAnalysis(h, *ReportSections()[0].data);
    // Without this, two readers that both took the file as good would agree on 0 and pass the next
    // check.
    EXPECT_NE(shown.error, 0) << c.label;
    EXPECT_EQ(student.sections[0].error, shown.error) << c.label;
    EXPECT_EQ(LeftOutReason(student), c.text) << c.label;
  }
}

// Compares the file's time to the nanosecond and its size, and counts the folder's entries, so a
// rewrite with the same content or a file left behind would show.
TEST(StudentRecordTest, ReadingLeavesTheFolderAsItWas) {
  test_support::ClassFolders folders;
  const std::string folder = folders.Add("ann", AllKeyLetters());
  struct stat before;
  ASSERT_EQ(::stat((folder + "/T1B").c_str(), &before), 0);
  const StudentRecord student = ReadStudent({folder, "ann", true});
  EXPECT_TRUE(student.Scored());
  struct stat after;
  ASSERT_EQ(::stat((folder + "/T1B").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  // An assertion, because the next line reads the value and must not do so when there is none.
  ASSERT_TRUE(student.answers_time.has_value());
  EXPECT_EQ(*student.answers_time, before.st_mtime);
}

// The records are moved into their order round each cycle of it; records of the same name and
// folder keep the order they came in (told apart here by their full names).
TEST(StudentRecordTest, StudentsAreSortedByNameThenFolderKeepingTheOrderOfEquals) {
  // In sorted order the places are {6, 2, 4, 3, 1, 7, 5, 0}: one cycle of four (0, 6, 5, 7), one
  // of three (1, 2, 4) and place 3 already right, so long cycles and the skip are both tried.
  const struct {
    const char* name;
    const char* folder;
    const char* tag;
  } given[] = {{"eve", "/a", "1"}, {"bob", "/b", "2"}, {"amy", "/z", "3"}, {"bob", "/a", "4"},
               {"amy", "/z", "5"}, {"cy", "/c", "6"},  {"amy", "/a", "7"}, {"bob", "/b", "8"}};
  std::vector<StudentRecord> students;
  for (const auto& g : given) {
    StudentRecord student;
    student.name = g.name;
    student.folder = g.folder;
    student.full_name = g.tag;
    // The tag is stored among the answers as well, so the check after sorting shows that the
    // sections moved together with the names.
    student.sections[0].answers = AnswerTexts{"A", g.tag};
    students.push_back(std::move(student));
  }
  SortByName(students);
  std::string order;
  for (const StudentRecord& student : students) {
    EXPECT_EQ(student.sections[0].answers[1], student.full_name);
    order += student.full_name;
  }
  // The amy records come first, /a (7) before /z (3, then 5 as given), then bob with /a (4) and /b
  // (2, then 8), then cy (6) and eve (1).
  EXPECT_EQ(order, "73542861");
}

}  // namespace
}  // namespace course_report
