#include "program/idioms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/colors.h"
#include "console/glyphs.h"
#include "program/frame.h"
#include "program/testing/program_harness.h"

namespace program {
namespace {

using console::kAccent;
using console::kHighlight;
using console::kNormal;
using RunKind = RunOutcome::Kind;
using test_support::ProgramHarness;

const FrameSettings kVelkb = FrameSettings::TestEngine(ContinueForm::kPlain);
const FrameSettings kVelka = FrameSettings::TestEngine(ContinueForm::kPadded);

TEST(IdiomsTest, TitleBarClearsAndWritesInTheHighlightColour) {
  ProgramHarness h;
  h.RunBody(FrameSettings::Menu(), [](Frame& f) {
    f.console().Print("junk");
    f.idioms().TitleBar(22, " Score Analysis: Diagnostic Test ", true);
    f.console().Print("next");
  });
  EXPECT_EQ(h.Text(1, 22, 33), " Score Analysis: Diagnostic Test ");
  EXPECT_EQ(h.ColorAt(1, 22), kHighlight);
  EXPECT_EQ(h.Text(1, 1, 4), "    ");
  EXPECT_EQ(h.Text(2, 1, 4), "next");  // after the line break, in the normal colour
  EXPECT_EQ(h.ColorAt(2, 1), kNormal);
}

TEST(IdiomsTest, ContinuePromptBlanksRowTwoButNotRowOne) {
  for (const auto& [settings, col, text] :
       {std::tuple{kVelkb, 16, std::string("Hit any key to continue ... ...")},
        std::tuple{kVelka, 6,
                   std::string("          Hit any key to continue ... ...          ")}}) {
    ProgramHarness h;
    h.keys.Type("x");
    h.RunBody(settings, [](Frame& f) {
      auto& c = f.console();
      c.Locate(1, 21);
      c.Print("QUESTION 7");
      c.Locate(2, 16);
      c.Print("time bar");
      f.idioms().ContinuePrompt();
      EXPECT_EQ(f.idioms().WaitKeyOrQuit().key, "x");
      EXPECT_EQ(c.screen().color(), kNormal);
    });
    EXPECT_EQ(h.Text(1, 21, 10), "QUESTION 7");
    EXPECT_EQ(h.Row(2), std::string(80, ' '));
    EXPECT_EQ(h.Row(23), std::string(80, console::glyph::kRule));
    EXPECT_EQ(h.ColorAt(23, 1), kAccent);
    EXPECT_EQ(h.Text(24, col, static_cast<int>(text.size())), text);
    EXPECT_EQ(h.Text(24, 16, 3), "Hit");
    EXPECT_EQ(h.ColorAt(24, 16), kAccent);
  }
}

// Keys that no [Y/N] prompt accepts: each clicks and the prompt waits on.
const console::KeyCode kRejectedAtYesNo[] = {console::key::kUp,
                                             console::key::kLeft,
                                             console::key::kDown,
                                             console::key::Special(console::key::kScanF1),
                                             console::key::kUnknown,
                                             console::key::Special('Y'),
                                             console::key::Special('N'),
                                             console::key::kEscKey,
                                             "H",
                                             "x",
                                             " "};

std::string Describe(const console::KeyCode& key) {
  return "key of " + std::to_string(key.size()) + " characters, last code " +
         std::to_string(console::key::LastCode(key));
}

TEST(IdiomsTest, QuitPromptDeclinedReturnsAndOtherKeysClick) {
  struct Case {
    std::vector<console::KeyCode> keys;
    std::size_t clicks;
  };
  std::vector<Case> cases = {{{"n"}, 0}, {{"N"}, 0}, {{console::key::kEnterKey}, 0}};
  for (const console::KeyCode& rejected : kRejectedAtYesNo) cases.push_back({{rejected, "n"}, 1});
  for (const Case& c : cases) {
    ProgramHarness h;
    for (const console::KeyCode& k : c.keys) h.keys.Press(k);
    bool returned = false;
    const RunOutcome out = h.RunBody(kVelkb, [&](Frame& f) {
      f.console().Locate(24, 1);
      f.console().Print(std::string(80, '#'));
      f.idioms().QuitPrompt();
      returned = true;
      EXPECT_EQ(f.console().screen().color(), kNormal);
    });
    const std::string key = Describe(c.keys[0]);
    EXPECT_TRUE(returned) << key;
    EXPECT_EQ(out.kind, RunKind::kEnded) << key;
    EXPECT_EQ(h.Text(24, 1, 15), std::string(15, ' ')) << key;
    EXPECT_EQ(h.Text(24, 16, 25), "Quit to main menu [Y/N]? ") << key;
    EXPECT_EQ(h.ColorAt(24, 16), kAccent) << key;
    EXPECT_EQ(h.Text(24, 41, 3), " N ") << key;
    EXPECT_EQ(h.ColorAt(24, 41), kHighlight) << key;
    EXPECT_EQ(h.Text(24, 44, 37), std::string(37, ' ')) << key;
    EXPECT_EQ(h.Row(23), std::string(80, console::glyph::kRule)) << key;
    EXPECT_EQ(h.keys.sounds(), std::vector<console::Sound>(c.clicks, {200, 0.2})) << key;
  }
}

TEST(IdiomsTest, QuitPromptYesEchoesRunsTheLeaveActionAndHandsOverToTheMainMenu) {
  for (const char* yes : {"y", "Y"}) {
    ProgramHarness h;
    h.keys.Type(yes);
    std::string yes_box_when_leaving;
    const RunOutcome out = h.RunBody(kVelkb, [&](Frame& f) {
      f.set_leave_action([&] { yes_box_when_leaving = f.console().screen().TextAt(24, 41, 3); });
      f.idioms().QuitPrompt();
      ADD_FAILURE() << "the quit prompt returned after yes";
    });
    EXPECT_EQ(yes_box_when_leaving, " Y ") << yes;
    EXPECT_EQ(out.kind, RunKind::kHandedOver) << yes;
    EXPECT_EQ(out.program, "ZORIN");
    EXPECT_EQ(h.Text(12, 20, 26), "One moment, please ... ...");
    EXPECT_FALSE(h.screen().cursor_visible());
    EXPECT_TRUE(h.keys.sounds().empty());
  }
}

TEST(IdiomsTest, WaitKeyOrQuitReportsEscAfterADeclinedQuit) {
  ProgramHarness h;
  h.keys.Press(console::key::kEscKey);
  h.keys.Press(console::key::kEnterKey);
  h.RunBody(kVelkb, [](Frame& f) {
    const WaitResult r = f.idioms().WaitKeyOrQuit();
    EXPECT_TRUE(r.esc);
  });
}

TEST(IdiomsTest, AnalysisQuitPromptIsWrittenAgainOnEveryPoll) {
  ProgramHarness h;
  h.keys.PressAt(0.5, "\x01");
  h.keys.PressAt(1.0, "n");
  bool answer = true;
  h.RunBody(FrameSettings::Analysis(), [&](Frame& f) {
    auto& c = f.console();
    c.Locate(24, 1);
    c.Print(std::string(80, '#'));
    answer = f.idioms().AnalysisQuitPrompt();
  });
  EXPECT_FALSE(answer);
  EXPECT_EQ(h.Text(24, 4, 41), "                Quit to main menu [Y/N]? ");
  EXPECT_EQ(h.Text(24, 20, 4), "Quit");
  EXPECT_EQ(h.Text(24, 45, 3), " N ");
  EXPECT_EQ(h.ColorAt(24, 45), kHighlight);
  EXPECT_EQ(h.Text(24, 48, 30), std::string(30, ' '));
  EXPECT_EQ(h.Text(24, 78, 3), "###");
  EXPECT_EQ(h.keys.sounds(), (std::vector<console::Sound>{{100, 0.2}}));
}

TEST(IdiomsTest, AnalysisQuitPromptAnswersYesOrNoAndClicksAtOtherKeys) {
  struct Case {
    std::vector<console::KeyCode> keys;
    bool yes;
    std::size_t clicks;
  };
  std::vector<Case> cases = {{{"y"}, true, 0},
                             {{"Y"}, true, 0},
                             {{"n"}, false, 0},
                             {{"N"}, false, 0},
                             {{console::key::kEnterKey}, false, 0}};
  for (const console::KeyCode& rejected : kRejectedAtYesNo) {
    cases.push_back({{rejected, "y"}, true, 1});
  }
  for (const Case& c : cases) {
    ProgramHarness h;
    for (const console::KeyCode& k : c.keys) h.keys.Press(k);
    std::optional<bool> answer;
    h.RunBody(FrameSettings::Analysis(), [&](Frame& f) {
      answer = f.idioms().AnalysisQuitPrompt();
      EXPECT_EQ(f.console().screen().color(), kNormal);
    });
    const std::string key = Describe(c.keys[0]);
    EXPECT_EQ(answer, c.yes) << key;
    EXPECT_EQ(h.Text(24, 14, 31), "      Quit to main menu [Y/N]? ") << key;
    EXPECT_EQ(h.ColorAt(24, 4), kAccent) << key;
    EXPECT_EQ(h.ColorAt(24, 20), kAccent) << key;
    // No yes echo: the default box stays.
    EXPECT_EQ(h.Text(24, 45, 3), " N ") << key;
    EXPECT_EQ(h.ColorAt(24, 47), kHighlight) << key;
    EXPECT_EQ(h.ColorAt(24, 48), kNormal) << key;
    EXPECT_EQ(h.keys.sounds(), std::vector<console::Sound>(c.clicks, {100, 0.2})) << key;
  }
}

TEST(IdiomsTest, WaitNoticePositionAndCursorPerFamily) {
  const struct {
    FrameSettings settings;
    int row, col;
    bool visible;
  } cases[] = {{kVelkb, 12, 20, false},
               {FrameSettings::Analysis(), 12, 21, true},
               {FrameSettings::Menu(), 13, 26, false}};
  for (const auto& c : cases) {
    ProgramHarness h;
    h.RunBody(c.settings, [](Frame& f) { f.idioms().WaitNotice(); });
    EXPECT_EQ(h.Text(c.row, c.col, 26), "One moment, please ... ...") << c.row;
    EXPECT_EQ(h.screen().cursor_visible(), c.visible) << c.row;
  }
}

TEST(IdiomsTest, ClearBottomRowsBlanksRows23And24) {
  ProgramHarness h;
  h.RunBody(kVelkb, [](Frame& f) {
    f.idioms().RuleLine();
    f.console().Locate(24, 1);
    f.console().Print("legend");
    f.idioms().ClearBottomRows();
  });
  EXPECT_EQ(h.Row(23), std::string(80, ' '));
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
}

TEST(IdiomsTest, PlainContinueWaitEndsOnAnyKeyEscIncluded) {
  ProgramHarness h;
  h.keys.Press(console::key::kEscKey);
  bool ended = false;
  h.RunBody(FrameSettings::Analysis(), [&](Frame& f) {
    f.idioms().RuleLine();
    f.idioms().PlainContinueWait();
    ended = true;
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(h.Text(24, 12, 32), " Hit any key to continue ... ...");
  EXPECT_EQ(h.ColorAt(24, 13), kAccent);
}

}  // namespace
}  // namespace program
