/*
 * Converts ID lists to clipboard bytes and back: reading checks that the format is offered, then
 * the decoding, then the sender, and fills the caller's IDs last, so a refused payload leaves them
 * unchanged.
 */
#include "editing/ClipboardFormats.h"

#include <string>

#include "platform/DataObject.h"
#include "platform/IdArrayPayload.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"

std::vector<std::uint8_t> MakeClipboardPayload(const std::vector<int>& arrIds)
{
    const std::vector<std::uint32_t> ids(arrIds.begin(), arrIds.end());
    return IdArrayPayload::Encode(ids, IdArrayPayload::CurrentSender());
}

bool ReadClipboardIdArray(std::string_view strFormat, const IDataObject& data, DroppedIds& ids)
{
    if (!data.IsDataAvailable(strFormat))
        return false;
    IdArrayPayload::Decoded decoded;
    switch (IdArrayPayload::Decode(data.GetData(strFormat), decoded)) {
    case IdArrayPayload::Result::Malformed:
        MessageBox(LoadResString(IDS_ERR_CLIPBOARD_PAYLOAD));
        return false;
    case IdArrayPayload::Result::IdOutOfRange:
        MessageBox(LoadResString(IDS_ERR_CLIPBOARD_ID_RANGE));
        return false;
    case IdArrayPayload::Result::Ok:
        break;
    }
    // Assembly IDs are accepted from another process or without a tag; component IDs need both the
    // tag and this process as sender.
    const bool components = strFormat == ClipboardFormatComponentIds;
    if (components && !(decoded.bTagged && decoded.nSender == IdArrayPayload::CurrentSender())) {
        MessageBox(LoadResString(IDS_ERR_CLIPBOARD_OTHER_PROGRAM));
        return false;
    }
    ids.format = components ? DroppedIds::Format::ComponentIds : DroppedIds::Format::AssemblyIds;
    ids.ids.assign(decoded.ids.begin(), decoded.ids.end());
    return true;
}

bool ReadDroppedIds(const IDataObject& data, DroppedIds& ids)
{
    // The choice rests on what is offered, not on what can be read: if the component IDs are
    // refused, the assembly IDs are not tried as a substitute.
    if (data.IsDataAvailable(ClipboardFormatComponentIds))
        return ReadClipboardIdArray(ClipboardFormatComponentIds, data, ids);
    return ReadClipboardIdArray(ClipboardFormatAssemblyIds, data, ids);
}
