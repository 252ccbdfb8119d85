// The smoke program on a pseudo-terminal: the terminal comes back as the student had it on
// every way out, keys arrive as the programs expect them, and waiting costs next to nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "program/testing/program_harness.h"
#include "tests/pty/process_usage.h"
#include "tests/pty/pty_child.h"
#include "tests/pty/terminal_settings.h"
#include "tests/text/byte_text.h"

namespace program::test_support {
namespace {

using pty::DescribeSettings;

// The smoke program in a pseudo-terminal, with all it has written kept, and waits with a
// deadline in seconds.
class PtyProgram {
 public:
  explicit PtyProgram(const pty::StartOptions& options) : child_(options) {}

  void Type(std::string_view bytes) { child_.Write(bytes); }
  void Resize(int rows, int cols) { child_.Resize(rows, cols); }
  void Signal(int signal_number) { child_.Signal(signal_number); }
  void Hang() { child_.Hang(); }
  void Continue() { child_.Continue(); }
  termios Settings() const { return child_.Settings(); }
  double CpuSeconds() const { return pty::CpuSeconds(child_.program_pid()); }
  const std::string& output() const { return output_; }
  pid_t pid() const { return child_.program_pid(); }

  // Collects output until `done` holds or `seconds` have passed; returns whether it held.
  bool Until(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (done()) return true;
      const auto left = end - std::chrono::steady_clock::now();
      if (left <= left.zero()) return false;
      const auto wait = std::chrono::duration_cast<pty::Duration>(left) + pty::Duration(1);
      output_ += child_.Read(std::min(wait, pty::Duration(6)));
    }
  }
  void Pump(double seconds) {
    Until([] { return false; }, seconds);
  }
  // The wait status once the program has ended within `seconds`, with all it wrote read.
  std::optional<int> WaitForEnd(double seconds) {
    Until([&] { return child_.Reap().has_value(); }, seconds);
    if (child_.wait_status()) output_ += child_.Drain();
    return child_.wait_status();
  }
  // Reads whatever the program left in the terminal's buffer.
  void DrainOutput() { output_ += child_.Drain(); }
  bool WaitForStop(double seconds) {
    return Until([&] { return child_.StopReported(); }, seconds);
  }

 private:
  pty::PtyChild child_;
  std::string output_;
};

constexpr const char* kLeaveMainScreen = "\x1b[?1049l";
constexpr const char* kEnterAltScreen = "\x1b[?1049h";

using byte_text::Count;

class SmokeRun {
 public:
  explicit SmokeRun(std::vector<std::string> extra_environment = {}, bool job_control = false,
                    bool ignore_hangup = false, termios settings = pty::StudentSettings())
      : settings_(settings) {
    pty::StartOptions options;
    options.argv = {TERMINAL_SMOKE_PROGRAM};
    options.directory = folder_.path();
    options.environment = {"TERM=xterm-256color", "LANG=C.UTF-8",
                           "TERMINAL_SMOKE_LOG=" + folder_.path() + "/keys.log"};
    for (const std::string& setting : extra_environment) {
      // A setting given replaces the default of the same name.
      const std::string name = setting.substr(0, setting.find('=') + 1);
      std::erase_if(options.environment,
                    [&](const std::string& had) { return had.starts_with(name); });
      options.environment.push_back(setting);
    }
    options.rows = 25;
    options.settings = settings_;
    options.job_control = job_control;
    options.ignore_hangup = ignore_hangup;
    pty_ = std::make_unique<PtyProgram>(options);
  }

  PtyProgram& pty() { return *pty_; }
  const termios& student_settings() const { return settings_; }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_.path() + "/" + name, std::ios::binary) << bytes;
  }
  std::string Log() const {
    std::ifstream file(folder_.path() + "/keys.log");
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  bool AwaitLog(const std::string& line, int times = 1, double seconds = 5) {
    return pty_->Until([&] { return Count(Log(), line + "\n") >= times; }, seconds);
  }
  // The program logs "start" and its process number when it has set the terminal up.
  int Starts() const { return Count(Log(), "start "); }
  bool Started(int times = 1) {
    if (pty_->Until([&] { return Starts() >= times; }, 5)) return true;
    ADD_FAILURE() << "the program wrote: " << pty_->output();
    return false;
  }
  // Types one key and waits until the program has logged it.
  bool Press(const std::string& bytes, const std::string& logged) {
    const int before = Count(Log(), "key " + logged + "\n");
    pty_->Type(bytes);
    return AwaitLog("key " + logged, before + 1);
  }
  bool SettingsAreTheStudents() const {
    return DescribeSettings(pty_->Settings()) == DescribeSettings(settings_);
  }

 private:
  TemporaryDirectory folder_;
  termios settings_;
  std::unique_ptr<PtyProgram> pty_;
};

