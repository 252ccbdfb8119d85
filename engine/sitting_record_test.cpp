/*
 * Checks the record text, its times and file names, and the results folder that holds the records.
 * The first tests give the parser literal texts, or copies with a piece changed, and compare what
 * it reads, what the formatter writes back and the reason it gives for a refusal. The folder tests
 * work in a temporary course folder made afresh for each: they put files there by hand or through
 * SittingRecordFolder, then look through ReadSittingRecords or at the directory itself.
 * LearningRecord and kLearningText are one record in two forms, so a change to the format has to
 * reach both.
 */
#include "engine/sitting_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sitting_record_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value behind kLearningText. Question 3 has no tries and no mark, which is absent rather than
// 0 and n, and the two unset second counts become empty cells in the text.
SittingRecord LearningRecord() {
  SittingRecord r;
  r.kind = SittingKind::kLearning;
  r.began = "2026-12-25T15:42:01+01:00";
  r.ended = "2026-12-25T16:40:13+01:00";
  r.ending = SittingEnding::kQuit;
  r.time = "standard";
  r.furthest = 2;
  r.answers = {{"B", 2, true}, {"D", 1, false}, {"-", std::nullopt, std::nullopt}};
  return r;
}

constexpr char kLearningText[] =
    "record,1\n"
    "kind,learning\n"
    "began,2026-12-25T15:42:01+01:00\n"
    "ended,2026-12-25T16:40:13+01:00\n"
    "ending,quit\n"
    "time,standard\n"
    "limit_seconds,\n"
    "seconds_used,\n"
    "furthest,2\n"
    "question,answer,tries,right\n"
    "1,B,2,y\n"
    "2,D,1,n\n"
    "3,-,,\n";

// Began at the same local time as the learning text but at a later instant: 15:42:01-05:30 is
// 21:12:01 UTC, 15:42:01+01:00 is 14:42:01 UTC. The folder test needs that difference to prove its
// order.
constexpr char kTestingText[] =
    "record,1\n"
    "kind,testing\n"
    "began,2026-12-25T15:42:01-05:30\n"
    "ended,2026-12-25T16:42:01-05:30\n"
    "ending,time-up\n"
    "time,x1.5\n"
    "limit_seconds,5400\n"
    "seconds_used,5400\n"
    "furthest,3\n"
    "question,answer,tries,right\n"
    "1,A,,\n"
    "2,P,,\n"
    "3,-,,\n";

TEST(SittingRecordTest, WritesTheFieldsInOrderAndReadsThemBack) {
  EXPECT_EQ(FormatSittingRecord(LearningRecord()), kLearningText);
  // The parser returns an optional, and an empty one compares unequal to the record, so a refusal
  // fails here without being dereferenced.
  EXPECT_EQ(ParseSittingRecord(kLearningText), LearningRecord());

  const auto testing = ParseSittingRecord(kTestingText);
  // Stops the test on a refusal, since the lines below dereference the result.
  ASSERT_TRUE(testing);
  EXPECT_EQ(testing->kind, SittingKind::kTesting);
  EXPECT_EQ(testing->ending, SittingEnding::kTimeUp);
  EXPECT_EQ(testing->time, "x1.5");
  EXPECT_EQ(testing->limit_seconds, 5400);
  EXPECT_EQ(testing->seconds_used, 5400);
  EXPECT_EQ(testing->answers[1], (SittingAnswer{"P", std::nullopt, std::nullopt}));
  EXPECT_EQ(FormatSittingRecord(*testing), kTestingText);
}

// `from` replaced by `to` in the learning record's text.
std::string Changed(std::string_view from, std::string_view to,
                    const std::string& text = kLearningText) {
  std::string changed = text;
  const std::size_t at = changed.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return changed.replace(at, from.size(), to);
}

// The unknown name is skipped even though its value holds a second comma. Nothing of it is kept:
// the result equals the plain record, so writing that back would drop the line.
TEST(SittingRecordTest, PassesOverHeaderNamesOfLaterVersions) {
  const auto record = ParseSittingRecord(Changed("furthest,2\n", "furthest,2\nroom,4B,x\n"));
  EXPECT_EQ(record, LearningRecord());
}

