#include "velkb/accommodations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkb {
namespace {

using engine::TestTime;
using engine::TestTimeText;

std::string Described(const Accommodations& a) {
  std::string text;
  for (const AccommodationLine& l : a.lines) {
    text += std::to_string(l.line) + ":" + (l.group ? "@" : "") + l.name + "=" +
            TestTimeText(l.time) + " ";
  }
  for (const AccommodationProblem& p : a.problems) text += std::to_string(p.line) + ":! ";
  if (!text.empty()) text.pop_back();
  return text;
}

TEST(AccommodationsTest, ParsesNamesTimesAndComments) {
  const struct {
    const char* text;
    const char* parsed;  // line:name=time for each line that counts, line:! for each problem
  } cases[] = {
      {"", ""},
      {"# nobody yet\n\n   \t\n", ""},
      {"jsmith 1.5\n", "1:jsmith=x1.5"},
      {"jsmith\t1.5   # support plan 2026\n@support 2\nakim untimed",
       "1:jsmith=x1.5 2:@support=x2 3:akim=untimed"},
      {"a.b_c-d 1.25\r\nmachine$ 4\r\n", "1:a.b_c-d=x1.25 2:machine$=x4"},
      {"x 1\ny 1.0\nz 01.50\n", "1:x=x1 2:y=x1 3:z=x1.5"},
      // Factors out of range or written otherwise.
      {"x 0.9\ny 4.01\nz 10\nw 1.333\nv .5\nu 1.\nt 1,5\ns x1.5\nr Untimed\n",
       "1:! 2:! 3:! 4:! 5:! 6:! 7:! 8:! 9:!"},
      // Names that are no account or group name.
      {"@ 2\n-rf 2\n@@x 2\na/b 2\nb\x01 2\n\xc3\xa9 2\n", "1:! 2:! 3:! 4:! 5:! 6:!"},
      {"lone\nthree fields here\n", "1:! 2:!"},
      // The first line naming an account or group counts; a group and an account may share a
      // name.
      {"kim 2\nkim 1.5\n@kim 3\n@kim 1.5\n", "1:kim=x2 3:@kim=x3 2:! 4:!"},
      {"ok 2\nbad\nalso 3\n", "1:ok=x2 3:also=x3 2:!"},
      // A "#" anywhere starts a comment.
      {"kim 2#double\n#kim 3\n", "1:kim=x2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Described(ParseAccommodations(c.text)), c.parsed) << c.text;
  }
}

TEST(AccommodationsTest, ProblemsSayWhatToWrite) {
  const Accommodations a = ParseAccommodations("kim\nlee 5\nmo 1.5x\n@ 2\nkim 2\nkim 3\n");
  const std::vector<std::string> wanted = {
      "a name without a time", "the factor is not from 1 to 4", "not a time; write a factor",
      "not an account or group name", "the account is named on line 5 already"};
  ASSERT_EQ(a.problems.size(), wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_EQ(a.problems[i].text.rfind(wanted[i], 0), 0u) << a.problems[i].text;
  }
}

TEST(AccommodationsTest, TheAccountsOwnLineWinsThenTheMostGenerousGroup) {
  const Accommodations a =
      ParseAccommodations("@support 2\n@reading 1.5\n@exams untimed\nkim 1.25\n@all 1.1\n");
  const struct {
    AccountGroups student;
    std::optional<TestTime> time;
  } cases[] = {
      {{"lee", {"students"}}, std::nullopt},
      {{"lee", {"students", "reading"}}, TestTime::Scaled(150)},
      {{"lee", {"reading", "support"}}, TestTime::Scaled(200)},
      {{"lee", {"support", "reading"}}, TestTime::Scaled(200)},
      {{"lee", {"all", "exams", "support"}}, TestTime::Untimed()},
      // Less than the groups give, but the school named this account.
      {{"kim", {"support", "exams"}}, TestTime::Scaled(125)},
      // A group's name is no account's name.
      {{"support", {}}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GrantedTime(a, c.student), c.time) << c.student.account;
  }
}

}  // namespace
}  // namespace velkb
