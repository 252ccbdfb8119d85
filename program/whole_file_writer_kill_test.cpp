// A writer of the answers file killed at random moments: the file always holds the old text or
// the new one, exactly, and the next write that succeeds leaves no temporary file behind. The
// same for the end of a test run, which writes the answers file and then adds a record.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/sitting_record.h"
#include "engine/sitting_record_folder.h"
#include "program/testing/program_harness.h"
#include "program/whole_file_writer.h"

namespace program {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int Leftovers(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (IsTemporaryFileOf(entry.path().filename().string(), "T1B")) ++count;
  }
  return count;
}

// 100 answers, as the test program writes them; the two texts differ in every line.
std::string Answers(char letter) {
  std::string text;
  for (int q = 0; q < 100; ++q) text += std::string(1, letter) + "\r\n";
  return text;
}

TEST(WholeFileWriterKillTest, AKilledWriterLeavesTheOldOrTheNewTextAndNoTemporaryAfterTheNext) {
  test_support::TemporaryDirectory folder;
  const std::string path = folder.path() + "/T1B";
  const std::string old_text = Answers('A');
  const std::string new_text = Answers('-');
  std::mt19937 random(20261222);
  // Most kills land while the child starts; the longer waits reach the write itself.
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int with_leftover = 0;
  int found_new = 0;
  for (int round = 0; round < 1000; ++round) {
    WriteWholeFile(path, old_text);
    ASSERT_EQ(Leftovers(folder.path()), 0) << "round " << round;
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (;;) WriteWholeFile(path, new_text);
    }
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    const std::string text = Read(path);
    ASSERT_TRUE(text == old_text || text == new_text)
        << "round " << round << ": " << text.size() << " bytes";
    if (text == new_text) ++found_new;
    if (Leftovers(folder.path()) > 0) ++with_leftover;
  }
  WriteWholeFile(path, old_text);
  EXPECT_EQ(Leftovers(folder.path()), 0);
  // The kills must have met the writer at work, or the test shows nothing.
  EXPECT_GT(found_new, 0);
  EXPECT_GT(with_leftover, 0);
  std::cout << "kills that left a temporary file: " << with_leftover << " of 1000; new text seen "
            << found_new << " times\n";
}

TEST(WholeFileWriterKillTest, KillsAtTheEndOfARunLeaveOnlyWholeRecords) {
  test_support::TemporaryDirectory folder;
  const std::string path = folder.path() + "/T1B";
  const std::string old_text = Answers('A');
  const std::string new_text = Answers('-');
  engine::SittingRecord record;
  record.kind = engine::SittingKind::kLearning;
  record.began = record.ended = "2026-12-25T15:42:01+01:00";
  record.ending = engine::SittingEnding::kQuit;
  record.time = "untimed";
  record.answers.assign(100, {"B", 2, true});
  engine::SittingRecordFolder records(folder.path());
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int with_leftover = 0;
  std::size_t most_records = 0;
  for (int round = 0; round < 300; ++round) {
    WriteWholeFile(path, old_text);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (;;) {
        WriteWholeFile(path, new_text);
        records.Add(record);
      }
    }
    // Every fifth kill waits long enough for whole records even on a busy disk.
    ::usleep(static_cast<useconds_t>(round % 5 == 4 ? 30000 : delay_us(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    const std::string text = Read(path);
    ASSERT_TRUE(text == old_text || text == new_text) << "round " << round;
    const engine::SittingRecordListing listing = engine::ReadSittingRecords(folder.path());
    ASSERT_TRUE(listing.problems.empty()) << "round " << round << ": " << listing.problems[0].name
                                          << ": " << listing.problems[0].reason;
    for (const auto& file : listing.records) ASSERT_EQ(file.record, record) << file.name;
    most_records = std::max(most_records, listing.records.size());
    std::error_code none_yet;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.path() + "/results", none_yet)) {
      if (entry.path().filename().string()[0] == '.') {
        ++with_leftover;
        break;
      }
    }
  }
  records.Add(record);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/results"))
    EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
  // The kills must have met the writer at work on records, or the test shows nothing.
  EXPECT_GT(most_records, 0u);
  EXPECT_GT(with_leftover, 0);
  std::cout << "kills that left a record's temporary file: " << with_leftover << " of 300; "
            << most_records << " records at most\n";
}

}  // namespace
}  // namespace program
