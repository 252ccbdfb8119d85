// The records of the diagnostic test's runs, left by the real program in a pseudo-terminal
// however a run ends, read back with the course's one reader of records.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/sitting_record.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/recorded_run.h"
#include "tests/e2e/small_course.h"

namespace e2e {
namespace {

using engine::SittingEnding;
using engine::SittingKind;
using engine::SittingRecord;

// Prints the name it was started under, then sleeps in the same process, so "started ZORIN" stays
// on the screen while a test looks for it.
constexpr const char* kStandIn = "echo \"started $(basename \"$0\")\"; exec sleep 60";
constexpr const char* kUp = "\x1b[A";

std::vector<SittingRecord> Records(const CourseSandbox& sandbox) {
  const engine::SittingRecordListing listing = engine::ReadSittingRecords(sandbox.data_dir());
  // An unreadable record fails the test without ending it, so the records that could be read are
  // still compared.
  for (const auto& problem : listing.problems)
    ADD_FAILURE() << problem.name << ": " << problem.reason;
  std::vector<SittingRecord> records;
  for (const auto& file : listing.records) records.push_back(file.record);
  return records;
}

// The answer codes of questions 1, 46 and 76, the first of each section.
std::string SectionStarts(const std::vector<engine::SittingAnswer>& answers) {
  // Questions count from 1 and the vector from 0, hence 0, 45 and 75. Fewer than 76 answers give
  // an empty string, which matches no expected value.
  return answers.size() < 76 ? "" : answers[0].code + answers[45].code + answers[75].code;
}

// From question 1 of a Testing-Mode run, an answer in each section and out of it, to the end.
testing::AssertionResult AnswerEachSectionToTheEnd(PtySession& s) {
  // Each pass answers the first question of a section, then goes up and confirms leaving it, so
  // the next letter lands in the next section: B for question 1, C for 46, D for 76. The offer of
  // Learning Mode comes after the third.
  for (const char* answer : {"b", "c", "d"}) {
    s.Send(answer);
    if (auto r = s.WaitForText(24, 62, "Next question:"); !r) return r;
    s.Send(kUp);
    if (auto r = s.WaitForTextAnywhere("Leave this section [Y/N]?"); !r) return r;
    s.Send("y");
  }
  return s.WaitForTextAnywhere("Go to Learning Mode [Y/N]?");
}

testing::AssertionResult Quit(PtySession& s) {
  s.Send("\x1b");
  if (auto r = s.WaitForText(24, 16, "Quit to main menu [Y/N]? "); !r) return r;
  s.Send("y");
  return s.WaitForTextAnywhere("started ZORIN");
}

// What one record must hold, its answers cut down to the three codes that SectionStarts picks out.
struct ExpectedRecord {
  SittingKind kind;
  SittingEnding ending;
  std::string section_starts;
};

TEST(RecordsE2eTest, EachWayARunEndsLeavesItsRecord) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;  // T1B before; 100 "-" when empty
    std::vector<std::pair<std::string, std::string>> env;
    // Drives the program to its end; `run` signals it where the case needs that.
    std::function<void(PtySession&, RecordedRun&)> drive;
    std::vector<ExpectedRecord> records;
    std::string t1b_section_starts;
  };
#ifdef FAKETIME_LIBRARY
  // At a thousand times the speed the hour of a run, 3600 seconds, passes in about 3.6. The
  // preloaded library comes ahead of the sanitizer's own, and a sanitized build would refuse to
  // start without the last setting.
  const std::vector<std::pair<std::string, std::string>> fast_clock = {
      {"LD_PRELOAD", FAKETIME_LIBRARY},
      {"FAKETIME", "+0 x1000"},
      {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
#endif
  const std::vector<Case> cases = {
      {"Testing Mode to its end",
       {},
       {},
       [](PtySession& s, RecordedRun&) {
         ASSERT_TRUE(StartTestingRun(s));
         ASSERT_TRUE(AnswerEachSectionToTheEnd(s));
         s.Send("n");
         ASSERT_TRUE(s.WaitForTextAnywhere("started ZORIN"));
       },
       {{SittingKind::kTesting, SittingEnding::kFinished, "BCD"}},
       "BCD"},
#ifdef FAKETIME_LIBRARY
      {"time up",
       {},
       fast_clock,
       [](PtySession& s, RecordedRun&) {
         ASSERT_TRUE(StartTestingRun(s));
         s.Send("e");
         // Only question 1 is answered, and the clock does the rest. This wait runs on the test's
         // own clock, which is not sped up, so a minute leaves ample room.
         ASSERT_TRUE(s.WaitForTextAnywhere("Time is up!", Duration(60000)));
         s.Send(" ");
         ASSERT_TRUE(s.WaitForTextAnywhere("started ZORIN"));
       },
       {{SittingKind::kTesting, SittingEnding::kTimeUp, "E--"}},
       "E--"},
#endif
      {"quit midway",
       {},
       {},
       [](PtySession& s, RecordedRun&) {
         ASSERT_TRUE(StartTestingRun(s));
         s.Send("a");
         // The prompt shows that the answer has been taken; only then is the Esc of Quit sent.
         ASSERT_TRUE(s.WaitForText(24, 62, "Next question:"));
         ASSERT_TRUE(Quit(s));
       },
       {{SittingKind::kTesting, SittingEnding::kQuit, "A--"}},
       "A--"},
      {"hang-up",
       {},
       {},
       [](PtySession& s, RecordedRun& run) {
         ASSERT_TRUE(StartTestingRun(s));
         s.Send("c");
         ASSERT_TRUE(s.WaitForText(24, 62, "Next question:"));
         // The signal goes to the program alone, so the shell around it lives on to note the exit
         // status. No menu follows here: the end of the shell is what tells that the files can be
         // read.
         ASSERT_TRUE(run.SignalProgram(SIGHUP));
         ASSERT_TRUE(run.WaitForEnd());
       },
       {{SittingKind::kTesting, SittingEnding::kHangUp, "C--"}},
       "C--"},
      {"a stop signal",
       {},
       {},
       [](PtySession& s, RecordedRun& run) {
         ASSERT_TRUE(StartTestingRun(s));
         s.Send("c");
         ASSERT_TRUE(s.WaitForText(24, 62, "Next question:"));
         ASSERT_TRUE(run.SignalProgram(SIGTERM));
         ASSERT_TRUE(run.WaitForEnd());
       },
       {{SittingKind::kTesting, SittingEnding::kSignal, "C--"}},
       "C--"},
      // Question 1's key is D: Learning Mode gives it after B in Testing Mode, and the answers
      // file then holds D; the Testing-Mode record still holds B.
      {"Learning Mode after Testing Mode",
       {},
       {},
       [](PtySession& s, RecordedRun&) {
         ASSERT_TRUE(StartTestingRun(s));
         ASSERT_TRUE(AnswerEachSectionToTheEnd(s));
         // Going on to Learning Mode must leave the finished run's record as it was and add a
         // second one, so two are expected, in the order of the runs.
         s.Send("y");
         ASSERT_TRUE(s.WaitForText(1, 21, "QUESTION 1 "));
         s.Send("d");
         ASSERT_TRUE(s.WaitForTextAnywhere("(D) Correct!"));
         s.Send("x");
         ASSERT_TRUE(s.WaitForText(16, 16, "CORRECT ANSWER  D :"));
         ASSERT_TRUE(Quit(s));
       },
       {{SittingKind::kTesting, SittingEnding::kFinished, "BCD"},
        {SittingKind::kLearning, SittingEnding::kQuit, "D--"}},
       "DCD"},
      {"an erase on the start screen",
       {"A", "B"},
       {},
       [](PtySession& s, RecordedRun&) {
         // No run is started in this case: the one record comes from the erase, and quitting
         // afterwards must not add another. It holds the old A, while the answers file is back to
         // dashes.
         ASSERT_TRUE(s.WaitForText(7, 25, "[B]   Erase existing answers"));
         s.Send("b");
         ASSERT_TRUE(s.WaitForText(7, 25, "Answers have been removed."));
         ASSERT_TRUE(Quit(s));
       },
       {{SittingKind::kErased, SittingEnding::kErased, "A--"}},
       "---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sandbox for each case, so that no record or answer of one case is counted in the next.
    CourseSandbox sandbox({"VELKB"});
    sandbox.InstallStandIn("ZORIN", kStandIn);
    WriteSmallCourse(sandbox);
    // This comes after WriteSmallCourse, which writes T1B with dashes only and would undo it. For
    // {"A", "B"} the file becomes A, B and 98 dashes.
    if (!c.answers.empty()) {
      std::vector<std::string> lines(100, "-");
      std::copy(c.answers.begin(), c.answers.end(), lines.begin());
      std::string t1b;
      for (const std::string& line : lines) t1b += line + "\r\n";
      sandbox.WriteDataFile("T1B", t1b);
    }
    PtyOptions options;
    options.env = c.env;
    RecordedRun run(sandbox, "VELKB", options);
    // A failed ASSERT in `drive` returns from the lambda only; the comparisons below still run and
    // tell what the program left.
    c.drive(run.session(), run);
    const std::string t1b = sandbox.ReadDataFile("T1B");
    // Each line is one code and "\r\n", three bytes, so question 46 starts at byte 135 and
    // question 76 at byte 225.
    EXPECT_EQ(t1b.substr(0, 1) + t1b.substr(45 * 3, 1) + t1b.substr(75 * 3, 1),
              c.t1b_section_starts);
    const std::vector<SittingRecord> records = Records(sandbox);
    // Must end the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].kind, c.records[i].kind) << i;
      EXPECT_EQ(records[i].ending, c.records[i].ending) << i;
      EXPECT_EQ(SectionStarts(records[i].answers), c.records[i].section_starts) << i;
      if (records[i].kind == SittingKind::kTesting) {
        EXPECT_EQ(records[i].limit_seconds, 3600);
        ASSERT_TRUE(records[i].seconds_used);
        // The full hour may be recorded only when time ran out, and must be then: any other ending
        // with 3600 seconds fails, and so does a time-up with fewer.
        EXPECT_EQ(*records[i].seconds_used == 3600, records[i].ending == SittingEnding::kTimeUp);
      }
    }
  }
}

// sat-course --reset keeps the answers it erases, and keeps results/ as it is.
TEST(RecordsE2eTest, AResetKeepsTheErasedAnswersInARecord) {
  CourseSandbox sandbox({});
  const std::string data = sandbox.root() + "/student";
  ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
  // Two answers and 98 dashes make the hundred lines; the C, the P and the first dash are looked
  // for in the record at the end.
  std::string t1b = "C\r\nP\r\n";
  for (int q = 3; q <= 100; ++q) t1b += "-\r\n";
  const std::string t1b_path = data + "/T1B";
  FILE* file = std::fopen(t1b_path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(t1b.data(), 1, t1b.size(), file);
  std::fclose(file);

  const std::vector<std::string> argv = {CourseBinDir() + "/sat-course",
                                         "--course",
                                         CourseSourceDir() + "/course",
                                         "--data",
                                         data,
                                         "--reset"};
  PtyOptions options = PtyOptions::Sized(24, 300);
  // An empty value removes the variable. With HOME inside the sandbox as well, the settings of
  // whoever runs the test do not reach the program.
  options.env = {{"HOME", sandbox.root()}, {"SAT_COURSE_DATA", ""}, {"XDG_DATA_HOME", ""}};
  // Both rounds use the same data directory, so the second finds what the first left: its record,
  // and an answers file with nothing in it to keep.
  for (int reset = 1; reset <= 2; ++reset) {
    SCOPED_TRACE("reset " + std::to_string(reset));
    PtySession s(Command{argv}, sandbox.root(), options);
    ASSERT_TRUE(s.WaitForTextAnywhere("start the course afresh? [y/N] "));
    s.Send("y\r");
    ASSERT_TRUE(menu_screens::WaitForMainMenu(s));
    // Esc at the main menu ends the program, and the records are read only after it has gone.
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitForExit());
    // The second reset erases a fresh answers file: nothing more to keep.
    const engine::SittingRecordListing listing = engine::ReadSittingRecords(data);
    EXPECT_TRUE(listing.problems.empty());
    ASSERT_EQ(listing.records.size(), 1u);
    const SittingRecord& r = listing.records[0].record;
    EXPECT_EQ(r.kind, SittingKind::kErased);
    EXPECT_EQ(r.answers.size(), 100u);
    EXPECT_EQ(r.answers[0].code + r.answers[1].code + r.answers[2].code, "CP-");
  }
}

}  // namespace
}  // namespace e2e
