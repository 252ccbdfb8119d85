#include "engine/answer_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colors.h"
#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

namespace key = console::key;
using console::KeyCode;
using console::kHighlight;
using Kind = AnswerKey::Kind;
using test_support::EngineHarness;
using test_support::PracticeSettings;
using test_support::ShowForWait;

struct WaitOutcome {
  AnswerKey result;
  int clicks = 0;
  int question = 0;
  bool bank_valid = true;
};

// One wait at question `question` with these keys typed ahead.
WaitOutcome Wait(EngineHarness& h, Navigation navigation, const std::vector<KeyCode>& keys,
                 int question = 5, const TestSettings& settings = PracticeSettings()) {
  for (const KeyCode& k : keys) h.keys.Press(k);
  WaitOutcome out;
  h.Run(settings, [&](TestEngine& e) {
    ShowForWait(e, {.question = question});
    e.state().bank.set_valid(true);
    out.result = e.keys().WaitAnswerKey(navigation);
    out.question = e.state().current_question;
    out.bank_valid = e.state().bank.valid();
  });
  for (const console::Sound& s : h.keys.sounds()) out.clicks += s == console::Sound{200, 0.2};
  EXPECT_FALSE(h.keys.keys_left());
  return out;
}

KeyCode K(char c) {
  return key::Char(c);
}

TEST(AnswerKeysTest, WhatEachKeyGivesWithNavigationOffAndOn) {
  const struct {
    Navigation navigation;
    std::vector<KeyCode> keys;
    AnswerKey result;
    int clicks;
  } cases[] = {
      // The answer wait takes letters and Esc only.
      {Navigation::kOff, {K('b')}, AnswerKey::Letter('B'), 0},
      {Navigation::kOff, {K('P')}, AnswerKey::Letter('P'), 0},
      {Navigation::kOff, {K('p')}, AnswerKey::Letter('P'), 0},
      {Navigation::kOff, {key::kEscKey}, AnswerKey::Of(Kind::kEsc), 0},
      {Navigation::kOff, {key::kEnterKey, K('3'), K('a')}, AnswerKey::Letter('A'), 2},
      {Navigation::kOff,
       {key::kUp, key::kLeft, key::kRight, key::kDown, K('c')},
       AnswerKey::Letter('C'),
       4},
      {Navigation::kOff,
       {K('H'), K('K'), K('M'), K('f'), K(' '), K('E')},
       AnswerKey::Letter('E'),
       5},
      // The post-answer wait takes the navigation keys too.
      {Navigation::kOn, {key::kEnterKey}, AnswerKey::Of(Kind::kEnter), 0},
      {Navigation::kOn, {key::kUp}, AnswerKey::Of(Kind::kEndOfSection), 0},
      {Navigation::kOn, {key::kLeft}, AnswerKey::Of(Kind::kLeft), 0},
      {Navigation::kOn, {key::kRight}, AnswerKey::Of(Kind::kRight), 0},
      {Navigation::kOn, {key::kEscKey}, AnswerKey::Of(Kind::kEsc), 0},
      {Navigation::kOn, {K('d')}, AnswerKey::Letter('D'), 0},
      // The letters whose codes equal the arrows' scan codes never count as arrows.
      {Navigation::kOn,
       {K('H'), K('K'), K('M'), K('h'), key::kDown, key::kUnknown, K('A')},
       AnswerKey::Letter('A'),
       6},
  };
  for (const auto& c : cases) {
    EngineHarness h;
    const WaitOutcome out = Wait(h, c.navigation, c.keys);
    EXPECT_EQ(out.result, c.result) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(out.clicks, c.clicks) << ::testing::PrintToString(c.keys);
  }
}

