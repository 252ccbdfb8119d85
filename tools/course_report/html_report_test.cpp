/*
 * Checks the HTML report from outside: as a string, as XML, as a browser's screenshot and as a
 * printed PDF. For each of its tests the fixture builds six students and puts the page both in a
 * string and in a file; string checks read html_, the external programs read the file at path_.
 * The print test makes its own class of thirty, prints it through the browser and splits the text
 * of the PDF into sheets. xmllint, chromium and pdftotext have to be installed: a missing one
 * fails its test instead of skipping it.
 */
#include "tools/course_report/html_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "program/testing/file_bytes.h"
#include "program/testing/run_command.h"
#include "tools/course_report/svg_charts.h"
#include "tools/course_report/testing/class_folders.h"
#include "tools/course_report/testing/png_image.h"

namespace course_report {
namespace {

using analysis::test_support::AnswersFixture;
using program::test_support::CommandResult;
using program::test_support::FileBytes;
using program::test_support::RunCommand;
namespace fs = std::filesystem;

const analysis::SectionData& Section(int s) {
  return *ReportSections()[s].data;
}

// Looks in three fixed directories, not in PATH, and the first executable hit wins. An empty
// result means not found, which callers assert against.
std::string FoundInPath(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::string path = std::string(dir) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// Drops the leading # and reads the rest as hexadecimal, to compare with the decoded pixels:
// "#ff8000" becomes 0xff8000.
std::uint32_t Rgb(std::string_view hex) {
  return static_cast<std::uint32_t>(std::stoul(std::string(hex.substr(1)), nullptr, 16));
}

// A class of five with scores across the range, one name that needs escaping and one student
// without a file; the page is written to a file.
class HtmlReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Right and wrong answers per 45 questions, scaled to each section by whole-number division.
    // For {10, 5} the 30 Math questions give 300 / 45 = 6 right and 150 / 45 = 3 wrong, the 25
    // TSWE questions 5 and 2; the expected rows of dee's page rest on this.
    const int mixes[][2] = {{45, 0}, {30, 10}, {20, 20}, {10, 5}, {0, 0}};
    const char* names[] = {"amy", "Bo <b>&amp;</b> \"B\"", "cy", "dee", "eli"};
    for (int i = 0; i < 5; ++i) {
      AnswersFixture answers;
      for (int s = 0; s < kSectionCount; ++s) {
        const int n = Section(s).question_count();
        answers.Mix(Section(s), mixes[i][0] * n / 45, mixes[i][1] * n / 45);
      }
      students_.push_back(
          ReadStudent({folders_.Add("s" + std::to_string(i), answers), names[i], true}));
    }
    students_.push_back(ReadStudent({folders_.Add("none", std::nullopt), "fay", true}));
    std::ostringstream page;
    students_[1].full_name = "Bo Brown";
    WriteHtmlPage(page, students_, ComputeClassFigures(students_), 1'800'000'000,
                  {{11, "A first line & more"}});
    html_ = page.str();
    path_ = folders_.root() + "/report.html";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before another program reads it.
    std::ofstream(path_, std::ios::binary) << html_;
  }

