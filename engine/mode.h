#pragma once

namespace engine {

// Testing Mode is timed and records answers silently; Learning Mode tutors after every choice.
enum class Mode { kTesting, kLearning };

}  // namespace engine