TEST(SittingRecordTest, ATimeNoteIsWrittenOnlyWhereThereIsOneAndReadBack) {
  SittingRecord r = *ParseSittingRecord(kTestingText);
  EXPECT_EQ(r.time_note, "");
  r.time_note = "/etc/a may be written by others than root; it is ignored, and so on";
  const std::string text = FormatSittingRecord(r);
  // A comma in the note would make a third cell in a spreadsheet.
  r.time_note = "/etc/a may be written by others than root; it is ignored; and so on";
  // The text was formatted from the note with two commas' worth of clauses; the expected note, set
  // afterwards, has the semicolon the formatter puts in place of the comma. The search also fixes
  // the line's place, between furthest and the table.
  EXPECT_NE(text.find("\nfurthest,3\ntime_note," + r.time_note + "\nquestion,"), std::string::npos)
      << text;
  // What is read back is the note as written, with its semicolon, not the one first given to the
  // formatter.
  EXPECT_EQ(ParseSittingRecord(text), r);
  // The second note goes in just before the table's heading, still among the header lines, so the
  // repeated name is what gets it refused.
  const std::size_t table = text.find("question,");
  const std::string twice = text.substr(0, table) + "time_note,again\n" + text.substr(table);
  std::string reason;
  EXPECT_FALSE(ParseSittingRecord(twice, &reason));
  EXPECT_NE(reason.find("time_note given twice"), std::string::npos) << reason;
}

// How many answers a Testing Mode run took: read where given, a record from before it was kept
// counting as one that gave answers, and a malformed count refused like any malformed field.
TEST(SittingRecordTest, TheAnswersARunGaveAreReadWhereGiven) {
  const std::string before_table = "furthest,3\n";
  const struct {
    const char* line;  // after `furthest`; empty for none
    std::optional<int> answers_given;
    bool gave_answers;
    const char* refused;  // the reason, or nullptr when the record is read
  } cases[] = {
      {"", std::nullopt, true, nullptr},
      {"answers_given,2\n", 2, true, nullptr},
      {"answers_given,0\n", 0, false, nullptr},
      {"answers_given,\n", std::nullopt, false, "line 10: not a valid answers_given"},
      {"answers_given,-1\n", std::nullopt, false, "line 10: not a valid answers_given"},
      {"answers_given,02\n", std::nullopt, false, "line 10: not a valid answers_given"},
      {"answers_given,two\n", std::nullopt, false, "line 10: not a valid answers_given"},
      {"answers_given,1\nanswers_given,1\n", std::nullopt, false,
       "line 11: answers_given given twice"},
  };
  for (const auto& c : cases) {
    // Names the case in the failures of this pass, as several checks below do not print the line
    // themselves.
    SCOPED_TRACE(c.line);
    const std::string text =
        Changed(before_table, before_table + std::string(c.line), kTestingText);
    std::string reason;
    const auto record = ParseSittingRecord(text, &reason);
    if (c.refused) {
      EXPECT_FALSE(record);
      EXPECT_NE(reason.find(c.refused), std::string::npos) << reason;
      continue;
    }
    ASSERT_TRUE(record) << reason;
    EXPECT_EQ(record->answers_given, c.answers_given);
    EXPECT_EQ(GaveAnswers(*record), c.gave_answers);
    // The same text must come back, so a record without the line does not gain one with a count of
    // 0 when it is written again.
    EXPECT_EQ(FormatSittingRecord(*record), text);
  }
  // A Learning Mode run shows it by its tries; an erase never gave any.
  SittingRecord learning = LearningRecord();
  EXPECT_TRUE(GaveAnswers(learning));
  // The codes B and D stay in the record while the tries go to 0, which shows that the tries
  // decide and not the letters in the table.
  for (SittingAnswer& a : learning.answers) a.tries = 0;
  EXPECT_FALSE(GaveAnswers(learning));
  SittingRecord erased = LearningRecord();
  // The tries of 2 and 1 are still there, so the kind alone turns the result to false.
  erased.kind = SittingKind::kErased;
  EXPECT_FALSE(GaveAnswers(erased));
}

