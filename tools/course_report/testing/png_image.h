#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace course_report::test_support {

// A decoded PNG picture of 8-bit RGB or RGBA pixels, the alpha dropped.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
};

// The picture in the PNG bytes, or nothing when they are not a PNG file this can read.
std::optional<PngImage> DecodePng(const std::string& bytes);

}  // namespace course_report::test_support
