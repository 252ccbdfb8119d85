#include "tools/course_check/course_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "program/testing/program_harness.h"
#include "program/testing/student_process.h"
#include "tools/course_check/course_fixture.h"
#include "tools/course_check/report.h"

namespace course_check {
namespace {

using fixtures::CourseFixture;
using fixtures::FullRows;

std::vector<Finding> Check(const CourseFixture& course) {
  program::test_support::TemporaryDirectory directory;
  course.WriteTo(directory.path());
  return CheckCourse(directory.path(), {course.program()});
}

std::string Listed(const std::vector<Finding>& findings) {
  std::ostringstream out;
  WriteReport(out, findings, ".");
  return out.str();
}

TEST(CourseCheckTest, FixtureCourseHasNoFindings) {
  const std::vector<Finding> findings = Check(CourseFixture());
  EXPECT_TRUE(findings.empty()) << Listed(findings);
}

struct FaultCase {
  const char* fault;
  std::function<void(CourseFixture&)> breaks;
  Severity severity;
  const char* file;
  int line;
  const char* says;  // a part of the finding's text
};

// TEST0 holds questions 1-5 on lines 1-12, 13-24, 25-36, 37-48 and 49-60 (question 5 is Math);
// TEST1 holds question 6 (Math, four choices) on lines 1-12 and question 7 on lines 13-24.
const FaultCase kFaults[] = {
    // Files present, and named as the programs name them.
    {"question bank file missing", [](CourseFixture& c) { c.Remove("TEST1"); }, Severity::kError,
     "TEST1", 0, "missing; TEST reads it for questions 6 to 7"},
    {"name in lower case", [](CourseFixture& c) { c.Rename("TEST1", "test1"); }, Severity::kError,
     "TEST1", 0, "There is a file \"test1\""},
    {"explanation file missing", [](CourseFixture& c) { c.Remove("MESS9T4"); }, Severity::kError,
     "MESS9T4", 0, "shows it before question 5"},
    {"closing file missing", [](CourseFixture& c) { c.Remove("MESS9T5"); }, Severity::kError,
     "MESS9T5", 0, "closing pages"},
    {"answers file missing", [](CourseFixture& c) { c.Remove("T9T"); }, Severity::kError, "T9T", 0,
     "7 lines of \"-\""},
    {"file with a course name that nothing reads",
     [](CourseFixture& c) { c.SetLine("MESS9T6", 1, "1"); }, Severity::kWarning, "MESS9T6", 0,
     "TEST reads TEST0 to TEST1 and MESS9T followed by 3, 4 or 5"},
    // Line counts.
    {"question bank file short", [](CourseFixture& c) { c.Lines("TEST0").pop_back(); },
     Severity::kError, "TEST0", 0, "has 59 lines, but a question bank file has 60 lines"},
    {"question bank file long", [](CourseFixture& c) { c.SetLine("TEST0", 61, ""); },
     Severity::kError, "TEST0", 61, "reads only the first 60"},
    {"question bank file empty", [](CourseFixture& c) { c.SetBytes("TEST0", ""); },
     Severity::kError, "TEST0", 0, "the file is empty"},
    {"explanation file short", [](CourseFixture& c) { c.SetLine("MESS9T3", 1, "2"); },
     Severity::kError, "MESS9T3", 0, "has 10 lines, but line 1 announces 2 screens, which take 19"},
    {"explanation file long", [](CourseFixture& c) { c.SetLine("MESS9T3", 11, "more"); },
     Severity::kError, "MESS9T3", 11, "never shown"},
    {"answers file short", [](CourseFixture& c) { c.Lines("T9T").pop_back(); }, Severity::kError,
     "T9T", 0, "has 6 lines, but TEST keeps one answer for each of its 7"},
    {"answers file empty", [](CourseFixture& c) { c.SetBytes("T9T", ""); }, Severity::kError, "T9T",
     0, "Ship it with 7 lines"},
    {"answers file of one line", [](CourseFixture& c) { c.Lines("T9T").resize(1); },
     Severity::kError, "T9T", 0, "the file has 1 line, but TEST keeps"},
    {"question bank file of one line", [](CourseFixture& c) { c.Lines("TEST1").resize(1); },
     Severity::kError, "TEST1", 0, "the file has 1 line, but a question bank file"},
    // Line ends.
    {"LF line ends", [](CourseFixture& c) { c.SetBytes("TEST0", std::string(60, '\n')); },
     Severity::kError, "TEST0", 1, "LF alone (and so do 59 more lines"},
    {"two LF line ends", [](CourseFixture& c) { c.SetBytes("T9T", "-\n-\n"); }, Severity::kError,
     "T9T", 1, "LF alone (and so does 1 more line of this file)"},
    {"no line end on the last line",
     [](CourseFixture& c) { c.SetBytes("T9T", c.Bytes("T9T") + "-"); }, Severity::kError, "T9T", 8,
     "no line end"},
    {"CR inside a line", [](CourseFixture& c) { c.SetLine("TEST0", 1, "What is\rthis?"); },
     Severity::kError, "TEST0", 1, "CR (byte 13) at column 8"},
    // Bytes.
    {"Ctrl-Z", [](CourseFixture& c) { c.SetLine("MESS9T3", 2, "Press \x1a to go on"); },
     Severity::kError, "MESS9T3", 2, "byte 26 (Ctrl-Z) at column 7"},
    {"control code", [](CourseFixture& c) { c.SetLine("MESS9T3", 3, "Ring \x07"); },
     Severity::kWarning, "MESS9T3", 3, "control code 7 at column 6"},
    {"tab", [](CourseFixture& c) { c.SetLine("TEST0", 7, "A\thint"); }, Severity::kWarning, "TEST0",
     7, "tab (byte 9) at column 2"},
    {"UTF-8 dash",
     [](CourseFixture& c) { c.SetLine("TEST0", 7, "A hint \xE2\x80\x94 with a dash"); },
     Severity::kWarning, "TEST0", 7, "bytes E2 80 94 at column 8"},
    // Choices.
    {"choice prefix in lower case", [](CourseFixture& c) { c.SetLine("TEST0", 3, "(b) choice B"); },
     Severity::kError, "TEST0", 3, "begins with \"(b)\", not \"(B)\""},
    {"choice without prefix", [](CourseFixture& c) { c.SetLine("TEST0", 16, "choice C"); },
     Severity::kError, "TEST0", 16, "question 2, choice C: the line begins with \"cho\""},
    {"choice empty", [](CourseFixture& c) { c.SetLine("TEST0", 5, ""); }, Severity::kError, "TEST0",
     5, "question 1, choice D: the line is empty. Write the choice"},
    {"keyed choice empty", [](CourseFixture& c) { c.SetLine("TEST0", 2, ""); }, Severity::kError,
     "TEST0", 2, "answer key gives it as the right answer"},
    {"line 6 of a four-choice question",
     [](CourseFixture& c) { c.SetLine("TEST1", 6, "(E) choice E"); }, Severity::kError, "TEST1", 6,
     "question 6 offers only the choices A to D, so line 6"},
    {"choice of 80 characters",
     [](CourseFixture& c) { c.SetLine("TEST0", 2, "(A) " + FullRows(2).substr(4)); },
     Severity::kError, "TEST0", 2, "choice A: 80 characters"},
    {"choice E of 80 characters",
     [](CourseFixture& c) { c.SetLine("TEST0", 6, "(E) " + FullRows(2).substr(4)); },
     Severity::kError, "TEST0", 6, "runs into the pass line"},
    // Lengths past what the screen shows.
    {"stem of 201 characters", [](CourseFixture& c) { c.SetLine("TEST0", 1, FullRows(5) + "z"); },
     Severity::kError, "TEST0", 1, "stem: 201 characters, but the screen shows only the first 200"},
    {"hint of 241 characters", [](CourseFixture& c) { c.SetLine("TEST0", 19, FullRows(6) + "z"); },
     Severity::kError, "TEST0", 19, "question 2, hint: 241 characters"},
    {"explanation of 245 characters",
     [](CourseFixture& c) { c.SetLine("TEST0", 20, FullRows(6) + "zzzzz"); }, Severity::kError,
     "TEST0", 20, "explanation of choice A: 245 characters"},
    {"Math solution of 201 characters",
     [](CourseFixture& c) { c.SetLine("TEST0", 56, FullRows(5) + "z"); }, Severity::kError, "TEST0",
     56, "question 5, solution: 201 characters"},
    {"Math strategy of 241 characters",
     [](CourseFixture& c) { c.SetLine("TEST1", 9, FullRows(6) + "z"); }, Severity::kError, "TEST1",
     9, "question 6, strategy: 241 characters"},
    {"screen line of 81 characters",
     [](CourseFixture& c) { c.SetLine("MESS9T4", 12, FullRows(2) + "z"); }, Severity::kError,
     "MESS9T4", 12, "screen 2, line 2: 81 characters"},
    // Words cut at a row end.
    {"word cut in a stem",
     [](CourseFixture& c) { c.SetLine("TEST0", 1, std::string(36, 'a') + " word"); },
     Severity::kError, "TEST0", 1,
     "the word \"word\" is cut at the end of row 1 (characters 40 and 41). Put 3 blanks"},
    {"word cut on row 5 of a hint",
     [](CourseFixture& c) {
       c.SetLine("TEST0", 7, FullRows(4) + std::string(36, 'x') + " longer hint");
     },
     Severity::kError, "TEST0", 7, "\"longer\" is cut at the end of row 5"},
    {"word cut in a choice",
     [](CourseFixture& c) {
       c.SetLine("TEST1", 13 + 2, "(B) " + std::string(30, 'b') + " choice two");
     },
     Severity::kError, "TEST1", 15, "question 7, choice B: the word \"choice\""},
    {"word cut between the halves of a screen line",
     [](CourseFixture& c) { c.SetLine("MESS9T3", 4, std::string(38, '-') + " more"); },
     Severity::kError, "MESS9T3", 4, "screen 1, line 3: the word \"more\""},
    {"word longer than a row",
     [](CourseFixture& c) { c.SetLine("TEST0", 7, std::string(45, 'h')); }, Severity::kError,
     "TEST0", 7, "is longer than a row of 40"},
    // What Learning Mode shows.
    {"stem empty", [](CourseFixture& c) { c.SetLine("TEST0", 13, ""); }, Severity::kError, "TEST0",
     13, "question 2, stem: the line is empty"},
    {"hint empty", [](CourseFixture& c) { c.SetLine("TEST0", 31, "   "); }, Severity::kError,
     "TEST0", 31, "question 3, hint: the line is empty"},
    {"explanation of the keyed choice empty",
     [](CourseFixture& c) { c.SetLine("TEST0", 32 + 2, ""); }, Severity::kError, "TEST0", 34,
     "why this choice is right"},
    {"explanation of a wrong choice empty", [](CourseFixture& c) { c.SetLine("TEST0", 44, ""); },
     Severity::kError, "TEST0", 44, "question 4, explanation of choice A: the line is empty"},
    {"Math solution empty", [](CourseFixture& c) { c.SetLine("TEST1", 8, ""); }, Severity::kError,
     "TEST1", 8, "question 6, solution: the line is empty"},
    {"Math strategy empty", [](CourseFixture& c) { c.SetLine("TEST0", 57, ""); }, Severity::kError,
     "TEST0", 57, "question 5, strategy: the line is empty"},
    {"text on a line a Math question never shows",
     [](CourseFixture& c) { c.SetLine("TEST0", 58, "More."); }, Severity::kWarning, "TEST0", 58,
     "line 10 is never shown for a Math question"},
    // Screen counts.
    {"more screens than the program holds",
     [](CourseFixture& c) {
       c.Lines("MESS9T4") = {"4"};
       c.Lines("MESS9T4").resize(1 + 4 * 9);
     },
     Severity::kError, "MESS9T4", 1, "announces 4 screens, but TEST holds at most 3"},
    {"no screen count", [](CourseFixture& c) { c.SetLine("MESS9T3", 1, "one"); }, Severity::kError,
     "MESS9T3", 1, "line 1 reads \"one\", but it must be the number of screens"},
    {"no screens", [](CourseFixture& c) { c.Lines("MESS9T3") = {"0"}; }, Severity::kError,
     "MESS9T3", 1, "announces 0 screens"},
    {"more than the count on line 1", [](CourseFixture& c) { c.SetLine("MESS9T3", 1, "1 screen"); },
     Severity::kWarning, "MESS9T3", 1, "holds more than the number of screens"},
    {"closing pages without the drawn page",
     [](CourseFixture& c) {
       c.Lines("MESS9T5") = {"1"};
       c.Lines("MESS9T5").resize(10);
     },
     Severity::kError, "MESS9T5", 1, "at least 2 screens"},
    {"text on the drawn page", [](CourseFixture& c) { c.SetLine("MESS9T5", 12, "Never seen"); },
     Severity::kWarning, "MESS9T5", 12, "screen 2 is never shown"},
    // Repeated questions.
    {"the same question twice, laid out and keyed differently",
     [](CourseFixture& c) {
       c.SetLine("TEST1", 13, "WHAT  does question 1   ask");
       c.SetLine("TEST1", 13 + 3, "(C) Choice A.");
     },
     Severity::kWarning, "TEST1", 13,
     "question 7 is the same item as question 1 (TEST0, line 1): the same question with the same "
     "keyed answer \"Choice A.\""},
    // Directions lines that the line printer takes for a choice.
    {"directions line beginning like a choice",
     [](CourseFixture& c) { c.SetLine("MESS9T4", 3, "(E) if none of the others is right"); },
     Severity::kWarning, "MESS9T4", 3,
     "screen 1, line 2: the line begins with \"(E)\" like a choice, so TEST draws it in the "
     "accent colour of a chosen answer whenever the current answer to question 5 is E"},
    {"directions line beginning like the pass line",
     [](CourseFixture& c) { c.SetLine("MESS9T3", 10, "(P) Pass leaves the question for later"); },
     Severity::kWarning, "MESS9T3", 10, "the current answer to question 1 is P (passed)"},
    {"one page before two questions",
     [](CourseFixture& c) {
       c.ShowBefore(6, 3);
       c.SetLine("MESS9T3", 2, "(D) if the two are equal");
     },
     Severity::kWarning, "MESS9T3", 2, "the current answer to questions 1 or 6 is D"},
    // Answer codes.
    {"not an answer code", [](CourseFixture& c) { c.SetLine("T9T", 3, "X"); }, Severity::kError,
     "T9T", 3, "\"X\" is not an answer code of question 3"},
    {"answer in lower case", [](CourseFixture& c) { c.SetLine("T9T", 2, "b"); }, Severity::kError,
     "T9T", 2, "\"b\" is not an answer code"},
    {"answer with a blank", [](CourseFixture& c) { c.SetLine("T9T", 2, " B"); }, Severity::kError,
     "T9T", 2, "\" B\" is not an answer code"},
    {"answer E to a four-choice question", [](CourseFixture& c) { c.SetLine("T9T", 6, "E"); },
     Severity::kError, "T9T", 6, "question 6 offers only the choices A to D"},
};

TEST(CourseCheckTest, EachFaultIsFoundWhereItIs) {
  for (const FaultCase& c : kFaults) {
    CourseFixture course;
    c.breaks(course);
    const std::vector<Finding> findings = Check(course);
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.severity == c.severity && f.file == c.file && f.line == c.line &&
             f.text.find(c.says) != std::string::npos;
    });
    EXPECT_TRUE(found) << c.fault << ": expected " << c.file << ":" << c.line << " \"" << c.says
                       << "\"\nfound:\n"
                       << Listed(findings);
    if (c.severity == Severity::kWarning) {
      EXPECT_FALSE(HasErrors(findings)) << c.fault << " is no error\n" << Listed(findings);
    }
  }
}

