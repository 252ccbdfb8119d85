// Measures what the programs cost while they wait, each in a pseudo-terminal of 80 x 24 on a
// fresh copy of the shipped course:
// - the diagnostic test waiting on its start screen (nothing timed) and on question 1 of
//   Testing Mode (clock, time bar and minutes left running): wake-ups a second, CPU share,
//   bytes sent a second;
// - how soon a key's screen is complete, to the last byte of it: a letter, Enter to the next
//   question, Up, Esc (also on a terminal with the progressive keyboard protocol), a page of an
//   analysis screen; a hand-over from the main menu, in turns with stand-ins that hand over to
//   each other with the same screens (hand_over_stand_in);
// - the private memory of every program as it waits;
// - with `--sessions N`, N idle question waits side by side.
//
//   question_wait_cost BIN_DIR COURSE_DIR [SECONDS] [--sessions N [SESSION_SECONDS]]

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "program/course_description.h"
#include "tests/pty/child_environment.h"
#include "tests/pty/process_usage.h"
#include "tests/pty/pty_child.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

struct Child {
  std::unique_ptr<pty::PtyChild> pty;
  std::string output;  // what was read since it was last cleared
  long long bytes = 0;
  Clock::time_point last_read{};
  pid_t pid() const { return pty->program_pid(); }
};

Child Start(const std::string& program, const std::string& cwd,
            std::vector<std::string> arguments = {}, const std::string& course_sound = "") {
  pty::StartOptions options;
  options.argv = {program};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.directory = cwd;
  pty::EnvironmentChanges changes;
  if (!course_sound.empty()) changes.emplace_back("COURSE_SOUND", course_sound);
  options.environment = pty::PlainTerminalEnvironment("xterm-256color", changes);
  options.rows = 24;
  options.cols = 80;
  Child child;
  child.pty = std::make_unique<pty::PtyChild>(options);
  return child;
}

// Reads whatever arrives within `wait`; returns the number of bytes read.
long Pump(Child& child, milliseconds wait) {
  const std::string text = child.pty->Read(wait);
  if (!text.empty()) child.last_read = Clock::now();
  child.output += text;
  child.bytes += static_cast<long long>(text.size());
  return static_cast<long>(text.size());
}

bool WaitFor(Child& child, std::string_view text, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  const std::size_t from = child.output.size();
  while (Clock::now() < deadline) {
    if (child.output.find(text, from) != std::string::npos) return true;
    Pump(child, milliseconds(5));
  }
  return child.output.find(text, from) != std::string::npos;
}

void Drain(Child& child, milliseconds quiet) {
  while (Pump(child, quiet) > 0) {
  }
}

void Send(Child& child, std::string_view bytes) {
  child.pty->Write(bytes);
}

void Fail(Child& child, const char* what) {
  std::fprintf(stderr, "%s\n", what);
  child.pty.reset();  // kills the program
  std::exit(1);
}

void End(Child& child) {
  child.pty->Signal(SIGTERM);
  child.pty->Reap(true);
}

// From the start screen to the wait on question 1 of a Testing-Mode run. With
// `keyboard_protocol` the terminal side answers the program's query as such a terminal does;
// false when the program asks nothing (a build without the protocol).
bool GoToQuestionOne(Child& child, bool keyboard_protocol, int* page_turns = nullptr) {
  if (keyboard_protocol) {
    if (!WaitFor(child, "\x1b[?u", std::chrono::seconds(3))) return false;
    Send(child, "\x1b[?0u\x1b[?62;22c");
    if (!WaitFor(child, "\x1b[>1u", std::chrono::seconds(10))) Fail(child, "no keyboard push");
  }
  // The start screen may have come before the answer was taken.
  if (child.output.find("Take test") == std::string::npos &&
      !WaitFor(child, "Take test", std::chrono::seconds(10))) {
    Fail(child, "no start screen");
  }
  Send(child, "a");
  if (!WaitFor(child, "Testing Mode", std::chrono::seconds(10))) Fail(child, "no mode screen");
  Send(child, "a");
  // The explanation pages before question 1, then the question itself.
  for (int page = 0; page < 20; ++page) {
    Drain(child, milliseconds(200));
    if (child.output.rfind("MINUTES LEFT") != std::string::npos &&
        child.output.rfind("MINUTES LEFT") > child.output.rfind("Hit any key")) {
      break;
    }
    Send(child, " ");
    if (page_turns != nullptr) ++*page_turns;
  }
  if (!WaitFor(child, "LEFT", std::chrono::seconds(5)) &&
      child.output.find("MINUTES LEFT") == std::string::npos) {
    Fail(child, "no question screen");
  }
  Drain(child, milliseconds(300));
  return true;
}

