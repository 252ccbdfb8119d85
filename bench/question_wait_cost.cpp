// Measures what the diagnostic test costs while it waits on a question with the clock, the time
// bar and the minutes left running: CPU time, bytes sent to the terminal, resident memory, and
// how soon Esc brings up the quit prompt, on a terminal without and with the progressive keyboard
// protocol. The program runs in a pseudo-terminal of 80 x 24 on a fresh copy of the shipped
// course.
//
//   question_wait_cost BIN_DIR COURSE_DIR [SECONDS]

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tests/pty/child_environment.h"
#include "tests/pty/process_usage.h"
#include "tests/pty/pty_child.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Child {
  std::unique_ptr<pty::PtyChild> pty;
  std::string output;  // everything read so far
  long long bytes = 0;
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
long Pump(Child& child, std::chrono::milliseconds wait) {
  const std::string text = child.pty->Read(wait);
  child.output += text;
  child.bytes += static_cast<long long>(text.size());
  return static_cast<long>(text.size());
}

bool WaitFor(Child& child, std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  const std::size_t from = child.output.size();
  while (Clock::now() < deadline) {
    if (child.output.find(text, from) != std::string::npos) return true;
    Pump(child, std::chrono::milliseconds(5));
  }
  return child.output.find(text, from) != std::string::npos;
}

void Drain(Child& child, std::chrono::milliseconds quiet) {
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

// From the start screen to the wait on question 1 of a Testing-Mode run. With
// `keyboard_protocol` the terminal side answers the program's query as such a terminal does.
void GoToQuestionOne(Child& child, bool keyboard_protocol) {
  if (keyboard_protocol) {
    if (!WaitFor(child, "\x1b[?u", std::chrono::seconds(10))) Fail(child, "no keyboard query");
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
    Drain(child, std::chrono::milliseconds(200));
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
  Drain(child, std::chrono::milliseconds(300));
}

struct EscFigures {
  double average_ms = 0;
  double worst_ms = 0;
  int presses = 10;
};

// Esc, as the terminal sends it, to the quit prompt on the screen, and N to close it again.
EscFigures EscToPrompt(Child& child, std::string_view esc) {
  EscFigures figures;
  double total_ms = 0;
  for (int i = 0; i < figures.presses; ++i) {
    Drain(child, std::chrono::milliseconds(150));
    const auto pressed = Clock::now();
    Send(child, esc);
    if (!WaitFor(child, "Quit to main menu", std::chrono::seconds(2)))
      Fail(child, "no quit prompt");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    figures.worst_ms = std::max(figures.worst_ms, ms);
    total_ms += ms;
    Send(child, "n");
  }
  figures.average_ms = total_ms / figures.presses;
  return figures;
}

void End(Child& child) {
  child.pty->Signal(SIGTERM);
  child.pty->Reap(true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BIN_DIR COURSE_DIR [SECONDS]\n", argv[0]);
    return 2;
  }
  // The program starts in the copy of the course, so its path must not depend on ours.
  const std::string bin = fs::absolute(argv[1]).string();
  const double seconds = argc > 3 ? std::atof(argv[3]) : 20.0;
  const fs::path work =
      fs::temp_directory_path() / ("question-wait-cost-" + std::to_string(getpid()));
  fs::create_directories(work);
  for (const auto& entry : fs::directory_iterator(argv[2])) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
  }

  Child child = Start(bin + "/VELKB", work.string());
  GoToQuestionOne(child, /*keyboard_protocol=*/false);

  const long long bytes_before = child.bytes;
  const double cpu_before = pty::CpuSeconds(child.pty->program_pid());
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    Pump(child, std::chrono::milliseconds(100));
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu_seconds = pty::CpuSeconds(child.pty->program_pid()) - cpu_before;
  const double cpu_percent = 100.0 * cpu_seconds / elapsed;
  const double bytes_per_second = (child.bytes - bytes_before) / elapsed;
  const long rss = pty::ResidentKilobytes(child.pty->program_pid());

  const EscFigures esc = EscToPrompt(child, "\x1b");
  End(child);
  // A terminal with the progressive keyboard protocol reports Esc as a key of its own.
  Child reporting = Start(bin + "/VELKB", work.string());
  GoToQuestionOne(reporting, /*keyboard_protocol=*/true);
  const EscFigures reported_esc = EscToPrompt(reporting, "\x1b[27u");
  End(reporting);

  std::printf("waiting on question 1 for %.1f s:\n", elapsed);
  std::printf("  CPU              %.3f %% of one core\n", cpu_percent);
  std::printf("  sent             %.1f bytes/s\n", bytes_per_second);
  std::printf("  resident         %.1f MB\n", rss / 1024.0);
  std::printf("  Esc to prompt    %.1f ms on average, %.1f ms at worst (%d presses)\n",
              esc.average_ms, esc.worst_ms, esc.presses);
  std::printf("  with key reports %.2f ms on average, %.2f ms at worst (%d presses)\n",
              reported_esc.average_ms, reported_esc.worst_ms, reported_esc.presses);
  fs::remove_all(work);
  return 0;
}
