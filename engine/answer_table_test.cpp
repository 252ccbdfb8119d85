/*
 * Checks the answer table alone, without an engine or files. The cases pin down the difference
 * between an empty answer and a dash: both are written as "-", but the empty one still counts as
 * an existing answer. They also show that clearing one kind of entry leaves another as it was.
 */
#include "engine/answer_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

AnswerTable TableOf(const std::vector<std::string>& current) {
  AnswerTable t(1, static_cast<int>(current.size()));
  // Questions count from 1 and the vector from 0, so question q takes element q - 1.
  for (int q = 1; q <= t.count(); ++q) t.set_current(q, current[static_cast<std::size_t>(q - 1)]);
  return t;
}

TEST(AnswerTableTest, AnswersExistUnlessEveryAnswerIsADash) {
  const struct {
    std::vector<std::string> current;
    bool exist;
  } cases[] = {
      {{"-", "-", "-"}, false}, {{"-", "-", "B"}, true}, {{"P", "-", "-"}, true},
      {{"-", "", "-"}, true},  // an empty line of the answers file counts as an answer
      {{"", "", ""}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TableOf(c.current).AnswersExist(), c.exist) << ::testing::PrintToString(c.current);
  }
  // The empty answer and the passed one must both turn into dashes, or AnswersExist would stay
  // true.
  AnswerTable erased = TableOf({"A", "", "P"});
  erased.Erase();
  EXPECT_FALSE(erased.AnswersExist());
}

TEST(AnswerTableTest, WrittenAnswerIsTheFirstAnswerElseTheCurrentOneElseADash) {
  const struct {
    std::string first, current, written;
  } cases[] = {
      {"C", "A", "C"}, {"", "B", "B"}, {"P", "D", "P"}, {"", "P", "P"},
      {"", "-", "-"},  {"", "", "-"},  // never answered and nothing on file: not answered
      {"E", "", "E"},
  };
  for (const auto& c : cases) {
    AnswerTable t(1, 1);
    t.set_first(1, c.first);
    t.set_current(1, c.current);
    EXPECT_EQ(t.AnswerToWrite(1), c.written) << c.first << "/" << c.current;
  }
}

TEST(AnswerTableTest, TriedMarksCoverAToPOnly) {
  // Numbering starts at 46, so these questions are entries 0 and 1, which a table that ignored
  // first_question would miss.
  AnswerTable t(46, 2);
  t.MarkTried(46, 'B');
  t.MarkTried(46, 'P');
  t.MarkTried(47, 'Q');  // past mark 16: no mark
  t.MarkTried(47, '@');  // mark 0: no mark
  EXPECT_TRUE(t.tried(46, 'B'));
  EXPECT_TRUE(t.tried(46, 'P'));
  EXPECT_FALSE(t.tried(46, 'A'));
  EXPECT_FALSE(t.tried(47, 'Q'));
  EXPECT_FALSE(t.tried(47, '@'));
  // 'b' is 98 and gives mark 34, above the limit of 16.
  EXPECT_FALSE(t.tried(46, 'b'));  // lower case is not a letter A to P
  t.ClearTried();
  EXPECT_FALSE(t.tried(46, 'B'));
  EXPECT_FALSE(t.tried(46, 'P'));
}

TEST(AnswerTableTest, ClearFirstAnswersKeepsCurrentAnswers) {
  AnswerTable t(1, 2);
  t.set_first(1, "C");
  t.set_current(1, "A");
  t.ClearFirstAnswers();
  EXPECT_EQ(t.first(1), "");
  EXPECT_EQ(t.current(1), "A");
  EXPECT_EQ(t.AnswerToWrite(1), "A");
}

}  // namespace
}  // namespace engine