struct WaitCost {
  double seconds = 0;
  double wake_ups_per_second = 0;
  double cpu_percent = 0;
  double bytes_per_second = 0;
};

// Where the CPU, wake-ups and bytes of a group of programs stood.
struct Usage {
  double cpu = 0;
  long sleeps = 0;
  long long bytes = 0;
};

Usage UsageOf(std::span<Child> children) {
  Usage usage;
  for (Child& c : children) {
    usage.cpu += pty::CpuSeconds(c.pid());
    usage.sleeps += pty::VoluntarySleeps(c.pid());
    usage.bytes += c.bytes;
  }
  return usage;
}

void PumpAll(std::span<Child> children) {
  for (Child& c : children) {
    Pump(c, milliseconds(0));
    c.output.clear();
  }
}

// The CPU, wake-ups and bytes of each group of programs over the same `seconds`, their
// terminals read as they write.
std::vector<WaitCost> MeasureWait(std::span<const std::span<Child>> groups, double seconds) {
  std::vector<Usage> before;
  for (std::span<Child> group : groups) {
    PumpAll(group);
    before.push_back(UsageOf(group));
  }
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    std::this_thread::sleep_for(milliseconds(100));
    for (std::span<Child> group : groups) PumpAll(group);
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<WaitCost> costs;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const Usage after = UsageOf(groups[g]);
    WaitCost cost;
    cost.seconds = elapsed;
    cost.cpu_percent = 100.0 * (after.cpu - before[g].cpu) / elapsed;
    cost.wake_ups_per_second = (after.sleeps - before[g].sleeps) / elapsed;
    cost.bytes_per_second = (after.bytes - before[g].bytes) / elapsed;
    costs.push_back(cost);
  }
  return costs;
}

WaitCost MeasureWait(Child& child, double seconds) {
  const std::span<Child> group(&child, 1);
  return MeasureWait(std::span(&group, 1), seconds).front();
}

void PrintWait(const char* what, const WaitCost& cost, const char* indent = "") {
  std::printf("%s%s, %.1f s:\n", indent, what, cost.seconds);
  std::printf("%s  wake-ups         %.2f a second\n", indent, cost.wake_ups_per_second);
  std::printf("%s  CPU              %.4f %% of one core\n", indent, cost.cpu_percent);
  std::printf("%s  sent             %.1f bytes/s\n", indent, cost.bytes_per_second);
}

// Sends a key just after a second of the wall clock has begun, so that the clock on row 2 (and
// nothing else that runs by itself) does not change while the screen goes out; then waits until
// the `done` text (or, with none, anything) has come and nothing more for `quiet`. Returns the
// milliseconds from the key to the last byte of the screen it brought, or -1.
double KeyToScreen(Child& child, std::string_view key, std::string_view done,
                   milliseconds quiet = milliseconds(80)) {
  Drain(child, milliseconds(150));
  for (;;) {
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    const auto into_second = wall % std::chrono::seconds(1);
    if (into_second > milliseconds(20) && into_second < milliseconds(200)) break;
    Pump(child, milliseconds(5));
  }
  const std::size_t from = child.output.size();
  const auto pressed = Clock::now();
  Send(child, key);
  const auto deadline = pressed + std::chrono::seconds(3);
  while ((child.output.size() == from ||
          (!done.empty() && child.output.find(done, from) == std::string::npos)) &&
         Clock::now() < deadline) {
    Pump(child, milliseconds(5));
  }
  if (Clock::now() >= deadline) return -1;
  Drain(child, quiet);
  return std::chrono::duration<double, std::milli>(child.last_read - pressed).count();
}

