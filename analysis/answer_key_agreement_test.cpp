#include <gtest/gtest.h>

#include <string>

#include "analysis/sections/sections.h"
#include "velkb/velkb_settings.h"

namespace analysis {
namespace {

// Each analysis program keeps its own slice of the key; together they must be the test's key.
TEST(AnswerKeyAgreementTest, SectionSlicesMakeTheDiagnosticTestsKey) {
  const engine::TestSettings velkb = velkb::VelkbSettings();
  std::string slices;
  for (const course::Section& section : course::kSections) {
    slices += sections::DataSetOf(section).answer_key;
  }
  EXPECT_EQ(slices, velkb.answer_key);
}

}  // namespace
}  // namespace analysis
