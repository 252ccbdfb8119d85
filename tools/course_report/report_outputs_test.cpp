/*
 * Checks the terminal report, both CSV outputs and the text helpers against figures worked out by
 * hand. The fixture writes answers files into temporary folders, reads them back as student
 * records, sorts these and computes the class figures, so the output tests run on data that came
 * through the real reader. The helper tests at the end use no fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "tools/course_report/class_figures.h"
#include "tools/course_report/csv_report.h"
#include "tools/course_report/report_text.h"
#include "tools/course_report/terminal_report.h"
#include "tools/course_report/testing/class_folders.h"

namespace course_report {
namespace {

using analysis::test_support::AnswersFixture;

// Sections by their place in the report: 0 is Verbal, 1 Math and 2 TSWE. The index is not checked.
const analysis::SectionData& Section(int s) {
  return *ReportSections()[s].data;
}

// An end mark after the last line adds no empty entry, so the size is the number of rows. Split at
// '\n', a CSV row keeps its '\r', which the tests then check.
std::vector<std::string> LinesOf(const std::string& text, char end = '\n') {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line, end);) lines.push_back(line);
  return lines;
}

// Dropping the padding lets a row be compared by its values alone. A name with a blank in it
// becomes several words, which shifts the places of those after it.
std::vector<std::string> WordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Students whose figures push every column to its widest: every Verbal answer wrong gives the
// longest raw score, a long name and one with a comma, quote and formula sign, a student
// without a file and one who has not answered anything yet.
class ReportOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mix takes the number of right answers, then of wrong ones. The three sections have 45, 30
    // and 25 questions, so zed answers all 100.
    Add("zed",
        AnswersFixture().Mix(Section(0), 0, 45).Mix(Section(1), 1, 29).Mix(Section(2), 0, 25));
    Add("a-rather-long-student-name",
        AnswersFixture().Mix(Section(0), 45, 0).Mix(Section(1), 30, 0));
    Add("=sum(\"a\",b)", AnswersFixture().Mix(Section(0), 30, 10));
    students_.push_back(ReadStudent({folders_.Add("nofile", std::nullopt), "nofile", true}));
    Add("fresh", AnswersFixture());
    Add("kim", AnswersFixture().Mix(Section(0), 20, 5).Set(26, "P").Set(27, "").Set(28, "b"));
    // This has to come straight after kim is added: back() is kim only until the sort below moves
    // the records.
    students_.back().full_name = "Kimberly Anne Okonkwo-Villanueva";
    SortByName(students_);
    figures_ = ComputeClassFigures(students_);
  }
  void Add(const std::string& name, const AnswersFixture& answers) {
    students_.push_back(ReadStudent({folders_.Add(name, answers), name, true}));
  }
  // Looks up by folder name, not full name, since sorting decides the places. An unknown name
  // throws and so fails the test. The reference holds only while students_ is left unchanged.
  const StudentRecord& Student(const std::string& name) const {
    for (const StudentRecord& s : students_)
      if (s.name == name) return s;
    throw std::runtime_error("no student " + name);
  }

  test_support::ClassFolders folders_;
  std::vector<StudentRecord> students_;
  ClassFigures figures_;
};

TEST_F(ReportOutputsTest, TerminalReportFitsEightyColumnsAndShowsEveryFigure) {
  std::ostringstream out;
  WriteTerminalReport(out, students_, figures_, {{31, "A first line"}});
  const std::vector<std::string> lines = LinesOf(out.str());
  // Strictly less, so a line that fills the last column fails too. The width is counted in shown
  // characters, not bytes.
  for (const std::string& line : lines) EXPECT_LT(ShownWidth(line), kTerminalWidth) << line;

  // The student's row: name, date, furthest question, then right, wrong, passed, not reached
  // and scaled of each section.
  const StudentRecord& zed = Student("zed");
  std::vector<std::string> expected{"zed", DateText(*zed.answers_time), "100"};
  const std::vector<std::string> figures{"0", "45",  "0", "0",  "200", "1", "29", "0",
                                         "0", "200", "0", "25", "0",   "0", "20"};
  expected.insert(expected.end(), figures.begin(), figures.end());
  // rfind with position 0 tests only the start of the line, and the blank after the name keeps
  // longer names out.
  const auto row = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("zed ", 0) == 0; });
  // An ASSERT, because the row is dereferenced next and a missing one would be the end iterator.
  ASSERT_NE(row, lines.end());
  EXPECT_EQ(WordsOf(*row), expected);

  // A long name is cut with a mark on the student's one line; a section never started says so.
  const auto long_name = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    // The name column is 12 wide: 11 characters of the name and the mark, then a blank before the
    // date.
    return l.rfind("a-rather-lo~ ", 0) == 0;
  });
  ASSERT_NE(long_name, lines.end());
  // The furthest question is 75 because 45 Verbal and 30 Math answers were given; the words "not
  // started" stand in place of the five TSWE figures. The expected date is zed's, so both files
  // must bear the same day.
  EXPECT_EQ(
      WordsOf(*long_name),
      (std::vector<std::string>{"a-rather-lo~", DateText(*zed.answers_time), "75", "45", "0", "0",
                                "0", "800", "30", "0", "0", "0", "800", "not", "started"}));
  // The full name where there is one, cut alike: 25 Verbal answers, then a pass, an empty line
  // (wrong) and a lower-case letter (wrong).
  const auto kim = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Kimberly An~ ", 0) == 0;
  });
  ASSERT_NE(kim, lines.end());
  const std::vector<std::string> kim_words = WordsOf(*kim);
  ASSERT_GE(kim_words.size(), 9u);
  // The cut name makes two words here, then come the date and the furthest question, so the
  // figures start at index 4. Of 45 questions 20 are right, 5 + 2 wrong and 1 passed, and 45 - 28
  // = 17 are not reached.
  EXPECT_EQ((std::vector<std::string>(kim_words.begin() + 4, kim_words.begin() + 8)),
            (std::vector<std::string>{"20", "7", "1", "17"}));

  const auto failure = std::find_if(
      lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("nofile ", 0) == 0; });
  ASSERT_NE(failure, lines.end());
  EXPECT_NE(failure->find("Error 53: no answers file T1B"), std::string::npos) << *failure;
  const StudentRecord& fresh = Student("fresh");
  // The whole line is compared, padding included: "fresh" and eight blanks fill the 12-wide name
  // column and the blank after it.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "fresh        " + DateText(*fresh.answers_time) +
                          " not started: no question answered yet"),
            lines.end());
  // Six students were added; nofile has no scores and fresh has answered nothing, which leaves
  // four.
  EXPECT_NE(out.str().find("Class figures of 4 students (2 left out, each with the reason above)"),
            std::string::npos);
  // TSWE: zed alone took it; the other three are counted as not started.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "TSWE                20      20       20         1            3"),
            lines.end());
}

TEST_F(ReportOutputsTest, CsvHasTheDocumentedColumnsAndOneQuotedRowPerStudent) {
  std::ostringstream out;
  WriteCsv(out, students_);
  const std::vector<std::string> rows = LinesOf(out.str(), '\n');
  // One header row and one for each student, also for those without scores.
  ASSERT_EQ(rows.size(), 1 + students_.size());
  for (const std::string& row : rows) EXPECT_EQ(row.back(), '\r');
  EXPECT_EQ(rows[0],
            "student,folder,answers_date,verbal_right,verbal_wrong,verbal_omitted,verbal_raw,"
            "verbal_scaled,math_right,math_wrong,math_omitted,math_raw,math_scaled,tswe_right,"
            "tswe_wrong,tswe_omitted,tswe_raw,tswe_scaled,problem,verbal_passed,"
            "verbal_not_reached,verbal_started,math_passed,math_not_reached,math_started,"
            "tswe_passed,tswe_not_reached,tswe_started,furthest,full_name,scored_from,time\r");
  const std::string folder = folders_.PathOf("zed");
  const StudentRecord& zed = Student("zed");
  // The Verbal raw score of -168.75 is 45 wrong answers at -3.75 each. The empty field after the
  // TSWE scores is the problem column.
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "zed," + folder + "," + DateTimeText(*zed.answers_time) +
                          ",0,45,0,-168.75,200,1,29,0,-112.5,200,0,25,0,-15,20,"
                          ",0,0,yes,0,0,yes,0,0,yes,100,,T1B,standard\r"),
            rows.end());
  // The 18 omitted are the 1 passed and the 17 not reached. The raw score fits 20 right at 15 less
  // 7 wrong at 3.75: 300 - 26.25 = 273.75.
  EXPECT_NE(
      std::find(rows.begin(), rows.end(),
                "kim," + folders_.PathOf("kim") + "," + DateTimeText(*Student("kim").answers_time) +
                    ",20,7,18,273.75,460,0,0,30,0,260,0,0,25,0,20,"
                    ",1,17,yes,0,30,no,0,25,no,28,Kimberly Anne Okonkwo-Villanueva,T1B,standard\r"),
      rows.end())
      << out.str();
  // A name a spreadsheet would take for a formula, holding a quote and a comma.
  const auto formula = std::find_if(rows.begin(), rows.end(), [](const std::string& r) {
    // An apostrophe goes before the equals sign, each inner quote is doubled, and the whole field
    // is quoted because of its comma and quotes.
    return r.rfind("\"'=sum(\"\"a\"\",b)\",", 0) == 0;
  });
  EXPECT_NE(formula, rows.end()) << out.str();
  // No date, fifteen empty score columns, then the problem, then thirteen empty columns.
  const std::string no_file = "nofile," + folders_.PathOf("nofile") + std::string(17, ',') +
                              "Error 53: no answers file T1B" + std::string(13, ',') + "\r";
  EXPECT_NE(std::find(rows.begin(), rows.end(), no_file), rows.end()) << out.str();
  // Not started: the scores as the analysis shows them, and why the class figures leave them out.
  const std::string fresh =
      "fresh," + folders_.PathOf("fresh") + "," + DateTimeText(*Student("fresh").answers_time) +
      ",0,0,45,0,200,0,0,30,0,260,0,0,25,0,20,"
      "not started: no question answered yet,0,45,no,0,30,no,0,25,no,0,,T1B,standard\r";
  EXPECT_NE(std::find(rows.begin(), rows.end(), fresh), rows.end()) << out.str();
}

TEST_F(ReportOutputsTest, AnswersCsvHasAColumnPerQuestionAndTheAnswersAsWritten) {
  std::ostringstream out;
  WriteAnswersCsv(out, students_);
  const std::vector<std::string> rows = LinesOf(out.str(), '\n');
  ASSERT_EQ(rows.size(), 1 + students_.size());
  // Four fixed columns and 100 for the questions. A student without scores still gets all of them,
  // so the row ends in 101 commas after the folder: one for furthest and one for each question.
  std::string header = "student,full_name,folder,furthest";
  for (int q = 1; q <= 100; ++q) header += ",q" + std::to_string(q);
  EXPECT_EQ(rows[0], header + "\r");
  std::string kim = "kim,Kimberly Anne Okonkwo-Villanueva," + folders_.PathOf("kim") + ",28";
  const std::string& key = Section(0).answer_key;
  for (int q = 1; q <= 25; ++q) {
    // Mix puts the right answers first, so questions 1 to 20 carry the key's letter. Questions 21
    // to 25 carry a wrong one: A, or B where the key is A.
    const char answer = q <= 20 ? key[q - 1] : (key[q - 1] == 'A' ? 'B' : 'A');
    kim += std::string(",") + answer;
  }
  kim += ",P,,b";
  // A question not reached shows a dash, which keeps it apart from the empty field of question 27,
  // where an empty line was given.
  for (int q = 29; q <= 100; ++q) kim += ",-";
  EXPECT_NE(std::find(rows.begin(), rows.end(), kim + "\r"), rows.end()) << out.str();
  // A student without scores: the name and folder, nothing more.
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "nofile,," + folders_.PathOf("nofile") + std::string(101, ',') + "\r"),
            rows.end());
}

TEST(ReportTextTest, NamesAreShownWithoutControlsOrBrokenCharacters) {
  // Each byte that is part of no valid character becomes one question mark, so a sequence cut
  // after two bytes shows two. The C1 case is split into two literals because a hex escape would
  // otherwise take in the digits 31.
  const struct {
    std::string raw, shown;
    int width;
  } cases[] = {
      {"plain", "plain", 5},
      {"J\xc3\xb6rg", "J\xc3\xb6rg", 4},  // ö
      {"bell\a\x1b[2J", "bell??[2J", 9},  // controls and an escape
      {"\xc2\x9b"
       "31m",
       "??31m", 5},                                 // a C1 control in UTF-8
      {"cut\xe2\x82", "cut??", 5},                  // a sequence cut short
      {"over\xc0\xaf", "over??", 6},                // an overlong form
      {"\xed\xa0\x80", "???", 3},                   // a surrogate
      {"\xf0\x9f\x93\x9a", "\xf0\x9f\x93\x9a", 1},  // a four-byte character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownText(c.raw), c.shown) << c.raw;
    // The width is measured on the cleaned text and counts characters: ö takes two bytes but one
    // column.
    EXPECT_EQ(ShownWidth(ShownText(c.raw)), c.width) << c.raw;
  }
}

TEST(ReportTextTest, DatesInLocalTime) {
  // Copied into a string at once, since setenv may invalidate the pointer that getenv returned.
  const std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "";
  const struct {
    const char* zone;
    std::time_t time;
    const char* date;
    const char* date_time;
  } cases[] = {
      {"UTC", 1'800'000'000, "2027-01-15", "2027-01-15 08:00"},
      {"UTC", 1'767'225'599, "2025-12-31", "2025-12-31 23:59"},
      {"UTC-2", 1'767'225'599, "2026-01-01", "2026-01-01 01:59"},
  };
  // Each zone takes effect through tzset. In the TZ notation a minus sign means east of Greenwich,
  // so UTC-2 is two hours ahead and 23:59 on the last day of 2025 becomes 01:59 on the first of
  // 2026.
  for (const auto& c : cases) {
    ::setenv("TZ", c.zone, 1);
    ::tzset();
    EXPECT_EQ(DateText(c.time), c.date) << c.zone;
    EXPECT_EQ(DateTimeText(c.time), c.date_time) << c.zone;
  }
  // The zone belongs to the whole process, so it is put back for the tests that run after this
  // one. The EXPECT checks above do not return early, so this is reached even when one fails.
  saved.empty() ? ::unsetenv("TZ") : ::setenv("TZ", saved.c_str(), 1);
  ::tzset();
}

TEST(ReportTextTest, PercentRoundsHalfUpAndNamesJoinWithAnd) {
  EXPECT_EQ(PercentText(1, 3), "33%");
  EXPECT_EQ(PercentText(2, 3), "67%");
  // One in eight is 12.5 percent, the exact half that must go up to 13.
  EXPECT_EQ(PercentText(1, 8), "13%");
  EXPECT_EQ(PercentText(0, 5), "0%");
  EXPECT_EQ(PercentText(5, 5), "100%");
  // With nothing to divide by, a dash is shown instead of a percentage.
  EXPECT_EQ(PercentText(0, 0), "-");
  EXPECT_EQ(JoinedWithAnd({"Math"}), "Math");
  EXPECT_EQ(JoinedWithAnd({"Math", "TSWE"}), "Math and TSWE");
  EXPECT_EQ(JoinedWithAnd({"Verbal", "Math", "TSWE"}), "Verbal, Math and TSWE");
}

}  // namespace
}  // namespace course_report
