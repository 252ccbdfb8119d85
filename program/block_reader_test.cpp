/*
 * Checks the reader's byte bound and its reading across blocks against real files. Most cases are
 * lists of Steps that ExpectReads plays in order on one reader, so a step starts where the one
 * before it stopped. The last test goes through the harness's disk instead, which is given no
 * bound.
 */
#include "program/block_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program/program_error.h"
#include "program/testing/program_harness.h"

namespace program {
namespace {

using test_support::ProgramHarness;

// One read of a file: lines (L) or items (I) in turn, each giving its text or an error number.
struct Step {
  char what;
  std::string text;
  // Zero means the read must succeed; with any other number the text is not compared.
  int error = 0;
};

void ExpectReads(const std::string& bytes, std::size_t bound, const std::vector<Step>& steps) {
  ProgramHarness h;
  h.WriteFile("F", bytes);
  // The reader owns the descriptor and closes it when the function returns.
  BlockReader reader(::open(h.PathOf("F").c_str(), O_RDONLY | O_CLOEXEC), bound);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    int error = 0;
    std::string text;
    try {
      text = step.what == 'L' ? reader.ReadLine() : reader.ReadItem();
    } catch (const ProgramError& e) {
      error = e.number;
    }
    EXPECT_EQ(error, step.error) << "step " << i << " of " << bytes.substr(0, 40);
    if (step.error == 0) {
      EXPECT_EQ(text, step.text) << "step " << i;
    }
  }
}

TEST(BlockReaderTest, LinesAndItemsWithinTheBound) {
  // With the bound of 8 used below, seven bytes leave room for exactly one more: a line feed fits,
  // an eighth x does not.
  const std::string x7(7, 'x');
  const std::string blanks7(7, ' ');
  const struct {
    const char* name;
    // A std::string and not a C string, since one case holds a NUL in its middle.
    std::string bytes;
    std::vector<Step> steps;
  } cases[] = {
      {"a line of the bound, line end included",
       x7 + "\n" + "y\r\n",
       {{'L', x7}, {'L', "y"}, {'L', "", error::kPastEnd}}},
      {"a line of one byte more", x7 + "x\nshort\n", {{'L', "", error::kLineTooLong}}},
      {"CR LF counts towards the bound",
       std::string(6, 'x') + "\r\n",
       {{'L', std::string(6, 'x')}}},
      {"a last line without line end", x7, {{'L', x7}, {'L', "", error::kPastEnd}}},
      {"an item of the bound",
       "A," + std::string(6, 'b') + ",C\n",
       {{'I', "A"}, {'I', std::string(6, 'b')}, {'I', "C"}}},
      {"an item of one byte more", std::string(8, 'b') + ",C\n", {{'I', "", error::kLineTooLong}}},
      {"skipped blanks count towards the bound",
       blanks7 + "bb\n",
       {{'I', "", error::kLineTooLong}}},
      {"a blank run without end", std::string(40, ' '), {{'I', "", error::kLineTooLong}}},
      {"blanks then the end of the file", "   ", {{'I', "", error::kPastEnd}}},
      {"a NUL byte is text", std::string("a\0b\n", 4), {{'L', std::string("a\0b", 3)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReads(c.bytes, 8, c.steps);
  }
}

TEST(BlockReaderTest, LinesRunAcrossBlocks) {
  // A block and a half, 24576 bytes: with full reads, the second line starts with 8190 bytes
  // already buffered and needs two more blocks before its line end shows.
  const std::size_t long_line = BlockReader::kBlockBytes + BlockReader::kBlockBytes / 2;
  std::string bytes;
  std::vector<Step> steps;
  for (char c : {'a', 'b', 'c'}) {
    bytes += std::string(long_line, c) + "\r\n";
    steps.push_back({'L', std::string(long_line, c)});
  }
  steps.push_back({'L', "", error::kPastEnd});
  ExpectReads(bytes, kMaxLineBytes, steps);
}

TEST(BlockReaderTest, TheDocumentedBoundHoldsForTheFilesOfAProgram) {
  ProgramHarness h;
  // 65534 bytes and CR LF come to exactly 65536, the bound. The second line has two x more, so no
  // stop lies within its first 65536 bytes.
  const std::string longest(kMaxLineBytes - 2, 'x');
  h.WriteFile("F", longest + "\r\n" + longest + "xx\r\n");
  auto file = h.disk.OpenForReading("F");
  EXPECT_EQ(file->ReadLine(), longest);
  try {
    file->ReadLine();
    ADD_FAILURE() << "a line past the bound was read";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.number, error::kLineTooLong);
  }
}

}  // namespace
}  // namespace program
