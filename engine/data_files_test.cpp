/*
 * Runs the question bank and answers file code inside a test engine, on files the harness writes,
 * with injected failures and keys typed ahead. The tests follow one path: load or read, look at
 * the state, write, then compare the file. Those on failures check which error number the trap
 * shows, or that the old answers file survives. The settings give twelve questions, 1 to 12, with
 * the answers in T9T and the bank groups in QB0, QB1 and so on.
 */
#include "engine/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/test_rules.h"
#include "engine/testing/engine_harness.h"
#include "program/testing/fault_injecting_file_system.h"

namespace engine {
namespace {

using program::RunOutcome;
using test_support::BankFile;
using test_support::BeginRun;
using test_support::EngineHarness;
using test_support::Lines;
using test_support::PlainRecord;
using test_support::PracticeSettings;

const TestSettings kSettings = PracticeSettings();

// Tells a replaced file from an untouched one: equal contents would not show that the same answers
// had been written again, but a new file put in place of the old one has another inode number.
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

// The error line of the test engine's trap: "Error" at columns 22-26, the number from 47.
void ExpectErrorShown(const EngineHarness& h, const RunOutcome& outcome, int number) {
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting);  // at the trap's continue prompt
  EXPECT_EQ(h.Text(12, 22, 5), "Error");
  // The number is expected with a blank on each side, so a two-digit error such as 53 fills the
  // four columns from 47 to 50.
  EXPECT_EQ(h.Text(12, 47, 4), " " + std::to_string(number) + " ");
}

TEST(DataFilesTest, GroupFilesHoldFiveQuestionsEach) {
  EngineHarness h;
  h.WritePlainBank(kSettings);
  // Questions 5 and 6 lie on either side of a group boundary: 5 is the last record of its file and
  // 6 the first of the next. Question 12 lies in a last group that the test does not need to be
  // full.
  const struct {
    int question;
    const char* stem;
  } cases[] = {{5, "Stem 5"}, {6, "Stem 6"}, {10, "Stem 10"}, {12, "Stem 12"}};
  for (const auto& c : cases) {
    h.Run(kSettings, [&](TestEngine& e) {
      e.files().LoadQuestionGroup(c.question);
      const int position = PositionInGroup(e.settings(), c.question);
      EXPECT_TRUE(e.state().bank.valid());
      EXPECT_EQ(e.state().bank.line(position, 1), c.stem) << c.question;
      EXPECT_EQ(e.state().bank.line(position, 7), "Hint " + std::to_string(c.question));
    });
  }
}

TEST(DataFilesTest, EmptyGroupFileLeavesTheBankAndItsFlagAlone) {
  EngineHarness h;
  h.WriteFile("QB0", BankFile(1));
  h.WriteFile("QB1", "");
  h.Run(kSettings, [&](TestEngine& e) {
    e.files().LoadQuestionGroup(1);
    // The flag is lowered by hand after a good load. If the empty file raised it again, or cleared
    // the lines, one of the two checks below would fail.
    e.state().bank.set_valid(false);
    e.files().LoadQuestionGroup(6);
    EXPECT_FALSE(e.state().bank.valid());
    EXPECT_EQ(e.state().bank.line(1, 1), "Stem 1");
  });
}

TEST(DataFilesTest, LinesAreKeptWholeWithCommasBlanksAndAnyBytes) {
  EngineHarness h;
  test_support::Record r = PlainRecord(1);
  // Commas and outer blanks would be lost if the line were read as an item, the way answers are;
  // the other bytes are a high one and two control codes.
  r[0] = "  Which, if any,  is \xB0\x01\x1B right?  ";
  h.WriteFile("QB0", BankFile(1, {r}));
  h.Run(kSettings, [&](TestEngine& e) {
    e.files().LoadQuestionGroup(1);
    EXPECT_EQ(e.state().bank.line(1, 1), r[0]);
  });
}

TEST(DataFilesTest, MissingOrShortGroupFileGoesToTheTrap) {
  {
    EngineHarness h;
    // No bank was written for this harness, so opening the group file fails with 53. The second
    // half has the file but cuts off its last line, and the read past the end gives 62.
    const RunOutcome outcome =
        h.Run(kSettings, [](TestEngine& e) { e.files().LoadQuestionGroup(1); });
    ExpectErrorShown(h, outcome, 53);
  }
  {
    EngineHarness h;
    const std::string bank = BankFile(1);
    h.WriteFile("QB0", bank.substr(0, bank.rfind("Why 5E")));  // 59 lines
    const RunOutcome outcome =
        h.Run(kSettings, [](TestEngine& e) { e.files().LoadQuestionGroup(1); });
    ExpectErrorShown(h, outcome, 62);
  }
}

TEST(DataFilesTest, AnswersRoundTripWithEmptyLinesWrittenAsNotAnswered) {
  EngineHarness h;
  h.WriteFile("T9T", Lines({"A", "P", "-", "", "E", "B", "-", "-", "C", "", "D", "A"}));
  h.Run(kSettings, [](TestEngine& e) {
    e.files().ReadAnswers();
    EXPECT_EQ(e.state().answers.current(1), "A");
    EXPECT_EQ(e.state().answers.current(4), "");
    // Only the written form changes: questions 4 and 10 are still empty in memory, and
    // AnswerToWrite turns them into dashes.
    e.files().WriteAnswers();
  });
  EXPECT_EQ(h.ReadFile("T9T"), Lines({"A", "P", "-", "-", "E", "B", "-", "-", "C", "-", "D", "A"}));
}

TEST(DataFilesTest, EmptyAnswersFileKeepsTheAnswersAndWritesDashes) {
  EngineHarness h;
  h.WriteFile("T9T", "");
  h.Run(kSettings, [](TestEngine& e) {
    // Set before the read, this answer would be lost if an empty file cleared the table.
    e.state().answers.set_current(2, "B");
    e.files().ReadAnswers();
    EXPECT_EQ(e.state().answers.current(2), "B");
    EXPECT_TRUE(e.state().answers.AnswersExist());
    // Question 3 gets only a first answer here, which is enough for it to be written as "C".
    e.state().answers.set_first(3, "C");
    e.files().WriteAnswers();
  });
  EXPECT_EQ(h.ReadFile("T9T"), Lines({"-", "B", "C", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
}

TEST(DataFilesTest, AnswerItemsSkipLeadingBlanksAndEndAtACommaOrLineEnd) {
  EngineHarness h;
  // Eleven lines give twelve items, because "C,D" fills questions 2 and 3. The endings are mixed
  // on purpose: "A" ends in a bare line feed.
  h.WriteFile("T9T", "  B\r\nC,D\r\nA\nP\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n");
  h.Run(kSettings, [](TestEngine& e) {
    e.files().ReadAnswers();
    const auto& a = e.state().answers;
    EXPECT_EQ(a.current(1), "B");
    EXPECT_EQ(a.current(2), "C");
    EXPECT_EQ(a.current(3), "D");
    EXPECT_EQ(a.current(4), "A");
    EXPECT_EQ(a.current(5), "P");
  });
}

TEST(DataFilesTest, ShortOrMissingAnswersFileGoesToTheTrap) {
  {
    EngineHarness h;
    // Three answers for twelve questions: the fourth read finds the end of the file.
    h.WriteFile("T9T", Lines({"A", "B", "C"}));
    const RunOutcome outcome = h.Run(kSettings, [](TestEngine& e) { e.files().ReadAnswers(); });
    ExpectErrorShown(h, outcome, 62);
  }
  {
    EngineHarness h;
    const RunOutcome outcome = h.Run(kSettings, [](TestEngine& e) { e.files().ReadAnswers(); });
    ExpectErrorShown(h, outcome, 53);
  }
}

TEST(DataFilesTest, WriteWithoutTrapLeavesTheOldFileWhenItFails) {
  EngineHarness h;
  const std::string old = Lines(std::vector<std::string>(12, "A"));
  h.WriteFile("T9T", old);
  // Close is the last step of a write, so every line has been handed over by the time this fails,
  // and the old file must still be whole.
  h.files.Fail(program::FaultInjectingFileSystem::Operation::kClose, 61);
  bool written = true;
  h.Run(kSettings, [&](TestEngine& e) {
    // Nothing was read in this run, so HoldsAnswers is false and the write is really tried.
    e.state().answers.set_current(1, "B");
    written = e.files().WriteAnswersWithoutTrap();
  });
  EXPECT_FALSE(written);
  EXPECT_EQ(h.ReadFile("T9T"), old);
  EXPECT_TRUE(h.keys.sounds().empty());
}

TEST(DataFilesTest, QuitPromptYesWritesTheAnswers) {
  EngineHarness h;
  h.keys.Type("y");
  const RunOutcome outcome = h.Run(kSettings, [](TestEngine& e) {
    BeginRun(e);
    // Erase makes every answer a dash, so the one set next is the only letter expected in the
    // file.
    e.state().answers.Erase();
    e.state().answers.set_current(7, "D");
    e.idioms().QuitPrompt();
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(outcome.program, "ZORIN");
  EXPECT_EQ(h.ReadFile("T9T"), Lines({"-", "-", "-", "-", "-", "-", "D", "-", "-", "-", "-", "-"}));
}

// Esc and Y at the notice of a failed read leave for the main menu; the answers file is written
// only once the program holds answers, read from it or given in a run, so answers never read
// do not replace the student's.
TEST(DataFilesTest, TheQuitPromptOfAReadNoticeWritesOnlyAnswersTheProgramHolds) {
  using Op = program::FaultInjectingFileSystem::Operation;
  const std::string answers = Lines({"A", "B", "C", "D", "E", "P", "-", "A", "B", "C", "D", "E"});
  const struct {
    const char* when;
    Op op;
    int skip;
    const char* file;
    bool written;
  } cases[] = {
      {"opening the answers file", Op::kOpenForReading, 0, "T9T", false},
      {"midway through the answers", Op::kReadItem, 5, "T9T", false},
      // Read whole and unchanged, they are left as they are: not even the time stamp moves.
      {"a question bank after the answers were read", Op::kOpenForReading, 0, "QB0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    EngineHarness h;
    h.WriteFile("T9T", answers);
    h.WritePlainBank(kSettings);
    const ino_t inode = InodeOf(h.PathOf("T9T"));
    h.files.Fail(c.op, program::error::kNotReady, c.skip, 1, c.file);
    h.keys.Press(console::key::kEscKey);
    h.keys.Type("Y");
    // In the first two cases the run leaves from ReadAnswers and never gets to the bank. In the
    // third the answers are complete and on_file_ equals them, so a write has nothing to do.
    const RunOutcome outcome = h.Run(kSettings, [](TestEngine& e) {
      e.files().ReadAnswers();
      e.files().LoadQuestionGroup(1);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
    EXPECT_EQ(outcome.program, "ZORIN");
    EXPECT_EQ(h.ReadFile("T9T"), answers);
    EXPECT_EQ(InodeOf(h.PathOf("T9T")) != inode, c.written) << "a new file replaced it";
  }
}

}  // namespace
}  // namespace engine
