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
    return Attempt(operation, &ErrorTrap::Report);
  }

  // For the writing of a file that holds what must not be lost (the answers): every failure is
  // reported and, after a key, that write alone is tried again, as for a drive that is not
  // ready, so that space can be freed or a permission mended meanwhile. Leaving from the quit
  // prompt of that report leaves without writing, after telling the student so.
  template <typename Operation>
  auto GuardWrite(Operation&& operation) -> decltype(operation()) {
    return Attempt(operation, &ErrorTrap::ReportWriteFailure);
  }

  // Raises an error that no retry can mend (a table index out of range, say).
  [[noreturn]] void Raise(int number);
  // Shows an error once, waits for the key and goes on: for a failure that trying again here
  // cannot mend and that loses nothing the student must keep (a record beside the answers).
  void Tell(int number);

 private:
  template <typename Operation>
  auto Attempt(Operation& operation, void (ErrorTrap::*report)(int)) -> decltype(operation()) {
    for (;;) {
      ShowTheScreen();
      CheckForStop();
      try {
        return operation();
      } catch (const ProgramError& e) {
        (this->*report)(e.number);
      }
    }
  }

  void ShowTheScreen();
  // A stop signal or a gone terminal ends the program before the next operation begins.
  void CheckForStop();
  // Returns (so that the operation is tried again) only for a drive that is not ready.
  void Report(int number);
  void ReportWriteFailure(int number);
  void ReportNotReady();
  // "Error" and the number on row 12, then the program's continue wait.
  void ShowErrorAndWait(int number);
  [[noreturn]] void ReportAndEnd(int number);
  // Until the student has read what the trap shows.
  void AwaitAcknowledge();

  Frame& frame_;
};

}  // namespace program
