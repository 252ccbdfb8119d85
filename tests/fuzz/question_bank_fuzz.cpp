// Any bytes as a question bank file of the diagnostic test: its group is read and each of its
// questions drawn as both modes show it. A read ends with the group in memory or in the error
// trap, and nothing drawn leaves the screen.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/testing/engine_harness.h"
#include "velkb/velkb_settings.h"

namespace {

using program::RunOutcome;

void DrawEveryQuestion(engine::TestEngine& engine, int group) {
  const engine::TestSettings& s = engine.settings();
  engine::TestState& state = engine.state();
  for (int position = 1; position <= s.group_size; ++position) {
    const int question = s.first_question + group * s.group_size + position - 1;
    if (question > s.last_question) break;
    state.current_question = question;
    for (const engine::Mode mode : {engine::Mode::kTesting, engine::Mode::kLearning}) {
      state.mode = mode;
      engine.screen().ShowSectionHeader();
      engine.screen().ShowQuestionNumber();
      engine.screen().ShowQuestion();
      for (int line = 7; line <= engine::record::kLines; ++line) {
        engine.screen().ShowTextBlock(line, 9);
      }
      engine.screen().ShowKeyLegend();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const engine::TestSettings settings = velkb::VelkbSettings();
  const int groups = (settings.last_question - settings.first_question) / settings.group_size + 1;
  const int group = input.ConsumeIntegralInRange(0, groups - 1);
  const char answer = input.ConsumeIntegralInRange<char>('A', 'P');
  engine::test_support::EngineHarness harness;
  harness.WriteFile(settings.bank_prefix + std::to_string(group),
                    input.ConsumeRemainingBytesAsString());
  const RunOutcome outcome = harness.Run(settings, [&](engine::TestEngine& engine) {
    const int first = settings.first_question + group * settings.group_size;
    for (int q = first; q < first + settings.group_size && q <= settings.last_question; ++q) {
      engine.state().answers.set_current(q, std::string(1, answer));
      engine.state().answers.MarkTried(q, answer);
    }
    engine.files().LoadQuestionGroup(first);
    if (engine.state().bank.valid()) DrawEveryQuestion(engine, group);
  });
  const bool done = outcome.kind == RunOutcome::Kind::kEnded && outcome.status == 0;
  if (!done && outcome.kind != RunOutcome::Kind::kWaiting) std::abort();
  return 0;
}