// Each case spoils a text that is otherwise read, so that the refusal comes from the rule under
// test. Both the refusal and a fragment of its reason are checked: a text refused for another
// reason fails too.
TEST(SittingRecordTest, RefusesAnyMalformedText) {
  // Values are checked beyond their form: 30 February has the right digits and is refused, as are
  // x1.125 and 007. Fields are checked against each other as well: furthest 4 is too far for three
  // questions, and an ending of erased does not go with a learning kind.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "does not end with a line end"},
      {Changed("record,1", "record,2"), "line 1: not a sitting record of version 1"},
      {Changed("record,1\n", "kind,learning\n"), "line 1"},
      {Changed("3,-,,\n", "3,-,,"), "does not end with a line end"},
      {Changed("\n", "\r\n"), "printable ASCII"},
      {Changed("kind,learning", "kind,practice"), "line 2: not a valid kind"},
      {Changed("began,2026-12-25T15:42:01+01:00", "began,2026-02-30T15:42:01+01:00"),
       "line 3: not a valid began"},
      {Changed("ended,2026-12-25T16:40:13+01:00", "ended,2026-12-25 16:40:13"),
       "line 4: not a valid ended"},
      {Changed("ending,quit", "ending,erased"), "kind and ending disagree"},
      {Changed("time,standard", "time,x5"), "line 6: not a valid time"},
      {Changed("time,standard", "time,x1.125"), "line 6"},
      {Changed("limit_seconds,", "limit_seconds,-5"), "line 7: not a valid limit_seconds"},
      {Changed("seconds_used,", "seconds_used,007"), "line 8"},
      {Changed("furthest,2", "furthest,4"), "furthest beyond the last question"},
      {Changed("furthest,2\n", ""), "no furthest before the table"},
      {Changed("furthest,2\n", "furthest,2\nkind,learning\n"), "line 10: kind given twice"},
      {Changed("furthest,2\n", "furthest 2\n"), "line 9: not a name and a value"},
      {Changed("furthest,2\n", "furthest,2\nNote,x\n"), "line 10: a name other than"},
      {Changed("question,answer,tries,right\n1,B,2,y\n2,D,1,n\n3,-,,\n", ""), "no question table"},
      {Changed("1,B,2,y\n2,D,1,n\n3,-,,\n", ""), "no question in the table"},
      {Changed("2,D,1,n", "3,D,1,n"), "line 12: not question 2"},
      {Changed("2,D,1,n", "2,D,1"), "line 12: not four fields"},
      {Changed("2,D,1,n", "2,F,1,n"), "line 12: not a valid answer"},
      {Changed("2,D,1,n", "2,DD,1,n"), "line 12: not a valid answer"},
      {Changed("2,D,1,n", "2,D,x,n"), "line 12: not a valid number of tries"},
      {Changed("2,D,1,n", "2,D,1,N"), "line 12: right is neither"},
      {Changed("2,P,,", "2,P,1,", kTestingText), "line 12: not a valid number of tries"},
      {Changed("2,P,,", "2,P,,y", kTestingText), "line 12: right outside Learning Mode"},
      {std::string(kLearningText) + std::string(kMaxSittingRecordBytes, 'x') + "\n",
       "longer than a record can be"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_FALSE(ParseSittingRecord(c.text, &reason)) << c.text;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason << " for\n" << c.text;
  }
}

TEST(SittingRecordTest, ErasedRecordsKeepEmptyAndUnknownLines) {
  // Kind and ending have to change together, because the parser refuses a record where they
  // disagree.
  std::string text = Changed("kind,learning", "kind,erased");
  text = Changed("ending,quit", "ending,erased", text);
  // An empty code and "?" stand for answers file lines that were blank or unknown. Their tries and
  // marks are left empty too, as the erased kind has none to give.
  text = Changed("1,B,2,y\n2,D,1,n\n", "1,,,\n2,?,,\n", text);
  const auto record = ParseSittingRecord(text);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->answers[0].code, "");
  EXPECT_EQ(record->answers[1].code, "?");
}

