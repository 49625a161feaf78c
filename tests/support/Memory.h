#pragma once

namespace worm::testing {

// Memory the process holds right now, in kB (VmRSS; on Windows the working
// set; in WebAssembly the linear memory).
long ResidentKb();

// Bytes the program has allocated and not yet freed. Unlike the RSS, this
// leaves out what AddressSanitizer holds back in its quarantine.
long LiveHeapBytes();

}  // namespace worm::testing
