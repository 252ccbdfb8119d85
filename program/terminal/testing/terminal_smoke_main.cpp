// A small program on the real terminal for the pseudo-terminal tests of this folder: it shows
// every glyph and a running clock, writes each key it gets to the file named by
// TERMINAL_SMOKE_LOG, and acts on a few keys: h hands over to itself, q ends, t plays a tone,
// m hands over to a program that does not exist, a aborts, o overflows the stack, r reads a
// file many times over, w makes the last moments before a hand-over's exec last two seconds. Before
// it takes the terminal it logs the signal mask and the ignored signals it was started with,
// and once it has taken it, those it runs with.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "console/console.h"
#include "program/frame.h"
#include "program/run_program.h"
#include "program/terminal_main.h"

namespace {

void Log(const std::string& line) {
  const char* path = std::getenv("TERMINAL_SMOKE_LOG");
  if (path == nullptr) return;
  std::ofstream(path, std::ios::app) << line << "\n";
}

std::string Hex(const console::KeyCode& key) {
  std::string text;
  char digits[4];
  for (const char c : key) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    text += digits;
  }
  return text;
}

// The SigBlk and SigIgn lines of /proc/self/status.
std::string SignalState() {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::string state;
  while (std::getline(status, line)) {
    if (line.starts_with("SigBlk:") || line.starts_with("SigIgn:")) state += " " + line;
  }
  return state;
}

// Deep enough to overflow any stack; the depth check only keeps the compiler from seeing an
// endless recursion.
int Overflow(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth < 0) return 0;
  return Overflow(depth + 1) + frame[0];
}

void SleepSeconds(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) ::usleep(10000);
}

class SmokeProgram : public program::Program {
 public:
  explicit SmokeProgram(program::Frame& frame) : frame_(frame) {}

  void Run() override {
    console::Console& c = frame_.console();
    c.SetColor(console::kNormal);
    c.ClearScreen();
    c.SetColor(console::kHighlight);
    c.Locate(1, 1);
    c.Print(" smoke ready ");
    c.SetColor(console::kNormal);
    for (int byte = 0; byte < 256; ++byte) {
      c.Locate(3 + byte / 64, 1 + byte % 64);
      c.Print(static_cast<char>(byte));
    }
    c.SetColor(console::kBlinkingAccent);
    c.Locate(9, 1);
    c.Print("blinking");
    c.SetColor(console::kAccent);
    Log("running" + SignalState());
    Log("start " + std::to_string(::getpid()));
    for (;;) {
      c.Locate(2, 72);
      c.Print(c.TimeOfDayText());
      const console::KeyCode key = c.PollKey();
      if (key.empty()) continue;
      Log("key " + Hex(key));
      if (key == "h") frame_.HandOver("TERMINAL_SMOKE");
      if (key == "m") frame_.HandOver("NO_SUCH_PROGRAM");
      if (key == "q") frame_.EndProgram(0);
      if (key == "a") std::abort();
      if (key == "o") Log("overflow " + std::to_string(Overflow(0)));
      if (key == "r") ReadOverAndOver();
      if (key == "w") {
        c.PrepareForHandOver();
        Log("handing over");
        SleepSeconds(2);
        Log("not stopped");
      }
      if (key == "t") {
        c.Tone(50, 9.1);  // half a second
        Log("tone done");
      }
    }
  }

  void SaveOnHangUp(int) override { Log("saved"); }

  // Long file work with no key wait in it: SMOKE_DATA, ten lines, read many times over.
  void ReadOverAndOver() {
    Log("reading");
    for (int pass = 0; pass < 100000; ++pass) {
      program::TextFiles::Reader reader = frame_.files().OpenForReading("SMOKE_DATA");
      for (int line = 0; line < 10; ++line) reader.ReadLine();
    }
    Log("read done");
  }

 private:
  program::Frame& frame_;
};

}  // namespace

int main() {
  // A mask of the student's own for the course to keep: SIGURG blocked by the first program
  // only, as a shell may start a program.
  if (std::getenv("TERMINAL_SMOKE_BLOCK_URG") != nullptr) {
    sigset_t urgent;
    sigemptyset(&urgent);
    sigaddset(&urgent, SIGURG);
    ::sigprocmask(SIG_BLOCK, &urgent, nullptr);
    ::unsetenv("TERMINAL_SMOKE_BLOCK_URG");
  }
  Log("signals" + SignalState());
  return program::RunOnTerminal(program::FrameSettings::Menu(), [](program::Frame& frame) {
    return std::make_unique<SmokeProgram>(frame);
  });
}
