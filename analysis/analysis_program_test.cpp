#include "analysis/analysis_program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/sections/sections.h"
#include "analysis/testing/analysis_run.h"
#include "console/key.h"
#include "program/program_error.h"

namespace analysis {
namespace {

namespace key = console::key;
using console::KeyCode;
using program::RunOutcome;
using program::test_support::ProgramHarness;
using test_support::AnswersFixture;
using test_support::RowWith;
using test_support::RunAnalysis;
using test_support::ScreenShown;
using Op = program::FaultInjectingFileSystem::Operation;
using RunKind = RunOutcome::Kind;

const KeyCode kEnter = key::kEnterKey;
const KeyCode kUp = key::kUp;
const KeyCode kEsc = key::kEscKey;
const KeyCode kF1 = key::Special(key::kScanF1);
const console::Sound kClick{100, 0.2};

void Queue(ProgramHarness& h, const std::vector<KeyCode>& keys) {
  for (const KeyCode& k : keys) h.keys.Press(k);
}

// Verbal with question 7 answered wrong and question 1 right.
AnswersFixture OneWrong() {
  return AnswersFixture().Right(sections::Verbal(), 1).Wrong(sections::Verbal(), 7);
}
AnswersFixture AllRight() {
  return AnswersFixture().Mix(sections::Verbal(), 45, 0);
}

TEST(AnalysisProgramTest, UpAndEnterWalkTheScreensBothWays) {
  struct Case {
    std::vector<KeyCode> keys;
    AnswersFixture answers;
    std::string screen;
    std::string handed_to;  // empty: still waiting for a key
    int restarts;
  };
  const Case cases[] = {
      {{}, OneWrong(), "advice", "", 0},
      {{kUp}, OneWrong(), "wait notice", "MARSO", 0},
      {{kEnter}, OneWrong(), "summary", "", 0},
      {{kEnter, kEnter}, OneWrong(), "skill areas", "", 0},
      {{kEnter, kEnter, kEnter}, OneWrong(), "incorrect", "", 0},
      {{kEnter, kEnter, kEnter, kEnter}, OneWrong(), "wait notice", "MARSO", 0},
      {{kEnter, kEnter, kEnter, kUp}, OneWrong(), "skill areas", "", 0},
      {{kEnter, kEnter, kEnter, kUp, kUp}, OneWrong(), "summary", "", 0},
      {{kEnter, kEnter, kUp, kEnter}, OneWrong(), "skill areas", "", 0},
      {{kEnter, kUp}, OneWrong(), "advice", "", 1},
      {{kEnter, kEnter, kUp, kUp, kEnter}, OneWrong(), "summary", "", 1},
      {{kEnter, kEnter, kEnter}, AllRight(), "wait notice", "MARSO", 0},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    Queue(h, c.keys);
    const RunOutcome out = RunAnalysis(h, sections::Verbal(), &c.answers);
    const std::string label = "after " + std::to_string(c.keys.size()) + " keys to " + c.screen;
    EXPECT_EQ(ScreenShown(h), c.screen) << label;
    EXPECT_EQ(out.kind, c.handed_to.empty() ? RunKind::kWaiting : RunKind::kHandedOver) << label;
    EXPECT_EQ(out.program, c.handed_to) << label;
    EXPECT_EQ(out.restarts, c.restarts) << label;
    EXPECT_TRUE(h.screen().cursor_visible()) << label;
    EXPECT_TRUE(h.keys.sounds().empty()) << label;
  }
}

TEST(AnalysisProgramTest, PlainHAndOtherKeysClickAndChangeNothing) {
  const AnswersFixture answers = OneWrong();
  for (const KeyCode& odd : {key::Char('H'), key::Char('h'), kF1, key::kDown, key::Char('x')}) {
    for (int enters = 0; enters <= 3; ++enters) {
      std::vector<KeyCode> keys(enters, kEnter);
      ProgramHarness before;
      Queue(before, keys);
      RunAnalysis(before, sections::Verbal(), &answers);

      keys.push_back(odd);
      ProgramHarness after;
      Queue(after, keys);
      EXPECT_EQ(RunAnalysis(after, sections::Verbal(), &answers).kind, RunKind::kWaiting);
      for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(after.Row(row), before.Row(row))
            << "key " << key::LastCode(odd) << " on screen " << enters << ", row " << row;
      }
      EXPECT_EQ(after.keys.sounds(), std::vector<console::Sound>{kClick});
    }
  }
}

TEST(AnalysisProgramTest, QuitPromptDeclinedBringsBackTheLegend) {
  const std::string prompt = std::string(16, ' ') + "Quit to main menu [Y/N]? ";
  const AnswersFixture answers = OneWrong();
  for (int enters = 0; enters <= 3; ++enters) {
    const std::vector<KeyCode> to_screen(enters, kEnter);
    ProgramHarness before;
    Queue(before, to_screen);
    RunAnalysis(before, sections::Verbal(), &answers);

    ProgramHarness asking;
    Queue(asking, to_screen);
    asking.keys.Press(kEsc);
    RunAnalysis(asking, sections::Verbal(), &answers);
    EXPECT_EQ(asking.Row(24), RowWith({{4, prompt + " N "}})) << enters;
    EXPECT_EQ(asking.ColorAt(24, 20), console::kAccent);
    EXPECT_EQ(asking.ColorAt(24, 45), console::kHighlight);

    for (const KeyCode& no : {key::Char('N'), key::Char('n'), kEnter}) {
      ProgramHarness declined;
      Queue(declined, to_screen);
      Queue(declined, {kEsc, key::Char('x'), no});
      EXPECT_EQ(RunAnalysis(declined, sections::Verbal(), &answers).kind, RunKind::kWaiting);
      for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(declined.Row(row), before.Row(row)) << "screen " << enters << ", row " << row;
      }
      // Blanks look alike in any foreground; every character is back in its colour.
      for (int col = 1; col <= 80; ++col) {
        if (before.Text(24, col, 1) == " ") continue;
        EXPECT_EQ(declined.ColorAt(24, col), before.ColorAt(24, col)) << enters << ", col " << col;
      }
      EXPECT_EQ(declined.keys.sounds(), std::vector<console::Sound>{kClick});  // for the x
    }
  }
}