  test_support::ClassFolders folders_;
  std::vector<StudentRecord> students_;
  std::string html_;
  std::string path_;
};

TEST_F(HtmlReportTest, PageIsWellFormedAndEscapesNames) {
  const std::string xmllint = FoundInPath("xmllint");
  ASSERT_FALSE(xmllint.empty()) << "xmllint is missing: run scripts/install-packages";
  const CommandResult lint =
      RunCommand({xmllint, "--noout", path_}, {.time_limit = std::chrono::seconds(60)});
  EXPECT_TRUE(lint.finished);
  EXPECT_EQ(lint.status, 0) << lint.err;
  // The name already holds the text &amp;, so its ampersand must be escaped once more into
  // &amp;amp; or the page would show a bare &.
  EXPECT_NE(html_.find("Bo &lt;b&gt;&amp;amp;&lt;/b&gt; &quot;B&quot;"), std::string::npos);
  EXPECT_EQ(html_.find("<b>"), std::string::npos);
  EXPECT_EQ(html_.rfind("<!DOCTYPE html>\n", 0), 0u);
}

TEST_F(HtmlReportTest, PageRefersToNothingOutsideItselfAndRunsNoScript) {
  // "://" catches any absolute address, so even a namespace declaration with a web address in a
  // picture would fail here.
  const char* forbidden[] = {"<script", "<link", "<img", "<iframe", "<object",
                             "<embed",  "src=",  "url(", "@import", "://"};
  for (const char* text : forbidden) EXPECT_EQ(html_.find(text), std::string::npos) << text;
  // Links lead only to the students' parts of the page itself.
  const std::regex link(R"re(href="([^"]*)")re");
  int links = 0;
  for (auto it = std::sregex_iterator(html_.begin(), html_.end(), link);
       it != std::sregex_iterator(); ++it, ++links)
    EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex("#student-[0-9]+"))) << (*it)[1];
  EXPECT_EQ(links, 5);
  // Looks for event attributes such as onclick= in any letter case. It scans the text too, so a
  // word like "once =" on the page would also fail.
  EXPECT_FALSE(std::regex_search(html_, std::regex(R"(\son[a-z]+\s*=)", std::regex::icase)));
  // The pictures are inline: three histograms and three skill-area charts.
  int pictures = 0;
  // Stepping at by one moves past the hit just counted; without it the loop would find the same
  // tag for ever.
  for (std::size_t at = 0; (at = html_.find("<svg", at)) != std::string::npos; ++at) ++pictures;
  EXPECT_EQ(pictures, 2 * kSectionCount);
}

TEST_F(HtmlReportTest, EveryScoredStudentHasAPageLinkedFromTheTable) {
  for (int i = 1; i <= 5; ++i) {
    const std::string id = "student-" + std::to_string(i);
    EXPECT_NE(html_.find("<a href=\"#" + id + "\">"), std::string::npos) << id;
    EXPECT_NE(html_.find("<section class=\"student\" id=\"" + id + "\">"), std::string::npos) << id;
  }
  // fay has no answers file: her reason in the table, no page and no link.
  EXPECT_EQ(html_.find("id=\"student-6\""), std::string::npos);
  EXPECT_NE(html_.find("<h2>Bo Brown <span class=\"account\">(Bo &lt;b&gt;"), std::string::npos);

  // dee: Verbal 10 right then 5 wrong; her page lists 11-15 with the answer given and the key.
  const std::size_t dee = html_.find("id=\"student-4\"");
  ASSERT_NE(dee, std::string::npos);
  // Cuts from dee's id to the next closing section tag, so the checks below see her page alone;
  // this holds as long as a student's page nests no section.
  const std::string page = html_.substr(dee, html_.find("</section>", dee) - dee);
  // Each row: Verbal, Math and TSWE side by side. Math 6 right then 3 wrong (52-54), TSWE 5
  // right then 2 wrong (81-82).
  const auto wrong = [&](int s, int q) {
    const char key = Section(s).KeyLetter(q - Section(s).question_offset);
    return "<td class=\"n\">" + std::to_string(q) + "</td><td>" + (key == 'A' ? "B" : "A") +
           "</td><td>" + key + "</td>";
  };
  const std::string none = "<td></td><td></td><td></td>";
  const std::string rows[] = {
      wrong(0, 11) + wrong(1, 52) + wrong(2, 81),
      wrong(0, 12) + wrong(1, 53) + wrong(2, 82),
      wrong(0, 13) + wrong(1, 54) + none,
      wrong(0, 14) + none + none,
      wrong(0, 15) + none + none,
  };
  std::string table;
  for (const std::string& row : rows) table += "<tr>" + row + "</tr>\n";
  // Both tbody tags are part of the search, so an extra, missing or reordered row fails.
  EXPECT_NE(page.find("<tbody>\n" + table + "</tbody>"), std::string::npos) << page;
  EXPECT_NE(page.find("Furthest question reached: 82 of 100."), std::string::npos);
  // Her Verbal scores: 10 right, 5 wrong, 30 omitted (none passed), raw 131.25, scaled 320.
  EXPECT_NE(page.find("<td>Verbal</td><td class=\"n\">45</td><td class=\"n\">10</td><td "
                      "class=\"n\">5</td><td class=\"n\">30</td><td class=\"n\">131.25</td><td "
                      "class=\"n\">320</td><td class=\"n\">0</td><td class=\"n\">30</td>"),
            std::string::npos)
      << page;
}

TEST_F(HtmlReportTest, HeadlessBrowserDrawsTheTablesAndBothCharts) {
  const std::string chromium = FoundInPath("chromium");
  ASSERT_FALSE(chromium.empty()) << "chromium is missing: run scripts/install-packages";
  const std::string profile = folders_.root() + "/profile";
  const std::string shot = folders_.root() + "/shot.png";
  fs::create_directory(profile);
  std::vector<std::string> argv{
      chromium, "--headless", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run",
      // Shared memory in a container can be too small for a page.
      "--disable-dev-shm-usage", "--user-data-dir=" + profile, "--screenshot=" + shot,
      "--window-size=1100,2400", "file://" + path_};
  // The browser's own sandbox cannot start for the superuser.
  if (::geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
  // HOME and the XDG directories point to the scratch profile, which keeps the run apart from the
  // user's own browser settings.
  const CommandResult run = RunCommand(
      argv, {.env = {{"HOME", profile}, {"XDG_CONFIG_HOME", profile}, {"XDG_CACHE_HOME", profile}},
             .time_limit = std::chrono::seconds(120)});
  ASSERT_TRUE(run.finished) << run.err;
  ASSERT_EQ(run.status, 0) << run.err;

  const std::optional<test_support::PngImage> image = test_support::DecodePng(FileBytes(shot));
  ASSERT_TRUE(image.has_value()) << "no PNG screenshot";
  EXPECT_EQ(image->width, 1100);
  EXPECT_EQ(image->height, 2400);
  // Each comparison adds 1 or 0. Bar colours must match exactly, so blended edge pixels do not
  // count. An image of 1100 by 2400 has 2,640,000 pixels, and a twentieth of them, the floor for
  // not_white, is 132,000.
  std::size_t not_white = 0, score_bars = 0, area_bars = 0;
  for (const std::uint32_t pixel : image->pixels) {
    not_white += pixel != 0xffffff;
    score_bars += pixel == Rgb(kScoreBarColor);
    area_bars += pixel == Rgb(kAreaBarColor);
  }
  // Text and tables cover a good part of the page; each chart's bars show in their own colour.
  EXPECT_GT(not_white, image->pixels.size() / 20) << not_white;
  EXPECT_GT(score_bars, 2000u) << score_bars;
  EXPECT_GT(area_bars, 5000u) << area_bars;
}

}  // namespace
}  // namespace course_report

