// What keeping the records of the test runs costs: the time to add one record to results/ (two
// flushes to disk and a look over the folder) as the folder fills to the cap, and the time to
// read them all back, as the class report and course-check do for one student.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sitting_record.h"
#include "engine/sitting_record_folder.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string base = argc > 1 ? argv[1] : "/tmp";
  std::string folder = base + "/sitting-record-cost-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  engine::SittingRecordFolder records(folder);
  engine::SittingRecord record;
  record.began = record.ended = engine::RecordTimeText(std::time(nullptr));
  record.limit_seconds = 3600;
  record.seconds_used = 3487;
  record.furthest = 100;
  record.answers.assign(100, {"B", std::nullopt, std::nullopt});

  int kept = 0;
  for (const int upto : {1, 100, engine::kMaxKeptSittingRecords}) {
    const auto start = std::chrono::steady_clock::now();
    const int added = upto - kept;
    for (; kept < upto; ++kept) records.Add(record);
    std::printf("sitting records: adding records %d to %d took %.2f ms each\n", upto - added + 1,
                upto, MillisecondsSince(start) / added);
  }
  const auto start = std::chrono::steady_clock::now();
  const engine::SittingRecordListing listing = engine::ReadSittingRecords(folder);
  std::printf("sitting records: reading %zu records took %.1f ms\n", listing.records.size(),
              MillisecondsSince(start));
  std::filesystem::remove_all(folder);
  return listing.records.size() == static_cast<std::size_t>(kept) ? 0 : 1;
}