struct Latency {
  double total = 0, worst = 0;
  int count = 0;
  std::vector<double> each;
  void Add(double ms) {
    if (ms < 0) return;
    total += ms;
    worst = std::max(worst, ms);
    ++count;
    each.push_back(ms);
  }
  // One slow key of twenty, when the machine is busy elsewhere, moves the average by half a
  // millisecond; the median does not move with it.
  double Median() const {
    std::vector<double> sorted = each;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
};

void PrintLatency(const char* what, const Latency& l) {
  if (l.count == 0) {
    std::printf("  %-36s no screen came\n", what);
    return;
  }
  std::printf("  %-36s %.2f ms on average, %.2f ms the median, %.2f ms at worst (%d keys)\n", what,
              l.total / l.count, l.Median(), l.worst, l.count);
}

// Rounds of Esc, a letter, Up and Enter on the diagnostic test; Esc as a terminal with key
// reports sends it; pages of an analysis.
void MeasureKeys(const std::string& bin, const std::string& stand_in_program, const fs::path& work,
                 int rounds, int hand_over_rounds) {
  Latency letter, enter, up, esc, reported_esc, page;
  Child child = Start(bin + "/VELKB", work.string());
  GoToQuestionOne(child, /*keyboard_protocol=*/false);
  for (int i = 0; i < rounds; ++i) {
    esc.Add(KeyToScreen(child, "\x1b", "Quit to main menu"));
    Send(child, "n");
    letter.Add(KeyToScreen(child, "b", "Next question:"));
    up.Add(KeyToScreen(child, "\x1b[A", "Leave this section"));
    Send(child, "n");
    // Most of the new question's first row is the old one's: only what differs is sent.
    enter.Add(KeyToScreen(child, "\r", ""));
  }
  End(child);

  Child reporting = Start(bin + "/VELKB", work.string());
  const bool reports = GoToQuestionOne(reporting, /*keyboard_protocol=*/true);
  for (int i = 0; reports && i < rounds; ++i) {
    reported_esc.Add(KeyToScreen(reporting, "\x1b[27u", "Quit to main menu"));
    Send(reporting, "n");
  }
  End(reporting);

  // The analysis's pages: Enter from the first to the next, Up back.
  Child analysis = Start(bin + "/MARSOV", work.string());
  if (!WaitFor(analysis, "Continue", std::chrono::seconds(10))) Fail(analysis, "no analysis");
  for (int i = 0; i < rounds; ++i) {
    page.Add(KeyToScreen(analysis, "\r", "Print screen"));
    page.Add(KeyToScreen(analysis, "\x1b[A", "Continue"));
  }
  End(analysis);

  // Hand-overs: the main menu's A starts the diagnostic test, whose first screen is timed to its
  // last byte; Esc and Y go back. In turns with it, the same with the bell for sound, which sets
  // up no device, and two starts of a stand-in that hand over to each other with the screens the
  // programs wrote at their first hand-over: the floor of a hand-over on this machine, in the
  // same run.
  Latency hand_over, hand_over_bell, hand_over_floor;
  Child menu = Start(bin + "/ZORIN", work.string());
  Child bell_menu = Start(bin + "/ZORIN", work.string(), {}, "bell");
  for (Child* c : {&menu, &bell_menu}) {
    if (!WaitFor(*c, "Leave the course", std::chrono::seconds(10))) Fail(*c, "no main menu");
    Drain(*c, milliseconds(150));
  }
  const auto screen_after = [&](std::string_view key, std::string_view shown, const char* file) {
    const std::size_t from = menu.output.size();
    Send(menu, key);
    if (!WaitFor(menu, shown, std::chrono::seconds(10))) Fail(menu, "no screen for the stand-in");
    Drain(menu, milliseconds(150));
    std::ofstream(work / file, std::ios::binary) << menu.output.substr(from);
    return (work / file).string();
  };
  const std::string test_screen = screen_after("a", "Take test", "stand-in-test");
  const std::string prompt = screen_after("\x1b", "Quit to main menu", "stand-in-prompt");
  const std::string menu_screen = screen_after("y", "Leave the course", "stand-in-menu");
  Child stand_in = Start(stand_in_program, work.string(), {menu_screen, "-", test_screen, prompt});
  if (!WaitFor(stand_in, "Leave the course", std::chrono::seconds(10))) {
    Fail(stand_in, "no stand-in");
  }
  for (int i = 0; i < hand_over_rounds; ++i) {
    for (const auto& [c, l] : {std::pair{&menu, &hand_over}, std::pair{&bell_menu, &hand_over_bell},
                               std::pair{&stand_in, &hand_over_floor}}) {
      l->Add(KeyToScreen(*c, "a", "Take test"));
      Send(*c, "\x1b");
      if (!WaitFor(*c, "Quit to main menu", std::chrono::seconds(10))) Fail(*c, "no prompt");
      Send(*c, "y");
      if (!WaitFor(*c, "Leave the course", std::chrono::seconds(10))) Fail(*c, "no way back");
    }
  }
  for (Child* c : {&menu, &bell_menu, &stand_in}) End(*c);

  std::printf("key to complete screen:\n");
  PrintLatency("letter (answer)", letter);
  PrintLatency("Enter (next question)", enter);
  PrintLatency("Up (leave section prompt)", up);
  PrintLatency("Esc (quit prompt)", esc);
  if (reports) PrintLatency("Esc reported as a key (quit prompt)", reported_esc);
  PrintLatency("analysis page", page);
  PrintLatency("main menu to the diagnostic test", hand_over);
  PrintLatency("the same, COURSE_SOUND=bell", hand_over_bell);
  PrintLatency("stand-ins handing over, same screens", hand_over_floor);
}

// Private memory depends on who else maps the same files: pages of a shared library or of the
// program's own code count as private while no other process maps them. Each program is
// measured alone and beside a second session of the same program, as in a class, where the
// libraries and the code are shared and what stays private is the session's own. A page the
// second session has not touched yet still counts as private, which moves one reading beside it
// by up to 100 kB (more where the kernel counts a large folio of a file as a whole): the middle
// of five readings is given, with their range, and the anonymous memory, which is the
// session's own whoever else runs.
void MeasureMemory(const std::string& bin, const fs::path& work) {
  std::printf(
      "private memory while waiting (Private_Clean + Private_Dirty), alone / beside a "
      "second session:\n");
  struct Waiting {
    const char* program;
    const char* shown;  // text on its first screen
  };
  // Every program of the course, in the order of course::Programs(); each section's analysis
  // first shows a page with "Continue" on it.
  std::vector<Waiting> programs = {{course::kDiagnosticTest, "Take test"},
                                   {course::kGuide, "Hit any key"},
                                   {course::kSectionMenu, "Quit to main menu"}};
  for (const course::Section& section : course::kSections) {
    programs.push_back({section.program, "Continue"});
  }
  programs.push_back({course::kMainMenu, "Leave the course"});
  const auto waiting_private = [&](const Waiting& w, long* anonymous = nullptr) {
    Child child = Start(bin + "/" + w.program, work.string());
    if (!WaitFor(child, w.shown, std::chrono::seconds(10))) Fail(child, w.program);
    Drain(child, milliseconds(300));
    const long kilobytes = pty::PrivateKilobytes(child.pid());
    if (anonymous != nullptr) *anonymous = pty::AnonymousKilobytes(child.pid());
    End(child);
    return kilobytes;
  };
  for (const Waiting& w : programs) {
    const long alone = waiting_private(w);
    Child companion = Start(bin + "/" + w.program, work.string());
    if (!WaitFor(companion, w.shown, std::chrono::seconds(10))) Fail(companion, w.program);
    std::vector<long> beside, anonymous_ones;
    for (int i = 0; i < 5; ++i) {
      long anonymous = 0;
      beside.push_back(waiting_private(w, &anonymous));
      anonymous_ones.push_back(anonymous);
    }
    End(companion);
    std::sort(beside.begin(), beside.end());
    std::sort(anonymous_ones.begin(), anonymous_ones.end());
    std::printf("  %-28s %ld kB / %ld kB (%ld to %ld; anonymous %ld kB)\n", w.program, alone,
                beside[2], beside.front(), beside.back(), anonymous_ones[2]);
  }
  const auto on_question = [&](long* resident, long* anonymous) {
    Child child = Start(bin + "/VELKB", work.string());
    GoToQuestionOne(child, /*keyboard_protocol=*/false);
    const long kilobytes = pty::PrivateKilobytes(child.pid());
    *resident = pty::ResidentKilobytes(child.pid());
    *anonymous = pty::AnonymousKilobytes(child.pid());
    End(child);
    return kilobytes;
  };
  long resident = 0, anonymous = 0;
  const long alone = on_question(&resident, &anonymous);
  // Beside a second session on the same question, as in a class.
  Child companion = Start(bin + "/VELKB", work.string());
  GoToQuestionOne(companion, /*keyboard_protocol=*/false);
  std::vector<long> beside, residents, anonymous_ones;
  for (int i = 0; i < 5; ++i) {
    beside.push_back(on_question(&resident, &anonymous));
    residents.push_back(resident);
    anonymous_ones.push_back(anonymous);
  }
  End(companion);
  for (auto* readings : {&beside, &residents, &anonymous_ones}) {
    std::sort(readings->begin(), readings->end());
  }
  std::printf("  %-28s %ld kB / %ld kB (%ld to %ld; anonymous %ld kB; resident %.1f MB)\n",
              "VELKB on question 1", alone, beside[2], beside.front(), beside.back(),
              anonymous_ones[2], residents[2] / 1024.0);
}

// Brings many diagnostic tests to question 1 together: each gets its keys as soon as its screen
// asks for them, up to the last page before the question; once all are there, the last key
// goes to all of them at once, so that their time bars start within about a second; the
// stand-ins `beside` get theirs in the same go.
bool AllToFirstQuestion(std::vector<Child>& children, int page_turns, std::span<Child> beside) {
  // The keys that lead there: one at the start screen, one at the mode screen, then the pages.
  const int keys_before_question = 2 + page_turns;
  std::vector<int> sent(children.size(), 0);
  const auto deadline = Clock::now() + std::chrono::seconds(240);
  std::size_t held = 0;
  while (held < children.size() && Clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
    const auto now = Clock::now();
    for (std::size_t i = 0; i < children.size(); ++i) {
      Child& c = children[i];
      if (sent[i] == keys_before_question) continue;
      Pump(c, milliseconds(0));
      const auto shows = [&](const char* text) { return c.output.find(text) != std::string::npos; };
      // A page that has come whole is turned. A page's prompt may be the one before's, so it
      // is not looked for.
      const bool ready = sent[i] == 0 ? shows("Take test")
                         : sent[i] == 1
                             ? shows("Testing Mode")
                             : !c.output.empty() && now - c.last_read > milliseconds(200);
      if (!ready) continue;
      c.output.clear();
      if (sent[i] + 1 == keys_before_question) {
        sent[i] = keys_before_question;  // held back until all are this far
        ++held;
        continue;
      }
      Send(c, sent[i] < 2 ? "a" : " ");
      ++sent[i];
    }
  }
  if (held < children.size()) return false;
  for (std::size_t i = 0; i < std::max(children.size(), beside.size()); ++i) {
    if (i < children.size()) Send(children[i], page_turns == 0 ? "a" : " ");
    if (i < beside.size()) Send(beside[i], " ");
  }
  std::size_t waiting = 0;
  std::vector<bool> on_question(children.size(), false);
  while (waiting < children.size() && Clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (on_question[i]) continue;
      Pump(children[i], milliseconds(0));
      if (children[i].output.find("MINUTES LEFT") == std::string::npos) continue;
      on_question[i] = true;
      ++waiting;
    }
  }
  return waiting == children.size();
}