struct WayOut {
  const char* name;
  std::function<void(SmokeRun&)> act;
  int starts;     // programs in the chain
  int by_signal;  // 0: a normal exit
};

TEST(TerminalPtyTest, EveryWayOutLeavesTheStudentsSettings) {
  const std::vector<WayOut> ways = {
      {"EndProgram", [](SmokeRun& r) { r.pty().Type("q"); }, 1, 0},
      {"EndProgram after two hand-overs",
       [](SmokeRun& r) {
         r.pty().Type("h");
         r.Started(2);
         r.pty().Type("h");
         r.Started(3);
         r.pty().Type("q");
       },
       3, 0},
      {"the end of the error trap",
       [](SmokeRun& r) {
         r.pty().Type("m");
         r.pty().Until([&] { return r.pty().output().find("53") != std::string::npos; }, 5);
         r.pty().Type("x");
       },
       1, 0},
      {"Ctrl-C", [](SmokeRun& r) { r.pty().Type("\x03"); }, 1, SIGINT},
      {"Ctrl-\\", [](SmokeRun& r) { r.pty().Type("\x1c"); }, 1, SIGQUIT},
      {"SIGTERM after a hand-over",
       [](SmokeRun& r) {
         r.pty().Type("h");
         r.Started(2);
         r.pty().Signal(SIGTERM);
       },
       2, SIGTERM},
      {"SIGHUP", [](SmokeRun& r) { r.pty().Signal(SIGHUP); }, 1, SIGHUP},
      {"a crash", [](SmokeRun& r) { r.pty().Type("a"); }, 1, SIGABRT},
      {"SIGTERM during a tone",
       [](SmokeRun& r) {
         r.pty().Type("t");
         r.AwaitLog("key 74");
         r.pty().Signal(SIGTERM);
       },
       1, SIGTERM},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    SmokeRun run;
    ASSERT_TRUE(run.Started());
    way.act(run);
    const std::optional<int> status = run.pty().WaitForEnd(5);
    ASSERT_TRUE(status) << "still running";
    if (way.by_signal != 0) {
      ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
      EXPECT_EQ(WTERMSIG(*status), way.by_signal);
    } else {
      EXPECT_TRUE(WIFEXITED(*status)) << "status " << *status;
    }
    EXPECT_EQ(DescribeSettings(run.pty().Settings()), DescribeSettings(run.student_settings()));
    EXPECT_EQ(run.Starts(), way.starts);
    // One way into the program's screen for the whole chain, and only one way out, at the very
    // end: no glimpse of the shell between two programs.
    const std::string& out = run.pty().output();
    EXPECT_EQ(Count(out, kEnterAltScreen), 1);
    EXPECT_EQ(Count(out, kLeaveMainScreen), 1);
    EXPECT_GT(out.rfind(kLeaveMainScreen), out.rfind(kEnterAltScreen));
  }
}

// The program left its screen after it last entered it, and left the terminal as it was.
::testing::AssertionResult LeftTheTerminalAsFound(SmokeRun& run) {
  const std::string& out = run.pty().output();
  const std::size_t left = out.rfind(kLeaveMainScreen);
  if (left == std::string::npos || left < out.rfind(kEnterAltScreen)) {
    return ::testing::AssertionFailure() << "still on the program's screen";
  }
  if (!run.SettingsAreTheStudents()) {
    return ::testing::AssertionFailure() << "settings " << DescribeSettings(run.pty().Settings());
  }
  return ::testing::AssertionSuccess();
}