TEST(AnalysisProgramTest, QuitPromptConfirmedLeavesForTheMainMenu) {
  const AnswersFixture answers = OneWrong();
  for (const KeyCode& yes : {key::Char('Y'), key::Char('y')}) {
    for (int enters = 0; enters <= 3; ++enters) {
      ProgramHarness h;
      Queue(h, std::vector<KeyCode>(enters, kEnter));
      Queue(h, {kEsc, yes});
      const RunOutcome out = RunAnalysis(h, sections::Verbal(), &answers);
      EXPECT_EQ(out.kind, RunKind::kHandedOver);
      EXPECT_EQ(out.program, "ZORIN");
      EXPECT_EQ(ScreenShown(h), "wait notice");
    }
  }
}

// Serves a new version of the answers file every time it is opened, and counts the openings.
class ChangingAnswersFiles : public program::FileSystem {
 public:
  ChangingAnswersFiles(ProgramHarness& h, std::vector<AnswersFixture> versions)
      : h_(h), versions_(std::move(versions)) {}
  std::unique_ptr<program::InputFile> OpenForReading(const std::string& name) override {
    if (name == kAnswersFile) h_.WriteFile(name, versions_.at(opened_++).FileText());
    return h_.files.OpenForReading(name);
  }
  std::unique_ptr<program::OutputFile> OpenForWriting(const std::string& name) override {
    return h_.files.OpenForWriting(name);
  }
  int opened() const { return opened_; }

 private:
  ProgramHarness& h_;
  std::vector<AnswersFixture> versions_;
  int opened_ = 0;
};