// 123456 seconds are one day and 37056 seconds, which is 10:17:36 on 2 January in UTC. POSIX zone
// strings count westward, so XST-01 is an hour ahead of UTC and gives +01:00, while YST+05:30
// gives -05:30.
TEST(SittingRecordTest, TimesCarryTheirOffset) {
  const char* saved = std::getenv("TZ");
  // Copied at once, because setenv may change or free the string getenv points to. After that the
  // pointer serves only to tell whether TZ was set.
  const std::string old = saved ? saved : "";
  const struct {
    const char* zone;
    const char* text;
  } cases[] = {{"UTC0", "1970-01-02T10:17:36+00:00"},
               {"XST-01", "1970-01-02T11:17:36+01:00"},
               {"YST+05:30", "1970-01-02T04:47:36-05:30"}};
  for (const auto& c : cases) {
    ::setenv("TZ", c.zone, 1);
    ::tzset();
    EXPECT_EQ(RecordTimeText(123456), c.text) << c.zone;
    // The offset in the text must be used: read as UTC or by a fixed zone, the three texts would
    // not all give the same instant.
    EXPECT_EQ(ParseRecordTime(c.text), std::time_t{123456}) << c.zone;
  }
  // An unset TZ is unset again rather than made empty, since the two can select different zones.
  // Later tests in the process depend on this being put back.
  if (saved) {
    ::setenv("TZ", old.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// The name takes the local digits of began and leaves out the offset, so 15:42:01+01:00 gives
// 154201.
TEST(SittingRecordTest, FileNamesSortByTimeAndNameTheKind) {
  SittingRecord record = LearningRecord();
  EXPECT_EQ(SittingRecordFileName(record), "20261225-154201-learning.csv");
  EXPECT_EQ(SittingRecordFileName(record, 3), "20261225-154201-learning-3.csv");
  // A number in a name starts at 2 and has no leading zero, so one record number has one spelling:
  // -1 and -02 are refused. A date of seven digits, an unknown kind and anything after .csv are
  // refused as well.
  const struct {
    const char* name;
    std::optional<SittingKind> kind;
  } cases[] = {
      {"20261225-154201-testing.csv", SittingKind::kTesting},
      {"20261225-154201-erased-12.csv", SittingKind::kErased},
      {"20261225-154201-learning-1.csv", std::nullopt},
      {"20261225-154201-learning-02.csv", std::nullopt},
      {"20261225-154201-testing.csv~", std::nullopt},
      {"2026122-154201-testing.csv", std::nullopt},
      {"20261225-154201-practice.csv", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfRecordFileName(c.name), c.kind) << c.name;
}

// Gives each test its own course folder, without results/ in it: a test makes that itself or
// leaves it to SittingRecordFolder.
class SittingRecordFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array, and course_ is
    // taken from it after the call.
    char pattern[] = "/tmp/sitting-records-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    course_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // Gives the owner full rights first, as a folder without them could not be emptied. With the
    // error code passed in, a missing results/ does not throw.
    fs::permissions(results(), fs::perms::owner_all, ignored);
    fs::remove_all(course_, ignored);
  }
  fs::path results() const { return course_ / kResultsFolder; }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the next line of a test runs.
  void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  fs::path course_;
};

TEST_F(SittingRecordFolderTest, ReadsRecordsInTimeOrderAndRefusesAllElse) {
  fs::create_directory(results());
  Write(results() / "20261225-154201-learning.csv", kLearningText);
  // Began later than the learning record, though its local time is the same: -05:30.
  Write(results() / "20261225-154201-testing.csv", kTestingText);
  Write(results() / ".20261225-160000-testing.csv~Ab12Cd", "half a rec");  // a writer's leftover
  // The name and the text are each valid by themselves; the refusal comes from comparing the two
  // kinds.
  Write(results() / "20261226-090000-testing.csv", kLearningText);
  Write(results() / "20261227-090000-learning.csv", "record,1\n");
  // The escape character is there to show that the listing spells out unprintable bytes of a name,
  // here as \x1B, instead of passing them to a terminal.
  Write(results() / "notes\x1b.txt", "");
  // The link's target is a good learning record and the link's name agrees with it, so being a
  // link is the one thing left to refuse.
  Write(course_ / "elsewhere", kLearningText);
  fs::create_symlink(course_ / "elsewhere", results() / "20261228-090000-learning.csv");
  fs::create_directory(results() / "20261229-090000-learning.csv");
  // Opening a FIFO for reading normally waits for a writer, and there is none here: a reader that
  // opened it in that way would hang the test.
  ASSERT_EQ(::mkfifo((results() / "20261230-090000-learning.csv").c_str(), 0600), 0);
  // One byte past the limit, to catch a bound that is off by one.
  Write(results() / "20261231-090000-learning.csv", std::string(kMaxSittingRecordBytes + 1, 'x'));

  const SittingRecordListing listing = ReadSittingRecords(course_.string());
  EXPECT_TRUE(listing.folder_found);
  EXPECT_EQ(listing.folder_problem, "");
  ASSERT_EQ(listing.records.size(), 2u);
  EXPECT_EQ(listing.records[0].name, "20261225-154201-learning.csv");
  EXPECT_EQ(listing.records[0].record, LearningRecord());
  EXPECT_EQ(listing.records[1].name, "20261225-154201-testing.csv");

  std::vector<std::pair<std::string, std::string>> problems;
  // Turned into pairs, which compare and print without help. The writer's leftover, whose name
  // starts with a dot, must be in neither list.
  for (const auto& p : listing.problems) problems.emplace_back(p.name, p.reason);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"20261226-090000-testing.csv", "the kind in the name is not the record's"},
      {"20261227-090000-learning.csv", "no kind before the table"},
      {"20261228-090000-learning.csv", "a symbolic link, not followed"},
      {"20261229-090000-learning.csv", "not a regular file"},
      {"20261230-090000-learning.csv", "not a regular file"},
      {"20261231-090000-learning.csv", "longer than a record can be"},
      {"notes\\x1B.txt", "not the name of a record"},
  };
  EXPECT_EQ(problems, expected);
}

