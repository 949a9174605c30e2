// Tests that run work at the same time are named in tests/concurrent.txt, and each test program
// checks that list against what its tests do (see main.cc). Threads of the test program count by
// themselves.
#pragma once

namespace kestrune {

// Counts work that runs beside the current test where no thread of this program shows it, such as
// a started program that serves on threads of its own.
void NoteConcurrentWork();

}  // namespace kestrune