TEST(TerminalPtyTest, EverySignalThatEndsTheProgramLetsItSaveAndRestoreFirst) {
  // Those that end a process by default, crash signals sent from outside included.
  const int signals[] = {SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE,  SIGXCPU,      SIGXFSZ,
                         SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,   SIGSTKFLT,    SIGSYS,
                         SIGTRAP,   SIGSEGV, SIGBUS,  SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
  for (const int signal_number : signals) {
    SCOPED_TRACE("signal " + std::to_string(signal_number));
    SmokeRun run;
    ASSERT_TRUE(run.Started());
    run.pty().Signal(signal_number);
    const std::optional<int> status = run.pty().WaitForEnd(5);
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
    EXPECT_EQ(WTERMSIG(*status), signal_number);
    EXPECT_NE(run.Log().find("saved"), std::string::npos) << run.Log();
    EXPECT_TRUE(LeftTheTerminalAsFound(run));
  }
}

TEST(TerminalPtyTest, AStopSignalEndsTheProgramInTheMiddleOfItsWork) {
  struct Work {
    const char* name;
    const char* key;
    const char* begun;  // logged when the work has begun
    const char* done;   // logged only if the work ran to its end
  };
  const Work works[] = {
      {"a tone", "t", "key 74", "tone done"},
      {"file reads", "r", "reading", "read done"},
  };
  for (const Work& work : works) {
    SCOPED_TRACE(work.name);
    SmokeRun run;
    std::string ten_lines;
    for (int line = 0; line < 10; ++line) ten_lines += "a line of the smoke program's data\r\n";
    run.WriteFile("SMOKE_DATA", ten_lines);
    ASSERT_TRUE(run.Started());
    run.pty().Type(work.key);
    ASSERT_TRUE(run.AwaitLog(work.begun));
    run.pty().Signal(SIGTERM);
    const std::optional<int> status = run.pty().WaitForEnd(5);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << "status " << *status;
    EXPECT_EQ(run.Log().find(work.done), std::string::npos) << "not cut short: " << run.Log();
    EXPECT_NE(run.Log().find("saved"), std::string::npos) << run.Log();
    EXPECT_TRUE(LeftTheTerminalAsFound(run));
  }
}

TEST(TerminalPtyTest, AStopSignalInTheLastMomentsOfAHandOverEndsTheProgramAtOnce) {
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  run.pty().Type("w");
  ASSERT_TRUE(run.AwaitLog("handing over"));
  run.pty().Signal(SIGTERM);
  const std::optional<int> status = run.pty().WaitForEnd(5);
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << "status " << *status;
  EXPECT_EQ(run.Log().find("not stopped"), std::string::npos) << "held to the end: " << run.Log();
  EXPECT_TRUE(LeftTheTerminalAsFound(run));
}

// An ending signal at a random moment of a hand-over, each way it comes: sent (SIGTERM) and
// typed (Ctrl-C, the terminal's SIGINT). Whichever program it finds, the first, the exec or
// the next one before its handlers stand, the terminal must end as the student had it.
// HAND_OVER_SIGNAL_TRIES sets the tries of each kind (1000 for a thorough run).
TEST(TerminalPtyTest, AnEndingSignalAtAnyMomentOfAHandOverLeavesTheTerminalAsFound) {
  const char* tries_setting = std::getenv("HAND_OVER_SIGNAL_TRIES");
  const int tries = tries_setting != nullptr ? std::atoi(tries_setting) : 40;
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> moment_us(0, 20000);
  for (const bool typed : {false, true}) {
    int left_raw = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
      SmokeRun run;
      ASSERT_TRUE(run.Started());
      const int delay_us = moment_us(random);
      run.pty().Type("h");
      ::usleep(static_cast<useconds_t>(delay_us));
      if (typed) {
        run.pty().Type("\x03");
      } else {
        run.pty().Signal(SIGTERM);
      }
      const std::optional<int> status = run.pty().WaitForEnd(10);
      ASSERT_TRUE(status) << "still running after " << delay_us << " us; log:\n"
                          << run.Log() << "\nsettings " << DescribeSettings(run.pty().Settings());
      const int expected = typed ? SIGINT : SIGTERM;
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == expected)
          << "status " << *status << " after " << delay_us << " us";
      const ::testing::AssertionResult found = LeftTheTerminalAsFound(run);
      if (!found) {
        ++left_raw;
        ADD_FAILURE() << (typed ? "Ctrl-C " : "SIGTERM ") << delay_us
                      << " us after the key: " << found.message();
      }
    }
    std::printf("%s at random moments of a hand-over: %d of %d tries left the terminal raw\n",
                typed ? "Ctrl-C" : "SIGTERM", left_raw, tries);
  }
}

TEST(TerminalPtyTest, AStackOverflowLeavesTheStudentsSettings) {
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  run.pty().Type("o");
  const std::optional<int> status = run.pty().WaitForEnd(10);
  ASSERT_TRUE(status) << "still running";
  // Killed by the fault, or ended by a sanitizer's report of it.
  EXPECT_TRUE((WIFSIGNALED(*status) && WTERMSIG(*status) == SIGSEGV) ||
              (WIFEXITED(*status) && WEXITSTATUS(*status) != 0))
      << "status " << *status;
  EXPECT_TRUE(LeftTheTerminalAsFound(run));
}

