// A class of up to four students with any answers files and any names, scored and reported as
// course-report does: nothing crashes or runs out of bounds, and neither the terminal table nor
// the CSV file holds a byte that acts on a terminal.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/output_controls.h"
#include "tools/course_report/class_figures.h"
#include "tools/course_report/course_folders.h"
#include "tools/course_report/csv_report.h"
#include "tools/course_report/student_record.h"
#include "tools/course_report/terminal_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<course_report::StudentRecord> students;
  const int count = input.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < count; ++i) {
    course_report::OpenedStudent opened;
    opened.state = course_report::FolderState::kOpen;
    opened.account = input.ConsumeRandomLengthString(40);
    opened.full_name = input.ConsumeRandomLengthString(60);
    opened.path = "/class/" + input.ConsumeRandomLengthString(20);
    opened.answers.bytes =
        i + 1 == count ? input.ConsumeRemainingBytesAsString() : input.ConsumeRandomLengthString();
    students.push_back(course_report::ReadStudent(opened));
  }
  course_report::SortByName(students);
  const course_report::ClassFigures figures = course_report::ComputeClassFigures(students);
  std::ostringstream table, csv;
  course_report::WriteTerminalReport(table, students, figures, {});
  course_report::WriteCsv(csv, students);
  if (fuzz_support::HoldsControlBytes(table.str())) std::abort();
  if (fuzz_support::HoldsControlBytes(csv.str(), true)) std::abort();
  return 0;
}
