#pragma once

#include "console/console.h"

namespace velka {

// A sample of the skill-area table that the score analysis shows for a section, drawn in place
// of one of the closing pages. Its figures are fixed text.
void ShowScoreExample(console::Console& console);

}  // namespace velka
