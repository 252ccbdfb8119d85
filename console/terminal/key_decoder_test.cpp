#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <csignal>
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
    {"Esc and y at once are Esc, then y", {{0, "\x1by"}}, 0, {key::kEscKey, C('y')}},
    {"Esc Y y", {{0, "\x1bYy"}}, 0, {key::kEscKey, C('Y'), C('y')}},
    {"Esc Esc within the delay", {{0, "\x1b\x1b"}}, 1, {key::kEscKey, key::kEscKey}},
    {"three Esc at once, the last after the delay",
     {{0, "\x1b\x1b\x1b"}},
     kDelay,
     {key::kEscKey, key::kEscKey, key::kEscKey}},
    {"Esc and [ with nothing after", {{0, "\x1b["}}, kDelay, {key::kEscKey, C('[')}},
    {"Esc and O with nothing after", {{0, "\x1bO"}}, kDelay, {key::kEscKey, C('O')}},
    {"Esc O and a control key", {{0, "\x1bO\r"}}, 0, {key::kEscKey, C('O'), key::kEnterKey}},
    {"a CSI longer than any key is cut at the bound",
     {{0, "\x1b[" + std::string(KeyDecoder::kMaxSequenceLength - 2, '1') + "5~"}},
     0,
     {key::kUnknown, C('5'), C('~')}},
    {"Esc and a cursor key", {{0, "\x1b\x1b[A"}}, 0, {key::kEscKey, S(key::kScanUp)}},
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
    {"Esc then a key within the delay",
     {{0, "\x1b"}, {kDelay / 2, "y"}},
     kDelay,
     {key::kEscKey, C('y')}},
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
    {"Ctrl with the symbols of the control codes",
     {{0, "\x1b[92;5u\x1b[91;5u\x1b[93;5u\x1b[95;5u"}},
     0,
     {C('\x1c'), key::kEscKey, C('\x1d'), C('\x1f')}},
    {"Ctrl-@ as a report is no key, as its NUL byte is not",
     {{0, "\x1b[64;5u"}},
     0,
     {key::kUnknown}},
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