TEST(AnalysisProgramTest, AnswersAreReadOncePerRunAndAgainAfterTheRestart) {
  struct Case {
    std::vector<KeyCode> keys;
    int opened;
    std::string right_count;  // row 8, column 34
  };
  const Case cases[] = {
      {{kEnter, kEnter, kUp}, 1, "1"},
      {{kEnter, kEnter, kEnter, kUp, kUp}, 1, "1"},
      {{kEnter, kUp, kEnter}, 2, "2"},
  };
  const SectionData& verbal = sections::Verbal();
  for (const Case& c : cases) {
    ProgramHarness h;
    ChangingAnswersFiles files(
        h, {AnswersFixture().Mix(verbal, 1, 1), AnswersFixture().Mix(verbal, 2, 0)});
    Queue(h, c.keys);
    const RunOutcome out = program::test_support::RunUntilWaiting(
        h.console, files, h.launcher, program::FrameSettings::Analysis(),
        AnalysisProgramFactory(verbal));
    EXPECT_EQ(out.kind, RunKind::kWaiting);
    EXPECT_EQ(ScreenShown(h), "summary");
    EXPECT_EQ(files.opened(), c.opened);
    EXPECT_EQ(h.Text(8, 34, 1), c.right_count);
  }
}

TEST(AnalysisProgramTest, MissingOrShortAnswersFileEndsThroughTheTrap) {
  struct Case {
    const SectionData& section;
    int lines;  // in the file; -1 for no file at all
    int error;
  };
  const Case cases[] = {
      {sections::Verbal(), -1, 53}, {sections::Verbal(), 0, 62}, {sections::Verbal(), 44, 62},
      {sections::Math(), 74, 62},   {sections::Tswe(), 99, 62},  {sections::Tswe(), 100, 0},
  };
  const std::string ten(10, ' ');
  for (const Case& c : cases) {
    const std::string label = c.section.title + std::to_string(c.lines);
    for (const bool key_after_notice : {false, true}) {
      ProgramHarness h;
      if (c.lines >= 0) {
        std::string text;
        for (int i = 0; i < c.lines; ++i) text += "A\r\n";
        h.WriteFile(kAnswersFile, text);
      }
      h.keys.Press(kEnter);
      if (key_after_notice) h.keys.Type("k");
      const RunOutcome out = RunAnalysis(h, c.section, nullptr);
      if (c.error == 0) {
        EXPECT_EQ(ScreenShown(h), "summary") << label;
      } else if (!key_after_notice) {
        EXPECT_EQ(out.kind, RunKind::kWaiting) << label;
        EXPECT_EQ(h.Row(1), test_support::kBlankRow) << label;  // the trap cleared the title bar
        EXPECT_EQ(h.Row(12),
                  RowWith({{12, ten + "Error" + ten + ten + " " + std::to_string(c.error)}}))
            << label;
        EXPECT_EQ(h.Row(24), RowWith({{12, " Hit any key to continue ... ..."}})) << label;
      } else {
        EXPECT_EQ(out.kind, RunKind::kEnded) << label;
        EXPECT_EQ(out.status, 1) << label;
      }
    }
  }
}

TEST(AnalysisProgramTest, DriveNotReadyIsRetriedWhereTheReadStopped) {
  struct Case {
    Op op;
    int skip;  // calls that succeed before the failure
  };
  // The open; an item of the Verbal section skipped over; an item of the Math section itself.
  const Case cases[] = {{Op::kOpenForReading, 0}, {Op::kReadItem, 20}, {Op::kReadItem, 50}};
  const SectionData& math = sections::Math();
  for (const Case& c : cases) {
    ProgramHarness h;
    h.files.Fail(c.op, program::error::kNotReady, c.skip);
    h.keys.Press(kEnter);
    const AnswersFixture answers = AnswersFixture().Mix(math, 29, 1);
    RunAnalysis(h, math, &answers);
    EXPECT_EQ(h.Text(12, 26, 14), "Disk Not Ready") << c.skip;

    ProgramHarness retried;
    retried.files.Fail(c.op, program::error::kNotReady, c.skip);
    Queue(retried, {kEnter, key::Char('k')});
    EXPECT_EQ(RunAnalysis(retried, math, &answers).kind, RunKind::kWaiting);
    // The title bar went with the notice; the rest of the summary follows with every answer read.
    EXPECT_EQ(retried.Row(1), test_support::kBlankRow) << c.skip;
    EXPECT_EQ(ScreenShown(retried), "summary") << c.skip;
    EXPECT_EQ(retried.Row(8), RowWith({{24, "30"}, {33, "29"}, {43, "1"}, {51, "770"}})) << c.skip;
  }
}

}  // namespace
}  // namespace analysis