void PrintCostPerWakeUp(const WaitCost& sessions, const WaitCost& stand_ins) {
  const auto per_wake_up = [](const WaitCost& c) {
    return c.wake_ups_per_second > 0 ? c.cpu_percent * 1e4 / c.wake_ups_per_second : 0.0;
  };
  const double ours = per_wake_up(sessions), floor = per_wake_up(stand_ins);
  std::printf("    CPU per wake-up  %.1f us, the stand-ins' %.1f us: %.2f times\n", ours, floor,
              floor > 0 ? ours / floor : 0.0);
}

// Sessions and stand-ins whose time bars started at `bars_started`, measured over the same
// spans: first while the bars run (question 1 gives 25 seconds, so at most 23 of them are
// measured, from the first second on), then for `seconds` once every bar has run out and only
// the clocks go on. Ends them.
void MeasureTogether(std::vector<Child>& sessions, std::vector<Child>& stand_ins,
                     Clock::time_point bars_started, double seconds) {
  const std::span<Child> groups[] = {sessions, stand_ins};
  const auto measure = [&](const char* what, double span) {
    const std::vector<WaitCost> costs = MeasureWait(groups, span);
    std::printf("  %s:\n", what);
    PrintWait("question waits", costs[0], "    ");
    PrintWait("stand-ins", costs[1], "    ");
    PrintCostPerWakeUp(costs[0], costs[1]);
  };
  MeasureWait(groups, 1.0);  // the first screens go out
  measure("time bars running", std::min(seconds, 23.0));
  std::this_thread::sleep_until(bars_started + std::chrono::seconds(26));
  measure("time bars run out", seconds);
  for (std::span<Child> group : groups) {
    for (Child& c : group) End(c);
  }
}

