#include "program/course_description.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program/testing/recording_launcher.h"

namespace course {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The build's list, which scripts/start builds and packaging installs, names each program of the
// description once, in its order.
TEST(CourseDescriptionTest, TheBuildsProgramListIsTheDescriptions) {
  const std::vector<std::string> built = Words(COURSE_PROGRAM_LIST);
  std::vector<std::string> described;
  for (const std::string_view name : Programs()) described.emplace_back(name);
  EXPECT_EQ(built, described);
  EXPECT_EQ(std::set<std::string>(described.begin(), described.end()).size(), described.size());
  // The test doubles install the same programs.
  EXPECT_EQ(program::RecordingLauncher::AllPrograms(),
            std::set<std::string>(described.begin(), described.end()));
}

TEST(CourseDescriptionTest, SectionSlicesCoverTheKeyAndSkillCodesInTurn) {
  std::string key;
  std::string codes;
  for (const Section& section : kSections) {
    EXPECT_EQ(SectionKey(section).size(), static_cast<std::size_t>(section.question_count()))
        << section.name;
    key += SectionKey(section);
    codes += SectionSkillCodes(section);
  }
  EXPECT_EQ(key, kAnswerKey);
  EXPECT_EQ(codes, kSkillCodes);
}

}  // namespace
}  // namespace course
