#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/terminal/key_sequences.h"

namespace console::terminal {
namespace {

constexpr double kDelay = 0.010;

struct Arrival {
  double at;
  std::string bytes;
};

struct DecoderCase {
  const char* name;
  std::vector<Arrival> arrivals;
  double look_at;  // when all keys are taken
  std::vector<KeyCode> expected;
};

std::string Show(const std::vector<KeyCode>& keys) {
  std::string text;
  for (const KeyCode& k : keys) {
    text += "[";
    for (const char c : k) text += std::to_string(static_cast<unsigned char>(c)) + " ";
    text += "]";
  }
  return text;
}

KeyCode S(std::uint8_t scan) {
  return key::Special(scan);
}
KeyCode C(char c) {
  return key::Char(c);
}

const std::vector<DecoderCase> kCases = {
    {"letter H is a letter, not Up", {{0, "H"}}, 0, {C('H')}},
    {"letters K and M likewise", {{0, "KM"}}, 0, {C('K'), C('M')}},
    {"CSI Up", {{0, "\x1b[A"}}, 0, {S(key::kScanUp)}},
    {"SS3 Up", {{0, "\x1bOA"}}, 0, {S(key::kScanUp)}},
    {"CSI and SS3 Left and Right",
     {{0, "\x1b[D\x1bOC\x1bOD\x1b[C"}},
     0,
     {S(key::kScanLeft), S(key::kScanRight), S(key::kScanLeft), S(key::kScanRight)}},
    {"Down in both forms", {{0, "\x1b[B\x1bOB"}}, 0, {S(key::kScanDown), S(key::kScanDown)}},
    {"Alt+Y is one unknown key", {{0, "\x1by"}}, 0, {key::kUnknown}},
    {"Alt+Y then y", {{0, "\x1bYy"}}, 0, {key::kUnknown, C('y')}},
    {"Esc Esc within the delay", {{0, "\x1b\x1b"}}, 1, {key::kUnknown}},
    {"three Esc: Alt+Esc, then Esc after the delay",
     {{0, "\x1b\x1b\x1b"}},
     kDelay,
     {key::kUnknown, key::kEscKey}},
    {"a CSI longer than any key is cut at the bound",
     {{0, "\x1b[" + std::string(KeyDecoder::kMaxSequenceLength - 2, '1') + "5~"}},
     0,
     {key::kUnknown, C('5'), C('~')}},
    {"Alt with a cursor key", {{0, "\x1b\x1b[A"}}, 0, {key::kUnknown}},
    {"unknown CSI swallowed whole", {{0, "\x1b[1;5Ax"}}, 0, {key::kUnknown, C('x')}},
    {"unknown CSI with many parameters", {{0, "\x1b[200;3;9~q"}}, 0, {key::kUnknown, C('q')}},
    {"unknown SS3", {{0, "\x1bOzq"}}, 0, {key::kUnknown, C('q')}},
    {"CSI cut short by Enter", {{0, "\x1b[12\r"}}, 0, {key::kUnknown, key::kEnterKey}},
    {"incomplete CSI settles as one key", {{0, "\x1b[1;"}}, 1, {key::kUnknown}},
    {"incomplete CSI waits before the delay", {{0, "\x1b[1;"}}, kDelay / 2, {}},
    {"Esc alone after the delay", {{0, "\x1b"}}, kDelay, {key::kEscKey}},
    {"Esc alone, delay not yet passed", {{0, "\x1b"}}, kDelay / 2, {}},
    {"sequence split within the delay",
     {{0, "\x1b"}, {kDelay / 2, "[A"}},
     kDelay / 2,
     {S(key::kScanUp)}},
    {"Esc then a key after the delay",
     {{0, "\x1b"}, {2 * kDelay, "y"}},
     2 * kDelay,
     {key::kEscKey, C('y')}},
    {"Esc then a key within the delay", {{0, "\x1b"}, {kDelay / 2, "y"}}, kDelay, {key::kUnknown}},
    {"CR is Enter", {{0, "\r"}}, 0, {key::kEnterKey}},
    {"CR LF at once is one Enter", {{0, "\r\n"}}, 0, {key::kEnterKey}},
    {"CR LF split within the delay", {{0, "\r"}, {kDelay / 2, "\n"}}, kDelay, {key::kEnterKey}},
    {"LF long after CR is Ctrl-J",
     {{0, "\r"}, {2 * kDelay, "\n"}},
     2 * kDelay,
     {key::kEnterKey, C('\n')}},
    {"a lone LF is Ctrl-J", {{0, "\n"}}, 0, {C('\n')}},
    {"LF CR is Ctrl-J and Enter", {{0, "\n\r"}}, 0, {C('\n'), key::kEnterKey}},
    {"CR CR LF is two Enters", {{0, "\r\r\n"}}, 0, {key::kEnterKey, key::kEnterKey}},
    {"CR LF LF is Enter and Ctrl-J", {{0, "\r\n\n"}}, 0, {key::kEnterKey, C('\n')}},
    {"keypad Enter takes no LF with it", {{0, "\x1bOM\n"}}, 0, {key::kEnterKey, C('\n')}},
    {"keypad Enter in application mode", {{0, "\x1bOM"}}, 0, {key::kEnterKey}},
    {"F1 as SS3, rxvt and Linux console",
     {{0, "\x1bOP\x1b[11~\x1b[[A"}},
     0,
     {S(key::kScanF1), S(key::kScanF1), S(key::kScanF1)}},
    {"F5, F10, F11, F12",
     {{0, "\x1b[15~\x1b[21~\x1b[23~\x1b[24~"}},
     0,
     {S(63), S(68), S(key::kScanF11), S(key::kScanF12)}},
    {"Home and End in three forms",
     {{0, "\x1b[H\x1bOH\x1b[1~\x1b[F\x1bOF\x1b[4~"}},
     0,
     {S(key::kScanHome), S(key::kScanHome), S(key::kScanHome), S(key::kScanEnd), S(key::kScanEnd),
      S(key::kScanEnd)}},
    {"PgUp, PgDn, Ins, Del",
     {{0, "\x1b[5~\x1b[6~\x1b[2~\x1b[3~"}},
     0,
     {S(key::kScanPageUp), S(key::kScanPageDown), S(key::kScanInsert), S(key::kScanDelete)}},
    {"UTF-8 two bytes is one key",
     {{0,
       "\xc3\xa9"
       "a"}},
     0,
     {key::kUnknown, C('a')}},
    {"UTF-8 three bytes is one key", {{0, "\xe2\x82\xac"}}, 0, {key::kUnknown}},
    {"UTF-8 split across reads",
     {{0, "\xe2\x82"}, {kDelay / 2, "\xac"}},
     kDelay / 2,
     {key::kUnknown}},
    {"stray continuation byte", {{0, "\xa9z"}}, 0, {key::kUnknown, C('z')}},
    {"NUL is never half a special key", {{0, std::string(1, '\0')}}, 0, {key::kUnknown}},
    {"Esc as a key report needs no delay", {{0, "\x1b[27u"}}, 0, {key::kEscKey}},
    {"Alt+Esc as a report", {{0, "\x1b[27;3u"}}, 0, {key::kUnknown}},
    {"letters as reports: plain, Shift, Ctrl",
     {{0, "\x1b[97u\x1b[97;2u\x1b[97;5u\x1b[122;6u"}},
     0,
     {C('a'), C('A'), C('\x01'), C('\x1a')}},
    {"Alt with a letter as a report",
     {{0, "\x1b[97;3u\x1b[97;4u"}},
     0,
     {key::kUnknown, key::kUnknown}},
    {"Enter as reports: plain, Shift, keypad; not with Ctrl",
     {{0, "\x1b[13u\x1b[13;2u\x1b[57414u\x1b[13;5u"}},
     0,
     {key::kEnterKey, key::kEnterKey, key::kEnterKey, key::kUnknown}},
    {"keypad arrows as reports",
     {{0, "\x1b[57419u\x1b[57417u\x1b[57418u\x1b[57420u"}},
     0,
     {S(key::kScanUp), S(key::kScanLeft), S(key::kScanRight), S(key::kScanDown)}},
    {"Caps Lock and Num Lock change no report",
     {{0, "\x1b[97;65u\x1b[27;129u"}},
     0,
     {C('a'), key::kEscKey}},
    {"sub-fields of a report", {{0, "\x1b[97:65;1:1u"}}, 0, {C('a')}},
    {"a report of a key without a code here", {{0, "\x1b[57376u"}}, 0, {key::kUnknown}},
    {"answers to queries are no keys", {{0, "\x1b[?1u\x1b[?62;22cx"}}, 0, {C('x')}},
    {"control keys pass as they are", {{0, "\t\x7f\x01"}}, 0, {C('\t'), C('\x7f'), C('\x01')}},
};

TEST(KeyDecoderTest, DecodesByteSequences) {
  for (const DecoderCase& c : kCases) {
    KeyDecoder decoder(kDelay, StandardKeySequences());
    std::vector<KeyCode> got;
    for (const Arrival& a : c.arrivals) {
      decoder.Tick(a.at);
      while (std::optional<KeyCode> k = decoder.Take(a.at)) got.push_back(*k);
      decoder.Feed(a.bytes, a.at);
    }
    while (std::optional<KeyCode> k = decoder.Take(c.look_at)) got.push_back(*k);
    EXPECT_EQ(Show(got), Show(c.expected)) << c.name;
  }
}

TEST(KeyDecoderTest, ALongRunOfEscBytesGoesTwoByTwoInLinearTime) {
  // A mebibyte of Esc bytes, read a few at a time so that the queue never fills: every pair is
  // Alt with Esc, and no byte waits for the ones after it.
  constexpr std::size_t kRun = 1 << 20;
  constexpr std::size_t kRead = 16;
  static_assert(kRead / 2 <= KeyQueue::kCapacity && kRun % kRead == 0);
  KeyDecoder decoder(0.1, StandardKeySequences());
  std::size_t keys = 0;
  const std::string chunk(kRead, '\x1b');
  for (std::size_t fed = 0; fed < kRun; fed += kRead) {
    decoder.Feed(chunk, 0);
    while (std::optional<KeyCode> k = decoder.Take(0)) {
      ASSERT_EQ(*k, key::kUnknown);
      ++keys;
    }
  }
  // The last pair may be the start of a sequence until the delay has passed.
  decoder.Settle();
  keys += decoder.queued().size();
  EXPECT_EQ(keys, kRun / 2);
  EXPECT_EQ(decoder.queue().TakeDropped(), 0u);
}

TEST(KeyDecoderTest, KeysBeyondTheQueuesSizeAreDroppedAndCounted) {
  KeyDecoder decoder(kDelay, StandardKeySequences());
  const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789";
  decoder.Feed(typed, 0);
  std::string got;
  while (std::optional<KeyCode> k = decoder.Take(0)) got += *k;
  EXPECT_EQ(got, typed.substr(0, KeyQueue::kCapacity)) << "the oldest keys stay";
  EXPECT_EQ(decoder.queue().TakeDropped(), typed.size() - KeyQueue::kCapacity);
  EXPECT_EQ(decoder.queue().TakeDropped(), 0u) << "counted once";
  // Room again once keys are read.
  decoder.Feed("\x1b[A", 0);
  EXPECT_EQ(decoder.Take(0), S(key::kScanUp));
}

TEST(KeyDecoderTest, AClosedQueueDropsNewKeysAndKeepsTheQueuedOnes) {
  KeyDecoder decoder(kDelay, StandardKeySequences());
  decoder.Feed("a", 0);
  decoder.queue().set_open(false);
  decoder.Feed("b\x1b", 0);
  decoder.Tick(1);  // the Esc settles while closed
  EXPECT_EQ(decoder.queue().TakeDropped(), 2u);
  decoder.queue().set_open(true);
  decoder.Feed("c", 1);
  EXPECT_EQ(decoder.Take(1), C('a'));
  EXPECT_EQ(decoder.Take(1), C('c'));
  EXPECT_FALSE(decoder.Take(1));
}

TEST(KeyDecoderTest, AnswersToQueriesAreKeptAsReplies) {
  KeyDecoder decoder(kDelay, StandardKeySequences());
  decoder.Feed("\x1b[?5u", 0);
  decoder.Feed("a\x1b[?64;1;2c", 0);
  const std::vector<KeyDecoder::Reply> replies = decoder.TakeReplies();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].kind, KeyDecoder::Reply::Kind::kKeyboardFlags);
  EXPECT_EQ(replies[0].flags, 5);
  EXPECT_EQ(replies[1].kind, KeyDecoder::Reply::Kind::kDeviceAttributes);
  EXPECT_TRUE(decoder.TakeReplies().empty());
  EXPECT_EQ(decoder.Take(0), C('a'));
}

