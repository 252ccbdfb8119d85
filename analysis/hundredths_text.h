#pragma once

#include <string>

#include "analysis/section_data.h"

namespace analysis {

// A figure kept in hundredths as a decimal text without trailing zeros: 60750 is "607.5",
// -16875 is "-168.75", -200 is "-2".
std::string HundredthsText(Hundredths value);

}  // namespace analysis
