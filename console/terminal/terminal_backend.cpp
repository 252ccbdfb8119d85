#include "console/terminal/terminal_backend.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "console/console.h"
#include "console/rounding.h"
#include "console/terminal/crash_restore.h"
#include "console/terminal/escape_delay.h"
#include "console/terminal/handed_over_state.h"
#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_queries.h"
#include "console/terminal/terminfo_strings.h"
#include "console/wake_up_path.h"

namespace console::terminal {
namespace {

// The locale decides whether glyphs go out as UTF-8, so it is taken before anything is drawn.
TerminalDevice OpenInTheStudentsLocale() {
  // Only the parts of the locale the programs use: its characters (UTF-8 or not, upper case)
  // and the language of the system's error texts. Numbers in the data files keep a decimal
  // point whatever the language, and the rest is never looked at: each part taken costs a
  // search of the locale's files at every start and hand-over.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  return TerminalDevice();
}

std::vector<KeySequence> Joined(std::vector<KeySequence> first,
                                const std::vector<KeySequence>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

}  // namespace

TerminalOptions TerminalOptions::FromEnvironment() {
  TerminalOptions options;
  options.escape_delay_seconds =
      EscapeDelaySeconds(std::getenv("ESCDELAY"), std::getenv("SSH_CONNECTION"));
  options.color_forbidden = ColorForbidden(std::getenv("NO_COLOR"));
  return options;
}

TerminalBackend::TerminalBackend(const TerminalOptions& options)
    : device_(OpenInTheStudentsLocale()), decoder_(options.escape_delay_seconds, {}) {
  // The settings go back even if the set-up below fails half way.
  crash_restore::Arm(device_.fd(), device_.student_settings(), {});
  try {
    screen_ =
        std::make_unique<TerminfoScreen>(device_.stream(), device_.fd(), options.color_forbidden);
  } catch (...) {
    device_.RestoreStudentSettings();
    crash_restore::Disarm();
    throw;
  }
  device_.EnterCourseMode();
  crash_restore::Arm(device_.fd(), device_.student_settings(), TerminfoLeaveSequence());
  // One program screen (and one title pushed) for the whole course.
  if (device_.continues_course()) {
    screen_->StartInside();
  } else {
    screen_->Enter();
  }

  // Terminfo's strings last, so that they win where they differ.
  decoder_ = KeyDecoder(options.escape_delay_seconds,
                        Joined(StandardKeySequences(), TerminfoKeySequences()));
  decoder_.SetSignalKeys(SignalKeys(device_.student_settings()));
  StartKeyboardProtocol();
  if (const char* typed_ahead = std::getenv(kTypedAheadVariable)) {
    // Never more than the queue holds, whatever the text says.
    for (const KeyCode& k : DecodeKeys(typed_ahead)) decoder_.Push(k);
    decoder_.queue().TakeDropped();
    ::unsetenv(kTypedAheadVariable);
  }
  // The size the terminal reports wins over LINES and COLUMNS, which may be stale. Nothing is
  // drawn before the first present, which draws everything.
  if (const std::optional<WindowSize> size = device_.Size())
    screen_->SetSize(size->rows, size->cols);
  fits_ = screen_->Fits();
  decoder_.queue().set_open(fits_);
  if (!fits_) screen_->ShowEnlargeNotice();
  sound_ = sound::SoundPlayer::Open(sound::SoundPathsToTry(sound::SoundEnvironment::FromProcess()),
                                    device_.fd());
}

TerminalBackend::~TerminalBackend() {
  Restore();
}

void TerminalBackend::Restore() {
  if (restored_) return;
  restored_ = true;
  // An answer still on its way would land in the shell's input: it is given a moment, but only
  // while it may still come; a terminal that has not answered by then never will.
  const double until = std::min(MonotonicSeconds() + 0.05, reply_hold_until_);
  while (keyboard_ == keyboard_protocol::State::kAsked && !gone_) {
    const double now = MonotonicSeconds();
    if (now >= until) break;
    WaitForInput(until - now);
  }
  sound_.reset();  // silences the generator or the audio device at once
  screen_->End();
  device_.RestoreStudentSettings();
  crash_restore::Disarm();
  signals_.Uninstall();
}

COURSE_WAKE_UP_PATH void TerminalBackend::Present(const Screen& screen,
                                                  std::uint64_t unchanged_before) {
  CloseExecWindow();
  wanted_.CopyFrom(screen, unchanged_before);
  if (!fits_) return;
  screen_->Show(wanted_);
  wanted_.changed_rows.reset();
}

COURSE_WAKE_UP_PATH KeyCode TerminalBackend::NextKey(double max_wait_seconds) {
  CloseExecWindow();
  HandleSignals();
  double now = MonotonicSeconds();
  const double deadline = now + max_wait_seconds;
  for (;;) {
    if (stop_signal_) throw ConsoleClosed{*stop_signal_};
    // While the terminal is too small, the keys typed before wait in the queue.
    if (fits_ && !decoder_.queued().empty()) return *decoder_.Take(now);
    if (gone_) {
      decoder_.Settle();
      if (fits_ && !decoder_.queued().empty()) return *decoder_.Take(now);
      throw ConsoleClosed{0};
    }
    double wait = std::max(0.0, deadline - now);
    if (const std::optional<double> settle_at = decoder_.Deadline()) {
      wait = std::min(wait, std::max(0.0, *settle_at - now));
    }
    WaitForInput(wait);
    HandleSignals();
    now = MonotonicSeconds();
    // The poll has just taken in what there was: a sequence left incomplete past the escape
    // delay is settled as it stands.
    TickDecoder();
    if (fits_ && !decoder_.queued().empty()) continue;
    if (now >= deadline && !stop_signal_ && !gone_) return {};
  }
}

COURSE_WAKE_UP_PATH double TerminalBackend::MonotonicSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

COURSE_WAKE_UP_PATH TimeOfDay TerminalBackend::WallClock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return time_of_day_.At(now.tv_sec, now.tv_nsec);
}

void TerminalBackend::PlayTone(double hertz, double ticks) {
  // A stop signal or a gone terminal cuts the sound short and ends the program at once.
  CloseExecWindow();
  screen_->Flush();
  CheckForStop();
  // After Restore the program is on its way out and makes no more sound.
  if (sound_) sound_->Tone(hertz, std::max(0.0, ticks) / Console::kTicksPerSecond, *this);
  CheckForStop();
}

void TerminalBackend::Bell() {
  CloseExecWindow();
  screen_->Flush();
  CheckForStop();
  if (sound_) sound_->Beep(*this);
  CheckForStop();
}

bool TerminalBackend::Wait(double seconds) {
  HandleSignals();
  if (stop_signal_ || gone_) return false;
  double wait = seconds;
  if (const std::optional<double> settle_at = decoder_.Deadline()) {
    wait = std::min(wait, std::max(0.0, *settle_at - MonotonicSeconds()));
  }
  // Keys typed meanwhile are read into the queue and wait there for the program.
  WaitForInput(wait);
  TickDecoder();
  HandleSignals();
  return !stop_signal_ && !gone_;
}

void TerminalBackend::RingBell() {
  screen_->Bell();
}

void TerminalBackend::CheckForStop() {
  HandleSignals();
  // Without the hang-up signal (ignored, or not our controlling terminal) a terminal that went
  // away shows only in a poll; one every few hundredths of a second is enough.
  if (!gone_) {
    const double now = MonotonicSeconds();
    if (now - hang_up_checked_ >= 0.02) {
      hang_up_checked_ = now;
      pollfd terminal{device_.fd(), 0, 0};
      if (::poll(&terminal, 1, 0) > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        gone_ = true;
      }
    }
  }
  if (stop_signal_) throw ConsoleClosed{*stop_signal_};
  if (gone_) throw ConsoleClosed{0};
}

void TerminalBackend::PrepareForHandOver() {
  // The last sound is heard to its end before the next program takes the device; a stop signal
  // meanwhile is taken below.
  CloseExecWindow();
  if (sound_) sound_->Finish(*this);
  // From here on a stop signal ends the process at once, the terminal restored, rather than
  // being held for the next program: that one gets the signal mask the course started with.
  signals_.PrepareForExec();
  exec_window_ = true;
  HandleSignals();  // what came before
  if (stop_signal_) {
    CloseExecWindow();
    throw ConsoleClosed{*stop_signal_};
  }
  screen_->Flush();
  ::setenv(kStudentSettingsVariable,
           EncodeTerminalSettings(device_.device(), device_.student_settings()).c_str(), 1);
  ::setenv(kKeyboardProtocolVariable, std::string(keyboard_protocol::Name(keyboard_)).c_str(), 1);
  if (keyboard_ == keyboard_protocol::State::kAsked) {
    ::setenv(kReplyHoldVariable, std::to_string(reply_hold_until_).c_str(), 1);
  } else {
    ::unsetenv(kReplyHoldVariable);
  }
  // The start of an answer still coming in would be given up below and its rest read by the
  // next program as keys: it has until its bound to come whole.
  for (double now = MonotonicSeconds(); decoder_.HoldsReplyStart(now) && !gone_;
       now = MonotonicSeconds()) {
    WaitForInput(reply_hold_until_ - now);
  }
  decoder_.Settle();
  // At most the queue's size, so the text stays far below what the environment may hold.
  const std::vector<KeyCode> typed_ahead(decoder_.queued().begin(), decoder_.queued().end());
  if (typed_ahead.empty()) {
    ::unsetenv(kTypedAheadVariable);
  } else {
    ::setenv(kTypedAheadVariable, EncodeKeys(typed_ahead).c_str(), 1);
  }
}

void TerminalBackend::CloseExecWindow() {
  if (!exec_window_) return;
  exec_window_ = false;
  signals_.Release();
}

COURSE_WAKE_UP_PATH void TerminalBackend::WaitForInput(double seconds) {
  pollfd watched[2] = {{gone_ ? -1 : device_.fd(), POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
  // Whole milliseconds, rounded up so that a wait never ends before what it waits for is due.
  constexpr double kLongestTimeoutMs = 1e9;  // about eleven days; poll's int stays in range
  int timeout_ms = -1;
  if (seconds <= 0) {
    timeout_ms = 0;
  } else if (seconds * 1000 < kLongestTimeoutMs) {
    timeout_ms = static_cast<int>(console::RoundUp(seconds * 1000));
  }
  if (::poll(watched, 2, timeout_ms) <= 0) return;  // nothing, or a signal broke in
  // Emptied whenever it is readable, and only then the flags looked at: a signal can never
  // leave a byte behind that keeps the poll from blocking.
  if (watched[1].revents & POLLIN) signals_.DrainWake();
  // Before the keys: a resize that came first decides whether they were typed at a screen
  // the student could see.
  HandleSignals();
  if (watched[0].revents & POLLIN) {
    ReadTerminal();
  } else if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    gone_ = true;
  }
}

void TerminalBackend::ReadTerminal() {
  char buffer[4096];
  const ssize_t n = ::read(device_.fd(), buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), MonotonicSeconds());
    TakeReplies();
    RaiseSignalKeys();
    RingForDroppedKeys();
  } else if (n == 0) {
    // Nothing: a signal key flushed what the poll saw, or the terminal has hung up.
    pollfd terminal{device_.fd(), POLLIN, 0};
    if (::poll(&terminal, 1, 0) > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      gone_ = true;
    }
  } else if (errno != EINTR && errno != EAGAIN) {
    gone_ = true;  // the terminal has hung up
  }
}

