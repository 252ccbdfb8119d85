// The records the diagnostic test keeps in results/: one per run, however it ends, one for an
// erase, none that loses the answers file, and a results/ that cannot take them reported once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/key.h"
#include "engine/sitting_record.h"
#include "program/program_error.h"
#include "program/testing/fault_injecting_file_system.h"
#include "velkb/testing/velkb_harness.h"

namespace velkb {
namespace {

namespace fs = std::filesystem;
namespace key = console::key;
using engine::SittingEnding;
using engine::SittingKind;
using engine::SittingRecord;
using program::RunOutcome;
using test_support::VelkbHarness;

std::vector<SittingRecord> Records(const VelkbHarness& h) {
  const engine::SittingRecordListing listing = engine::ReadSittingRecords(h.folder.path());
  // The message after << is evaluated just when the check fails, so front() is reached with at
  // least one problem in the list.
  EXPECT_TRUE(listing.problems.empty()) << listing.problems.front().reason;
  std::vector<SittingRecord> records;
  for (const auto& file : listing.records) records.push_back(file.record);
  return records;
}

// The answer codes of questions 1, 46 and 76: the first of each section.
std::string SectionStarts(const SittingRecord& r) {
  // Question n is at index n - 1, and at() throws where a record holds too few answers. Answers B,
  // C and D at the three starts give "BCD".
  return r.answers.at(0).code + r.answers.at(45).code + r.answers.at(75).code;
}

// Throws ConsoleClosed with SIGHUP at the first wait that finds no typed key left; a plain
// TestConsole leaves the run waiting there instead.
class HangingUpTerminal : public console::TestConsole {
 public:
  console::KeyCode NextKey(double max_wait_seconds) override {
    if (!keys_left()) throw console::ConsoleClosed{SIGHUP};
    return TestConsole::NextKey(max_wait_seconds);
  }
};

// An answer in each section and the leave-section prompt after each: the run passes question 100.
void TypeThroughTheTest(VelkbHarness& h) {
  // Up and Y after question 1 lead to 46, and from there to 76; after 76 they end the run. The
  // highest question shown is therefore 76.
  for (const char* answer : {"b", "c", "d"}) {
    h.keys.Type(answer);
    h.keys.Press(key::kUp);
    h.keys.Type("y");
  }
}

void TypeQuit(VelkbHarness& h) {
  h.keys.Press(key::kEscKey);
  h.keys.Type("y");
}

TEST(SittingRecordsTest, EveryRunLeavesOneRecordOfHowItEnded) {
  // What one record must hold, in the order the records are listed. furthest is 76 for a run that
  // left all three sections, as 77 to 100 were not shown.
  struct Expected {
    SittingKind kind;
    SittingEnding ending;
    std::string section_starts;
    int furthest;
  };
  const struct {
    const char* what;
    std::function<void(VelkbHarness&)> keys;
    bool hang_up;
    std::vector<Expected> records;
    // What the answers file holds afterwards, kept apart from the records as the two can differ: a
    // failed save leaves "---" on file beside a record of "A--", and Learning Mode leaves "DCD" on
    // file beside a record of "D--".
    std::string t1b_section_starts;
  } cases[] = {
      {"Testing Mode, quit at question 1",
       [](VelkbHarness& h) {
         h.TypeStartTesting();
         h.keys.Type("b");
         TypeQuit(h);
       },
       false,
       {{SittingKind::kTesting, SittingEnding::kQuit, "B--", 1}},
       "B--"},
      {"Testing Mode to its end, no Learning Mode",
       [](VelkbHarness& h) {
         h.TypeStartTesting();
         TypeThroughTheTest(h);
         h.keys.Type("n");
       },
       false,
       {{SittingKind::kTesting, SittingEnding::kFinished, "BCD", 76}},
       "BCD"},
      {"time up",
       [](VelkbHarness& h) {
         h.TypeStartTesting();
         h.keys.Type("c");
         h.keys.RunUntil(3601);
         h.keys.Type("x");
       },
       false,
       {{SittingKind::kTesting, SittingEnding::kTimeUp, "C--", 1}},
       "C--"},
      {"hang-up in Testing Mode",
       [](VelkbHarness&) {},
       true,
       {{SittingKind::kTesting, SittingEnding::kHangUp, "E--", 1}},
       "E--"},
      // The final save fails (disk full); the student leaves from its error notice without
      // saving: the record tells so, and holds the answer the answers file lost.
      {"final save failed, left",
       [](VelkbHarness& h) {
         // The fault is set on closing T1B, so the answers fail to reach their file while the
         // record in results/ can still be written.
         h.files.Fail(program::FaultInjectingFileSystem::Operation::kClose,
                      program::error::kDiskFull, 0, 1, "T1B");
         h.TypeStartTesting();
         h.keys.Type("a");
         TypeQuit(h);  // the save fails: Error 61
         TypeQuit(h);  // Esc at the notice, and Y: "Your answers were not saved."
         h.keys.Type("x");
       },
       false,
       {{SittingKind::kTesting, SittingEnding::kSaveFailed, "A--", 1}},
       "---"},
      // Question 1's key is D: right at the first try, after B in Testing Mode.
      {"Learning Mode after Testing Mode, quit",
       [](VelkbHarness& h) {
         h.TypeStartTesting();
         TypeThroughTheTest(h);
         h.keys.Type("y");  // to Learning Mode
         // This D replaces the B of Testing Mode in the answers file, while C and D at 46 and 76
         // stay. The Learning Mode record starts from dashes and holds the answers of its own run
         // alone.
         h.keys.Type("dx");
         TypeQuit(h);
       },
       false,
       {{SittingKind::kTesting, SittingEnding::kFinished, "BCD", 76},
        {SittingKind::kLearning, SittingEnding::kQuit, "D--", 1}},
       "DCD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VelkbHarness h;
    c.keys(h);
    HangingUpTerminal terminal;
    // The lambda of this case types nothing, because the run reads from terminal: a and a start
    // Testing Mode, e answers question 1, and the wait after it hangs up. The answer is still on
    // file and in the record.
    if (c.hang_up) {
      terminal.Type("aae");  // the terminal's keys, not the harness's
      EXPECT_EQ(h.RunVelkbOn(terminal).kind, RunOutcome::Kind::kClosed);
    } else {
      const RunOutcome outcome = h.RunVelkb();
      EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
    }
    EXPECT_EQ(h.AnswersOnFile().substr(0, 1) + h.AnswersOnFile().substr(45, 1) +
                  h.AnswersOnFile().substr(75, 1),
              c.t1b_section_starts);
    const std::vector<SittingRecord> records = Records(h);
    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const SittingRecord& r = records[i];
      const Expected& e = c.records[i];
      EXPECT_EQ(r.kind, e.kind) << i;
      EXPECT_EQ(r.ending, e.ending) << i;
      EXPECT_EQ(SectionStarts(r), e.section_starts) << i;
      EXPECT_EQ(r.furthest, e.furthest) << i;
      EXPECT_EQ(r.answers.size(), 100u);
      // Both must parse before the next line dereferences them. Equal times are allowed, since a
      // test run can begin and end within one step of the clock.
      ASSERT_TRUE(engine::ParseRecordTime(r.began) && engine::ParseRecordTime(r.ended));
      EXPECT_LE(*engine::ParseRecordTime(r.began), *engine::ParseRecordTime(r.ended));
      if (r.kind == SittingKind::kTesting) {
        EXPECT_EQ(r.time, "standard");
        EXPECT_EQ(r.limit_seconds, 3600);
        ASSERT_TRUE(r.seconds_used);
        // Checks both directions: a run out of time has used exactly 3600 seconds, though its
        // clock was driven to 3601, and a run that ended otherwise has not.
        EXPECT_EQ(*r.seconds_used == 3600, r.ending == SittingEnding::kTimeUp) << *r.seconds_used;
        EXPECT_FALSE(r.answers[0].tries);
      } else {
        EXPECT_EQ(r.time, "untimed");
        EXPECT_FALSE(r.limit_seconds);
        EXPECT_FALSE(r.seconds_used);
        EXPECT_EQ(r.answers[0], (engine::SittingAnswer{"D", 1, true}));
        EXPECT_EQ(r.answers[1], (engine::SittingAnswer{"-", 0, false}));
      }
    }
  }
}

// A Testing Mode record tells how many answers its run took, apart from those it carried over
// from the answers file: a run only opened and left gave none.
TEST(SittingRecordsTest, ATestingModeRecordCountsTheAnswersItsRunTook) {
  const struct {
    const char* what;
    std::function<void(VelkbHarness&)> keys;
    // No value and 0 are different: a Testing Mode run that took no answer records 0, while a
    // Learning Mode record has no such count.
    std::optional<int> answers_given;
    std::string section_starts;
  } cases[] = {
      {"two questions answered, quit",
       [](VelkbHarness& h) {
         h.TypeStartTesting();
         h.keys.Type("b");
         h.keys.Press(key::kEnterKey);
         h.keys.Type("c");
         TypeQuit(h);
       },
       2, "B--"},
      {"an answer changed and a question passed count too",
       [](VelkbHarness& h) {
         h.TypeStartTesting();
         h.keys.Type("bc");
         h.keys.Press(key::kEnterKey);
         h.keys.Type("p");
         TypeQuit(h);
       },
       3, "C--"},
      {"opened and quit",
       [](VelkbHarness& h) {
         h.TypeStartTesting();
         TypeQuit(h);
       },
       0, "A--"},
      {"Learning Mode: the tries tell",
       [](VelkbHarness& h) {
         h.TypeStartLearning();
         h.keys.Type("dx");
         TypeQuit(h);
       },
       std::nullopt, "D--"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Question 1 answered in an earlier run: a run carries it over.
    VelkbHarness h(VelkbHarness::AnswersWith({{1, "A"}}));
    c.keys(h);
    EXPECT_EQ(h.RunVelkb().kind, RunOutcome::Kind::kHandedOver);
    const std::vector<SittingRecord> records = Records(h);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].answers_given, c.answers_given);
    // An empty optional is unequal to 0, so Learning Mode expects true here, as the counts 2 and 3
    // do; the run that was opened and left expects false.
    EXPECT_EQ(engine::GaveAnswers(records[0]), c.answers_given != 0);
    EXPECT_EQ(SectionStarts(records[0]), c.section_starts);
    // Takes the first entry of the folder, which relies on the run having left a single record.
    // The search below includes the line break before the name, so it finds the field at the start
    // of a line.
    const std::string name = fs::directory_iterator(h.PathOf("results"))->path().string();
    const bool written =
        h.ReadFile("results/" + fs::path(name).filename().string()).find("\nanswers_given,") !=
        std::string::npos;
    EXPECT_EQ(written, c.answers_given.has_value());
  }
}

TEST(SittingRecordsTest, AnEraseKeepsTheAnswersUnlessARecordHoldsThemAlready) {
  VelkbHarness h(VelkbHarness::AnswersWith({{1, "A"}, {2, "P"}, {3, ""}, {4, "x"}}));
  h.keys.Type("b");  // erase
  TypeQuit(h);
  EXPECT_EQ(h.RunVelkb().kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(h.AnswersOnFile(), std::string(100, '-'));
  std::vector<SittingRecord> records = Records(h);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, SittingKind::kErased);
  EXPECT_EQ(records[0].ending, SittingEnding::kErased);
  // The codes as the record keeps them: A and P as they were, the blank answer empty, x as a
  // question mark, and question 5's dash. The bars make the empty code visible.
  EXPECT_EQ(records[0].answers[0].code + records[0].answers[1].code + "|" +
                records[0].answers[2].code + "|" + records[0].answers[3].code +
                records[0].answers[4].code,
            "AP||?-");

  // A Testing-Mode run's record holds exactly what the next erase removes: no second copy.
  VelkbHarness again;
  again.TypeStartTesting();
  again.keys.Type("c");
  TypeQuit(again);
  again.RunVelkb();
  // The second run uses the same harness, so the answers file and results/ of the first are still
  // there. The file holds C and 99 dashes, which the Testing Mode record already has, so the erase
  // adds no record.
  again.keys.Type("b");
  TypeQuit(again);
  EXPECT_EQ(again.RunVelkb().kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(again.AnswersOnFile(), std::string(100, '-'));
  records = Records(again);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, SittingKind::kTesting);
}

TEST(SittingRecordsTest, ARunThatChangedNoAnswerLeavesTheAnswersFileAsItWas) {
  VelkbHarness h(VelkbHarness::AnswersWith({{1, "B"}}));
  const std::string path = h.PathOf("T1B");
  // An old time makes a rewrite visible even with the same contents: writing in place would bring
  // st_mtime to the present, and putting a new file in its place would change st_ino.
  const struct timeval long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimes(path.c_str(), long_ago), 0);
  const std::string before = h.ReadFile("T1B");
  struct stat old_info;
  ASSERT_EQ(::stat(path.c_str(), &old_info), 0);