TEST(KeyDecoderTest, EscapeDelayDecidesTheDeadline) {
  KeyDecoder decoder(kDelay, StandardKeySequences());
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("\x1b", 5.0);
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_DOUBLE_EQ(*decoder.Deadline(), 5.0 + kDelay);
  EXPECT_FALSE(decoder.Take(5.0 + kDelay / 2));
  EXPECT_EQ(decoder.Take(5.0 + kDelay), key::kEscKey);
  EXPECT_FALSE(decoder.Deadline());
}

TEST(KeyDecoderTest, TerminfoStringsAreKnownSequences) {
  // A terminal whose entry names sequences no standard table holds.
  KeyDecoder decoder(kDelay, {{"\x1b[U", key::kUp},
                              {"\x1b"
                               "9",
                               key::kLeft},
                              {"h", key::kRight}});
  decoder.Feed(
      "\x1b[U\x1b"
      "9h",
      0);
  EXPECT_EQ(decoder.Take(0), key::kUp);
  EXPECT_EQ(decoder.Take(0), key::kLeft);
  // Only strings that start with Esc count: a letter stays a letter.
  EXPECT_EQ(decoder.Take(0), C('h'));
}

TEST(KeyDecoderTest, LaterSequencesOverrideEarlierOnes) {
  std::vector<KeySequence> sequences = StandardKeySequences();
  sequences.push_back({"\x1b[1~", S(key::kScanEnd)});
  KeyDecoder decoder(kDelay, sequences);
  decoder.Feed("\x1b[1~\x1b[4~", 0);
  EXPECT_EQ(decoder.Take(0), S(key::kScanEnd));
  EXPECT_EQ(decoder.Take(0), S(key::kScanEnd));
}

TEST(KeyDecoderTest, SettleTakesWhatIsHeldAsItStands) {
  KeyDecoder decoder(kDelay, StandardKeySequences());
  decoder.Feed("a\x1b", 0);
  decoder.Settle();
  EXPECT_EQ(Show({decoder.queued().begin(), decoder.queued().end()}), Show({C('a'), key::kEscKey}));
}

}  // namespace
}  // namespace console::terminal
