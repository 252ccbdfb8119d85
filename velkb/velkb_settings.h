#pragma once

#include "engine/test_settings.h"

namespace velkb {

// The diagnostic test: 100 questions in three sections, timed at 60 minutes in Testing Mode.
engine::TestSettings VelkbSettings();

}  // namespace velkb
