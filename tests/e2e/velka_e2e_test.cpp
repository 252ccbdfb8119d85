// The user's guide run for real in a pseudo-terminal: one pass from the first guide page
// through both passes and the closing pages to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "console/colors.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/small_course.h"

namespace e2e {
namespace {

using console::kAccent;
using console::kHighlight;

constexpr const char* kStandIn = "echo \"started $(basename \"$0\")\"; exec sleep 60";

std::string Heading(int file, int page) {
  return "guide " + std::to_string(file) + " page " + std::to_string(page);
}

// Eight plain questions "Question N" in the two group files, guide files whose pages name
// themselves (two for the introduction, four for the closing pages, one for every other), and
// no answers yet.
void WriteGuideCourse(const CourseSandbox& sandbox) {
  for (int group = 0; group < 2; ++group) {
    sandbox.WriteDataFile(
        "VELKA" + std::to_string(group),
        PlainQuestionGroup(group * 5 + 1, "A hint\r\n" + Lines(5, "Explanation")));
  }
  for (const int file : {5, 7, 10, 21, 22, 31, 32, 50, 51}) {
    const int pages = file == 50 ? 2 : file == 51 ? 4 : 1;
    std::string text = std::to_string(pages) + "\r\n";
    for (int page = 1; page <= pages; ++page) text += Heading(file, page) + "\r\n" + Lines(8, "");
    sandbox.WriteDataFile("MESS1A" + std::to_string(file), text);
  }
  sandbox.WriteDataFile("T1A", Lines(8, "-"));
}

testing::AssertionResult WaitForPage(PtySession& s, int file, int page) {
  if (auto r = s.WaitForText(4, 16, Heading(file, page) + " "); !r) return r;
  return s.WaitForText(1, 26, " User's Guide ");
}

testing::AssertionResult WaitForQuestion(PtySession& s, int question, const std::string& mode) {
  if (auto r = s.WaitForText(1, 48, " User's Guide: " + mode); !r) return r;
  return s.WaitForText(1, 21, "QUESTION " + std::to_string(question) + " ");
}

constexpr char kLegendWords[] = "] Return to previous screen  [";

TEST(VelkaE2eTest, OnePassFromTheFirstGuidePageToTheMainMenu) {
  CourseSandbox sandbox({"VELKA"});
  sandbox.InstallStandIn("ZORIN", kStandIn);
  WriteGuideCourse(sandbox);
  auto s = sandbox.Start("VELKA");

  // The introduction: any key on its first page, the paging legend from the second.
  ASSERT_TRUE(WaitForPage(*s, 50, 1));
  EXPECT_EQ(s->ColorAt(1, 26), kHighlight);
  ASSERT_TRUE(s->WaitForText(24, 16, "Hit any key to continue ... ..."));
  s->Send("x");
  ASSERT_TRUE(WaitForPage(*s, 50, 2));
  ASSERT_TRUE(s->WaitForText(24, 14, kLegendWords));
  EXPECT_EQ(s->ColorAt(24, 12), kAccent);
  s->PressKey(VTERM_KEY_UP);
  ASSERT_TRUE(WaitForPage(*s, 50, 1));
  ASSERT_TRUE(s->WaitForText(24, 16, "Hit any key to continue ... ..."));
  s->Send("x");
  ASSERT_TRUE(s->WaitForText(24, 14, kLegendWords));
  s->Send("\r");

  // The Testing pass: a guide page before every question from the second.
  const char testing_answers[] = "DACPEBCA";
  for (int q = 1; q <= 8; ++q) {
    if (q > 1) {
      ASSERT_TRUE(s->WaitForText(24, 16, "Hit any key to continue ... ..."));
      s->Send("x");
    }
    ASSERT_TRUE(WaitForQuestion(*s, q, "Testing Mode "));
    if (q == 1) {
      ASSERT_TRUE(s->WaitForText(2, 55, "MINUTES LEFT"));
      EXPECT_EQ(s->TextAt(2, 51, 4), " 30 ");
    }
    s->Send(std::string(1, testing_answers[q - 1]));
    ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));
    s->Send("\r");
  }

  // The Learning pass follows at once: each right answer, its verdict, then on.
  const char key[] = "DBCBEBCC";
  for (int q = 1; q <= 8; ++q) {
    ASSERT_TRUE(WaitForQuestion(*s, q, "Learning Mode "));
    s->Send(std::string(1, key[q - 1]));
    ASSERT_TRUE(s->WaitForText(22, 16, std::string("(") + key[q - 1] + ") Correct!"));
    ASSERT_TRUE(s->WaitForText(24, 16, "Hit any key to continue ... ..."));
    s->Send("x");
    ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));
    s->Send("\r");
  }

  ASSERT_TRUE(s->WaitForText(12, 25, "End of Learning Mode "));
  ASSERT_TRUE(s->WaitForText(24, 16, "Hit any key to continue ... ..."));
  s->Send("x");

  // The closing pages, the fourth of them the sample score table.
  ASSERT_TRUE(WaitForPage(*s, 51, 1));
  EXPECT_EQ(sandbox.ReadDataFile("T1A"), Lines(1, "D") + "B\r\nC\r\nB\r\nE\r\nB\r\nC\r\nC\r\n");
  s->Send("x");
  ASSERT_TRUE(WaitForPage(*s, 51, 2));
  ASSERT_TRUE(s->WaitForText(24, 14, kLegendWords));
  s->Send("\r");
  ASSERT_TRUE(WaitForPage(*s, 51, 3));
  ASSERT_TRUE(s->WaitForText(24, 14, kLegendWords));
  s->Send("\r");
  ASSERT_TRUE(s->WaitForText(1, 15, " Your Score Analysis: Verbal Test One"));
  ASSERT_TRUE(s->WaitForText(4, 27, " User's Guide "));
  EXPECT_EQ(s->ColorAt(4, 27), kHighlight);
  ASSERT_TRUE(s->WaitForText(24, 14, kLegendWords));
  s->Send("\r");

  // Started as "zorin": the main menu is found whatever the case of its name.
  ASSERT_TRUE(s->WaitForTextAnywhere("started ZORIN"));
}

}  // namespace
}  // namespace e2e
