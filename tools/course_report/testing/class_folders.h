#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "analysis/testing/answers_fixture.h"
#include "engine/sitting_record.h"
#include "program/testing/program_harness.h"

namespace course_report::test_support {

// A record of a run holding `answers`, as the test writes one; Testing Mode runs used 58:07 of
// an hour.
inline engine::SittingRecord SittingOf(engine::SittingKind kind, const std::string& began,
                                       const analysis::test_support::AnswersFixture& answers,
                                       const std::string& time, int furthest) {
  engine::SittingRecord record;
  record.kind = kind;
  record.began = began;
  record.ended = began;
  record.time = time;
  record.furthest = furthest;
  if (kind == engine::SittingKind::kTesting) {
    record.limit_seconds = 3600;
    record.seconds_used = 3487;
  }
  for (const std::string& code : answers.lines()) record.answers.push_back({code, {}, {}});
  return record;
}

// Keeps the record in the course folder's results/.
inline void KeepSitting(const std::string& folder, const engine::SittingRecord& record) {
  std::filesystem::create_directories(folder + "/results");
  std::ofstream(folder + "/results/" + engine::SittingRecordFileName(record), std::ios::binary)
      << engine::FormatSittingRecord(record);
}

// Students' course folders side by side in a temporary folder, each named after its student.
class ClassFolders {
 public:
  // A folder holding `answers_file` as its T1B; with no text, a folder without T1B.
  std::string Add(const std::string& name, const std::optional<std::string>& answers_file) {
    const std::string folder = PathOf(name);
    std::filesystem::create_directories(folder);
    if (answers_file) std::ofstream(folder + "/T1B", std::ios::binary) << *answers_file;
    return folder;
  }
  std::string Add(const std::string& name, const analysis::test_support::AnswersFixture& answers) {
    return Add(name, answers.FileText());
  }
  std::string PathOf(const std::string& name) const { return root() + "/" + name; }
  const std::string& root() const { return folder_.path(); }

 private:
  program::test_support::TemporaryDirectory folder_;
};

}  // namespace course_report::test_support