// A missing folder, a file and a link all give folder_found false; folder_problem is what tells
// them apart, being empty when nothing is there. An empty folder is found and has no problem.
TEST_F(SittingRecordFolderTest, TellsAMissingFolderFromABadOne) {
  const struct {
    const char* what;
    void (*make)(const fs::path& course);
    bool found;
    const char* problem;
  } cases[] = {
      {"missing", [](const fs::path&) {}, false, ""},
      {"a file",
       [](const fs::path& course) { std::ofstream(course / kResultsFolder) << kLearningText; },
       false, "not a folder"},
      {"a link to a folder",
       [](const fs::path& course) {
         fs::create_directory(course / "other");
         fs::create_directory_symlink(course / "other", course / kResultsFolder);
       },
       false, "a symbolic link, not followed"},
      {"empty", [](const fs::path& course) { fs::create_directory(course / kResultsFolder); }, true,
       ""},
  };
  for (const auto& c : cases) {
    std::error_code ignored;
    // Removing a link leaves its target in place, so the folder it pointed to needs the removal of
    // its own below.
    fs::remove_all(results(), ignored);
    fs::remove_all(course_ / "other", ignored);
    c.make(course_);
    // Uses the overload that takes an open course folder, where the other tests pass a path.
    const int fd = ::open(course_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const SittingRecordListing listing = ReadSittingRecords(fd);
    ::close(fd);
    EXPECT_EQ(listing.folder_found, c.found) << c.what;
    EXPECT_EQ(listing.folder_problem, c.problem) << c.what;
    EXPECT_TRUE(listing.records.empty()) << c.what;
  }
}

// A privileged reader (the class report run as root) must not take another user's file for the
// student's record, nor a results/ folder that another user made.
TEST_F(SittingRecordFolderTest, ReadsOnlyWhatTheCourseFolderOwnerOwns) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  // The course folder belongs to root in this test, so any other user id would serve.
  constexpr uid_t kOther = 65534;
  fs::create_directory(results());
  Write(results() / "20261225-154201-learning.csv", kLearningText);
  Write(results() / "20261226-154201-learning.csv", kLearningText);
  ASSERT_EQ(::chown((results() / "20261226-154201-learning.csv").c_str(), kOther, kOther), 0);

  // A foreign file becomes a problem of its own and does not stop the one beside it from being
  // read.
  SittingRecordListing listing = ReadSittingRecords(course_.string());
  ASSERT_EQ(listing.records.size(), 1u);
  EXPECT_EQ(listing.records[0].name, "20261225-154201-learning.csv");
  ASSERT_EQ(listing.problems.size(), 1u);
  EXPECT_EQ(listing.problems[0].reason, "owned by another user than the course folder");

  // Now the folder itself is foreign, and even the file that was read a moment ago, still root's,
  // is no longer accepted.
  ASSERT_EQ(::chown(results().c_str(), kOther, kOther), 0);
  listing = ReadSittingRecords(course_.string());
  EXPECT_EQ(listing.folder_problem, "owned by another user than the course folder");
  EXPECT_TRUE(listing.records.empty());
}

