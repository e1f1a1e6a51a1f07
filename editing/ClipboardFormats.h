#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/DroppedIds.h"

class IDataObject;

// The registered names of the two formats of copy, paste and drag and drop: what the IDs are
// says the format, whether they are copied or moved the receiver's drop effect.
inline constexpr const char* ClipboardFormatComponentIds = "Plantora ComponentID Array";
inline constexpr const char* ClipboardFormatAssemblyIds = "Plantora AssemblyID Array";

// The payload bytes of the IDs (platform/IdArrayPayload.h), tagged as this process's.
std::vector<std::uint8_t> MakeClipboardPayload(const std::vector<int>& arrIds);

// The IDs the data object offers under the format. False, and the IDs as they were, when it does
// not offer it; false after one message when the payload is malformed, names an ID above 0xFFFF,
// or carries object IDs that another process wrote (they name nothing here). The clipboard is
// outside input: nothing it holds ends the program.
bool ReadClipboardIdArray(std::string_view strFormat, const IDataObject& data, DroppedIds& ids);
// The object IDs when offered, else the assembly IDs, as the drops and pastes test them.
bool ReadDroppedIds(const IDataObject& data, DroppedIds& ids);
