#pragma once

#include "engine/question_loop.h"
#include "engine/test_engine.h"
#include "program/frame.h"
#include "program/run_program.h"
#include "velka/guide_run_hooks.h"

namespace velka {

// The user's guide: the eight example questions in one Testing pass and one Learning pass on
// the test engine, with guide pages on the way and closing pages at the end.
class VelkaProgram : public program::Program {
 public:
  explicit VelkaProgram(program::Frame& frame);

  void Run() override;
  // While a pass is on, the answers are kept as the quit prompt's yes would keep them.
  void SaveOnHangUp() override;

  engine::TestEngine& engine() { return engine_; }

 private:
  program::Frame& frame_;
  engine::TestEngine engine_;
  GuideRunHooks hooks_;
  engine::QuestionLoop loop_;
};

}  // namespace velka
