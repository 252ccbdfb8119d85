#pragma once

namespace console::terminal {

// How long a lone Esc waits to be told from the start of a key sequence, in seconds: 10 ms on a
// local terminal, 100 ms over SSH (`ssh_connection` is SSH_CONNECTION), or ESCDELAY in
// milliseconds when it holds a whole number from 0 to 10000.
double EscapeDelaySeconds(const char* escdelay, const char* ssh_connection);

}  // namespace console::terminal
