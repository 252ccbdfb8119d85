// The course's main menu and the section menu of the score analysis, run for real in a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <string>

#include "console/colors.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

using console::kAccent;
using console::kHighlight;
using console::kNormal;
using namespace menu_screens;

TEST(MenusE2eTest, MainMenuStartsAndItsScoreAnalysisChoiceHandsOverToTheSectionMenu) {
  // The common sizes, and a larger terminal with the screen at its top left.
  const PtyOptions sizes[] = {PtyOptions::Sized(24, 80), PtyOptions::Sized(25, 80),
                              PtyOptions::Sized(30, 100)};
  for (const PtyOptions& size : sizes) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    CourseSandbox sandbox({"ZORIN", "MARSO"});
    auto s = sandbox.Start("ZORIN", size);
    ASSERT_TRUE(WaitForMainMenu(*s));
    EXPECT_EQ(s->ColorAt(1, kMainMenuTitleCol), kHighlight) << s->Dump();
    EXPECT_EQ(s->ColorAt(1, kMainMenuTitleCol + 28), kHighlight);
    EXPECT_EQ(s->TextAt(5, kChoiceCol, 21), "[A]   Diagnostic Test");
    EXPECT_EQ(s->TextAt(7, kChoiceCol, 18), "[B]   User's Guide");
    EXPECT_EQ(s->TextAt(9, kChoiceCol, 20), "[C]   Score Analysis");
    EXPECT_EQ(s->ColorAt(9, kChoiceCol), kNormal);

    s->Send("c");
    ASSERT_TRUE(WaitForSectionMenu(*s));
    EXPECT_TRUE(s->running());
  }
}

TEST(MenusE2eTest, SectionMenuShowsItsChoicesIgnoresABadKeyAndEscHandsOverToTheMainMenu) {
  CourseSandbox sandbox({"MARSO", "ZORIN"});
  auto s = sandbox.Start("MARSO");
  ASSERT_TRUE(WaitForSectionMenu(*s));
  for (int col = kSectionMenuTitleCol; col < kSectionMenuTitleCol + 33; ++col) {
    ASSERT_EQ(s->ColorAt(1, col), kHighlight) << "column " << col << "\n" << s->Dump();
  }
  EXPECT_EQ(s->TextAt(1, 1, kSectionMenuTitleCol - 1), std::string(kSectionMenuTitleCol - 1, ' '));
  EXPECT_EQ(s->TextAt(5, kChoiceCol, 20), "[A]   Verbal section");
  EXPECT_EQ(s->TextAt(7, kChoiceCol, 18), "[B]   Math section");
  EXPECT_EQ(s->TextAt(9, kChoiceCol, 18), "[C]   TSWE section");
  EXPECT_EQ(s->ColorAt(5, kChoiceCol), kNormal);
  EXPECT_EQ(s->ColorAt(11, kChoiceCol + 22), kNormal);

  const ScreenSnapshot menu = s->Snapshot();
  for (const char* bad : {"d", "1", "\r"}) {
    s->Send(bad);
    ASSERT_TRUE(s->WaitForQuiet());
    EXPECT_TRUE(s->Snapshot() == menu) << "after " << int{bad[0]} << "\n" << s->Dump();
  }

  s->Send("\x1b");
  ASSERT_TRUE(WaitForMainMenu(*s));
}

TEST(MenusE2eTest, SectionMenuWithoutTheVerbalAnalysisShowsError53AndEndsAfterAKey) {
  CourseSandbox sandbox({"MARSO"});
  auto s = sandbox.Start("MARSO");
  ASSERT_TRUE(WaitForSectionMenu(*s));
  s->Send("A");
  ASSERT_TRUE(s->WaitForText(24, 12, " Hit any key to continue ... ..."));
  EXPECT_EQ(s->TextAt(12, 12, 8), "Error 53") << s->Dump();
  EXPECT_EQ(s->TextAt(12, 1, 11), std::string(11, ' '));
  EXPECT_EQ(s->RowText(1), std::string(80, ' '));  // the screen was cleared for the notice
  EXPECT_EQ(s->TextAt(23, 1, 1), "\u2500");
  EXPECT_EQ(s->TextAt(23, 80, 1), "\u2500");
  EXPECT_EQ(s->ColorAt(23, 1), kAccent);
  EXPECT_EQ(s->ColorAt(24, 13), kAccent);

  s->Send("k");
  ASSERT_TRUE(s->WaitForExit());
  EXPECT_NE(s->exit_status(), 0);
}

// A stand-in for the program a menu starts: it shows its name and keeps the terminal.
constexpr const char* kStandIn = "echo \"started $(basename \"$0\")\"; exec sleep 60";

TEST(MenusE2eTest, EachMenuChoiceStartsItsProgramByName) {
  const struct {
    const char* menu;
    const char* key;
    const char* program;
  } cases[] = {{"MARSO", "a", "MARSOV"},
               {"MARSO", "B", "MARSOM"},
               {"MARSO", "c", "MARSOT"},
               {"ZORIN", "A", "VELKB"},
               {"ZORIN", "b", "VELKA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + " " + c.key);
    CourseSandbox sandbox({c.menu});
    sandbox.InstallStandIn(c.program, kStandIn);
    auto s = sandbox.Start(c.menu);
    ASSERT_TRUE(s->WaitForText(kLastChoiceRow, kChoiceCol, "[Esc]"));
    s->Send(c.key);
    ASSERT_TRUE(s->WaitForTextAnywhere(std::string("started ") + c.program));
  }
}

}  // namespace
}  // namespace e2e
