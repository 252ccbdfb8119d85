// Any bytes as an answers file, read by the start screen of both test programs and by the
// loader of each analysis section. A read ends with answers or in the error trap, and answers
// that were read come back the same from the file the test program writes of them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/answers_loader.h"
#include "analysis/sections/sections.h"
#include "engine/testing/engine_harness.h"
#include "velka/velka_settings.h"
#include "velkb/velkb_settings.h"

namespace {

using program::RunOutcome;

// An item never holds what ends it, nor the blanks skipped before it.
void CheckItem(const std::string& item) {
  if (item.find_first_of(",\n") != std::string::npos) std::abort();
  if (!item.empty() && item.front() == ' ') std::abort();
}

// What a run may end in: its body done, or the error trap waiting for a key.
void CheckOutcome(const RunOutcome& outcome) {
  const bool done = outcome.kind == RunOutcome::Kind::kEnded && outcome.status == 0;
  if (!done && outcome.kind != RunOutcome::Kind::kWaiting) std::abort();
}

void ReadAndWriteBack(const engine::TestSettings& settings, const std::string& bytes) {
  engine::test_support::EngineHarness harness;
  harness.WriteFile(settings.answers_file(), bytes);
  std::vector<std::string> written;
  bool read = false;
  CheckOutcome(harness.Run(settings, [&](engine::TestEngine& engine) {
    engine.files().ReadAnswers();
    read = true;
    for (int q = settings.first_question; q <= settings.last_question; ++q) {
      CheckItem(engine.state().answers.current(q));
      written.push_back(engine.state().answers.AnswerToWrite(q));
    }
    engine.files().WriteAnswers();
  }));
  if (!read) return;
  engine::test_support::EngineHarness again;
  again.WriteFile(settings.answers_file(), harness.ReadFile(settings.answers_file()));
  CheckOutcome(again.Run(settings, [&](engine::TestEngine& engine) {
    engine.files().ReadAnswers();
    for (int q = settings.first_question; q <= settings.last_question; ++q) {
      if (engine.state().answers.current(q) != written[settings.index(q)]) std::abort();
    }
  }));
}

void LoadSection(const analysis::SectionData& section, const std::string& bytes) {
  program::test_support::ProgramHarness harness;
  harness.WriteFile(analysis::kAnswersFile, bytes);
  CheckOutcome(harness.RunBody(program::FrameSettings::Analysis(), [&](program::Frame& frame) {
    const std::vector<std::string> answers = analysis::LoadSectionAnswers(frame.files(), section);
    if (static_cast<int>(answers.size()) != section.question_count()) std::abort();
    for (const std::string& answer : answers) CheckItem(answer);
  }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadAndWriteBack(velkb::VelkbSettings(), bytes);
  ReadAndWriteBack(velka::VelkaSettings(), bytes);
  for (const course::Section& section : course::kSections) {
    LoadSection(analysis::sections::DataSetOf(section), bytes);
  }
  return 0;
}
