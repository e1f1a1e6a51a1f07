#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "editing/ClipboardFormats.h"
#include "fuzz/FuzzSupport.h"
#include "platform/DataObject.h"
#include "platform/IdArrayPayload.h"

namespace {

// The bytes offered under both formats, as a paste or a drop from anywhere may offer them.
class FuzzedData final : public IDataObject {
public:
    FuzzedData(const std::uint8_t* data, std::size_t size) : m_bytes(data, data + size) {}
    bool IsDataAvailable(std::string_view) const override { return true; }
    std::vector<std::uint8_t> GetData(std::string_view) const override { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace

// Reads a clipboard payload under each format. What reads holds IDs of 16 bits, and stores and
// reads again to the same IDs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (FuzzSupport::SilencePrompts(), true);
    (void)silenced;
    const FuzzedData offered(data, size);
    for (const char* format : {ClipboardFormatComponentIds, ClipboardFormatAssemblyIds}) {
        DroppedIds ids;
        if (!ReadClipboardIdArray(format, offered, ids))
            continue;
        std::vector<std::uint32_t> values;
        for (const int id : ids.ids) {
            if (id < 0 || id > 0xFFFF)
                std::abort();
            values.push_back(static_cast<std::uint32_t>(id));
        }
        IdArrayPayload::Decoded again;
        if (IdArrayPayload::Decode(IdArrayPayload::Encode(values, 1), again) != IdArrayPayload::Result::Ok ||
            again.ids != values)
            std::abort();
    }
    return 0;
}
