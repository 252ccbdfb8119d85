/*
 * Builds two charts as strings of SVG markup meant to stand inline in an HTML page. Small helpers
 * return one element each, and the two chart functions open the svg element, append elements in
 * painting order and close it. The helpers write text exactly as given, so the chart functions
 * pass names through Escaped first. Lengths are whole pixels from integer division, and y grows
 * downwards.
 */
#include "tools/course_report/svg_charts.h"

#include <algorithm>

#include "tools/course_report/markup.h"
#include "tools/course_report/report_text.h"

namespace course_report {
namespace {

std::string Attr(std::string_view name, int value) {
  return " " + std::string(name) + "=\"" + std::to_string(value) + "\"";
}

// `extra` goes into the start tag as it stands, so it has to bring its own leading blank.
std::string Text(int x, int y, std::string_view anchor, const std::string& content,
                 std::string_view extra = "") {
  return "<text" + Attr("x", x) + Attr("y", y) + " text-anchor=\"" + std::string(anchor) + "\"" +
         std::string(extra) + ">" + content + "</text>";
}

std::string Rect(int x, int y, int width, int height, std::string_view fill) {
  return "<rect" + Attr("x", x) + Attr("y", y) + Attr("width", width) + Attr("height", height) +
         " fill=\"" + std::string(fill) + "\"/>";
}

// Inside an HTML page the svg element needs no namespace declaration.
std::string SvgOpen(int width, int height, const std::string& label) {
  return "<svg" + Attr("width", width) + Attr("height", height) + " viewBox=\"0 0 " +
         std::to_string(width) + " " + std::to_string(height) + "\" role=\"img\" aria-label=\"" +
         label + "\" font-family=\"sans-serif\" font-size=\"11\">";
}

}  // namespace

std::string ScoreHistogramSvg(std::string_view section_name, const std::vector<ScoreBin>& bins) {
  constexpr int kWidth = 380, kHeight = 210, kLeft = 10, kTop = 22, kPlot = 140;
  // The 360 pixels between the margins are shared out rounding down: 7 bins get 51 each and leave
  // 3 unused at the right. The lower limit of 1 keeps an empty list from dividing by zero.
  const int slot = (kWidth - 2 * kLeft) / std::max<int>(1, static_cast<int>(bins.size()));
  // Starting at 1 keeps the height division valid when no bin has a student.
  int most = 1;
  for (const ScoreBin& bin : bins) most = std::max(most, bin.students);

  std::string svg = SvgOpen(kWidth, kHeight, "Scaled scores, " + Escaped(section_name));
  svg += Text(kWidth / 2, 14, "middle", Escaped(section_name), " font-weight=\"bold\"");
  const int base = kTop + kPlot;
  svg += "<line" + Attr("x1", kLeft) + Attr("y1", base) + Attr("x2", kWidth - kLeft) +
         Attr("y2", base) + " stroke=\"#555\"/>";
  for (std::size_t i = 0; i < bins.size(); ++i) {
    const int x = kLeft + static_cast<int>(i) * slot;
    // Multiplied before dividing to keep the precision: 3 students where the fullest bin has 8
    // give 3 * 140 / 8 = 52 pixels.
    const int height = bins[i].students * kPlot / most;
    if (height > 0) svg += Rect(x + 2, base - height, slot - 4, height, kScoreBarColor);
    if (bins[i].students > 0)
      svg += Text(x + slot / 2, base - height - 3, "middle", std::to_string(bins[i].students));
    svg += Text(x + slot / 2, base + 14, "middle", std::to_string(bins[i].low), " font-size=\"9\"");
  }
  svg += Text(kWidth / 2, kHeight - 12, "middle", "scaled score (lowest of each bar's range)");
  return svg + "</svg>";
}

std::string SkillAreaChartSvg(const analysis::SectionData& section,
                              const std::vector<AreaStanding>& areas) {
  constexpr int kRow = 20, kLabel = 200, kBar = 300, kWidth = kLabel + kBar + 50;
  const int height = static_cast<int>(areas.size()) * kRow + 10;
  std::string svg = SvgOpen(kWidth, height, "Share answered wrong or omitted per skill area");
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const AreaStanding& area = areas[i];
    const int y = 5 + static_cast<int>(i) * kRow;
    svg += Text(kLabel - 8, y + 14, "end", Escaped(section.skill_names[area.area - 1]));
    // An area without questions keeps its row but must skip the division by its total below.
    if (area.total == 0) {
      svg += Text(kLabel, y + 14, "start", "no question in the test", " fill=\"#777\"");
      continue;
    }
    const int length = area.not_right() * kBar / area.total;
    // The grey track goes first because later SVG elements paint over earlier ones; 7 of 20 not
    // right then covers 105 of its 300 pixels.
    svg += Rect(kLabel, y + 3, kBar, kRow - 6, "#eee");
    if (length > 0) svg += Rect(kLabel, y + 3, length, kRow - 6, kAreaBarColor);
    svg += Text(kLabel + kBar + 6, y + 14, "start", PercentText(area.not_right(), area.total));
  }
  return svg + "</svg>";
}

}  // namespace course_report
