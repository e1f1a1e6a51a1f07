#include <malloc.h>

namespace {

// The benchmarks repeat a load and free what it built between rounds. With glibc's default
// thresholds the freed top of the heap goes back to the system after a round and is faulted in
// again in the next, more or less depending on what the round keeps alive above it, so a baseline
// and its measure would differ by what the allocator happened to trim rather than by their work.
// Freed memory is therefore kept, and blocks below 32 MiB come from the heap, for every round.
// The program does not do this: it loads each of these once, where the first touch of every page
// is paid either way, and keeping freed memory would only hold it for the rest of the session.
const bool kAllocatorKeepsFreedMemory = [] {
    mallopt(M_TRIM_THRESHOLD, 2000000000);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    return true;
}();

}  // namespace
