#include "analysis/analysis_program.h"
#include "analysis/sections/sections.h"
#include "program/terminal_main.h"

int main() {
  return program::RunOnTerminal(program::FrameSettings::Analysis(),
                                analysis::AnalysisProgramFactory(analysis::sections::Tswe()));
}