// Texts that fill the screen's room exactly, or use the codes the screen shows on purpose.
const struct {
  const char* text_kind;
  std::function<void(CourseFixture&)> changes;
} kAccepted[] = {
    {"stem of 200 characters",
     [](CourseFixture& c) { c.SetLine("TEST0", 1, FullRows(4) + std::string(40, 'e')); }},
    {"blanks past the stem's room",
     [](CourseFixture& c) { c.SetLine("TEST0", 1, FullRows(5) + "    "); }},
    {"choice of 79 characters",
     [](CourseFixture& c) {
       c.SetLine("TEST0", 2, "(A) " + FullRows(1).substr(4) + std::string(39, 'b'));
     }},
    {"hint of 240 characters",
     [](CourseFixture& c) { c.SetLine("TEST0", 7, FullRows(5) + std::string(40, 'f')); }},
    {"word ending at a row end",
     [](CourseFixture& c) { c.SetLine("TEST0", 1, std::string(36, 'a') + " abc def"); }},
    {"word starting a row",
     [](CourseFixture& c) { c.SetLine("TEST0", 1, std::string(39, 'a') + " defg"); }},
    {"screen line of 80 characters",
     [](CourseFixture& c) { c.SetLine("MESS9T3", 2, FullRows(1) + std::string(40, 'b')); }},
    {"key symbols",
     [](CourseFixture& c) {
       c.SetLine("MESS9T3", 2, "[\x18] up [\x19] down [\x1b] back [\x11\xc4\xd9] go on");
     }},
    {"code page 437 letters and lines",
     [](CourseFixture& c) { c.SetLine("MESS9T3", 3, "caf\x82 \xc4\xc4\xbf \xb3 x \xe3 \xfd"); }},
    {"every answer code",
     [](CourseFixture& c) { c.Lines("T9T") = {"A", "B", "C", "D", "E", "P", "-"}; }},
    {"screen count with blanks", [](CourseFixture& c) { c.SetLine("MESS9T3", 1, " 1 "); }},
    {"choice line 6 of a four-choice question empty",
     [](CourseFixture& c) { c.SetLine("TEST1", 6, ""); }},
    {"unused question slots with text",
     [](CourseFixture& c) { c.SetLine("TEST1", 25, "Not a question"); }},
    {"a file of another module", [](CourseFixture& c) { c.SetLine("MESS2C1", 1, "not ours"); }},
    {"the same stem with another keyed answer",
     [](CourseFixture& c) { c.SetLine("TEST1", 13, "What does question 1 ask?"); }},
    {"choice E named on a page before a four-choice question only",
     [](CourseFixture& c) {
       c.ShowBefore(6, 6);
       c.SetLine("MESS9T6", 2, "(E) is not offered here");
     }},
    {"a choice named on the closing pages, shown after the last question",
     [](CourseFixture& c) { c.SetLine("MESS9T5", 2, "(A) was the first choice"); }},
    {"a letter in lower case, which no answer is",
     [](CourseFixture& c) { c.SetLine("MESS9T3", 2, "(a) first, (b) second"); }},
};