void TerminalBackend::StartKeyboardProtocol() {
  using keyboard_protocol::State;
  const char* passed_on = std::getenv(kKeyboardProtocolVariable);
  const std::optional<State> known =
      passed_on != nullptr ? keyboard_protocol::Parse(passed_on) : std::nullopt;
  ::unsetenv(kKeyboardProtocolVariable);
  const char* hold_passed_on = std::getenv(kReplyHoldVariable);
  const double hold_until = hold_passed_on != nullptr ? std::strtod(hold_passed_on, nullptr) : 0;
  ::unsetenv(kReplyHoldVariable);
  if (!device_.continues_course()) {
    // Only a terminal that will not show the queries as text is asked (terminal_queries.h).
    if (!terminal_queries::UnderstoodByTerminal()) return;
    // Sent in the course's mode, so that the answers are not echoed; read whenever they come.
    keyboard_ = State::kAsked;
    reply_hold_until_ = MonotonicSeconds() + keyboard_protocol::kReplyHoldSeconds;
    decoder_.AwaitReply(reply_hold_until_);
    screen_->SendControl(keyboard_protocol::kQuery);
    return;
  }
  keyboard_ = known.value_or(State::kAbsent);
  if (keyboard_ == State::kAsked) {
    // Asked by a program before this one: the same bound, on the same clock.
    reply_hold_until_ = std::isfinite(hold_until) ? hold_until : 0;
    decoder_.AwaitReply(reply_hold_until_);
  }
  if (keyboard_ == State::kPushed) UseKeyboardProtocol(/*already_pushed=*/true);
}

