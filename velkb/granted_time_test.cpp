// The diagnostic test for a student granted extended time: when the time is up, and what the
// run's record says of the time that applied.
#include <gtest/gtest.h>

#include <string>

#include "engine/sitting_record.h"
#include "velkb/testing/velkb_harness.h"

namespace velkb {
namespace {

namespace key = console::key;
using engine::SittingEnding;
using engine::SittingKind;
using engine::TestTime;
using program::RunOutcome;
using test_support::VelkbHarness;

// The one record in results/.
engine::SittingRecord OnlyRecord(const VelkbHarness& h) {
  const engine::SittingRecordListing listing = engine::ReadSittingRecords(h.folder.path());
  EXPECT_EQ(listing.records.size(), 1u);
  EXPECT_TRUE(listing.problems.empty());
  return listing.records.empty() ? engine::SittingRecord{} : listing.records.front().record;
}

TEST(GrantedTimeRunTest, TheRecordSaysWhichTimeApplied) {
  const struct {
    TestTime time;
    double until;  // with no key from question 1 on, then a key
    bool up;
    const char* text;
    std::optional<int> limit;
  } cases[] = {
      {TestTime::Standard(), 3601, true, "standard", 3600},
      {TestTime::Scaled(150), 5401, true, "x1.5", 5400},
      {TestTime::Scaled(133), 4789, true, "x1.33", 4788},
      {TestTime::Untimed(), 20000, false, "untimed", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    VelkbHarness h;
    h.TypeStartTesting();
    h.keys.Type("c");
    h.keys.Press(key::kEnterKey);  // on to question 2, unanswered
    h.keys.RunUntil(c.until);
    // After time-up a key leaves; untimed, Esc and yes leave from the question.
    h.keys.Type(c.up ? "x" : "\x1by");
    const RunOutcome outcome = h.RunVelkbIn(c.time);
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
    const engine::SittingRecord r = OnlyRecord(h);
    EXPECT_EQ(r.kind, SittingKind::kTesting);
    EXPECT_EQ(r.ending, c.up ? SittingEnding::kTimeUp : SittingEnding::kQuit);
    EXPECT_EQ(r.time, c.text);
    EXPECT_EQ(r.limit_seconds, c.limit);
    if (c.limit) {
      EXPECT_EQ(r.seconds_used, c.limit);
    }
    EXPECT_EQ(r.time_note, "");
    EXPECT_EQ(r.answers.at(0).code, "C");
  }
}

TEST(GrantedTimeRunTest, TimeAndAHalfIsNotUpAtTheStandardLimit) {
  VelkbHarness h;
  h.TypeStartTesting();
  h.keys.RunUntil(3601);
  h.RunVelkbIn(TestTime::Scaled(150));
  EXPECT_EQ(h.Text(1, 21, 11), "QUESTION 1 ");
  EXPECT_EQ(h.Text(2, 51, 16), " 30 MINUTES LEFT");
}

TEST(GrantedTimeRunTest, TheNoteOnTheAccommodationsFileIsKeptInTheRecord) {
  VelkbHarness h;
  h.TypeStartTesting();
  h.keys.Type("\x1by");
  const std::string note =
      "/etc/sat-course/accommodations may be written by others than root; it is ignored and "
      "nobody has extended time";
  h.RunVelkbIn(TestTime::Standard(), note);
  const engine::SittingRecord r = OnlyRecord(h);
  EXPECT_EQ(r.time, "standard");
  EXPECT_EQ(r.limit_seconds, 3600);
  EXPECT_EQ(r.time_note, note);
}

}  // namespace
}  // namespace velkb