TEST(CourseCheckTest, AcceptsWhatTheScreenShowsWhole) {
  for (const auto& c : kAccepted) {
    CourseFixture course;
    c.changes(course);
    const std::vector<Finding> findings = Check(course);
    EXPECT_TRUE(findings.empty()) << c.text_kind << "\n" << Listed(findings);
  }
}

// A course file that is not a file is told as what it is, at once: opening a named pipe or
// reading /dev/zero must neither wait nor run for ever.
TEST(CourseCheckTest, ANameThatIsNotAFileIsToldAsWhatItIs) {
  const struct {
    const char* file;
    std::function<void(const std::string& path)> plants;
    const char* says;
  } cases[] = {
      {"TEST0", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "this is a named pipe (FIFO), not a file; TEST reads it for questions 1 to 5 and stops "
       "with error 64 on it"},
      {"MESS9T3", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "this is a character device, not a file"},
      {"T9T", [](const std::string& p) { std::filesystem::create_directory(p); },
       "this is a folder, not a file"},
      {"TEST1", [](const std::string& p) { std::filesystem::create_symlink("NOWHERE", p); },
       "this is a symbolic link to nothing; TEST reads it for questions 6 to 7 and stops with "
       "error 53 on it"},
  };
  ::alarm(20);  // a hang ends the test binary instead of the whole run
  for (const auto& c : cases) {
    CourseFixture course;
    course.Remove(c.file);
    program::test_support::TemporaryDirectory directory;
    course.WriteTo(directory.path());
    c.plants(directory.path() + "/" + c.file);
    const std::vector<Finding> findings = CheckCourse(directory.path(), {course.program()});
    ASSERT_EQ(findings.size(), 1u) << c.file << "\n" << Listed(findings);
    EXPECT_EQ(findings[0].file, c.file);
    EXPECT_EQ(findings[0].severity, Severity::kError);
    EXPECT_NE(findings[0].text.find(c.says), std::string::npos) << Listed(findings);
  }
  ::alarm(0);
}

