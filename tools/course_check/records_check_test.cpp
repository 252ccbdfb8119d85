#include "tools/course_check/records_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "program/testing/program_harness.h"

namespace course_check {
namespace {

namespace fs = std::filesystem;

constexpr char kRecord[] =
    "record,1\nkind,testing\nbegan,2026-12-25T15:42:01+01:00\nended,2026-12-25T16:40:13+01:00\n"
    "ending,quit\ntime,standard\nlimit_seconds,3600\nseconds_used,3487\nfurthest,1\n"
    "question,answer,tries,right\n1,A,,\n";

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(RecordsCheckTest, FindsWhatTheReaderOfRecordsRefuses) {
  const struct {
    const char* what;
    std::function<void(const fs::path& folder)> make;
    const char* file;  // of the one finding; none expected where empty
    Severity severity;
    const char* says;
  } cases[] = {
      {"no results folder", [](const fs::path&) {}, "", Severity::kError, ""},
      {"whole records",
       [](const fs::path& f) {
         fs::create_directory(f / "results");
         Write(f / "results/20261225-154201-testing.csv", kRecord);
         Write(f / "results/.20261225-154201-testing.csv~Ab12Cd", "rec");
       },
       "", Severity::kError, ""},
      {"results a file", [](const fs::path& f) { Write(f / "results", kRecord); }, "results/",
       Severity::kError, "this is not a folder"},
      {"results a link",
       [](const fs::path& f) {
         fs::create_directory(f / "away");
         fs::create_directory_symlink(f / "away", f / "results");
       },
       "results/", Severity::kError, "this is a symbolic link, not followed"},
      {"a record cut short",
       [](const fs::path& f) {
         fs::create_directory(f / "results");
         const std::string whole = kRecord;
         Write(f / "results/20261225-154201-testing.csv", whole.substr(0, whole.find("time,")));
       },
       "results/20261225-154201-testing.csv", Severity::kError, "not a whole record (no time"},
      {"a stray file",
       [](const fs::path& f) {
         fs::create_directory(f / "results");
         Write(f / "results/notes\x07.txt", "");
       },
       "results/notes\\x07.txt", Severity::kWarning, "no program reads this file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    program::test_support::TemporaryDirectory folder;
    c.make(folder.path());
    std::vector<Finding> findings;
    CheckSittingRecords(folder.path(), findings);
    if (std::string(c.file).empty()) {
      EXPECT_TRUE(findings.empty()) << findings.front().text;
      continue;
    }
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, c.file);
    EXPECT_EQ(findings[0].severity, c.severity);
    EXPECT_NE(findings[0].text.find(c.says), std::string::npos) << findings[0].text;
  }
}

}  // namespace
}  // namespace course_check
