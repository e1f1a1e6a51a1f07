#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Reading the files a user or another program names. Only a regular file is read: a FIFO would
// hold the program until some writer comes, a device can read without end, and a folder reads
// as nothing. The check is made on the file opened, so a name swapped in between cannot slip by.

// An open descriptor of a regular file, closed with the object.
class RegularFileReader {
public:
    // Throws FileException naming the file and the reason; a file of another kind is refused at
    // once (FileException::Kind::NotRegularFile) without waiting for a writer.
    explicit RegularFileReader(const std::filesystem::path& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // The size when opened.
    std::uint64_t Size() const noexcept { return m_nSize; }
    // Hands the descriptor over; the caller closes it.
    int Release() noexcept;
    // Up to size bytes into buffer, fewer only at the end of the file; throws FileException on a
    // read error.
    std::size_t Read(char* buffer, std::size_t size);
    // Back to the start of the file; throws FileException when the file cannot seek.
    void Rewind();
    // The whole file from where it stands; throws FileException on a read error.
    std::string ReadAll();

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    std::uint64_t m_nSize = 0;
};

// The whole of a regular file; throws FileException as RegularFileReader does.
std::string ReadRegularFile(const std::filesystem::path& path);