// The bytes a hostile file could send a terminal: a window title, a cleared screen, the
// clipboard written (OSC 52), a bell, NUL, a C1 control in UTF-8 and a lone one.
constexpr char kTerminalControls[] =
    "\x1b]0;owned\a\x1b[2J\x1b]52;c;aGk=\a\x07\0\xc2\x9b"
    "31m\x9b"
    "1m";

bool HasControlBytes(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9f)
      return true;
  }
  return false;
}

TEST(CourseCheckTest, MessagesThatQuoteAFileShowItsControlBytesAsVisibleText) {
  const std::string payload = std::string("B") + std::string(kTerminalControls, 30);
  const struct {
    const char* file;
    int line;
    const char* quoted_by;  // part of the finding that quotes the line
    const char* shown;      // how the quote shows the controls
  } cases[] = {
      {"T9T", 1, "is not an answer code", "\"B?]0;owned??[2J?]52;c;aGk=????"},
      {"MESS9T3", 1, "line 1 reads", "\"B?]0;owned??[2J?]52;c;aGk=????"},
      {"TEST0", 2, "question 1, choice A", "begins with \"B?]\""},
  };
  for (const auto& c : cases) {
    CourseFixture course;
    course.SetLine(c.file, c.line, payload);
    const std::string report = Listed(Check(course));
    EXPECT_NE(report.find(c.quoted_by), std::string::npos) << c.file << "\n" << report;
    EXPECT_FALSE(HasControlBytes(report)) << c.file << "\n" << report;
    EXPECT_NE(report.find(c.shown), std::string::npos) << c.file << "\n" << report;
  }
  // A file's name is quoted too.
  CourseFixture course;
  course.Rename("TEST0", std::string("TEST0") + kTerminalControls);
  const std::string report = Listed(Check(course));
  EXPECT_FALSE(HasControlBytes(report)) << report;
}

