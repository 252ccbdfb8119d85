#include "marso/section_menu.h"
#include "program/settings.h"
#include "program/terminal_main.h"

int main() {
  return program::RunOnTerminal(program::FrameSettings::Menu(), marso::MakeSectionMenu);
}
