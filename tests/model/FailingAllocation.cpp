#include "model/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

bool g_armed = false;
bool g_failed = false;
std::int64_t g_count = 0;
std::int64_t g_failing = 0;

}  // namespace

// The other forms of operator new of the standard library come here, and every operator delete
// frees what malloc gave.
void* operator new(std::size_t size)
{
    if (g_armed) {
        ++g_count;
        if (g_count == g_failing) {
            g_failed = true;
            throw std::bad_alloc();
        }
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

FailingAllocation::FailingAllocation(std::int64_t nFailing) noexcept
{
    g_count = 0;
    g_failing = nFailing;
    g_failed = false;
    g_armed = true;
}

FailingAllocation::~FailingAllocation() { g_armed = false; }

std::int64_t FailingAllocation::Count() const noexcept { return g_count; }

bool FailingAllocation::Failed() const noexcept { return g_failed; }
