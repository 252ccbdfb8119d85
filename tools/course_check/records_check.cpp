#include "tools/course_check/records_check.h"

#include <string>

#include "engine/sitting_record.h"

namespace course_check {

void CheckSittingRecords(const std::filesystem::path& directory, std::vector<Finding>& all) {
  const engine::SittingRecordListing listing = engine::ReadSittingRecords(directory.string());
  const std::string folder = std::string(engine::kResultsFolder) + "/";
  if (!listing.folder_problem.empty()) {
    FileFindings findings(all, folder);
    findings.Error(0, "this is " + listing.folder_problem +
                          "; the test programs keep no record of a run there and say so with an "
                          "error after each run. Put a folder in its place, or remove it.");
    return;
  }
  for (const engine::SittingRecordProblem& problem : listing.problems) {
    FileFindings findings(all, folder + problem.name);
    if (problem.reason == "not the name of a record") {
      findings.Warning(0,
                       "no program reads this file: records are named like "
                       "20261225-154201-testing.csv.");
    } else {
      findings.Error(0, "not a whole record (" + problem.reason +
                            "). The report passes over it; remove it or mend it.");
    }
  }
}

}  // namespace course_check