  h.keys.Type("aa");  // take the test, Testing Mode
  TypeQuit(h);
  EXPECT_EQ(h.RunVelkb().kind, RunOutcome::Kind::kHandedOver);

  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(h.ReadFile("T1B"), before);
  EXPECT_EQ(info.st_mtime, 1000000000);
  EXPECT_EQ(info.st_ino, old_info.st_ino);
  const std::vector<SittingRecord> records = Records(h);
  ASSERT_EQ(records.size(), 1u);  // the run took place all the same
  EXPECT_EQ(records[0].ending, SittingEnding::kQuit);
  EXPECT_EQ(records[0].answers[0].code, "B");
}

TEST(SittingRecordsTest, AResultsFolderThatCannotTakeTheRecordIsReportedOnceAfterTheAnswers) {
  const auto failing = [](int error) {
    return [error](const std::string&, std::string_view) { throw program::ProgramError{error}; };
  };
  // The first three cases put something other than a folder at results and leave the writer unset;
  // the last two leave the path free and fail in the writer. The error number is the one the
  // notice must show.
  const struct {
    const char* what;
    std::function<void(const std::string& folder)> make;
    engine::SittingRecordFolder::Writer writer;
    int error;
  } cases[] = {
      {"a file", [](const std::string& f) { std::ofstream(f + "/results") << "x"; }, {}, 64},
      {"a link to a folder",
       [](const std::string& f) {
         fs::create_directory(f + "/elsewhere");
         fs::create_directory_symlink(f + "/elsewhere", f + "/results");
       },
       {},
       64},
      {"a named pipe",
       [](const std::string& f) { ASSERT_EQ(::mkfifo((f + "/results").c_str(), 0600), 0); },
       {},
       64},
      {"not writable", [](const std::string&) {}, failing(program::error::kNotPermitted), 70},
      {"a full disk", [](const std::string&) {}, failing(program::error::kDiskFull), 61},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same run twice: without the last key it stops at the error notice, whose text can then
    // be read; with the key it goes on to the main menu.
    for (const bool acknowledged : {false, true}) {
      VelkbHarness h;
      c.make(h.folder.path());
      h.record_writer = c.writer;
      h.TypeStartTesting();
      h.keys.Type("b");
      TypeQuit(h);
      if (acknowledged) h.keys.Type("x");
      const RunOutcome outcome = h.RunVelkb();
      EXPECT_EQ(h.AnswersOnFile(), "B" + std::string(99, '-'));  // written first, and kept
      if (!acknowledged) {
        EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting);
        EXPECT_NE(h.Row(12).find("Error"), std::string::npos) << h.Row(12);
        EXPECT_NE(h.Row(12).find(" " + std::to_string(c.error) + " "), std::string::npos)
            << h.Row(12);
      } else {
        // Once: a key goes on to the main menu, with no second try.
        EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
        EXPECT_EQ(outcome.program, "ZORIN");
      }
      // The folder elsewhere exists in the case of the link alone. It must stay empty, as a record
      // written through the link would land there.
      if (fs::exists(h.folder.path() + "/elsewhere")) {
        EXPECT_TRUE(fs::is_empty(h.folder.path() + "/elsewhere"));
      }
    }
  }
}

TEST(SittingRecordsTest, AnEraseThatCannotKeepTheAnswersErasesNothing) {
  VelkbHarness h(VelkbHarness::AnswersWith({{1, "A"}}));
  // A file stands where the folder should be, so the record cannot be kept. The erase depends on
  // that record: the answers stay, and the start screen still offers to erase them.
  std::ofstream(h.folder.path() + "/results") << "x";
  h.keys.Type("b");  // erase: Error 64
  h.keys.Type("x");  // after the error, the start screen again
  const RunOutcome outcome = h.RunVelkb();
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting);
  EXPECT_EQ(h.AnswersOnFile(), "A" + std::string(99, '-'));
  EXPECT_NE(h.Row(7).find("[B]   Erase existing answers"), std::string::npos) << h.Row(7);
}

}  // namespace
}  // namespace velkb