// `count` diagnostic tests waiting on question 1 side by side, and beside them as many
// stand-ins (`self --wake-up-stand-in`) that wake as often and do nothing else: the least those
// wake-ups can cost on this machine, at the same moments and under the same load.
void MeasureSessions(const std::string& bin, const std::string& self, const fs::path& work,
                     int count, double seconds) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  int page_turns = 0;
  {
    Child probe = Start(bin + "/VELKB", work.string());
    GoToQuestionOne(probe, /*keyboard_protocol=*/false, &page_turns);
    End(probe);
  }
  std::vector<Child> sessions, stand_ins;
  for (int i = 0; i < count; ++i) {
    sessions.push_back(Start(bin + "/VELKB", work.string()));
    stand_ins.push_back(Start(self, "/", {"--wake-up-stand-in"}));
  }
  for (Child& c : stand_ins) {
    if (!WaitFor(c, "MINUTES LEFT", std::chrono::seconds(30))) Fail(c, "no stand-in");
  }
  if (!AllToFirstQuestion(sessions, page_turns, stand_ins)) {
    std::fprintf(stderr, "not every session reached its question\n");
    return;
  }
  std::printf("%d question waits and %d stand-ins that only wake and write as often:\n", count,
              count);
  MeasureTogether(sessions, stand_ins, Clock::now(), seconds);
}

