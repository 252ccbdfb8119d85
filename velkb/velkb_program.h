#pragma once

#include "engine/question_loop.h"
#include "engine/run_hooks.h"
#include "engine/test_engine.h"
#include "program/frame.h"
#include "program/run_program.h"
#include "velkb/entry_menus.h"

namespace velkb {

// The diagnostic test: its start-up, the entry menus and the question loop on the engine.
class VelkbProgram : public program::Program {
 public:
  explicit VelkbProgram(program::Frame& frame);

  void Run() override;
  // While a test run is on, the answers are kept as the quit prompt's yes would keep them.
  void SaveOnHangUp() override;

  engine::TestEngine& engine() { return engine_; }

 private:
  program::Frame& frame_;
  engine::TestEngine engine_;
  engine::RunHooks hooks_;
  engine::QuestionLoop loop_;
  EntryMenus menus_;
};

}  // namespace velkb