TEST_F(SittingRecordFolderTest, MakesAPrivateFolderAndNeverWritesOverAName) {
  SittingRecordFolder folder(course_.string());
  const SittingRecord record = LearningRecord();
  folder.Add(record);
  folder.Add(record);
  // The link points to nothing, so a check that follows links would call the name free. The third
  // record must skip it and take -4.
  fs::create_symlink(course_ / "elsewhere", results() / "20261225-154201-learning-3.csv");
  folder.Add(record);
  EXPECT_EQ(fs::status(results()).permissions() & fs::perms::all, fs::perms::owner_all);
  const SittingRecordListing listing = ReadSittingRecords(course_.string());
  std::vector<std::string> names;
  for (const auto& file : listing.records) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"20261225-154201-learning.csv",
                                             "20261225-154201-learning-2.csv",
                                             "20261225-154201-learning-4.csv"}));
  // Writing through the link would have made this file.
  EXPECT_FALSE(fs::exists(course_ / "elsewhere"));
  EXPECT_TRUE(folder.HoldsAnswers({"B", "D", "-"}));
  // The codes must match in number too: the first two answers of a record of three are not enough.
  EXPECT_FALSE(folder.HoldsAnswers({"B", "D"}));
}

TEST_F(SittingRecordFolderTest, PastTheCapOnlyTheOldestLearningRecordsGo) {
  fs::create_directory(results());
  // Names alone count: the oldest are Learning Mode ones, between Testing Mode ones.
  for (int i = 0; i < kMaxKeptSittingRecords; ++i) {
    const std::string kind = i % 2 == 0 ? "learning" : "testing";
    Write(results() / ("2020" + std::to_string(100000 + i).substr(2) + "-000000-" + kind + ".csv"),
          "");
  }
  SittingRecordFolder folder(course_.string());
  SittingRecord record = LearningRecord();
  // The folder starts exactly full, so each of the three adds pushes out one record, the oldest
  // learning one at that moment.
  for (int i = 0; i < 3; ++i) folder.Add(record);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(results()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kMaxKeptSittingRecords));
  EXPECT_EQ(names[0], "20200001-000000-testing.csv");  // learning 0000, 0002 and 0004 gone
  EXPECT_EQ(names[1], "20200003-000000-testing.csv");
  EXPECT_EQ(names[2], "20200005-000000-testing.csv");
  EXPECT_EQ(names[3], "20200006-000000-learning.csv");

  // Testing Mode records are never dropped, the cap or not.
  for (const auto& name : names) {
    // Leaves the 500 testing names, half the cap, for the second part.
    if (KindOfRecordFileName(name) == SittingKind::kLearning) fs::remove(results() / name);
  }
  record.kind = SittingKind::kTesting;
  record.ending = SittingEnding::kFinished;
  // The tries and the mark have to be absent, as the parser refuses them outside Learning Mode.
  record.answers = {{"B", std::nullopt, std::nullopt}};
  // Adds 502 to the 500, and with no learning record left to remove the folder ends at 1002, two
  // past the cap.
  for (int i = 0; i < kMaxKeptSittingRecords / 2 + 2; ++i) folder.Add(record);
  EXPECT_EQ(std::distance(fs::directory_iterator(results()), fs::directory_iterator()),
            kMaxKeptSittingRecords + 2);
}

}  // namespace
}  // namespace engine