// A stand-in with nothing of the program in it: it wakes when a question on question 1 does (at
// each second of the wall clock, and at each of 24 steps over 25 seconds), with a poll on the
// terminal and one on a pipe as the program has, and writes as many bytes as a clock tick
// sends. What it costs is what those wake-ups cost on this machine, whatever does them.
int RunWakeUpStandIn() {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return 1;
  termios keys{};
  ::tcgetattr(STDIN_FILENO, &keys);
  ::cfmakeraw(&keys);  // a key is read as it is typed, as the program reads it
  ::tcsetattr(STDIN_FILENO, TCSANOW, &keys);
  const auto seconds_of = [](clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  constexpr double kStep = 25.0 / 24;
  double bar_start = -1;  // the bar starts with the first key, as a question's does
  const char shown[] = "MINUTES LEFT";
  if (::write(STDOUT_FILENO, shown, sizeof shown - 1) < 0) return 1;
  for (;;) {
    const double now = seconds_of(CLOCK_MONOTONIC);
    const double wall = seconds_of(CLOCK_REALTIME);
    double next = now + (std::floor(wall) + 1 - wall);
    const double into = now - bar_start;
    if (bar_start >= 0 && into < 25.0) {
      next = std::min(next, bar_start + (std::floor(into / kStep - 0.5) + 1.5) * kStep);
    }
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {pipe_ends[0], POLLIN, 0}};
    if (::poll(watched, 2, static_cast<int>(std::ceil((next - now) * 1000))) > 0) {
      char key[64];
      if (::read(STDIN_FILENO, key, sizeof key) <= 0) return 0;
      if (bar_start < 0) bar_start = seconds_of(CLOCK_MONOTONIC);
      continue;
    }
    const char tick[] = "\x1b[2;79H7";
    if (::write(STDOUT_FILENO, tick, sizeof tick - 1) < 0) return 1;
  }
}