void TerminalBackend::UseKeyboardProtocol(bool already_pushed) {
  keyboard_ = keyboard_protocol::State::kPushed;
  screen_->UseKeyboardMode(keyboard_protocol::kPush, keyboard_protocol::kPop, already_pushed);
  // A crash pops it too, before the main screen comes back.
  crash_restore::Arm(device_.fd(), device_.student_settings(),
                     std::string(keyboard_protocol::kPop) + TerminfoLeaveSequence());
}

void TerminalBackend::TakeReplies() {
  for (const KeyDecoder::Reply& reply : decoder_.TakeReplies()) {
    if (keyboard_ != keyboard_protocol::State::kAsked) continue;
    if (reply.kind == KeyDecoder::Reply::Kind::kKeyboardFlags) {
      UseKeyboardProtocol(/*already_pushed=*/false);
    } else {
      keyboard_ = keyboard_protocol::State::kAbsent;  // answered the second query only
    }
  }
}

void TerminalBackend::RaiseSignalKeys() {
  for (const int signal_number : decoder_.TakeSignals()) {
    const pid_t foreground = ::tcgetpgrp(device_.fd());
    if (foreground <= 0 || ::kill(-foreground, signal_number) != 0) ::raise(signal_number);
  }
}

void TerminalBackend::TickDecoder() {
  decoder_.Tick(MonotonicSeconds());
  RingForDroppedKeys();
}