// The line of the log that starts with `label`, the `nth` such (from 0), without its label.
std::string LogLine(const std::string& log, const std::string& label, int nth) {
  std::size_t at = 0;
  for (int n = 0;; ++n) {
    at = log.find("\n" + label + " ", at);
    if (at == std::string::npos) return "(none)";
    at += 1;
    if (n == nth) return log.substr(at + label.size(), log.find('\n', at) - at - label.size());
    ++at;
  }
}

TEST(TerminalPtyTest, AHandOverPassesOnTheSignalStateTheProgramFound) {
  SmokeRun run({"TERMINAL_SMOKE_BLOCK_URG=1"});
  ASSERT_TRUE(run.Started());
  run.pty().Type("h");
  ASSERT_TRUE(run.Started(2));
  const std::string log = "\n" + run.Log();
  // The next program starts with every signal held back across the exec, and once its handlers
  // stand it runs with the mask and the ignored signals the first one had: SIGURG still blocked.
  EXPECT_NE(LogLine(log, "signals", 1), LogLine(log, "signals", 0)) << "held back: " << log;
  EXPECT_EQ(LogLine(log, "running", 1), LogLine(log, "running", 0)) << log;
  const std::string first = LogLine(log, "signals", 0);
  const std::size_t blocked = first.find("SigBlk:");
  ASSERT_NE(blocked, std::string::npos) << first;
  const unsigned long long mask = std::stoull(first.substr(blocked + 7), nullptr, 16);
  EXPECT_NE(mask & (1ull << (SIGURG - 1)), 0u) << first;
  EXPECT_NE(LogLine(log, "running", 1)
                .find(first.substr(blocked, first.find(' ', blocked + 8) - blocked)),
            std::string::npos)
      << "the student's own mask is back: " << log;
}

TEST(TerminalPtyTest, AStormOfSignalsLeavesTheWaitBlocking) {
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  const pid_t program = run.pty().pid();
  const pid_t sender = ::fork();
  ASSERT_GE(sender, 0);
  if (sender == 0) {
    for (int i = 0; i < 20000; ++i) ::kill(program, i % 2 ? SIGWINCH : SIGCONT);
    ::_exit(0);
  }
  // Each resize repaints, so the output must be read meanwhile.
  ASSERT_TRUE(run.pty().Until([&] { return ::waitpid(sender, nullptr, WNOHANG) == sender; }, 60));
  run.pty().Pump(0.3);
  const double before = run.pty().CpuSeconds();
  run.pty().Pump(1.0);
  // A wake-up byte left in the pipe with no signal recorded would make every poll return at
  // once: the whole second.
  EXPECT_LT(run.pty().CpuSeconds() - before, 0.2);
}

TEST(TerminalPtyTest, StopSignalsLetTheProgramSaveFirst) {
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  run.pty().Type("\x03");
  ASSERT_TRUE(run.pty().WaitForEnd(5));
  EXPECT_NE(run.Log().find("saved"), std::string::npos) << run.Log();
}

// Each key as the terminal sends it, one at a time: the program logs it, and only it, within
// `seconds` (`logged` is its key code in hex).
struct KeyCase {
  const char* sent;
  const char* logged;
};

void ExpectEachKeyAlone(SmokeRun& run, const std::vector<KeyCase>& cases, double seconds) {
  for (const KeyCase& c : cases) {
    const std::string before = run.Log();
    run.pty().Type(c.sent);
    ASSERT_TRUE(run.pty().Until([&] { return run.Log().size() > before.size(); }, seconds))
        << c.logged;
    run.pty().Pump(0.05);  // anything more would be a second key
    EXPECT_EQ(run.Log().substr(before.size()), std::string("key ") + c.logged + "\n")
        << "sent as hex " << c.logged;
  }
}

TEST(TerminalPtyTest, KeysArriveAsTheProgramsExpect) {
  const std::vector<KeyCase> cases = {
      {"H", "48"},          {"\x1b[A", "0048"},    {"\x1bOA", "0048"},   {"\x1b[D", "004b"},
      {"\x1bOC", "004d"},   {"\x1b[1;5A", "0000"}, {"\r", "0d"},         {"\n", "0a"},
      {"\xc3\xa9", "0000"}, {"\x1bOP", "003b"},    {"\x1b[24~", "0086"},
  };
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  ExpectEachKeyAlone(run, cases, 5);
}

constexpr const char* kKeyboardQuery = "\x1b[?u\x1b[c";
constexpr const char* kKeyboardPush = "\x1b[>1u";
constexpr const char* kKeyboardPop = "\x1b[<u";

