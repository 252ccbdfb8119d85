#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace course_report {

// The answers of one section, one text a question, used as a std::vector<std::string> is, but
// small: nearly every answer is one letter or sign, held as one byte (a std::string would take
// 32), and any other text (empty, longer, or a NUL) is kept beside. Ten thousand students
// then take a tenth of the memory.
class AnswerTexts {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;

    const_iterator(const AnswerTexts* texts, std::size_t at) : texts_(texts), at_(at) {}
    const std::string& operator*() const { return (*texts_)[at_]; }
    const std::string* operator->() const { return &(*texts_)[at_]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }
    bool operator!=(const const_iterator& other) const { return at_ != other.at_; }

   private:
    const AnswerTexts* texts_;
    std::size_t at_;
  };

  AnswerTexts() = default;
  // As a vector of texts is taken (the answers of a record, of a test's fixture).
  AnswerTexts(const std::vector<std::string>& texts);  // NOLINT: converts as the vector did
  AnswerTexts(std::initializer_list<std::string_view> texts);

  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const std::string& operator[](std::size_t i) const;
  const std::string& at(std::size_t i) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // How many answers are the one-letter text `code` (not a NUL).
  std::size_t Count(char code) const;

  void push_back(std::string_view text);
  void reserve(std::size_t count) { bytes_.reserve(count); }
  void clear();

  // For the scoring rules, which take the answers as texts.
  operator std::vector<std::string>() const;  // NOLINT: used wherever the vector was

  bool operator==(const AnswerTexts& other) const;

 private:
  std::string bytes_;  // the answer's byte, or kElsewhere when its text is in others_
  std::vector<std::pair<std::uint32_t, std::string>> others_;  // by question, ascending
};

}  // namespace course_report
