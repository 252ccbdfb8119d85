#pragma once

#include <utility>

#include "program/program_error.h"

namespace program {

class Frame;

// The one error trap of a program. Every operation that can fail runs through Guard: a drive
// that is not ready is reported and the operation tried again where it failed; any other error
// is reported with its number and ends the program. Since such an operation may take time, what
// the program has drawn goes to the terminal first: the student sees every state in order.
class ErrorTrap {
 public:
  explicit ErrorTrap(Frame& frame) : frame_(frame) {}

  template <typename Operation>
  auto Guard(Operation&& operation) -> decltype(operation()) {
    for (;;) {
      ShowTheScreen();
      CheckForStop();
      try {
        return operation();
      } catch (const ProgramError& e) {
        Report(e.number);
      }
    }
  }

  // Raises an error that no retry can mend (a table index out of range, say).
  [[noreturn]] void Raise(int number);

 private:
  void ShowTheScreen();
  // A stop signal or a gone terminal ends the program before the next operation begins.
  void CheckForStop();
  // Returns (so that the operation is tried again) only for a drive that is not ready.
  void Report(int number);
  void ReportNotReady();
  [[noreturn]] void ReportAndEnd(int number);

  Frame& frame_;
};

}  // namespace program
