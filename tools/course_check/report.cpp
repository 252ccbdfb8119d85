#include "tools/course_check/report.h"

#include <algorithm>
#include <string>

#include "program/visible_text.h"

namespace course_check {
namespace {

std::string Location(const Finding& finding, const std::filesystem::path& directory) {
  std::string place = directory == "." ? finding.file : (directory / finding.file).string();
  if (finding.line > 0) place += ":" + std::to_string(finding.line);
  return place;
}

std::string Counted(long count, const char* what) {
  if (count == 0) return std::string("no ") + what + "s";
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::kError; });
}

void WriteReport(std::ostream& out, const std::vector<Finding>& findings,
                 const std::filesystem::path& directory) {
  WriteReport(out, findings, directory, directory);
}

void WriteReport(std::ostream& out, const std::vector<Finding>& findings,
                 const std::filesystem::path& directory, const std::filesystem::path& checked) {
  for (const Severity severity : {Severity::kError, Severity::kWarning}) {
    const char* label = severity == Severity::kError ? "error" : "warning";
    for (const Finding& finding : findings) {
      if (finding.severity != severity) continue;
      // A finding may quote any bytes of the file it is about: they reach the terminal only as
      // visible text.
      out << program::VisibleText(Location(finding, directory)) << ": " << label << ": "
          << program::VisibleText(finding.text) << "\n";
    }
  }
  const long errors = std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::kError;
  });
  const long warnings = static_cast<long>(findings.size()) - errors;
  out << "course-check: " << Counted(errors, "error") << " and " << Counted(warnings, "warning")
      << " in " << program::VisibleText(checked.string()) << "\n";
}

}  // namespace course_check
