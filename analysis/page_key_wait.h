#pragma once

#include "console/key.h"
#include "program/frame.h"

namespace analysis {

// The key wait of the analysis screens: Caps Lock forced on before every poll, and a plain H
// turned away with a click, so that only the Up arrow key can mean Up. Any other key ends the
// wait in the normal colour.
console::KeyCode WaitPageKey(program::Frame& frame);

}  // namespace analysis
