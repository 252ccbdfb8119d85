#include "program/error_trap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colors.h"
#include "console/glyphs.h"
#include "console/key.h"
#include "program/frame.h"
#include "program/testing/program_harness.h"

namespace program {
namespace {

using Op = FaultInjectingFileSystem::Operation;
using RunKind = RunOutcome::Kind;
using test_support::ProgramHarness;

const FrameSettings kVelkb = FrameSettings::TestEngine(ContinueForm::kPlain);

// Reads every item of a file into `items`, drawing a title first; the accent colour is set
// while reading.
auto ReadAllItems(std::vector<std::string>& items, int count) {
  return [&items, count](Frame& f) {
    f.idioms().TitleBar(22, " Title ");
    f.console().SetColor(console::kAccent);
    auto file = f.files().OpenForReading("T1B");
    for (int i = 0; i < count; ++i) items.push_back(file.ReadItem());
    f.console().Locate(10, 1);
    f.console().Print("done");
    f.console().PollKey();
  };
}

TEST(ErrorTrapTest, NotReadyMidFileIsRetriedAtTheItemThatFailed) {
  // The keys that end the notice: the test programs offer the quit prompt on Esc, the others
  // take Esc as any key.
  const struct {
    const char* programs;
    FrameSettings settings;
    std::vector<console::KeyCode> keys;
  } cases[] = {
      {"test", kVelkb, {"k"}},
      {"test", kVelkb, {console::key::kEscKey, "n"}},
      {"test", kVelkb, {console::key::kEscKey, console::key::kEnterKey}},
      {"analysis", FrameSettings::Analysis(), {"k"}},
      {"analysis", FrameSettings::Analysis(), {console::key::kEscKey}},
      {"menu", FrameSettings::Menu(), {console::key::kUp}},
      {"menu", FrameSettings::Menu(), {console::key::kEscKey}},
  };
  for (const auto& c : cases) {
    const std::string label =
        std::string(c.programs) + " with " + std::to_string(c.keys.size()) + " keys";
    ProgramHarness h;
    h.WriteFile("T1B", "A\r\nB\r\nC\r\nD\r\n");
    h.files.Fail(Op::kReadItem, error::kNotReady, 2);
    for (const console::KeyCode& k : c.keys) h.keys.Press(k);
    std::vector<std::string> items;
    const RunOutcome out = h.RunBody(c.settings, ReadAllItems(items, 4));
    EXPECT_EQ(out.kind, RunKind::kWaiting) << label;
    EXPECT_EQ(items, (std::vector<std::string>{"A", "B", "C", "D"})) << label;
    // The screen was cleared after the notice, and the title drawn before the failure is gone.
    EXPECT_EQ(h.Row(1), std::string(80, ' ')) << label;
    EXPECT_EQ(h.Row(12), std::string(80, ' ')) << label;
    EXPECT_EQ(h.Row(24), std::string(80, ' ')) << label;
    EXPECT_EQ(h.Text(10, 1, 4), "done") << label;
    // The trap leaves the normal colour set.
    EXPECT_EQ(h.ColorAt(10, 1), console::kNormal) << label;
    EXPECT_TRUE(h.keys.sounds().empty()) << label;
  }
}

TEST(ErrorTrapTest, NotReadyNoticeAndPromptPerFamily) {
  struct Case {
    FrameSettings settings;
    int row24_col;
    std::string row24_text;
  };
  const Case cases[] = {{kVelkb, 16, "Hit any key to continue ... ..."},
                        {FrameSettings::Analysis(), 12, " Hit any key to continue ... ..."}};
  for (const Case& c : cases) {
    ProgramHarness h;
    h.WriteFile("T1B", "A\r\n");
    h.files.Fail(Op::kOpenForReading, error::kNotReady);
    std::vector<std::string> items;
    const RunOutcome out = h.RunBody(c.settings, ReadAllItems(items, 1));
    EXPECT_EQ(out.kind, RunKind::kWaiting);  // waiting in the trap's prompt
    EXPECT_EQ(h.Text(12, 26, 14), "Disk Not Ready");
    EXPECT_EQ(h.ColorAt(12, 26), console::kAccent);  // the colours set when the error came
    EXPECT_EQ(h.Row(23), std::string(80, console::glyph::kRule));
    EXPECT_EQ(h.Text(24, c.row24_col, static_cast<int>(c.row24_text.size())), c.row24_text);
    EXPECT_EQ(h.ColorAt(24, c.row24_col + 1), console::kAccent);
  }
}

TEST(ErrorTrapTest, OtherErrorsShowTheirNumberAndEndTheProgram) {
  struct Case {
    FrameSettings settings;
    std::string file;  // contents, or none for a missing file
    int number;
    int col;
    std::string line;
    bool title_kept;
  };
  const std::string ten(10, ' ');
  const Case cases[] = {
      {kVelkb, "", 53, 12, ten + "Error" + ten + ten + " 53 ", true},
      {kVelkb, "A\r\n", 62, 12, ten + "Error" + ten + ten + " 62 ", true},
      {FrameSettings::Analysis(), "", 53, 12, ten + "Error" + ten + ten + " 53 ", false},
      {FrameSettings::Menu(), "A\r\n", 62, 12, "Error 62 ", false},
  };
  const auto read_two_items = [](Frame& f) {
    f.idioms().TitleBar(22, " Title ");
    auto file = f.files().OpenForReading("T1B");
    file.ReadItem();
    file.ReadItem();
  };
  for (const Case& c : cases) {
    // Stopped inside the trap's wait: the error line, and the title only where not cleared.
    ProgramHarness waiting;
    if (!c.file.empty()) waiting.WriteFile("T1B", c.file);
    EXPECT_EQ(waiting.RunBody(c.settings, read_two_items).kind, RunKind::kWaiting);
    EXPECT_EQ(waiting.Text(12, c.col, static_cast<int>(c.line.size())), c.line) << c.number;
    EXPECT_EQ(waiting.Text(1, 22, 7) == " Title ", c.title_kept) << c.number;

    // After a key the program ends on a cleared screen.
    ProgramHarness ended;
    if (!c.file.empty()) ended.WriteFile("T1B", c.file);
    ended.keys.Type("k");
    const RunOutcome out = ended.RunBody(c.settings, read_two_items);
    EXPECT_EQ(out.kind, RunKind::kEnded) << c.number;
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(ended.Row(12), std::string(80, ' '));
  }
}

TEST(ErrorTrapTest, EscAndYesFromTheTestEngineNoticeSavesAndLeavesForTheMainMenu) {
  ProgramHarness h;
  h.keys.Press(console::key::kEscKey);
  h.keys.Type("Y");
  bool saved = false;
  const RunOutcome out = h.RunBody(kVelkb, [&](Frame& f) {
    f.set_leave_action([&] { saved = true; });
    f.files().OpenForReading("MISSING");
  });
  EXPECT_TRUE(saved);
  EXPECT_EQ(out.kind, RunKind::kHandedOver);
  EXPECT_EQ(out.program, "ZORIN");
}

TEST(ErrorTrapTest, AHandOverToAMissingProgramIsError53) {
  ProgramHarness h({"ZORIN"});
  const RunOutcome out = h.RunBody(FrameSettings::Menu(), [](Frame& f) { f.HandOver("MARSOV"); });
  EXPECT_EQ(out.kind, RunKind::kWaiting);
  EXPECT_EQ(h.Text(12, 12, 9), "Error 53 ");
}

TEST(ErrorTrapTest, NamesOfProgramsMatchWithoutRegardToCase) {
  ProgramHarness h({"ZORIN"});
  const RunOutcome out = h.RunBody(FrameSettings::Menu(), [](Frame& f) { f.HandOver("zorin"); });
  EXPECT_EQ(out.kind, RunKind::kHandedOver);
  EXPECT_EQ(out.program, "zorin");
}

// Writes the answers the way the test programs do; the leave action writes them too.
void WriteAnswers(Frame& f) {
  auto file = f.files().OpenForWriting("T1B");
  file.WriteLine("A");
  file.Close();
}

// A write that fails is offered again whatever the error: its number is shown, and a key tries
// that write again (room may have been made meanwhile), nothing else.
TEST(ErrorTrapTest, AFailedWriteIsShownAndTriedAgainAfterAKey) {
  const struct {
    Op op;
    int number;
  } cases[] = {
      {Op::kClose, error::kDiskFull},         {Op::kClose, error::kNotPermitted},
      {Op::kClose, error::kAccessFailed},     {Op::kOpenForWriting, error::kDiskFull},
      {Op::kWriteLine, error::kAccessFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    int written = 0;
    const auto write_once = [&](Frame& f) {
      WriteAnswers(f);
      ++written;
      f.console().PollKey();
    };
    ProgramHarness shown;
    shown.WriteFile("T1B", "old\r\n");
    shown.files.Fail(c.op, c.number);
    EXPECT_EQ(shown.RunBody(kVelkb, write_once).kind, RunKind::kWaiting);
    // Ten blanks, "Error", twenty blanks, the number printed with its leading blank.
    EXPECT_EQ(shown.Text(12, 12, 39), std::string(10, ' ') + "Error" + std::string(20, ' ') + " " +
                                          std::to_string(c.number) + " ");
    EXPECT_EQ(shown.ReadFile("T1B"), "old\r\n");
    EXPECT_EQ(written, 0);

    ProgramHarness retried;
    retried.WriteFile("T1B", "old\r\n");
    retried.files.Fail(c.op, c.number, 0, 2);
    retried.keys.Type("kk");  // the first retry fails too: the notice comes back
    EXPECT_EQ(retried.RunBody(kVelkb, write_once).kind, RunKind::kWaiting);
    EXPECT_EQ(retried.ReadFile("T1B"), "A\r\n");
    EXPECT_EQ(written, 1);
  }
}

// The quit prompt of a failed write leaves for the main menu without writing, and says so.
TEST(ErrorTrapTest, LeavingFromAFailedWriteLeavesWithoutWritingAfterSayingSo) {
  for (const int number : {error::kDiskFull, error::kNotPermitted, error::kNotReady}) {
    SCOPED_TRACE(number);
    int leave_actions = 0;
    const auto write_with_leave_action = [&](Frame& f) {
      f.set_leave_action([&] {
        ++leave_actions;
        WriteAnswers(f);
      });
      WriteAnswers(f);
    };
    ProgramHarness told;
    told.WriteFile("T1B", "old\r\n");
    told.files.Fail(Op::kClose, number);
    told.keys.Press(console::key::kEscKey);
    told.keys.Type("Y");
    EXPECT_EQ(told.RunBody(kVelkb, write_with_leave_action).kind, RunKind::kWaiting);
    EXPECT_EQ(told.Text(12, 20, 28), "Your answers were not saved.");
    EXPECT_EQ(told.Text(24, 16, 31), "Hit any key to continue ... ...");

    ProgramHarness left;
    left.WriteFile("T1B", "old\r\n");
    left.files.Fail(Op::kClose, number);
    left.keys.Press(console::key::kEscKey);
    left.keys.Type("Y");
    left.keys.Press(console::key::kEscKey);  // any key goes on here, Esc too
    const RunOutcome out = left.RunBody(kVelkb, write_with_leave_action);
    EXPECT_EQ(out.kind, RunKind::kHandedOver);
    EXPECT_EQ(out.program, "ZORIN");
    EXPECT_EQ(left.ReadFile("T1B"), "old\r\n");
    EXPECT_EQ(leave_actions, 0);
  }
}

TEST(ErrorTrapTest, NotReadyOnCloseIsRetriedAndTheFileWritten) {
  ProgramHarness h;
  h.files.Fail(Op::kClose, error::kNotReady);
  h.keys.Type("k");
  h.RunBody(kVelkb, [](Frame& f) {
    auto file = f.files().OpenForWriting("T1B");
    file.WriteLine("A");
    file.Close();
  });
  EXPECT_EQ(h.ReadFile("T1B"), "A\r\n");
}

}  // namespace
}  // namespace program
