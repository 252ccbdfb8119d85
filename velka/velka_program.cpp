#include "velka/velka_program.h"

#include "console/colors.h"
#include "velka/velka_settings.h"

namespace velka {

VelkaProgram::VelkaProgram(program::Frame& frame)
    : frame_(frame),
      engine_(frame, VelkaSettings()),
      hooks_(frame, engine_.settings(), engine_.state(), engine_.files(), engine_.explanations()),
      loop_(frame, engine_.settings(), engine_.state(), engine_.files(), engine_.explanations(),
            engine_.screen(), engine_.timers(), engine_.keys(), hooks_) {}

// The screen is left as the program found it until the first guide page is drawn.
void VelkaProgram::Run() {
  auto& c = frame_.console();
  c.SetColor(console::kNormal);
  engine_.files().read_answers();
  loop_.start_testing_run();
}

void VelkaProgram::SaveOnHangUp() {
  if (engine_.state().run_started) engine_.files().write_answers_without_trap();
}

}  // namespace velka