void TerminalBackend::RingForDroppedKeys() {
  // Once for all the keys of one read: a flood rings once, not once per key.
  if (decoder_.queue().TakeDropped() > 0) screen_->Bell();
}

COURSE_WAKE_UP_PATH void TerminalBackend::HandleSignals() {
  bool repaint = false;
  // A suspend ends with the SIGCONT that continued the process: one repaint covers both.
  while (signals_.AnyRecorded()) {
    bool suspend = false;
    for (const int signal_number : signals_.Take()) {
      switch (signal_number) {
        case SIGTSTP:
          suspend = true;
          break;
        case SIGWINCH:
        case SIGCONT:
          repaint = true;
          break;
        default:
          if (!stop_signal_) stop_signal_ = signal_number;
          break;
      }
    }
    if (suspend && !stop_signal_) {
      Suspend();
      repaint = true;
    }
  }
  if (repaint) CheckSize(true);
}

void TerminalBackend::CheckSize(bool repaint) {
  if (const std::optional<WindowSize> size = device_.Size())
    screen_->SetSize(size->rows, size->cols);
  const bool fitted = fits_;
  fits_ = screen_->Fits();
  // A key typed while the notice to enlarge is up was typed at a screen the student could not
  // see: it is dropped.
  decoder_.queue().set_open(fits_);
  if (!fits_) {
    screen_->ShowEnlargeNotice();
  } else if (repaint || !fitted) {
    screen_->Repaint(wanted_);
  }
}

void TerminalBackend::Suspend() {
  screen_->Leave();
  device_.RestoreStudentSettings();
  signals_.StopProcess();
  device_.EnterCourseMode();
}

}  // namespace console::terminal
