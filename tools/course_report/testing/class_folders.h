#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "analysis/testing/answers_fixture.h"
#include "program/testing/program_harness.h"

namespace course_report::test_support {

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
