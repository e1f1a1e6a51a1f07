#pragma once

#include <chrono>
#include <filesystem>
#include <future>

#include <fcntl.h>
#include <unistd.h>

// Runs a read of a path on a thread of its own and tells whether it came back without a writer.
// A read that waits on a FIFO is released after a few seconds by a writer opened for it, so that
// the test fails instead of hanging.
template <class Read>
bool ReturnsWithoutAWriter(const std::filesystem::path& path, Read read)
{
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        done.get();
        return true;
    }
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
    done.get();
    return false;
}
