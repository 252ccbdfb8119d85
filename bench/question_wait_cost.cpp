// Measures what the programs cost while they wait, each in a pseudo-terminal of 80 x 24 on a
// fresh copy of the shipped course:
// - the diagnostic test waiting on its start screen (nothing timed) and on question 1 of
//   Testing Mode (clock, time bar and minutes left running): wake-ups a second, CPU share,
//   bytes sent a second;
// - how soon a key's screen is complete, to the last byte of it: a letter, Enter to the next
//   question, Up, Esc (also on a terminal with the progressive keyboard protocol), a page of an
//   analysis screen;
// - the private memory of every program as it waits;
// - with `--sessions N`, N idle question waits side by side.
//
//   question_wait_cost BIN_DIR COURSE_DIR [SECONDS] [--sessions N [SESSION_SECONDS]]

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

Child Start(const std::string& program, const std::string& cwd) {
  pty::StartOptions options;
  options.argv = {program};
  options.directory = cwd;
  options.environment = pty::PlainTerminalEnvironment("xterm-256color");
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
bool GoToQuestionOne(Child& child, bool keyboard_protocol) {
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

WaitCost MeasureWait(Child& child, double seconds) {
  const long long bytes_before = child.bytes;
  const double cpu_before = pty::CpuSeconds(child.pid());
  const long sleeps_before = pty::VoluntarySleeps(child.pid());
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    Pump(child, milliseconds(100));
  }
  WaitCost cost;
  cost.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  cost.wake_ups_per_second = (pty::VoluntarySleeps(child.pid()) - sleeps_before) / cost.seconds;
  cost.cpu_percent = 100.0 * (pty::CpuSeconds(child.pid()) - cpu_before) / cost.seconds;
  cost.bytes_per_second = (child.bytes - bytes_before) / cost.seconds;
  return cost;
}

void PrintWait(const char* what, const WaitCost& cost) {
  std::printf("%s, %.1f s:\n", what, cost.seconds);
  std::printf("  wake-ups         %.2f a second\n", cost.wake_ups_per_second);
  std::printf("  CPU              %.4f %% of one core\n", cost.cpu_percent);
  std::printf("  sent             %.1f bytes/s\n", cost.bytes_per_second);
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
  void Add(double ms) {
    if (ms < 0) return;
    total += ms;
    worst = std::max(worst, ms);
    ++count;
  }
};

void PrintLatency(const char* what, const Latency& l) {
  if (l.count == 0) {
    std::printf("  %-36s no screen came\n", what);
    return;
  }
  std::printf("  %-36s %.2f ms on average, %.2f ms at worst (%d keys)\n", what, l.total / l.count,
              l.worst, l.count);
}

// Rounds of Esc, a letter, Up and Enter on the diagnostic test; Esc as a terminal with key
// reports sends it; pages of an analysis.
void MeasureKeys(const std::string& bin, const fs::path& work, int rounds) {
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

  std::printf("key to complete screen:\n");
  PrintLatency("letter (answer)", letter);
  PrintLatency("Enter (next question)", enter);
  PrintLatency("Up (leave section prompt)", up);
  PrintLatency("Esc (quit prompt)", esc);
  if (reports) PrintLatency("Esc reported as a key (quit prompt)", reported_esc);
  PrintLatency("analysis page", page);
}

// Private memory depends on who else maps the same files: pages of a shared library or of the
// program's own code count as private while no other process maps them. Each program is
// measured alone and beside a second session of the same program, as in a class, where the
// libraries and the code are shared and what stays private is the session's own.
void MeasureMemory(const std::string& bin, const fs::path& work) {
  std::printf(
      "private memory while waiting (Private_Clean + Private_Dirty), alone / beside a "
      "second session:\n");
  struct Waiting {
    const char* program;
    const char* shown;  // text on its first screen
  };
  const Waiting programs[] = {
      {"VELKB", "Take test"},        {"VELKA", "Hit any key"}, {"MARSO", "Quit to main menu"},
      {"MARSOV", "Continue"},        {"MARSOM", "Continue"},   {"MARSOT", "Continue"},
      {"ZORIN", "Leave the course"},
  };
  const auto waiting_private = [&](const Waiting& w) {
    Child child = Start(bin + "/" + w.program, work.string());
    if (!WaitFor(child, w.shown, std::chrono::seconds(10))) Fail(child, w.program);
    Drain(child, milliseconds(300));
    const long kilobytes = pty::PrivateKilobytes(child.pid());
    End(child);
    return kilobytes;
  };
  for (const Waiting& w : programs) {
    const long alone = waiting_private(w);
    Child companion = Start(bin + "/" + w.program, work.string());
    if (!WaitFor(companion, w.shown, std::chrono::seconds(10))) Fail(companion, w.program);
    const long beside = waiting_private(w);
    End(companion);
    std::printf("  %-28s %ld kB / %ld kB\n", w.program, alone, beside);
  }
  const auto on_question = [&](long* resident) {
    Child child = Start(bin + "/VELKB", work.string());
    GoToQuestionOne(child, /*keyboard_protocol=*/false);
    const long kilobytes = pty::PrivateKilobytes(child.pid());
    *resident = pty::ResidentKilobytes(child.pid());
    End(child);
    return kilobytes;
  };
  long resident = 0;
  const long alone = on_question(&resident);
  Child companion = Start(bin + "/VELKB", work.string());
  if (!WaitFor(companion, "Take test", std::chrono::seconds(10))) Fail(companion, "VELKB");
  const long beside = on_question(&resident);
  End(companion);
  std::printf("  %-28s %ld kB / %ld kB (resident %.1f MB)\n", "VELKB on question 1", alone, beside,
              resident / 1024.0);
}

// Brings many diagnostic tests to question 1 at once: each gets its next key as soon as its
// screen asks for it.
bool AllToFirstQuestion(std::vector<Child>& children) {
  enum Step { kStartScreen, kModeScreen, kPages, kWaiting };
  std::vector<Step> steps(children.size(), kStartScreen);
  const auto deadline = Clock::now() + std::chrono::seconds(180);
  std::size_t waiting = 0;
  while (waiting < children.size() && Clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
    const auto now = Clock::now();
    for (std::size_t i = 0; i < children.size(); ++i) {
      Child& c = children[i];
      if (steps[i] == kWaiting) continue;
      Pump(c, milliseconds(0));
      const auto shows = [&](const char* text) { return c.output.find(text) != std::string::npos; };
      if (steps[i] == kStartScreen && shows("Take test")) {
        c.output.clear();
        Send(c, "a");
        steps[i] = kModeScreen;
      } else if (steps[i] == kModeScreen && shows("Testing Mode")) {
        c.output.clear();
        Send(c, "a");
        steps[i] = kPages;
      } else if (steps[i] == kPages && shows("MINUTES LEFT")) {
        c.output.clear();
        steps[i] = kWaiting;
        ++waiting;
      } else if (steps[i] == kPages && !c.output.empty() && now - c.last_read > milliseconds(200)) {
        // A page that has come whole is turned. Its prompt is the page before's, so it is not
        // sent again and cannot be looked for.
        c.output.clear();
        Send(c, " ");
      }
    }
  }
  return waiting == children.size();
}

// `count` diagnostic tests waiting on question 1 side by side, their terminals read as they
// write: the CPU all of them use together, and their wake-ups.
void MeasureSessions(const std::string& bin, const fs::path& work, int count, double seconds) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  std::vector<Child> children;
  for (int i = 0; i < count; ++i) children.push_back(Start(bin + "/VELKB", work.string()));
  if (!AllToFirstQuestion(children)) {
    std::fprintf(stderr, "not every session reached its question\n");
    return;
  }
  double cpu_before = 0;
  long sleeps_before = 0;
  long long bytes_before = 0;
  for (Child& c : children) {
    Pump(c, milliseconds(0));
    cpu_before += pty::CpuSeconds(c.pid());
    sleeps_before += pty::VoluntarySleeps(c.pid());
    bytes_before += c.bytes;
  }
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    std::this_thread::sleep_for(milliseconds(200));
    for (Child& c : children) {
      Pump(c, milliseconds(0));
      c.output.clear();
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  double cpu_after = 0;
  long sleeps_after = 0;
  long long bytes_after = 0;
  for (Child& c : children) {
    cpu_after += pty::CpuSeconds(c.pid());
    sleeps_after += pty::VoluntarySleeps(c.pid());
    bytes_after += c.bytes;
  }
  std::printf("%d question waits side by side, %.1f s:\n", count, elapsed);
  std::printf("  CPU of all       %.2f %% of one core\n",
              100.0 * (cpu_after - cpu_before) / elapsed);
  std::printf("  wake-ups of all  %.0f a second\n", (sleeps_after - sleeps_before) / elapsed);
  std::printf("  sent by all      %.0f bytes/s\n", (bytes_after - bytes_before) / elapsed);
  for (Child& c : children) End(c);
}

}  // namespace

int main(int argc, char** argv) {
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
  MeasureKeys(bin, work, 10);
  MeasureMemory(bin, work);
  if (sessions > 0) MeasureSessions(bin, work, sessions, session_seconds);

  fs::remove_all(work);
  return 0;
}
