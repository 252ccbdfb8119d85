/*
 * Turns the bytes of a PNG file into one RGB number per pixel. DecodePng walks the chunks once to
 * check the format and collect the compressed data, inflates it with a single zlib call, and then
 * undoes the row filters. Rows must be handled from top to bottom and bytes from left to right,
 * because the filters predict a byte from neighbours already decoded.
 */
#include "tools/course_report/testing/png_image.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace course_report::test_support {
namespace {

// Needs four bytes from `at` on. The cast keeps bytes of 0x80 and above from being sign-extended
// into the higher bits.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For 10, 20 and 12 the
// estimate is 18, at distances 8, 2 and 6, so the result is 20.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

}  // namespace

std::optional<PngImage> DecodePng(const std::string& bytes) {
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  PngImage image;
  int channels = 0;
  std::string compressed;
  // 12 bytes is the smallest chunk: length, type and checksum around no data.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = BigEndian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + length > bytes.size()) return std::nullopt;
    const std::size_t data = at + 8;
    if (type == "IHDR") {
      image.width = static_cast<int>(BigEndian(bytes, data));
      image.height = static_cast<int>(BigEndian(bytes, data + 4));
      const int depth = static_cast<unsigned char>(bytes[data + 8]);
      const int color = static_cast<unsigned char>(bytes[data + 9]);
      const int interlace = static_cast<unsigned char>(bytes[data + 12]);
      if (depth != 8 || interlace != 0 || (color != 2 && color != 6)) return std::nullopt;
      channels = color == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      // The data chunks together form one zlib stream, so they are joined before inflating.
      compressed.append(bytes, data, length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  // `channels` is still 0 when no header chunk was met.
  if (channels == 0 || image.width <= 0 || image.height <= 0) return std::nullopt;

  const std::size_t stride = static_cast<std::size_t>(image.width) * channels;
  // Each row has a filter byte in front: 10 RGB pixels take 31 bytes.
  std::vector<unsigned char> raw((stride + 1) * image.height);
  uLongf raw_size = raw.size();
  if (::uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()),
                   compressed.size()) != Z_OK ||
      raw_size != raw.size())
    return std::nullopt;

  // The first row has none above it, and the PNG format counts the missing one as zeros.
  std::vector<unsigned char> previous(stride, 0);
  std::vector<unsigned char> row(stride);
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* line = &raw[y * (stride + 1)];
    const int filter = line[0];
    for (std::size_t x = 0; x < stride; ++x) {
      const int left = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
      const int up = previous[x];
      const int up_left = x >= static_cast<std::size_t>(channels) ? previous[x - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          predicted = (left + up) / 2;
          break;
        case 4:
          predicted = Paeth(left, up, up_left);
          break;
        default:
          return std::nullopt;
      }
      // The sum wraps at 256, as the format requires: 250 + 10 gives 4.
      row[x] = static_cast<unsigned char>(line[1 + x] + predicted);
    }
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = &row[x * channels];
      image.pixels.push_back((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
    }
    previous.swap(row);
  }
  return image;
}

}  // namespace course_report::test_support
