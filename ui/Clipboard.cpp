/*
 * Moves payload bytes between the program and the toolkit's clipboard or a drag, wrapped as they
 * are in a custom data object named by their format. PutIdsOnClipboard and CClipboardData reach
 * the clipboard through a CClipboardUse and give up when it is not open; ReadFormat relies on its
 * caller holding one. RunDrag wraps its bytes the same way but uses no clipboard.
 */
#include "ui/Clipboard.h"

#include <gtk/gtk.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "editing/ClipboardFormats.h"
#include "ui/Texts.h"

namespace {

wxDataFormat FormatOf(std::string_view strFormat) { return wxDataFormat(Utf8(strFormat)); }

bool ReadFormat(std::string_view strFormat, std::vector<std::uint8_t>& bytes)
{
    if (!wxTheClipboard->IsSupported(FormatOf(strFormat)))
        return false;
    wxCustomDataObject custom(FormatOf(strFormat));
    if (!wxTheClipboard->GetData(custom))
        return false;
    const auto* data = static_cast<const std::uint8_t*>(custom.GetData());
    bytes.assign(data, data + custom.GetSize());
    return true;
}

}  // namespace

std::unique_ptr<wxDataObject> CreateClipboardDataSource(std::string_view strFormat,
                                                        const std::vector<std::uint8_t>& bytes)
{
    auto custom = std::make_unique<wxCustomDataObject>(FormatOf(strFormat));
    custom->SetData(bytes.size(), bytes.data());
    return custom;
}

CClipboardUse::CClipboardUse()
{
    // IsOpened is tested first so that a nested use does not open the clipboard again. Such a use
    // has m_bOpen true and m_bOwn false, so its destructor leaves the clipboard open for the outer
    // one.
    m_bOwn = !wxTheClipboard->IsOpened() && wxTheClipboard->Open();
    m_bOpen = m_bOwn || wxTheClipboard->IsOpened();
}

CClipboardUse::~CClipboardUse()
{
    if (m_bOwn)
        wxTheClipboard->Close();
}

bool PutIdsOnClipboard(std::string_view strFormat, const std::vector<int>& arrIds)
{
    CClipboardUse lock;
    if (!lock)
        return false;
    // SetData takes ownership of the data object, hence the release; freeing it here as well would
    // destroy it twice.
    return wxTheClipboard->SetData(CreateClipboardDataSource(strFormat, MakeClipboardPayload(arrIds)).release());
}

unsigned RunDrag(wxWindow& source, std::string_view strFormat, const std::vector<std::uint8_t>& bytes,
                 unsigned nAllowed)
{
    std::unique_ptr<wxDataObject> data = CreateClipboardDataSource(strFormat, bytes);
    wxDropSource drag(*data, &source);
    const int flags = (nAllowed & DROPEFFECT_MOVE) ? wxDrag_AllowMove : wxDrag_CopyOnly;
    switch (drag.DoDragDrop(flags)) {
    case wxDragMove:
        return DROPEFFECT_MOVE;
    case wxDragCopy:
        return DROPEFFECT_COPY;
    default:
        return DROPEFFECT_NONE;
    }
}

unsigned HeldToDragSource(const wxDropTarget& target, unsigned nEffect)
{
    if (nEffect != DROPEFFECT_MOVE || target.m_dragContext == nullptr)
        return nEffect;
    const GdkDragAction allowed = gdk_drag_context_get_actions(target.m_dragContext);
    // A source that offers copy alone turns the move into a copy. With move and copy, or with
    // neither, the effect asked for is returned unchanged.
    return (allowed & GDK_ACTION_MOVE) == 0 && (allowed & GDK_ACTION_COPY) != 0 ? DROPEFFECT_COPY : nEffect;
}

CClipboardData::CClipboardData()
{
    CClipboardUse lock;
    if (!lock)
        return;
    m_bComponents = ReadFormat(ClipboardFormatComponentIds, m_components);
    m_bAssemblies = ReadFormat(ClipboardFormatAssemblyIds, m_assemblies);
}

bool CClipboardData::IsDataAvailable(std::string_view strFormat) const
{
    if (strFormat == ClipboardFormatComponentIds)
        return m_bComponents;
    return strFormat == ClipboardFormatAssemblyIds && m_bAssemblies;
}

std::vector<std::uint8_t> CClipboardData::GetData(std::string_view strFormat) const
{
    if (strFormat == ClipboardFormatComponentIds)
        return m_components;
    return strFormat == ClipboardFormatAssemblyIds ? m_assemblies : std::vector<std::uint8_t>();
}
