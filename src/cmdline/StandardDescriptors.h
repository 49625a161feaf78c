#pragma once

namespace worm {

// A program started with 0, 1 or 2 closed (`worm >&-`) would hand that number
// to the next file it opens, the display connection among them, and a map
// written to "standard output" would go into it. Called first in main, before
// anything opens a file: each closed one is opened on the null device. Where
// that cannot be opened, the program says so in one line and ends with 1: it
// cannot start safely.
void OpenStandardDescriptors(const char* nullDevice = "/dev/null");

// Whether `fd` (0, 1 or 2) was closed when OpenStandardDescriptors ran: what
// is written to it goes nowhere, and is lost.
bool ClosedAtStart(int fd);

}  // namespace worm
