#include "program/plain_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "program/testing/program_harness.h"

namespace program {
namespace {
namespace fs = std::filesystem;

TEST(PlainFileReaderTest, ReadsPlainFilesWithinTheBoundAndNothingElse) {
  test_support::TemporaryDirectory folder;
  const std::string text(5000, 'x');
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> lay;
    std::size_t max_bytes;
    int error;
  };
  const auto file = [&](const std::string& path) { std::ofstream(path, std::ios::binary) << text; };
  const Case cases[] = {
      {"a file", file, 5000, 0},
      {"a file one byte too long", file, 4999, EFBIG},
      {"an empty file", [](const std::string& p) { std::ofstream{p}; }, 0, 0},
      {"a link to a file",
       [&](const std::string& p) {
         file(p + ".target");
         fs::create_symlink(p + ".target", p);
       },
       5000, 0},
      // Would block the open for ever.
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 5000,
       EINVAL},
      // Would never end.
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       5000, EINVAL},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, 5000, EISDIR},
      {"nothing", [](const std::string&) {}, 5000, ENOENT},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.path() + "/" + std::to_string(++n);
    c.lay(path);
    std::string bytes = "left over";
    EXPECT_EQ(ReadPlainFile(path, c.max_bytes, bytes), c.error);
    if (c.error == 0) {
      EXPECT_EQ(bytes, c.max_bytes == 0 ? "" : text);
    } else {
      EXPECT_EQ(bytes, "");
    }
  }
}

}  // namespace
}  // namespace program
