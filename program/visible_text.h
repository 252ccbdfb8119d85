#pragma once

#include <string>
#include <string_view>

namespace program {

// Text from a file or a file name made safe to show on a terminal: control characters (C0,
// DEL, C1) and bytes that are no valid UTF-8 become \xNN, so that nothing quoted can move the
// cursor, set a title or reach the clipboard. Everything else is kept as it is.
std::string WithVisibleControls(std::string_view text);

}  // namespace program
