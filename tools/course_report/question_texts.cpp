/*
 * Finds the course folder and reads question stems from its bank files. FirstLinesOfQuestions
 * sorts the wanted questions into groups, reads each group's file once, picks each stem by its
 * computed line, then squeezes blanks and converts the result to UTF-8. A file that fails costs
 * only its own group's questions.
 */
#include "tools/course_report/question_texts.h"

#include <set>

#include "console/terminal/cp437_glyphs.h"
#include "console/utf8.h"
#include "engine/question_bank.h"
#include "engine/test_rules.h"
#include "launcher/installation.h"
#include "program/directory_file_system.h"
#include "program/program_error.h"
#include "tools/course_report/report_text.h"
#include "velkb/velkb_settings.h"

namespace course_report {
namespace {

std::string FromCp437(const std::string& text) {
  std::string utf8;
  // The cast matters where char is signed: byte 0xFD would otherwise reach the table as a negative
  // number.
  for (const char c : text)
    utf8 += console::Utf8(console::terminal::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return utf8;
}

}  // namespace

std::string CourseFolderForTexts(const std::string& given) {
  if (!given.empty()) return given;
  const auto installation = launcher::FindInstallation(launcher::OwnFolder());
  return installation ? installation->course : "";
}

std::map<int, std::string> FirstLinesOfQuestions(const std::string& course_folder,
                                                 const std::vector<int>& questions,
                                                 std::string& problem) {
  std::map<int, std::string> lines;
  if (course_folder.empty()) {
    problem = "no course files found (give --course DIR)";
    return lines;
  }
  const engine::TestSettings settings = velkb::VelkbSettings();
  std::set<int> groups;
  // A set, so that several questions of one group open its file only once.
  for (const int question : questions) groups.insert(engine::GroupOf(settings, question));
  program::DirectoryFileSystem course(course_folder);
  for (const int group : groups) {
    const std::string name = engine::BankFileName(settings, group);
    std::vector<std::string> group_lines;
    try {
      auto file = course.OpenForReading(name);
      while (!file->AtEnd() &&
             group_lines.size() <
                 static_cast<std::size_t>(settings.group_size * engine::record::kLines))
        group_lines.push_back(file->ReadLine());
    } catch (const program::ProgramError& e) {
      // Only the first problem is kept, including one the caller passed in. Lines read before the
      // failure are dropped with the group.
      if (problem.empty())
        problem = ShownText(course_folder) + "/" + name + ": cannot be read (error " +
                  std::to_string(e.number) + ")";
      continue;
    }
    for (const int question : questions) {
      if (engine::GroupOf(settings, question) != group) continue;
      // Positions and record lines both count from 1, the vector from 0. The question at position
      // 1 has its stem at index kStem - 1, and each later position adds kLines.
      const std::size_t line =
          static_cast<std::size_t>(engine::PositionInGroup(settings, question) - 1) *
              engine::record::kLines +
          engine::record::kStem - 1;
      // A file that ends early leaves its later questions out without setting a problem.
      if (line >= group_lines.size()) continue;
      // The line is laid out for the screen in rows of blanks-padded text: one blank stands for
      // each run of them.
      std::string text;
      // Leading blanks are dropped because text is still empty, and a run keeps its first blank: "
      // a   b  " becomes "a b ", and the pop below removes the last one.
      for (const char c : group_lines[line]) {
        if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
      }
      if (!text.empty() && text.back() == ' ') text.pop_back();
      lines[question] = FromCp437(text);
    }
  }
  return lines;
}

}  // namespace course_report
