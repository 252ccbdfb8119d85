#pragma once

// Marks the functions that run each time a waiting program wakes by itself (a second of the
// clock, a step of a time bar). The compiler puts them side by side in the program, so that a
// wake-up, which comes after the machine has run everything else for half a second, finds its
// code in a few pages instead of a few dozen spread over the program: with a class of programs
// waiting side by side, each page a wake-up touches costs a miss of the processor's caches and
// of its page tables.
#define COURSE_WAKE_UP_PATH [[gnu::hot]]
