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

std::string FoundInPath(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::string path = std::string(dir) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::uint32_t Rgb(std::string_view hex) {
  return static_cast<std::uint32_t>(std::stoul(std::string(hex.substr(1)), nullptr, 16));
}

// A class of five with scores across the range, one name that needs escaping and one student
// without a file; the page is written to a file.
class HtmlReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    WriteHtmlPage(page, students_, ComputeClassFigures(students_), 1'800'000'000);
    html_ = page.str();
    path_ = folders_.root() + "/report.html";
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
  EXPECT_NE(html_.find("Bo &lt;b&gt;&amp;amp;&lt;/b&gt; &quot;B&quot;"), std::string::npos);
  EXPECT_EQ(html_.find("<b>"), std::string::npos);
  EXPECT_EQ(html_.rfind("<!DOCTYPE html>\n", 0), 0u);
}

TEST_F(HtmlReportTest, PageRefersToNothingOutsideItselfAndRunsNoScript) {
  const char* forbidden[] = {"<script", "<link", "<img", "<iframe", "<object", "<embed",
                             "src=",    "href=", "url(", "@import", "://"};
  for (const char* text : forbidden) EXPECT_EQ(html_.find(text), std::string::npos) << text;
  EXPECT_FALSE(std::regex_search(html_, std::regex(R"(\son[a-z]+\s*=)", std::regex::icase)));
  // The pictures are inline: three histograms and three skill-area charts.
  int pictures = 0;
  for (std::size_t at = 0; (at = html_.find("<svg", at)) != std::string::npos; ++at) ++pictures;
  EXPECT_EQ(pictures, 2 * kSectionCount);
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
  const CommandResult run = RunCommand(
      argv, {.env = {{"HOME", profile}, {"XDG_CONFIG_HOME", profile}, {"XDG_CACHE_HOME", profile}},
             .time_limit = std::chrono::seconds(120)});
  ASSERT_TRUE(run.finished) << run.err;
  ASSERT_EQ(run.status, 0) << run.err;

  const std::optional<test_support::PngImage> image = test_support::DecodePng(FileBytes(shot));
  ASSERT_TRUE(image.has_value()) << "no PNG screenshot";
  EXPECT_EQ(image->width, 1100);
  EXPECT_EQ(image->height, 2400);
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
