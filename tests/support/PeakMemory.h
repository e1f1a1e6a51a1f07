#pragma once

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

// The sanitizer's allocator interface; the compiler ships no header for it. Only the programs
// built with AddressSanitizer include this header.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

// The most memory held at once above what was held when counting began, counted by the
// sanitizer's allocator, so every allocation of the reader and the parser is seen.
class PeakMemory {
public:
    PeakMemory()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        EXPECT_TRUE(installed);
        s_current = 0;
        s_peak = 0;
        s_allocated = 0;
        s_counting = true;
    }
    ~PeakMemory() { s_counting = false; }
    PeakMemory(const PeakMemory&) = delete;
    PeakMemory& operator=(const PeakMemory&) = delete;
    std::int64_t Peak() const noexcept { return s_peak; }
    // Every byte allocated since counting began, given back or not: work that copies a text once
    // for each of its parts shows here, though it holds one copy at a time.
    std::int64_t Allocated() const noexcept { return s_allocated; }

private:
    static void OnMalloc(const volatile void*, std::size_t size)
    {
        if (!s_counting)
            return;
        s_current += static_cast<std::int64_t>(size);
        s_allocated += static_cast<std::int64_t>(size);
        if (s_current > s_peak)
            s_peak = s_current;
    }
    static void OnFree(const volatile void* pointer)
    {
        if (s_counting)
            s_current -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
    }

    inline static bool s_counting = false;
    inline static std::int64_t s_current = 0;
    inline static std::int64_t s_peak = 0;
    inline static std::int64_t s_allocated = 0;
};
