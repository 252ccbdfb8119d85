#pragma once

namespace program {

// An error raised by an operation; the number names the condition, and the error trap of the
// running program decides what happens next.
struct ProgramError {
  int number;
};

namespace error {
inline constexpr int kTableIndex = 9;     // a table index lies outside the table
inline constexpr int kLineTooLong = 23;   // a line of a file is longer than any course file's
inline constexpr int kNotFound = 53;      // a file to read, or a program to start, does not exist
inline constexpr int kDeviceIo = 57;      // the device reported an input/output error
inline constexpr int kDiskFull = 61;      // no room left while writing (disk full or quota)
inline constexpr int kPastEnd = 62;       // a read went past the end of a file
inline constexpr int kBadName = 64;       // not a usable file name, or not a plain file
inline constexpr int kTooManyFiles = 67;  // the system has no file handle left
inline constexpr int kNotPermitted = 70;  // the file or disk may not be written or read
inline constexpr int kNotReady = 71;      // the drive or device is not ready
inline constexpr int kAccessFailed = 75;  // any other failure of the file system

// The error number for an errno value of a failed file or program operation.
int FromErrno(int errno_value);
}  // namespace error

}  // namespace program
