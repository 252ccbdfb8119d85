// Any bytes as an explanation file of the diagnostic test and as the guide's closing pages:
// the pages are read and drawn, the guide's paged forth to the end with the score example among
// them. A read ends with at most the screens the program holds, or in the error trap.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/key.h"
#include "engine/testing/engine_harness.h"
#include "velka/guide_pages.h"
#include "velka/velka_settings.h"
#include "velkb/velkb_settings.h"

namespace {

using program::RunOutcome;

// Done, ended by the error trap after a key, or waiting for one.
void CheckOutcome(const RunOutcome& outcome) {
  if (outcome.kind != RunOutcome::Kind::kEnded && outcome.kind != RunOutcome::Kind::kWaiting) {
    std::abort();
  }
}

void ReadAndDrawExplanation(const std::string& bytes) {
  const engine::TestSettings settings = velkb::VelkbSettings();
  const int file = settings.explanation_file.front();
  engine::test_support::EngineHarness harness;
  harness.WriteFile("MESS" + settings.module_code + std::to_string(file), bytes);
  CheckOutcome(harness.Run(settings, [&](engine::TestEngine& engine) {
    const auto pages = engine.explanations().ReadPages(file, settings.max_explanation_screens);
    if (static_cast<int>(pages.size()) > settings.max_explanation_screens) std::abort();
    for (const engine::ExplanationPage& page : pages) engine.explanations().DrawPage(page);
  }));
}

void PageThroughClosingPages(const std::string& bytes, int backs) {
  const engine::TestSettings settings = velka::VelkaSettings();
  engine::test_support::EngineHarness harness;
  harness.WriteFile("MESS" + settings.module_code + std::to_string(settings.closing_file), bytes);
  for (int i = 0; i < backs; ++i) harness.keys.Press(console::key::kUp);
  for (int i = 0; i <= settings.max_explanation_screens + backs; ++i) {
    harness.keys.Press(console::key::kEnterKey);
  }
  CheckOutcome(harness.Run(
      settings,
      [](engine::TestEngine& engine) {
        velka::GuidePages(engine.console(), engine.idioms(), engine.settings(), engine.state(),
                          engine.explanations())
            .ShowClosingPages();
      },
      program::ContinueForm::kPadded));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int backs = input.ConsumeIntegralInRange(0, 3);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  ReadAndDrawExplanation(bytes);
  PageThroughClosingPages(bytes, backs);
  return 0;
}
