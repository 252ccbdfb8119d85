// A small course that passes every check, with up to three of its files replaced by any bytes:
// the checker reads every file and writes its report without crashing, hanging or running out
// of bounds, every finding names a file of the course and a line that the file has, and no byte
// that acts on a terminal reaches the report, whatever the files hold.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program/testing/program_harness.h"
#include "tests/fuzz/output_controls.h"
#include "tools/course_check/course_check.h"
#include "tools/course_check/course_fixture.h"
#include "tools/course_check/report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const program::test_support::TemporaryDirectory folder;
  course_check::fixtures::CourseFixture course;
  const std::vector<std::string> names = course.Names();
  FuzzedDataProvider input(data, size);
  std::map<std::string, std::string> bytes;
  for (const std::string& name : names) bytes[name] = course.Bytes(name);
  const int count = input.ConsumeIntegralInRange(1, 3);
  for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
    const std::string& name = names[input.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
    bytes[name] =
        i + 1 == count ? input.ConsumeRemainingBytesAsString() : input.ConsumeRandomLengthString();
    course.SetBytes(name, bytes[name]);
  }
  course.WriteTo(folder.path());
  const auto findings = course_check::CheckCourse(folder.path(), {course.program()});
  std::ostringstream report;
  course_check::WriteReport(report, findings, folder.path());
  if (fuzz_support::HoldsControlBytes(report.str())) std::abort();
  for (const course_check::Finding& finding : findings) {
    const auto file = bytes.find(finding.file);
    if (file == bytes.end()) std::abort();
    // A last line without its line end is a line too.
    const auto lines = std::count(file->second.begin(), file->second.end(), '\n') + 1;
    if (finding.line < 0 || finding.line > lines) std::abort();
  }
  return 0;
}
