// The Verbal score analysis run for real: started from the section menu, walked with Enter
// and Up on a terminal, and left for the section menu again.
#include <gtest/gtest.h>

#include <string>

#include "console/colors.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using namespace menu_screens;

constexpr std::string_view kVerbalTitle = " Score Analysis: Diagnostic, Verbal ";

// Questions 1 to 3 right, 4 passed, the rest not answered: nothing is wrong.
std::string ThreeRightAnswers() {
  std::string text = "D\r\nA\r\nC\r\nP\r\n";
  for (int q = 5; q <= 100; ++q) text += "-\r\n";
  return text;
}

testing::AssertionResult WaitForSectionMenu(PtySession& s) {
  if (auto r = s.WaitForText(1, kSectionMenuTitleCol, kSectionMenuTitle); !r) return r;
  if (auto r = s.WaitForText(kLastChoiceRow, kChoiceCol, kSectionMenuLastChoice); !r) return r;
  return s.WaitForQuiet();
}

// Until the screen with this text at this place is drawn whole.
testing::AssertionResult WaitForScreen(PtySession& s, int row, int col, std::string_view text) {
  if (auto r = s.WaitForText(row, col, text); !r) return r;
  if (auto r = s.WaitForText(24, 4, "[Prt Sc] Print screen"); !r) return r;
  return s.WaitForQuiet();
}

TEST(AnalysisE2eTest, FromTheSectionMenuThroughTheVerbalScreensAndBack) {
  CourseSandbox sandbox({"MARSO", "MARSOV"});
  sandbox.WriteDataFile("T1B", ThreeRightAnswers());
  auto s = sandbox.Start("MARSO");
  ASSERT_TRUE(WaitForSectionMenu(*s));

  s->Send("a");
  ASSERT_TRUE(s->WaitForText(1, 22, kVerbalTitle));
  ASSERT_TRUE(s->WaitForText(5, 21, "REMEMBER: Record your weak areas in the"));
  ASSERT_TRUE(s->WaitForQuiet());
  EXPECT_EQ(s->ColorAt(1, 22), console::kHighlight) << s->Dump();
  EXPECT_EQ(s->ColorAt(5, 21), console::kAccent);
  EXPECT_EQ(s->TextAt(24, 17, 4), "[\u2191] ");

  s->Send("\r");
  ASSERT_TRUE(WaitForScreen(*s, 5, 22, "TOTAL    RIGHT    WRONG    SAT SCORE"));
  EXPECT_EQ(s->TextAt(8, 22, 32), "  45        3        0       240") << s->Dump();
  EXPECT_EQ(s->ColorAt(8, 53), console::kNormal);

  s->Send("\r");
  ASSERT_TRUE(WaitForScreen(*s, 2, 20, "SKILL AREAS         PRIORITY TOTAL RIGHT"));
  EXPECT_EQ(s->TextAt(3, 20, 40), "Analogy" + std::string(33, '-')) << s->Dump();
  EXPECT_EQ(s->TextAt(15, 20, 40), "10.Antonyms                1    15     3");

  // The arrow key as the terminal sends it goes back; Enter comes forward again.
  s->PressKey(VTERM_KEY_UP);
  ASSERT_TRUE(WaitForScreen(*s, 5, 22, "TOTAL"));
  s->Send("\r");
  ASSERT_TRUE(WaitForScreen(*s, 2, 20, "SKILL AREAS"));

  // No question was answered wrong: Enter leads straight back to the section menu.
  s->Send("\r");
  ASSERT_TRUE(WaitForSectionMenu(*s));
  EXPECT_TRUE(s->running());
}

}  // namespace
}  // namespace e2e