namespace course_report {
namespace {

// The text of every <h2> and <h3> of the page, tags left out and the escapes of Escaped undone.
std::vector<std::string> HeadingTexts(const std::string& html) {
  std::vector<std::string> headings;
  // The lazy .*? ends at the first closing tag, so two headings are not taken as one. The dot
  // matches no line break, so a heading has to stand on one line to be found.
  const std::regex heading(R"(<h[23][^>]*>(.*?)</h[23]>)");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), heading);
       it != std::sregex_iterator(); ++it) {
    // Tags go first: once the escapes are undone, a < from a name would look like the start of a
    // tag.
    std::string text = std::regex_replace((*it)[1].str(), std::regex("<[^>]*>"), "");
    // &amp; is undone last. Undone first, &amp;lt; would turn into &lt; and then wrongly into <.
    for (const auto& [escaped, plain] : std::initializer_list<std::pair<const char*, const char*>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
      text = std::regex_replace(text, std::regex(escaped), plain);
    headings.push_back(text);
  }
  return headings;
}

std::string Trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  // A blank line has no first character to start from, and substr with npos would throw.
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// A class of thirty, enough for the students' table and the class figures to run over several
// sheets, printed to PDF by the browser and read back page by page.
TEST(HtmlPrintTest, PrintedHeadingsStayWithWhatFollowsAndEachStudentStartsASheet) {
  const std::string chromium = FoundInPath("chromium");
  const std::string pdftotext = FoundInPath("pdftotext");
  ASSERT_FALSE(chromium.empty()) << "chromium is missing: run scripts/install-packages";
  ASSERT_FALSE(pdftotext.empty()) << "pdftotext is missing: run scripts/install-packages";
  test_support::ClassFolders folders;
  std::vector<StudentRecord> students;
  for (int i = 0; i < 30; ++i) {
    // Right and wrong Verbal answers add up to 45 for each student, from 29 + 16 to 0 + 45, so
    // question 45, the one given a text below, is wrong for all thirty.
    AnswersFixture answers;
    // From 16 to 45 Verbal questions wrong: the longer pages run over a sheet.
    answers.Mix(Section(0), 29 - i, 16 + i);
    if (i % 3 != 0) answers.Mix(Section(1), 30 - i, i / 3);
    if (i % 4 == 1) answers.Mix(Section(2), 25 - i / 2, i / 3);
    const std::string name = "student" + std::to_string(10 + i);
    const std::string folder = folders.Add(name, answers);
    // From none to six earlier runs, so that the last heading of a student's page falls at
    // different heights.
    for (int r = 0; r < i % 7; ++r) {
      // r is at most 5, so the day runs from 01 to 06 and later runs have later dates; standard
      // and extended time alternate.
      test_support::KeepSitting(
          folder, test_support::SittingOf(engine::SittingKind::kTesting,
                                          "2026-12-0" + std::to_string(r + 1) + "T10:00:00+01:00",
                                          answers, r % 2 ? "x1.5" : "standard", 45));
    }
    students.push_back(ReadStudent({folder, name, true}));
    ApplySittings(students.back(), false);
  }
  const ClassFigures figures = ComputeClassFigures(students);
  std::ostringstream page;
  WriteHtmlPage(page, students, figures, 1'800'000'000, {{45, "The last Verbal question"}});
  const std::string html = page.str();
  const std::string path = folders.root() + "/class.html";
  std::ofstream(path, std::ios::binary) << html;

  const std::string profile = folders.root() + "/profile";
  const std::string pdf = folders.root() + "/class.pdf";
  fs::create_directory(profile);
  // Without --no-pdf-header-footer the browser would print its own lines at the top and bottom of
  // each sheet, and the checks on first and last lines would meet those.
  std::vector<std::string> argv{chromium,
                                "--headless",
                                "--disable-gpu",
                                "--no-first-run",
                                "--disable-background-networking",
                                "--disable-component-update",
                                "--disable-sync",
                                "--disable-dev-shm-usage",
                                "--user-data-dir=" + profile,
                                "--no-pdf-header-footer",
                                "--print-to-pdf=" + pdf,
                                "file://" + path};
  if (::geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
  const CommandResult print = RunCommand(
      argv, {.env = {{"HOME", profile}, {"XDG_CONFIG_HOME", profile}, {"XDG_CACHE_HOME", profile}},
             .time_limit = std::chrono::seconds(120)});
  ASSERT_TRUE(print.finished) << print.err;
  ASSERT_EQ(print.status, 0) << print.err;
  // -layout keeps the cells of a row on one line, and the last - sends the text to standard
  // output, where each page ends with a form feed.
  const CommandResult text =
      RunCommand({pdftotext, "-layout", pdf, "-"}, {.time_limit = std::chrono::seconds(60)});
  ASSERT_EQ(text.status, 0) << text.err;

  std::vector<std::vector<std::string>> pages;
  std::istringstream all(text.out);
  // Splits at the form feeds. Blank lines and sheets without text are dropped, so every entry of
  // pages has a front() and a back(); p + 1 therefore counts sheets with text.
  for (std::string sheet; std::getline(all, sheet, '\f');) {
    std::vector<std::string> lines;
    std::istringstream in(sheet);
    for (std::string line; std::getline(in, line);)
      if (!Trimmed(line).empty()) lines.push_back(Trimmed(line));
    if (!lines.empty()) pages.push_back(lines);
  }
  // The summary, then a sheet for each of the thirty students at least.
  ASSERT_GT(pages.size(), 31u);
  // The lambda does not check p, so the assertion on the number of pages also guards the use of
  // pages[0]. Its least count, 32, is the summary, the class-wide part on a sheet of its own and
  // thirty students.
  const auto on_page = [&](std::size_t p, const std::string& wanted) {
    return std::any_of(pages[p].begin(), pages[p].end(),
                       [&](const std::string& l) { return l.find(wanted) != std::string::npos; });
  };
  EXPECT_TRUE(on_page(0, "Class report"));
  EXPECT_TRUE(on_page(0, "Scaled scores of the class"));

  const std::vector<std::string> headings = HeadingTexts(html);
  // An empty list would let the loop over the sheets pass without checking anything.
  ASSERT_GT(headings.size(), 30u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(std::find(headings.begin(), headings.end(), pages[p].back()), headings.end())
        << "page " << p + 1 << " ends with the heading " << pages[p].back();
  }
  // These students have no full name, so the heading is the account name alone and must equal the
  // first line of a sheet. A row of the students' table holds more than the name and does not
  // match.
  for (int i = 0; i < 30; ++i) {
    const std::string name = "student" + std::to_string(10 + i);
    EXPECT_TRUE(
        std::any_of(pages.begin(), pages.end(),
                    [&](const std::vector<std::string>& lines) { return lines.front() == name; }))
        << name << " does not start a sheet";
  }
}

}  // namespace
}  // namespace course_report
