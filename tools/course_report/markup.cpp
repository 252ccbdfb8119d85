#include "tools/course_report/markup.h"

#include <charconv>

#include "tools/course_report/report_text.h"

namespace course_report {

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : ShownText(text)) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

namespace {

constexpr std::string_view kCellStart = "<td>";
constexpr std::string_view kNumberCellStart = "<td class=\"n\">";
constexpr std::string_view kCellEnd = "</td>";

}  // namespace

std::string Cell(const std::string& markup, bool number) {
  std::string cell(number ? kNumberCellStart : kCellStart);
  cell += markup;
  cell += kCellEnd;
  return cell;
}

std::string Cell(int number) {
  return Cell(std::to_string(number), true);
}

void WriteCell(std::ostream& out, std::string_view markup, bool number) {
  // Straight into the stream's buffer: a page holds a hundred cells a student, and the
  // stream's own checks for each of their parts cost more than the parts.
  std::streambuf& page = *out.rdbuf();
  const std::string_view start = number ? kNumberCellStart : kCellStart;
  page.sputn(start.data(), static_cast<std::streamsize>(start.size()));
  page.sputn(markup.data(), static_cast<std::streamsize>(markup.size()));
  page.sputn(kCellEnd.data(), static_cast<std::streamsize>(kCellEnd.size()));
}

void WriteCell(std::ostream& out, int number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  WriteCell(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), true);
}

}  // namespace course_report