TEST(CourseCheckTest, AsRootAStudentsLinkToAFileOfAnotherUserIsNotRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "a student's folder read by root needs the superuser";
  program::test_support::TemporaryDirectory secret_folder;
  const std::string secret = secret_folder.path() + "/secret";
  { std::ofstream(secret) << "root:the-secret-hash:19000:0:99999:7:::\r\n"; }
  CourseFixture course;
  course.Remove("MESS9T3");
  program::test_support::TemporaryDirectory directory;
  course.WriteTo(directory.path());
  const std::string link = directory.path() + "/MESS9T3";
  std::filesystem::create_symlink(secret, link);
  const auto student = program::test_support::StudentUser();
  for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
    ASSERT_EQ(::lchown(entry.path().c_str(), student.uid, student.gid), 0);
  ASSERT_EQ(::chown(directory.path().c_str(), student.uid, student.gid), 0);
  const std::string report = Listed(CheckCourse(directory.path(), {course.program()}));
  EXPECT_EQ(report.find("the-secret-hash"), std::string::npos) << report;
  EXPECT_NE(report.find("MESS9T3: error: the file (or what its link leads to) is not the folder "
                        "owner's"),
            std::string::npos)
      << report;
}

TEST(CourseCheckTest, FindingsComeFileByFileInLineOrder) {
  CourseFixture course;
  course.SetLine("TEST0", 30, "(E) choice\tE");  // found while the lines are read
  course.SetLine("TEST0", 3, "B");               // found with the question after that
  course.SetLine("T9T", 1, "x");
  const std::vector<Finding> findings = Check(course);
  std::string order;
  for (const Finding& f : findings) order += f.file + ":" + std::to_string(f.line) + " ";
  EXPECT_EQ(order, "TEST0:3 TEST0:30 T9T:1 ") << Listed(findings);
}

}  // namespace
}  // namespace course_check
