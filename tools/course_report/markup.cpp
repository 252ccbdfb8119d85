#include "tools/course_report/markup.h"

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

std::string Cell(const std::string& markup, bool number) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + markup + "</td>";
}

std::string Cell(int number) {
  return Cell(std::to_string(number), true);
}

}  // namespace course_report