TEST(TerminalPtyTest, WhereTheTerminalHasTheKeyboardProtocolKeysComeAsReports) {
  // An escape delay far longer than any wait below: an Esc that arrives in time came without it.
  SmokeRun run({"ESCDELAY=5000"});
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find(kKeyboardQuery) != std::string::npos; }, 5));
  // As such a terminal answers: its flags, then its device attributes.
  run.pty().Type("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find(kKeyboardPush) != std::string::npos; }, 5));
  ASSERT_TRUE(run.Started());
  // Letters that the smoke program does not act on.
  const std::vector<KeyCase> reports = {
      {"\x1b[27u", "1b"},
      {"b", "62"},
      {"B", "42"},
      {"\x1b[98;2u", "42"},
      {"\r", "0d"},
      {"\x1b[13u", "0d"},
      {"\x1b[57414u", "0d"},
      {"\x1b[A", "0048"},
      {"\x1b[1;3A", "0000"},
      {"\x1b[98;3u", "0000"},
      {"\x1b[27;3u", "0000"},
      {"\x1b[98;5u", "02"},
  };

  ExpectEachKeyAlone(run, reports, 2);
  // The next program of the course knows the protocol is on and neither asks nor pushes again.
  run.pty().Type("h");
  ASSERT_TRUE(run.Started(2));
  const int escs = Count(run.Log(), "key 1b\n");
  run.pty().Type("\x1b[27u");
  ASSERT_TRUE(run.pty().Until([&] { return Count(run.Log(), "key 1b\n") > escs; }, 2));
  run.pty().Type("q");
  ASSERT_TRUE(run.pty().WaitForEnd(5));
  const std::string& out = run.pty().output();
  EXPECT_EQ(Count(out, kKeyboardQuery), 1);
  EXPECT_EQ(Count(out, kKeyboardPush), 1);
  EXPECT_EQ(Count(out, kKeyboardPop), 1);
  EXPECT_GT(out.rfind(kKeyboardPop), out.rfind(kKeyboardPush));
  EXPECT_LT(out.rfind(kKeyboardPop), out.rfind(kLeaveMainScreen)) << "popped on the main screen";
  EXPECT_TRUE(LeftTheTerminalAsFound(run));
}

// A terminal with the keyboard protocol: it is asked, answers, and the protocol is pushed.
bool StartWithKeyReports(SmokeRun& run) {
  if (!run.pty().Until([&] { return run.pty().output().find(kKeyboardQuery) != std::string::npos; },
                       5)) {
    return false;
  }
  run.pty().Type("\x1b[?0u\x1b[?62;22c");
  return run.pty().Until(
             [&] { return run.pty().output().find(kKeyboardPush) != std::string::npos; }, 5) &&
         run.Started();
}

TEST(TerminalPtyTest, CtrlCAndCtrlBackslashReportedAsKeysEndTheProgramAsTheTerminalsOwnWould) {
  const struct {
    const char* report;
    int signal_number;
  } cases[] = {
      {"\x1b[99;5u", SIGINT},   // Ctrl-C
      {"\x1b[99;6u", SIGINT},   // with Shift
      {"\x1b[92;5u", SIGQUIT},  // Ctrl-backslash
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report + 1);
    SmokeRun run;
    ASSERT_TRUE(StartWithKeyReports(run));
    run.pty().Type(c.report);
    const std::optional<int> status = run.pty().WaitForEnd(5);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal_number)
        << "status " << *status;
    EXPECT_NE(run.Log().find("saved"), std::string::npos) << run.Log();
    EXPECT_EQ(run.Log().find("key 03\n"), std::string::npos) << "taken as a key";
    const std::string& out = run.pty().output();
    EXPECT_GT(out.rfind(kKeyboardPop), out.rfind(kKeyboardPush));
    EXPECT_TRUE(LeftTheTerminalAsFound(run));
  }
}

TEST(TerminalPtyTest, WithoutIsigCtrlCReportedIsTheKeyItIs) {
  termios settings = pty::StudentSettings();
  settings.c_lflag &= ~ISIG;
  SmokeRun run({}, false, false, settings);
  ASSERT_TRUE(StartWithKeyReports(run));
  ASSERT_TRUE(run.Press("\x1b[99;5u", "03"));
  run.pty().Type("q");
  ASSERT_TRUE(run.pty().WaitForEnd(5));
  EXPECT_TRUE(run.SettingsAreTheStudents());
}

