#pragma once

#include <memory>
#include <optional>

#include "console/backend.h"
#include "console/sound/sound_player.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/keyboard_protocol.h"
#include "console/terminal/local_time_of_day.h"
#include "console/terminal/picture.h"
#include "console/terminal/signal_recorder.h"
#include "console/terminal/terminal_device.h"
#include "console/terminal/terminfo_screen.h"

namespace console::terminal {

struct TerminalOptions {
  double escape_delay_seconds = 0.010;
  bool color_forbidden = false;

  // From ESCDELAY, SSH_CONNECTION and NO_COLOR.
  static TerminalOptions FromEnvironment();
};

// The console on the student's terminal. Construction takes the terminal over (throwing
// TerminalUnavailable when there is none); Restore, which the destructor also runs, gives it
// back as the course found it. A program replaced by another through exec hands the terminal
// on as it stands, after PrepareForHandOver.
class TerminalBackend final : public ConsoleBackend, private sound::SoundHost {
 public:
  explicit TerminalBackend(const TerminalOptions& options = TerminalOptions::FromEnvironment());
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const Screen& screen, std::uint64_t unchanged_before) override;
  KeyCode NextKey(double max_wait_seconds) override;
  double MonotonicSeconds() override;
  TimeOfDay WallClock() override;
  void PlayTone(double hertz, double ticks) override;
  void Bell() override;
  void PrepareForHandOver() override;
  // Sound in progress looks for a stop through Wait, which then returns false; the sound is
  // cut short and this throws after it.
  void CheckForStop() override;

  // Colours, cursor, echo, line mode and main screen as before the course; safe to call again.
  void Restore();

 private:
  // While a sound plays: the clock, a wait that goes on taking in keys and signals, the bell.
  double Now() override { return MonotonicSeconds(); }
  bool Wait(double seconds) override;
  void RingBell() override;

  // Waits at most `seconds` for input or a signal, and reads what the terminal has.
  void WaitForInput(double seconds);
  void ReadTerminal();
  // Asks the terminal for the keyboard protocol, or takes over what the program before knew.
  void StartKeyboardProtocol();
  void UseKeyboardProtocol(bool already_pushed);
  void TakeReplies();
  // Raises the signals of the signal keys reported, as the terminal's line discipline does for
  // the plain control codes: to the terminal's foreground process group.
  void RaiseSignalKeys();
  // Settles an Esc sequence whose delay has passed.
  void TickDecoder();
  // One bell for the keys dropped since the last look: queue full, or screen hidden.
  void RingForDroppedKeys();
  void HandleSignals();
  void CheckSize(bool repaint);
  void Suspend();
  // Back to recording signals after an exec that failed.
  void CloseExecWindow();

  TerminalDevice device_;
  SignalRecorder signals_;
  std::unique_ptr<TerminfoScreen> screen_;
  std::unique_ptr<sound::SoundPlayer> sound_;
  LocalTimeOfDay time_of_day_;
  KeyDecoder decoder_;
  Picture wanted_;
  bool fits_ = false;
  bool gone_ = false;
  keyboard_protocol::State keyboard_ = keyboard_protocol::State::kAbsent;
  // While the terminal's answers are due (kAsked), until when the start of one is held.
  double reply_hold_until_ = 0;
  bool exec_window_ = false;
  double hang_up_checked_ = 0;
  bool restored_ = false;
  std::optional<int> stop_signal_;
};

}  // namespace console::terminal
