#pragma once

#include <stdexcept>
#include <string>

// A fault in the contents of an archive (a file or memory block that cannot be read as what it
// claims to be), or an archive used the wrong way round. The text says what was wrong in plain
// English and, for a file, names it; the operation that opened the archive reports it.
class ArchiveException : public std::runtime_error {
public:
    enum class Cause {
        Generic,    // the archive was used in the wrong mode or after it was closed
        EndOfFile,  // the data ends before the record does
        BadIndex,   // an object reference that names no object or no class
        BadClass,   // an unknown class, or an object of the wrong class
        BadSchema,  // a record under a schema its class does not accept
        BadLength,  // a count or length larger than the data that is left
        TooDeep,    // objects nested deeper than the archive accepts
        BadValue,   // a value its field does not accept
        TooLarge,   // loading would take memory out of all proportion to the data
    };

    ArchiveException(Cause cause, const std::string& text) : std::runtime_error(text), m_cause(cause) {}

    Cause GetCause() const noexcept { return m_cause; }

private:
    Cause m_cause;
};
