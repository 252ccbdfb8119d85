#pragma once

#include "engine/test_settings.h"

namespace velka {

// The user's guide: eight example questions, one of each kind of the diagnostic test, taken
// first in Testing Mode and then again in Learning Mode.
engine::TestSettings VelkaSettings();

// The page of the closing file that the program draws itself, as its sample score table; the
// closing file must hold at least this many pages.
inline constexpr int kScoreExamplePage = 4;

}  // namespace velka
