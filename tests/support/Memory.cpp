#include "support/Memory.h"

#include "support/Sanitizers.h"

#if WORM_ASAN
#include <cstddef>
// From the sanitizer runtime; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it builds on.
#include <malloc.h>
#include <psapi.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten/heap.h>
#include <malloc.h>
#else
#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>
#endif

namespace worm::testing {

#if defined(_WIN32)

long ResidentKb() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

#elif defined(__EMSCRIPTEN__)

// WebAssembly has no pages to count: the program holds its linear memory,
// which grows as the heap needs and never shrinks.
long ResidentKb() { return static_cast<long>(emscripten_get_heap_size() / 1024); }

#else

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kb = 0;
            fields >> kb;
            return kb;
        }
    }
    return -1;
}

#endif

long LiveHeapBytes() {
#if WORM_ASAN
    // Its allocator replaces malloc's, so mallinfo2 would stand still.
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#elif defined(_WIN32)
    // The C runtime's heap, which malloc and operator new draw from: no
    // mallinfo2 there, so its blocks in use are summed one by one.
    _HEAPINFO block{};
    long used = 0;
    int status;
    while ((status = _heapwalk(&block)) == _HEAPOK)
        if (block._useflag == _USEDENTRY) used += static_cast<long>(block._size);
    return status == _HEAPEND ? used : -1;
#elif defined(__EMSCRIPTEN__)
    // Emscripten's dlmalloc has the older mallinfo alone; its int fields
    // hold a 32-bit heap.
    return static_cast<long>(mallinfo().uordblks);
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

}  // namespace worm::testing
