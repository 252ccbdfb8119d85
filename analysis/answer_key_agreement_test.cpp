#include <gtest/gtest.h>

#include "analysis/sections/sections.h"
#include "velkb/velkb_settings.h"

namespace analysis {
namespace {

// Each analysis program keeps its own slice of the key; together they must be the test's key.
TEST(AnswerKeyAgreementTest, SectionSlicesMakeTheDiagnosticTestsKey) {
  const engine::TestSettings velkb = velkb::VelkbSettings();
  EXPECT_EQ(
      sections::Verbal().answer_key + sections::Math().answer_key + sections::Tswe().answer_key,
      velkb.answer_key);
}

}  // namespace
}  // namespace analysis
