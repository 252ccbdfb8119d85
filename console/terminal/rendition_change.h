#pragma once

#include <optional>
#include <string>

#include "console/terminal/color_mapping.h"
#include "console/terminal/terminal_capabilities.h"

namespace console::terminal {

// What turns the terminal's rendition from `now` (unknown when empty) into `wanted`. Everything
// is reset only when something must go off, as there is no portable way to end one attribute;
// else only what differs is sent. Nothing at all when they are the same.
std::string RenditionChange(const TerminalCapabilities& caps,
                            const std::optional<TerminalStyle>& now, const TerminalStyle& wanted);

}  // namespace console::terminal