TEST(TerminalPtyTest, CtrlZReportedAsAKeySuspendsWithTheProtocolPoppedAndPushedAgainOnFg) {
  SmokeRun run({}, /*job_control=*/true);
  ASSERT_TRUE(StartWithKeyReports(run));
  ASSERT_TRUE(run.Press("x", "78"));
  run.pty().Type("\x1b[122;5u");
  ASSERT_TRUE(run.pty().WaitForStop(5));
  run.pty().DrainOutput();
  EXPECT_TRUE(run.SettingsAreTheStudents()) << "while stopped";
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().rfind(kLeaveMainScreen) != std::string::npos; }, 5));
  const std::string before_stop = run.pty().output();
  EXPECT_GT(before_stop.rfind(kKeyboardPop), before_stop.rfind(kKeyboardPush)) << "popped";
  EXPECT_LT(before_stop.rfind(kKeyboardPop), before_stop.rfind(kLeaveMainScreen));
  const std::size_t mark = before_stop.size();
  run.pty().Continue();
  ASSERT_TRUE(run.Press("\x1b[121u", "79"));
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find("smoke ready", mark) != std::string::npos; }, 5))
      << "redrawn whole";
  const std::string after = run.pty().output().substr(mark);
  EXPECT_EQ(Count(after, kKeyboardPush), 1) << "pushed again";
  EXPECT_LT(after.find(kEnterAltScreen), after.find(kKeyboardPush));
  EXPECT_EQ(run.Log().find("key 1a\n"), std::string::npos) << "taken as a key";
  run.pty().Type("q");
  ASSERT_TRUE(run.pty().WaitForEnd(5));
  EXPECT_TRUE(LeftTheTerminalAsFound(run));
}

TEST(TerminalPtyTest, OnlyTerminalsThatUnderstandTheQueriesAreAsked) {
  const struct {
    const char* term;
    bool asked;
  } cases[] = {
      {"xterm-256color", true}, {"vt100", true}, {"linux", true},   {"vt52", false},
      {"adm3a", false},         {"wy50", false}, {"hp2621", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    SmokeRun run({std::string("TERM=") + c.term});
    ASSERT_TRUE(run.Started());
    run.pty().Type("q");
    ASSERT_TRUE(run.pty().WaitForEnd(5));
    const std::string& out = run.pty().output();
    EXPECT_EQ(out.find("\x1b[?u") != std::string::npos, c.asked);
    EXPECT_EQ(out.find("\x1b[c") != std::string::npos, c.asked);
    EXPECT_TRUE(run.SettingsAreTheStudents());
  }
}

TEST(TerminalPtyTest, ATerminalTheCourseCannotUseGetsOneLineAndStatusThree) {
  const struct {
    const char* term;  // nullptr: TERM unset
    const char* why;
  } cases[] = {
      {"dumb", "TERM is \"dumb\", which cannot place its cursor"},
      {"tty33", "TERM is \"tty33\", which is a printing terminal"},
      {"no-such-type", "TERM is \"no-such-type\", which is not a terminal type this system knows"},
      {"bad\x1b]0;x\x07",
       "TERM is \"bad\\x1b]0;x\\x07\", which is not a terminal type this "
       "system knows"},
      {nullptr, "TERM is not set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SmokeRun run({c.term != nullptr ? std::string("TERM=") + c.term : std::string("TERM=")});
    const std::optional<int> status = run.pty().WaitForEnd(5);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << "status " << *status;
    EXPECT_EQ(run.pty().output(), std::string("terminal_smoke: ") + c.why +
                                      "; set TERM to your terminal's type, for example "
                                      "xterm-256color\r\n");
    EXPECT_TRUE(run.SettingsAreTheStudents());
  }
}

TEST(TerminalPtyTest, AnAnswerInPiecesIsNoKeyWhereverItComes) {
  const struct {
    const char* name;
    std::vector<std::string> pieces;  // 40 ms apart
  } cases[] = {
      {"cut after Esc", {"\x1b", "[?62;22c"}},
      {"cut after Esc [", {"\x1b[", "?62;22c"}},
      {"in three pieces", {"\x1b[?0", "u\x1b[?6", "2;22c"}},
      // The program hands over while the answer comes in: the next one must not take its rest.
      {"cut by a hand-over", {"h\x1b[?6", "2;22c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmokeRun run;
    // At once, well within the second the start of an answer is held for.
    ASSERT_TRUE(run.pty().Until(
        [&] { return run.pty().output().find(kKeyboardQuery) != std::string::npos; }, 5));
    for (const std::string& piece : c.pieces) {
      run.pty().Type(piece);
      run.pty().Pump(0.04);
    }
    const bool handed_over = c.pieces[0][0] == 'h';
    ASSERT_TRUE(run.Started(handed_over ? 2 : 1));
    ASSERT_TRUE(run.Press("x", "78"));
    run.pty().Pump(0.05);
    EXPECT_EQ(Count(run.Log(), "key "), handed_over ? 2 : 1) << run.Log();
    run.pty().Type("q");
    ASSERT_TRUE(run.pty().WaitForEnd(5));
  }
}

TEST(TerminalPtyTest, WhereTheTerminalAnswersOnlyTheDeviceQueryNothingIsPushed) {
  SmokeRun run;
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find(kKeyboardQuery) != std::string::npos; }, 5));
  run.pty().Type("\x1b[?62;22c");
  ASSERT_TRUE(run.Started());
  // The answer is no key, and Esc is told by its delay as before.
  ASSERT_TRUE(run.Press("\x1b", "1b"));
  EXPECT_EQ(Count(run.Log(), "key "), 1) << run.Log();
  run.pty().Type("h");
  ASSERT_TRUE(run.Started(2));
  run.pty().Type("q");
  ASSERT_TRUE(run.pty().WaitForEnd(5));
  const std::string& out = run.pty().output();
  EXPECT_EQ(Count(out, kKeyboardQuery), 1);
  EXPECT_EQ(Count(out, kKeyboardPush), 0);
  EXPECT_EQ(Count(out, kKeyboardPop), 0);
}

// Seconds from typing `bytes` until the program has logged `logged`.
double SecondsUntilLogged(SmokeRun& run, const std::string& bytes, const std::string& logged) {
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_TRUE(run.Press(bytes, logged));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
}

TEST(TerminalPtyTest, LoneEscArrivesSoon) {
  SmokeRun run;
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find(kKeyboardQuery) != std::string::npos; }, 5));
  run.pty().Type("\x1b[?62;22c");  // as every terminal of this kind answers
  ASSERT_TRUE(run.Started());
  // 10 ms of escape delay; a loaded test machine may add some.
  EXPECT_LT(SecondsUntilLogged(run, "\x1b", "1b"), 0.1);
}

