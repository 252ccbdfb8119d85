#include "tools/course_report/answer_texts.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace course_report {
namespace {

// Marks an answer whose text is kept beside; a lone NUL is kept beside too.
constexpr char kElsewhere = '\0';

// Every one-byte text, for handing out answers by reference.
const std::array<std::string, 256>& OneByteTexts() {
  static const std::array<std::string, 256> texts = [] {
    std::array<std::string, 256> made;
    for (int c = 0; c < 256; ++c) made[static_cast<std::size_t>(c)] = std::string(1, char(c));
    return made;
  }();
  return texts;
}

}  // namespace

AnswerTexts::AnswerTexts(const std::vector<std::string>& texts) {
  reserve(texts.size());
  for (const std::string& text : texts) push_back(text);
}

AnswerTexts::AnswerTexts(std::initializer_list<std::string_view> texts) {
  reserve(texts.size());
  for (const std::string_view text : texts) push_back(text);
}

const std::string& AnswerTexts::operator[](std::size_t i) const {
  const char byte = bytes_[i];
  if (byte != kElsewhere) return OneByteTexts()[static_cast<unsigned char>(byte)];
  const auto found = std::lower_bound(others_.begin(), others_.end(), i,
                                      [](const std::pair<std::uint32_t, std::string>& other,
                                         std::size_t at) { return other.first < at; });
  return found->second;
}

const std::string& AnswerTexts::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("AnswerTexts::at");
  return (*this)[i];
}

std::size_t AnswerTexts::Count(char code) const {
  return static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), code));
}

void AnswerTexts::push_back(std::string_view text) {
  if (text.size() == 1 && text[0] != kElsewhere) {
    bytes_.push_back(text[0]);
    return;
  }
  others_.emplace_back(static_cast<std::uint32_t>(bytes_.size()), std::string(text));
  bytes_.push_back(kElsewhere);
}

void AnswerTexts::clear() {
  bytes_.clear();
  others_.clear();
}

AnswerTexts::operator std::vector<std::string>() const {
  // Made to size: the iterators give one text at a time, which a vector would grow by.
  std::vector<std::string> texts;
  texts.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) texts.push_back((*this)[i]);
  return texts;
}

bool AnswerTexts::operator==(const AnswerTexts& other) const {
  return bytes_ == other.bytes_ && others_ == other.others_;
}

}  // namespace course_report
