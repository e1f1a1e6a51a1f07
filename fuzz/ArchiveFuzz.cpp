#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/ModelClasses.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/SerialObject.h"

namespace {

std::vector<std::uint8_t> Store(CSerialObject& object)
{
    std::vector<std::uint8_t> bytes;
    Archive ar(bytes, Archive::Mode::Store);
    ar.WriteObject(&object);
    ar.Close();
    return bytes;
}

}  // namespace

// Reads one object of any registered class (its class name comes with the bytes: pages,
// collections, primitives, nodes, components, assemblies, panels, viewpoints, part records,
// symbol rules). What reads must store, read again and store to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (RegisterModelClasses(), FuzzSupport::SilencePrompts(), true);
    (void)registered;
    std::unique_ptr<CSerialObject> object;
    try {
        Archive ar(std::span<const std::uint8_t>(data, size));
        object = ar.ReadObject<CSerialObject>();
    } catch (const ArchiveException&) {
        return 0;
    }
    if (!object)
        return 0;
    const std::vector<std::uint8_t> stored = Store(*object);
    Archive again{std::span<const std::uint8_t>(stored)};
    std::unique_ptr<CSerialObject> reread = again.ReadObject<CSerialObject>();
    if (!reread || Store(*reread) != stored)
        std::abort();
    return 0;
}