TEST(TerminalPtyTest, ATerminalThatNeverAnswersHoldsALoneEscOnTheFirstScreenOnly) {
  SmokeRun run;
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find(kKeyboardQuery) != std::string::npos; }, 5));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(run.Started());
  // Held as the possible start of an answer, until a second after the query.
  ASSERT_TRUE(run.Press("\x1b", "1b"));
  EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(), 0.9);
  // After it, the escape delay alone.
  EXPECT_LT(SecondsUntilLogged(run, "\x1b", "1b"), 0.1);
}

TEST(TerminalPtyTest, EscThenALetterAreBothKeysWhateverTheGap) {
  SmokeRun run({"ESCDELAY=100"});
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find(kKeyboardQuery) != std::string::npos; }, 5));
  run.pty().Type("\x1b[?62;22c");
  ASSERT_TRUE(run.Started());
  for (const int gap_ms : {0, 20, 60, 95, 105, 150}) {
    const int escs = Count(run.Log(), "key 1b\n");
    run.pty().Type("\x1b");
    run.pty().Pump(gap_ms / 1000.0);
    ASSERT_TRUE(run.Press("y", "79")) << "gap " << gap_ms << " ms";
    EXPECT_EQ(Count(run.Log(), "key 1b\n"), escs + 1) << "gap " << gap_ms << " ms";
    EXPECT_TRUE(run.Log().ends_with("key 1b\nkey 79\n")) << "gap " << gap_ms << " ms";
  }
}

TEST(TerminalPtyTest, KeysTypedAheadSurviveAHandOver) {
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  run.pty().Type("hxy");
  ASSERT_TRUE(run.AwaitLog("key 79"));
  const std::string log = run.Log();
  EXPECT_LT(log.find("key 68"), log.rfind("start")) << log;
  EXPECT_GT(log.find("key 78"), log.rfind("start")) << log;
  EXPECT_LT(log.find("key 78"), log.find("key 79")) << log;
}

TEST(TerminalPtyTest, AFloodTypedAheadOfAHandOverIsCutToTheQueueAndTheHandOverHappens) {
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  // Read in during the tone: the hand-over key first, then more keys than any environment
  // could carry to the next program.
  run.pty().Type("t");
  ASSERT_TRUE(run.AwaitLog("key 74"));
  run.pty().Type("h" + std::string(70000, 'x'));
  ASSERT_TRUE(run.Started(2)) << run.Log();
  run.pty().Pump(0.3);
  const std::string log = run.Log();
  const std::string after_hand_over = log.substr(log.rfind("start "));
  EXPECT_GT(Count(after_hand_over, "key 78\n"), 0);
  EXPECT_LT(Count(after_hand_over, "key 78\n"), 15) << "more than the queue holds";
  EXPECT_NE(run.pty().output().find('\a'), std::string::npos) << "no bell for the dropped keys";
}

