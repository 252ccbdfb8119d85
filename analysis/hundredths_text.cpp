#include "analysis/hundredths_text.h"

namespace analysis {

std::string HundredthsText(Hundredths value) {
  const Hundredths magnitude = value < 0 ? -value : value;
  std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 100);
  const Hundredths fraction = magnitude % 100;
  if (fraction != 0) {
    text += '.' + std::to_string(fraction / 10);
    if (fraction % 10 != 0) text += std::to_string(fraction % 10);
  }
  return text;
}

}  // namespace analysis
