#include "tools/course_check/course_text.h"

#include "tools/course_check/byte_rules.h"

namespace course_check {
namespace {

// A file saved with the wrong line ends has them on every line; it is reported once.
void ReportLoneLineFeeds(const std::vector<int>& lines, FileFindings& findings) {
  if (lines.empty()) return;
  std::string text = "the line ends with LF alone";
  if (lines.size() > 1) {
    const int more = static_cast<int>(lines.size()) - 1;
    text += more == 1 ? " (and so does 1 more line of this file)"
                      : " (and so do " + std::to_string(more) + " more lines of this file)";
  }
  findings.Error(lines.front(),
                 text + ". End every line with CR LF: save the file with DOS (CR LF) line ends.");
}

}  // namespace

std::string LinesText(int count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

std::vector<std::string> ReadCourseLines(std::string_view bytes, FileFindings& findings) {
  std::vector<std::string> lines;
  std::vector<int> lone_line_feeds;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t feed = bytes.find('\n', start);
    std::string_view line =
        bytes.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    const int number = static_cast<int>(lines.size()) + 1;
    if (feed == std::string_view::npos) {
      findings.Error(number, "the last line has no line end. End it with CR LF.");
      start = bytes.size();
    } else {
      if (line.empty() || line.back() != '\r') {
        lone_line_feeds.push_back(number);
      } else {
        line.remove_suffix(1);
      }
      start = feed + 1;
    }
    CheckLineBytes(line, number, findings);
    lines.emplace_back(line);
  }
  ReportLoneLineFeeds(lone_line_feeds, findings);
  return lines;
}

}  // namespace course_check