TEST(TerminalPtyTest, WaitingCostsNextToNothing) {
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  const double before = run.pty().CpuSeconds();
  run.pty().Pump(2.0);
  // A program that spun would use the whole 2 s; this one polls 50 times a second.
  EXPECT_LT(run.pty().CpuSeconds() - before, 0.2);
}

TEST(TerminalPtyTest, GoneTerminalEndsTheProgram) {
  {
    SmokeRun run;
    ASSERT_TRUE(run.Started());
    run.pty().Hang();
    const std::optional<int> status = run.pty().WaitForEnd(5);
    ASSERT_TRUE(status) << "still running on a dead terminal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << "status " << *status;
  }
  {
    // Without the hang-up signal, reading the dead terminal fails, which ends the program too.
    SmokeRun run({}, /*job_control=*/false, /*ignore_hangup=*/true);
    ASSERT_TRUE(run.Started());
    run.pty().Hang();
    const std::optional<int> status = run.pty().WaitForEnd(5);
    ASSERT_TRUE(status) << "still running on a dead terminal";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
    EXPECT_NE(run.Log().find("saved"), std::string::npos) << run.Log();
  }
}

TEST(TerminalPtyTest, KeysTypedAtTheEnlargeNoticeAreDroppedWithTheBell) {
  SmokeRun run;
  ASSERT_TRUE(run.Started());
  // x is typed ahead during the tone, while the screen fits; then the window shrinks.
  run.pty().Type("t");
  ASSERT_TRUE(run.AwaitLog("key 74"));
  run.pty().Type("x");
  run.pty().Pump(0.1);  // read into the queue; the tone lasts half a second
  run.pty().Resize(20, 70);
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find("at least 80 columns") != std::string::npos; }, 5));
  const std::size_t before_y = run.pty().output().size();
  run.pty().Type("y");
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find('\a', before_y) != std::string::npos; }, 5))
      << "no bell for a key typed at the notice";
  run.pty().Pump(0.2);
  EXPECT_EQ(run.Log().find("key 78"), std::string::npos)
      << "a key taken while the screen was hidden";
  const std::size_t mark = run.pty().output().size();
  run.pty().Resize(24, 80);
  ASSERT_TRUE(run.AwaitLog("key 78")) << "the key typed ahead was lost";
  run.pty().Pump(0.3);
  EXPECT_EQ(run.Log().find("key 79"), std::string::npos) << "the key typed at the notice came";
  EXPECT_NE(run.pty().output().find("smoke ready", mark), std::string::npos) << "redrawn whole";
}

TEST(TerminalPtyTest, CtrlZLeavesTheScreenAndComesBackWhole) {
  SmokeRun run({}, /*job_control=*/true);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.Press("x", "78"));
  run.pty().Type("\x1a");
  ASSERT_TRUE(run.pty().WaitForStop(5));
  // Written before the stop; the report of the stop may have come first.
  run.pty().DrainOutput();
  EXPECT_TRUE(run.SettingsAreTheStudents()) << "while stopped";
  // What the program wrote before it stopped may still be on its way through the terminal.
  EXPECT_TRUE(run.pty().Until(
      [&] { return run.pty().output().rfind(kLeaveMainScreen) != std::string::npos; }, 5));
  const std::size_t mark = run.pty().output().size();
  run.pty().Continue();
  ASSERT_TRUE(run.Press("y", "79"));
  // The key is logged at once; the redraw may still be on its way through the terminal.
  ASSERT_TRUE(run.pty().Until(
      [&] { return run.pty().output().find("smoke ready", mark) != std::string::npos; }, 5))
      << "redrawn whole";
  run.pty().Pump(0.2);
  EXPECT_EQ(Count(run.pty().output().substr(mark), "smoke ready"), 1) << "redrawn once";
  run.pty().Type("q");
  ASSERT_TRUE(run.pty().WaitForEnd(5));
  EXPECT_TRUE(run.SettingsAreTheStudents());
}

TEST(TerminalPtyTest, NoColorShowsNoColour) {
  SmokeRun plain({"NO_COLOR=1"});
  SmokeRun coloured;
  ASSERT_TRUE(plain.Started());
  ASSERT_TRUE(coloured.Started());
  plain.pty().Pump(0.2);
  coloured.pty().Pump(0.2);
  EXPECT_EQ(Count(plain.pty().output(), "\x1b[38;5;"), 0);
  EXPECT_GT(Count(coloured.pty().output(), "\x1b[38;5;"), 0);
}

}  // namespace
}  // namespace program::test_support
