#include "tools/course_report/answer_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace course_report {
namespace {

TEST(AnswerTextsTest, EveryTextComesBackAsItWasKept) {
  // One-byte answers, and the texts kept beside them: empty, longer, a NUL, a lone blank.
  const std::vector<std::string> texts = {
      "A", "-", "P", "", "d", "E", " B and C", "-", "P", std::string(1, '\0'), " ", "AB"};
  const AnswerTexts kept(texts);
  ASSERT_EQ(kept.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(kept[i], texts[i]) << i;
  EXPECT_EQ(std::vector<std::string>(kept), texts);
  EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end()), texts);
  EXPECT_THROW(kept.at(texts.size()), std::out_of_range);
  // Only the one-letter texts count: "P" and "-" twice, none of " B and C" or "AB".
  EXPECT_EQ(kept.Count('P'), 2u);
  EXPECT_EQ(kept.Count('-'), 2u);
  EXPECT_EQ(kept.Count('B'), 0u);

  AnswerTexts built;
  for (const std::string& text : texts) built.push_back(text);
  EXPECT_TRUE(built == kept);
  built.clear();
  EXPECT_TRUE(built.empty());
  EXPECT_FALSE(built == kept);
  EXPECT_EQ(AnswerTexts({"A", "", "B"})[1], "");
}

}  // namespace
}  // namespace course_report
