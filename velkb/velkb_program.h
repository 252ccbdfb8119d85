#pragma once

#include "engine/run_hooks.h"
#include "engine/test_program.h"
#include "program/frame.h"
#include "velkb/accommodations_file.h"
#include "velkb/entry_menus.h"

namespace velkb {

// The diagnostic test: its start-up, the entry menus and the question loop on the engine.
class VelkbProgram : public engine::TestProgram<engine::RunHooks> {
 public:
  // `write_records` stands in for the crash-safe writer of the sitting records in tests. The
  // student's time applies to Testing-Mode runs; without one, the standard time.
  explicit VelkbProgram(program::Frame& frame,
                        engine::SittingRecordFolder::Writer write_records = {},
                        const TimeOfThisStudent& time = {});

  void Run() override;

 private:
  EntryMenus menus_;
};

}  // namespace velkb
