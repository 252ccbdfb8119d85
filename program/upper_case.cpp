/*
 * Upper-cases a text byte by byte in the by-value parameter, so the caller's string stays
 * unchanged.
 */
#include "program/upper_case.h"

#include <algorithm>
#include <cctype>

namespace program {

std::string UpperCase(std::string text) {
  // toupper is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace program