TEST(AnswerKeysTest, TypedNumberGivesTheQuestionBeforeTheOneToGoTo) {
  // At question 5 of 12 unless told: the loop's advance by one then lands on the typed question.
  // The wait itself moves no question and leaves the bank alone.
  const struct {
    std::vector<KeyCode> keys;
    int question;            // the question the loop is to make current
    bool bank_valid;         // whether the loop keeps the bank: the question stays the current one
    const char* next_field;  // row 24 from column 76
    int clicks;
    int at = 5;  // the question whose post-answer wait it is
  } cases[] = {
      {{K('3'), key::kEnterKey}, 2, false, " 3  ", 0},
      {{K('1'), K('1')}, 10, false, " 11 ", 0},
      {{K('1'), K('2')}, 11, false, " 12 ", 0},
      {{K('0'), K('7')}, 6, false, " 7  ", 0},
      {{K('6'), key::kEnterKey}, 5, true, " 6  ", 0},   // the next question anyway: bank kept
      {{K('5'), key::kEnterKey}, 4, false, " 5  ", 0},  // its own number: entered again
      {{K('1'), K('3')}, 5, true, " 6  ", 0},           // beyond the last question: ignored
      {{K('0'), key::kEnterKey}, 5, true, " 6  ", 0},
      {{K('0'), K('0')}, 5, true, " 6  ", 0},
      {{K('1'), key::kEscKey, K('x'), key::kUp, key::kEnterKey}, 0, false, " 1  ", 3},
      {{K('9'), K('9')}, 12, true, " 13 ", 0, 12},  // at the last question: no wrapping to 1
  };
  for (const auto& c : cases) {
    EngineHarness h;
    const WaitOutcome out = Wait(h, Navigation::kOn, c.keys, c.at);
    const std::string keys = ::testing::PrintToString(c.keys);
    EXPECT_EQ(out.result.kind, AnswerKey::Kind::kDigit) << keys;
    EXPECT_EQ(out.result.letter, c.keys[0][0]) << keys;
    EXPECT_EQ(out.result.before_question, c.question) << keys;
    EXPECT_EQ(out.result.before_question == c.at, c.bank_valid) << keys;
    EXPECT_EQ(out.question, c.at) << keys;
    EXPECT_TRUE(out.bank_valid) << keys;
    EXPECT_EQ(h.Text(24, 76, 4), c.next_field) << keys;
    EXPECT_EQ(h.ColorAt(24, 79), kHighlight) << keys;  // the echo's blank stays
    EXPECT_EQ(out.clicks, c.clicks) << keys;
  }
}

TEST(AnswerKeysTest, FirstDigitEchoForms) {
  const struct {
    NumberEcho echo;
    const char* row24;  // columns 75 to 80 while the second key is awaited
    int first_echo_column;
  } cases[] = {
      {NumberEcho::kDigitAtColumn77, "##4  #", 77},
      {NumberEcho::kNumberItemAtColumn76, "# 4 ##", 76},
  };
  for (const auto& c : cases) {
    TestSettings s = PracticeSettings();
    s.number_echo = c.echo;
    EngineHarness h;
    h.keys.Type("4");
    h.Run(s, [](TestEngine& e) {
      e.console().Locate(24, 75);
      e.console().Print("######");
      ShowForWait(e, {.question = 5, .answer_pending = false});
      e.keys().WaitAnswerKey(Navigation::kOn);
    });
    EXPECT_EQ(h.Text(24, 75, 6), c.row24);
    EXPECT_EQ(h.ColorAt(24, c.first_echo_column), kHighlight);
    EXPECT_EQ(h.ColorAt(24, c.first_echo_column + 2), kHighlight);
  }
}

TEST(AnswerKeysTest, NumberEntryStandsTheTimersStill) {
  EngineHarness h;
  h.keys.set_time_of_day(10, 0, 0);
  h.keys.PressAt(5.0, K('3'));
  h.keys.PressAt(9.0, key::kEnterKey);
  h.Run(PracticeSettings(), [](TestEngine& e) {
    ShowForWait(e, {.question = 5});
    e.keys().WaitAnswerKey(Navigation::kOn);
  });
  EXPECT_EQ(h.Text(2, 68, 8), "10:00:05");
}

}  // namespace
}  // namespace engine