TEST(KeyDecoderTest, ALongRunOfEscBytesIsAsManyEscKeysInLinearTime) {
  // A mebibyte of Esc bytes, read a few at a time so that the queue never fills: every byte is
  // the Esc key, and none waits for the ones after it but the last.
  constexpr std::size_t kRun = 1 << 20;
  constexpr std::size_t kRead = 14;
  static_assert(kRead < KeyQueue::kCapacity);
  KeyDecoder decoder(0.1, StandardKeySequences());
  std::size_t keys = 0;
  for (std::size_t fed = 0; fed < kRun; fed += kRead) {
    decoder.Feed(std::string(std::min(kRead, kRun - fed), '\x1b'), 0);
    while (std::optional<KeyCode> k = decoder.Take(0)) {
      ASSERT_EQ(*k, key::kEscKey);
      ++keys;
    }
  }
  // The last one may be the start of a sequence until the delay has passed.
  decoder.Settle();
  keys += decoder.queued().size();
  EXPECT_EQ(keys, kRun);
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

// The signal characters of a terminal with ISIG: Ctrl-C, Ctrl-\ and Ctrl-Z by default.
const std::vector<KeyDecoder::SignalKey> kDefaultSignalKeys = {
    {3, SIGINT}, {0x1c, SIGQUIT}, {0x1a, SIGTSTP}};

struct SignalCase {
  const char* name;
  std::vector<KeyDecoder::SignalKey> signal_keys;
  std::string bytes;
  std::vector<int> signals;
  std::vector<KeyCode> keys;
};

TEST(KeyDecoderTest, CtrlKeysReportedAsSignalCharactersAreTheirSignals) {
  const std::vector<SignalCase> cases = {
      {"Ctrl-C, Ctrl-\\, Ctrl-Z",
       kDefaultSignalKeys,
       "\x1b[99;5u\x1b[92;5u\x1b[122;5u",
       {SIGINT, SIGQUIT, SIGTSTP},
       {}},
      {"with Shift, with Alt, with both, with the locks",
       kDefaultSignalKeys,
       "\x1b[99;6u\x1b[99;7u\x1b[99;8u\x1b[122;69u\x1b[92;133u",
       {SIGINT, SIGINT, SIGINT, SIGTSTP, SIGQUIT},
       {}},
      {"with Super or Hyper: a key, no signal",
       kDefaultSignalKeys,
       "\x1b[99;13u\x1b[99;21u",
       {},
       {key::kUnknown, key::kUnknown}},
      {"without Ctrl: keys",
       kDefaultSignalKeys,
       "\x1b[99u\x1b[99;3u\x1b[92u",
       {},
       {C('c'), key::kUnknown, C('\\')}},
      {"the keys around them stay keys in order",
       kDefaultSignalKeys,
       "a\x1b[99;5ub",
       {SIGINT},
       {C('a'), C('b')}},
      {"ISIG off: the control codes as keys",
       {},
       "\x1b[99;5u\x1b[92;5u\x1b[122;5u",
       {},
       {C('\x03'), C('\x1c'), C('\x1a')}},
      {"an interrupt character of the student's own (Ctrl-G)",
       {{7, SIGINT}},
       "\x1b[103;5u\x1b[99;5u",
       {SIGINT},
       {C('\x03')}},
      {"a plain control byte is the line discipline's, not the decoder's",
       kDefaultSignalKeys,
       "\x03",
       {},
       {C('\x03')}},
  };
  for (const SignalCase& c : cases) {
    KeyDecoder decoder(kDelay, StandardKeySequences());
    decoder.SetSignalKeys(c.signal_keys);
    decoder.Feed(c.bytes, 0);
    std::vector<KeyCode> keys;
    while (std::optional<KeyCode> k = decoder.Take(0)) keys.push_back(*k);
    EXPECT_EQ(decoder.TakeSignals(), c.signals) << c.name;
    EXPECT_EQ(Show(keys), Show(c.keys)) << c.name;
  }
}

TEST(KeyDecoderTest, EscThenALetterIsEscAndTheLetterWhateverTheGap) {
  constexpr double kRemoteDelay = 0.100;
  for (int gap_ms = 0; gap_ms <= 150; gap_ms += 5) {
    const double gap = gap_ms / 1000.0;
    KeyDecoder decoder(kRemoteDelay, StandardKeySequences());
    std::vector<KeyCode> got;
    decoder.Feed("\x1b", 0);
    // The program looks whenever the decoder asks it to, and when the letter comes.
    if (const std::optional<double> due = decoder.Deadline(); due && *due <= gap) {
      while (std::optional<KeyCode> k = decoder.Take(*due)) got.push_back(*k);
    }
    decoder.Feed("Y", gap);
    while (std::optional<KeyCode> k = decoder.Take(gap)) got.push_back(*k);
    EXPECT_EQ(Show(got), Show({key::kEscKey, C('Y')})) << "gap " << gap_ms << " ms";
    EXPECT_FALSE(decoder.Deadline());
  }
}

// Answers to the queries as they may come while one is due, with the moments bytes arrive.
constexpr double kHold = 1.0;  // the answer is held until then
constexpr const char* kAnswers = "\x1b[?0u\x1b[?62;22c";

struct ReplyCase {
  const char* name;
  std::vector<Arrival> arrivals;
  double look_at;
  std::vector<KeyCode> keys;
  int replies;
};

std::vector<KeyCode> DecodeWhileDue(const std::vector<Arrival>& arrivals, double look_at,
                                    int& replies) {
  KeyDecoder decoder(kDelay, StandardKeySequences());
  decoder.AwaitReply(kHold);
  std::vector<KeyCode> got;
  const auto look = [&](double now) {
    decoder.Tick(now);
    while (std::optional<KeyCode> k = decoder.Take(now)) got.push_back(*k);
  };
  for (const Arrival& a : arrivals) {
    // Every moment the decoder asks to be looked at before the bytes come, as the program does.
    for (std::optional<double> due = decoder.Deadline(); due && *due <= a.at;
         due = decoder.Deadline()) {
      look(*due);
    }
    look(a.at);
    decoder.Feed(a.bytes, a.at);
  }
  for (std::optional<double> due = decoder.Deadline(); due && *due <= look_at;
       due = decoder.Deadline()) {
    look(*due);
  }
  look(look_at);
  replies = static_cast<int>(decoder.TakeReplies().size());
  return got;
}

TEST(KeyDecoderTest, AnswersThatComeInPiecesAreNoKeys) {
  const std::vector<ReplyCase> cases = {
      {"whole", {{0.2, kAnswers}}, 2, {}, 2},
      {"Esc, then the rest 30 ms later", {{0.2, "\x1b"}, {0.23, "[?62;22c"}}, 2, {}, 1},
      {"Esc [, then the rest", {{0.2, "\x1b["}, {0.23, "?62;22c"}}, 2, {}, 1},
      {"Esc [ ? 6, then the rest", {{0.2, "\x1b[?6"}, {0.5, "2;22c"}}, 2, {}, 1},
      {"a key typed before and after",
       {{0.1, "a\x1b[?6"}, {0.2, "2c"}, {0.3, "b"}},
       2,
       {C('a'), C('b')},
       1},
      {"a cursor key while an answer is due needs no wait",
       {{0.1, "\x1b[A"}},
       0.1,
       {S(key::kScanUp)},
       0},
      {"Esc and a key at once while an answer is due",
       {{0.1, "\x1by"}},
       0.1,
       {key::kEscKey, C('y')},
       0},
      {"a lone Esc while an answer is due waits for the bound",
       {{0.1, "\x1b"}},
       kHold - 0.01,
       {},
       0},
      {"... and is the Esc key then", {{0.1, "\x1b"}}, kHold, {key::kEscKey}, 0},
      {"once the device attributes came, Esc has only the escape delay",
       {{0.1, kAnswers}, {0.3, "\x1b"}},
       0.3 + kDelay,
       {key::kEscKey},
       2},
      {"a late answer, whole", {{3, kAnswers}}, 4, {}, 2},
      {"a late answer cut after Esc [", {{3, "\x1b["}, {3.05, "?62;22c"}}, 4, {}, 1},
      {"a late answer cut after Esc: the Esc is given, the rest is no key",
       {{3, "\x1b"}, {3.05, "[?62;22c"}},
       4,
       {key::kEscKey},
       1},
      {"Esc [ held past the bound is no key, and what is no answer after it is keys",
       {{0.9, "\x1b["}, {1.5, "cab"}},
       2,
       {C('c'), C('a'), C('b')},
       0},
      {"the rest of a cut answer long after is keys",
       {{3, "\x1b[?6"}, {6, "2c"}},
       7,
       {C('2'), C('c')},
       0},
  };
  for (const ReplyCase& c : cases) {
    int replies = 0;
    const std::vector<KeyCode> got = DecodeWhileDue(c.arrivals, c.look_at, replies);
    EXPECT_EQ(Show(got), Show(c.keys)) << c.name;
    EXPECT_EQ(replies, c.replies) << c.name;
  }
}

TEST(KeyDecoderTest, AnswersSplitAnywhereAndDelayedAnyhowAreNoKeys) {
  const std::string answers = kAnswers;
  for (std::size_t split = 1; split < answers.size(); ++split) {
    for (const double gap : {0.0, 0.005, 0.03, 0.2, 0.7}) {
      for (const double start : {0.0, 0.25}) {
        int replies = 0;
        const std::vector<KeyCode> got = DecodeWhileDue(
            {{start, answers.substr(0, split)}, {start + gap, answers.substr(split) + "x"}},
            start + gap + 1, replies);
        EXPECT_EQ(Show(got), Show({C('x')})) << "split " << split << ", gap " << gap;
        EXPECT_EQ(replies, 2) << "split " << split << ", gap " << gap;
      }
    }
  }
}

}  // namespace
}  // namespace console::terminal
