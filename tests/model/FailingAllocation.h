#pragma once

#include <cstdint>

// The program's allocations as this test program counts them (its operator new is replaced in
// FailingAllocation.cpp): a test can make one of them fail, as it would when memory runs out.
class FailingAllocation {
public:
    // From now on, allocation number nFailing (1 for the next one) throws std::bad_alloc; the
    // ones after it succeed again. 0 fails none and only counts.
    explicit FailingAllocation(std::int64_t nFailing) noexcept;
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    // The allocations asked for since the start, the failed one included.
    std::int64_t Count() const noexcept;
    bool Failed() const noexcept;
};
