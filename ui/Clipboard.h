#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/DataObject.h"

class wxDataObject;
class wxDropTarget;
class wxWindow;

// The toolkit's side of the clipboard and drag formats (editing/ClipboardFormats.h): one custom
// data object per format name, holding the payload bytes as they are.

// A data source offering the bytes under the registered format, for the clipboard or a drag.
std::unique_ptr<wxDataObject> CreateClipboardDataSource(std::string_view strFormat,
                                                        const std::vector<std::uint8_t>& bytes);
// The IDs under the format put on the system clipboard; false when it cannot be opened.
// The system clipboard, opened for one use. The toolkit waits for the clipboard's owner in an
// event loop of its own, where another handler (a menu's update, a key) may want the clipboard
// again: that one uses the clipboard as the caller up the stack opened it, rather than opening it
// twice, which the toolkit refuses with an assertion.
class CClipboardUse {
public:
    CClipboardUse();
    ~CClipboardUse();
    CClipboardUse(const CClipboardUse&) = delete;
    CClipboardUse& operator=(const CClipboardUse&) = delete;
    // Whether the clipboard is open for this use.
    explicit operator bool() const noexcept { return m_bOpen; }
    // Whether this use opened it, and no caller up the stack is waiting on it.
    bool IsOwn() const noexcept { return m_bOwn; }

private:
    bool m_bOwn = false;
    bool m_bOpen = false;
};

bool PutIdsOnClipboard(std::string_view strFormat, const std::vector<int>& arrIds);
// Drags the bytes from the window with the effects allowed; the effect the drop took.
unsigned RunDrag(wxWindow& source, std::string_view strFormat, const std::vector<std::uint8_t>& bytes,
                 unsigned nAllowed);

// The effect a drop target asks for while a drag is over it, held to what the drag's source
// allows: a move the source does not allow becomes the copy it does, so that a device dragged
// from the symbols bar (which offers copy alone) is placed rather than refused; a copy is never
// made a move.
unsigned HeldToDragSource(const wxDropTarget& target, unsigned nEffect);

// What the system clipboard holds, read once when made.
class CClipboardData final : public IDataObject {
public:
    CClipboardData();
    bool IsDataAvailable(std::string_view strFormat) const override;
    std::vector<std::uint8_t> GetData(std::string_view strFormat) const override;

private:
    std::vector<std::uint8_t> m_components;
    std::vector<std::uint8_t> m_assemblies;
    bool m_bComponents = false;
    bool m_bAssemblies = false;
};
