// The settings jemalloc reads when it starts, compiled into every program that runs the core.
//
// - tcache_max: blocks up to 8 MiB (a full-HD image, 1920 x 1080 x 4 bytes) are kept in the
//   thread's cache when freed. Each pointer move composes its frame in such an image; without
//   the cache every frame's image would be a new mapping whose pages fault in again.
// - thp: a large block that calloc hands out again is zeroed with memset. jemalloc's default
//   zeroes it by giving its pages back to the kernel, which faults every page of the next image
//   in anew; under a hypervisor that took longer than drawing the frame.
#define PLANTORA_ALLOCATOR_SETTINGS "tcache_max:8388608,thp:always"

extern "C" {
extern const char* malloc_conf;
#ifdef PLANTORA_KEEP_FREED_MEMORY
// The benchmarks repeat a load and free what it built between rounds. jemalloc gives freed pages
// back to the system some seconds later, during whichever benchmark runs then, which pays for
// faulting them in again; a baseline and its measure would differ by that rather than by their
// work. The benchmarks keep freed pages. The program loads each of these once and gives back.
const char* malloc_conf = PLANTORA_ALLOCATOR_SETTINGS ",dirty_decay_ms:-1,muzzy_decay_ms:-1";
#else
const char* malloc_conf = PLANTORA_ALLOCATOR_SETTINGS;
#endif
}
