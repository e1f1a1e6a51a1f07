#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);

template <typename T>
T Read(Mallctl mallctl, const char* name)
{
    T value{};
    std::size_t size = sizeof value;
    EXPECT_EQ(mallctl(name, &value, &size, nullptr, 0), 0) << name;
    return value;
}

}  // namespace

// A link that lost the library, or settings it never read, would leave the system's allocator or
// jemalloc's defaults in place with nothing to show for it but slower opens and frames.
TEST(Allocator, ProgramsRunOnJemallocWithTheProgramsSettings)
{
#ifndef PLANTORA_JEMALLOC
    GTEST_SKIP() << "a sanitizer build keeps the sanitizer's allocator";
#else
    const auto mallctl = reinterpret_cast<Mallctl>(dlsym(RTLD_DEFAULT, "mallctl"));
    ASSERT_NE(mallctl, nullptr);

    // malloc and new are jemalloc's: what they hand out is counted as the thread's.
    const auto before = Read<std::uint64_t>(mallctl, "thread.allocated");
    void* block = std::malloc(100000);
    auto* object = new std::string(50000, 'x');
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 100000);
    const auto after = Read<std::uint64_t>(mallctl, "thread.allocated");
    delete object;
    std::free(block);
    EXPECT_GE(after - before, 150000u);

    EXPECT_EQ(Read<std::size_t>(mallctl, "opt.tcache_max"), std::size_t{8} << 20);
    // Where the kernel has no transparent huge pages, jemalloc says so and zeroes as it can.
    const std::string thp = Read<const char*>(mallctl, "opt.thp");
    EXPECT_TRUE(thp == "always" || thp == "not supported") << thp;
#endif
}