// Reads for all of `wait`, whatever comes.
void PumpFor(Child& child, milliseconds wait) {
  const auto until = Clock::now() + wait;
  while (Clock::now() < until) Pump(child, milliseconds(20));
}

// A program run under callgrind, which counts the user instructions it runs; each Dump gives
// what was counted since the one before. With KEEP_CALLGRIND=FOLDER the counts are copied there
// at the end, for callgrind_annotate to tell where the instructions went.
class Counted {
 public:
  Counted(const std::string& program, const fs::path& work, std::vector<std::string> arguments)
      : dir_(work / "callgrind") {
    fs::create_directories(dir_);
    std::vector<std::string> argv = {"--tool=callgrind", "--compress-strings=no",
                                     "--callgrind-out-file=" + (dir_ / "out.%p").string(), program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    child = Start("/usr/bin/valgrind", work.string(), argv);
  }
  ~Counted() {
    End(child);
    if (const char* keep = std::getenv("KEEP_CALLGRIND")) {
      fs::copy(dir_, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir_);
  }

  struct Part {
    long long instructions = 0;
    long presents = 0;  // calls of the terminal back end's present
  };
  Part Dump() {
    const std::string command =
        "callgrind_control -d " + std::to_string(child.pid()) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    const fs::path file =
        dir_ / ("out." + std::to_string(child.pid()) + "." + std::to_string(++parts_));
    Part part;
    std::ifstream in(file);
    std::string line;
    bool present_call = false;
    while (std::getline(in, line)) {
      if (line.rfind("summary:", 0) == 0) part.instructions = std::atoll(line.c_str() + 8);
      if (present_call && line.rfind("calls=", 0) == 0)
        part.presents += std::atol(line.c_str() + 6);
      present_call =
          line.rfind("cfn=", 0) == 0 && line.find("TerminalBackend::Present(") != std::string::npos;
    }
    return part;
  }

  Child child;

 private:
  fs::path dir_;
  int parts_ = 0;
};

// User instructions (callgrind, where valgrind is installed): from exec to the diagnostic test's
// first screen, and per wake-up on question 1 once its time bar has run out (a clock tick) and
// while it runs (a tick and a step of the bar by turns); beside them a stand-in that only wakes
// and writes, counted the same way.
void MeasureInstructions(const std::string& bin, const std::string& self, const fs::path& work) {
  if (std::system("command -v valgrind >/dev/null && command -v callgrind_control >/dev/null") !=
      0) {
    std::printf("instructions: valgrind is not installed\n");
    return;
  }
  constexpr auto kSpan = std::chrono::seconds(10);
  Counted test(bin + "/VELKB", work, {});
  if (!WaitFor(test.child, "Take test", std::chrono::seconds(60))) Fail(test.child, "no start");
  PumpFor(test.child, milliseconds(1000));
  const Counted::Part start = test.Dump();
  Send(test.child, "a");
  if (!WaitFor(test.child, "Testing Mode", std::chrono::seconds(60))) Fail(test.child, "no mode");
  PumpFor(test.child, milliseconds(1000));
  Send(test.child, "a");
  for (int page = 0; page < 20; ++page) {
    PumpFor(test.child, milliseconds(1500));
    const std::string& o = test.child.output;
    if (o.rfind("MINUTES LEFT") != std::string::npos &&
        (o.rfind("Hit any key") == std::string::npos ||
         o.rfind("MINUTES LEFT") > o.rfind("Hit any key"))) {
      break;
    }
    Send(test.child, " ");
  }
  const auto bar_started = Clock::now();
  PumpFor(test.child, milliseconds(2000));
  test.Dump();
  PumpFor(test.child, kSpan);
  const Counted::Part running = test.Dump();
  const auto until = bar_started + std::chrono::seconds(27);
  if (Clock::now() < until) {
    PumpFor(test.child, std::chrono::duration_cast<milliseconds>(until - Clock::now()));
  }
  test.Dump();
  PumpFor(test.child, kSpan);
  const Counted::Part after = test.Dump();

  Counted stand_in(self, work, {"--wake-up-stand-in"});
  if (!WaitFor(stand_in.child, "MINUTES LEFT", std::chrono::seconds(60))) {
    Fail(stand_in.child, "no stand-in");
  }
  Send(stand_in.child, " ");
  PumpFor(stand_in.child, milliseconds(2000));
  stand_in.Dump();
  const long long bytes_before = stand_in.child.bytes;
  PumpFor(stand_in.child, kSpan);
  const Counted::Part standing = stand_in.Dump();
  // Each of its wake-ups writes 8 bytes.
  const long stand_in_wake_ups = static_cast<long>((stand_in.child.bytes - bytes_before) / 8);

  const auto per = [](long long total, long count) {
    return count > 0 ? static_cast<double>(total) / static_cast<double>(count) : 0.0;
  };
  const double tick = per(after.instructions, after.presents);
  // Ten seconds of a running bar hold ten ticks; the rest of the wake-ups are the bar's steps.
  const long steps = running.presents - 10;
  const double step = per(running.instructions - static_cast<long long>(tick * 10), steps);
  std::printf("user instructions (callgrind):\n");
  std::printf("  exec to the diagnostic test's first screen  %.2f M\n",
              static_cast<double>(start.instructions) / 1e6);
  std::printf("  a clock tick                                  %.0f (%ld wake-ups)\n", tick,
              after.presents);
  std::printf("  a time bar's step with its wake-up            %.0f (%ld wake-ups)\n", step, steps);
  std::printf("  the stand-in's wake-up                        %.0f (%ld wake-ups)\n",
              per(standing.instructions, stand_in_wake_ups), stand_in_wake_ups);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--wake-up-stand-in") == 0) return RunWakeUpStandIn();
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s BIN_DIR COURSE_DIR [SECONDS] [--sessions N [SESSION_SECONDS]]\n",
                 argv[0]);
    return 2;
  }
  // The program starts in the copy of the course, so its path must not depend on ours.
  const std::string bin = fs::absolute(argv[1]).string();
  double seconds = 20.0;
  int sessions = 0;
  double session_seconds = 30.0;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sessions") == 0 && i + 1 < argc) {
      sessions = std::atoi(argv[++i]);
      if (i + 1 < argc && argv[i + 1][0] != '-') session_seconds = std::atof(argv[++i]);
    } else {
      seconds = std::atof(argv[i]);
    }
  }
  const fs::path work =
      fs::temp_directory_path() / ("question-wait-cost-" + std::to_string(getpid()));
  fs::create_directories(work);
  for (const auto& entry : fs::directory_iterator(argv[2])) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
  }

  {
    Child child = Start(bin + "/VELKB", work.string());
    if (!WaitFor(child, "Take test", std::chrono::seconds(10))) Fail(child, "no start screen");
    Drain(child, milliseconds(300));
    PrintWait("waiting on the start screen of the diagnostic test",
              MeasureWait(child, seconds / 2));
    End(child);
    Child question = Start(bin + "/VELKB", work.string());
    GoToQuestionOne(question, /*keyboard_protocol=*/false);
    PrintWait("waiting on question 1 of Testing Mode", MeasureWait(question, seconds));
    End(question);
  }
  const fs::path self = fs::canonical("/proc/self/exe");
  MeasureInstructions(bin, self.string(), work);
  MeasureKeys(bin, (self.parent_path() / "hand_over_stand_in").string(), work, 10, 20);
  MeasureMemory(bin, work);
  if (sessions > 0) {
    MeasureSessions(bin, self.string(), work, sessions, session_seconds);
  }

  fs::remove_all(work);
  return 0;
}
