#include "velka/velka_program.h"

#include "console/colors.h"
#include "velka/velka_settings.h"

namespace velka {

VelkaProgram::VelkaProgram(program::Frame& frame) : TestProgram(frame, VelkaSettings()) {}

// The screen is left as the program found it until the first guide page is drawn.
void VelkaProgram::Run() {
  auto& c = frame().console();
  c.SetColor(console::kNormal);
  engine().files().ReadAnswers();
  loop().StartTestingRun();
}

}  // namespace velka
