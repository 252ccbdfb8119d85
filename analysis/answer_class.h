#pragma once

#include <string_view>

namespace analysis {

enum class AnswerClass { kRight, kSkipped, kWrong };

// Compares the whole recorded text, case included: "d" for the key "D" is wrong, and so are an
// empty text, "p" and any longer text.
AnswerClass Classify(std::string_view answer, char key_letter);

}  // namespace analysis
