/*
 * Mirrors the rows of a property list as grid cells and writes user edits back into the rows
 * before telling the edit handler. A cell finds its row through its client data, and a map leads
 * from row to cell; both links hold until the list is cleared, which a clear counter reveals. Both
 * lookups check that counter, so a cell left over from an earlier fill gives no row. Rebuild()
 * makes new cells, at once or queued while a handler runs, and Rebind() ties the existing ones to
 * new rows.
 */
#include "ui/PropertyGridAdapter.h"

#include <vector>

#include <wx/colour.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "drawing/BaseProp.h"
#include "model/Project.h"
#include "ui/Texts.h"

namespace {

std::string FromWx(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// A row with options: a drop-down list, choice-only when typing is not allowed. An editable enum
// rather than a plain one, so that a value that is not among the options is still shown as it is.
class ChoiceRowProperty : public wxEditEnumProperty {
public:
    ChoiceRowProperty(const wxString& label, const wxString& name, wxPGChoices& choices, const wxString& value,
                      bool bChoiceOnly)
        : wxEditEnumProperty(label, name, choices, value), m_bChoiceOnly(bChoiceOnly)
    {
    }

    // wxPGEditor_Choice offers the list alone; wxPGEditor_ComboBox also lets the user type a value
    // outside it.
    const wxPGEditor* DoGetEditorClass() const override
    {
        return m_bChoiceOnly ? wxPGEditor_Choice : wxPGEditor_ComboBox;
    }

private:
    bool m_bChoiceOnly;
};

// A text row with a button; the button runs the row's own handler (the category picker).
class ButtonRowProperty : public wxStringProperty {
public:
    ButtonRowProperty(const wxString& label, const wxString& name, const wxString& value,
                      CVoPropertyGridAdapter& adapter)
        : wxStringProperty(label, name, value), m_adapter(adapter)
    {
    }

    const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_TextCtrlAndButton; }

    bool OnEvent(wxPropertyGrid* pGrid, wxWindow* pPrimary, wxEvent& event) override
    {
        if (!pGrid->IsMainButtonEvent(event))
            return wxStringProperty::OnEvent(pGrid, pPrimary, event);
        CVoBaseProp* row = m_adapter.FindRow(this);
        std::string newValue;
        // A stale cell, a disabled row or an unchanged text ends here, so no change event and no
        // edit follow.
        if (!row || !m_adapter.ClickRowButton(*row, newValue))
            return false;
        // The grid turns this into the change event, as for a typed value.
        SetValueInEvent(Utf8(newValue));
        return true;
    }

private:
    CVoPropertyGridAdapter& m_adapter;
};

}  // namespace

CVoPropertyGridAdapter::CVoPropertyGridAdapter(wxPropertyGrid* pGrid)
    : m_pGrid(pGrid), m_pSelf(std::make_shared<CVoPropertyGridAdapter*>(this))
{
    // Without a grid the adapter merely holds its list, and the methods that need the grid return
    // early.
    if (!m_pGrid)
        return;
    // A grid inside a manager reports its changes through the manager.
    m_pEvents = dynamic_cast<wxPropertyGridManager*>(m_pGrid->GetParent());
    if (m_pEvents == nullptr)
        m_pEvents = m_pGrid;
    m_pEvents->Bind(wxEVT_PG_CHANGED, &CVoPropertyGridAdapter::OnPropertyChanged, this);
    m_pEvents->Bind(wxEVT_PG_ITEM_COLLAPSED, &CVoPropertyGridAdapter::OnItemCollapsed, this);
    m_pEvents->Bind(wxEVT_PG_ITEM_EXPANDED, &CVoPropertyGridAdapter::OnItemExpanded, this);
    m_pGrid->Bind(wxEVT_DESTROY, &CVoPropertyGridAdapter::OnGridDestroyed, this);
}

CVoPropertyGridAdapter::~CVoPropertyGridAdapter()
{
    if (!m_pGrid)
        return;
    // Unbinding comes first, so that nothing sent while the cells go away reaches this object.
    UnbindGrid();
    // The grid's cells refer to rows of this adapter's list.
    Clear();
}

void CVoPropertyGridAdapter::UnbindGrid()
{
    m_pEvents->Unbind(wxEVT_PG_CHANGED, &CVoPropertyGridAdapter::OnPropertyChanged, this);
    m_pEvents->Unbind(wxEVT_PG_ITEM_COLLAPSED, &CVoPropertyGridAdapter::OnItemCollapsed, this);
    m_pEvents->Unbind(wxEVT_PG_ITEM_EXPANDED, &CVoPropertyGridAdapter::OnItemExpanded, this);
    m_pGrid->Unbind(wxEVT_DESTROY, &CVoPropertyGridAdapter::OnGridDestroyed, this);
}

void CVoPropertyGridAdapter::Rebuild()
{
    if (m_nEventDepth == 0) {
        DoRebuild();
        return;
    }
    // The grid is in the middle of delivering a change of one of its cells: rebuild afterwards.
    if (m_bRebuildPending || !m_pGrid)
        return;
    // One queued rebuild covers later requests too, since it reads the list when it runs. Until
    // then IsStale() is true and the lookups give nothing.
    m_bRebuildPending = true;
    std::weak_ptr<CVoPropertyGridAdapter*> self = m_pSelf;
    m_pGrid->CallAfter([self] {
        if (auto adapter = self.lock())
            (*adapter)->DoRebuild();
    });
}

void CVoPropertyGridAdapter::DoRebuild()
{
    // A direct Rebuild() may overtake the queued one; the queued one then fills the grid again
    // from the list as it stands.
    m_bRebuildPending = false;
    if (!m_pGrid)
        return;
    m_pGrid->Freeze();
    Clear();
    for (std::size_t i = 0; i < m_list.GetPropertyCount(); ++i)
        AppendRow(nullptr, *m_list.GetProperty(i));
    // From here on the cells count as current until the next clearing of the list.
    m_nShownClearCount = m_list.GetClearCount();
    m_pGrid->Thaw();
}

void CVoPropertyGridAdapter::Clear()
{
    m_mapGridProps.clear();
    if (m_pGrid)
        m_pGrid->Clear();
}

wxPGProperty* CVoPropertyGridAdapter::CreateGridProperty(CVoBaseProp& row)
{
    const wxString label = Utf8(row.GetName());
    // Cells are found through their rows; the keys repeat ("Point", "ViewpointCategory"), names must not.
    const wxString name = wxString::Format("row%u", m_nNextName++);
    const PropVariant& value = row.GetValue();

    // The first match wins: a yes/no row stays a check box even if it has options, and a text row
    // with both a button and options gets the button.
    if (row.IsGroup())
        return new wxPropertyCategory(label, name);
    if (const bool* flag = std::get_if<bool>(&value)) {
        wxPGProperty* property = new wxBoolProperty(label, name, *flag);
        property->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
        return property;
    }
    // A COLORREF holds red in its lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    if (const COLORREF* color = std::get_if<COLORREF>(&value))
        return new wxColourProperty(label, name, wxColour(GetRValue(*color), GetGValue(*color), GetBValue(*color)));

    const wxString text = Utf8(row.GetValueText());
    if (row.HasButton()) {
        wxPGProperty* property = new ButtonRowProperty(label, name, text, *this);
        // The text field is locked while the button still works, so the user can change the value
        // through the button alone.
        if (!row.IsAllowEdit())
            property->ChangeFlag(wxPG_PROP_NOEDITOR, true);
        return property;
    }
    if (row.GetOptionCount() > 0) {
        wxPGChoices choices;
        for (const std::string& option : row.GetOptions())
            choices.Add(Utf8(option));
        return new ChoiceRowProperty(label, name, choices, text, !row.IsAllowEdit());
    }
    wxPGProperty* property = new wxStringProperty(label, name, text);
    if (!row.IsAllowEdit())
        property->ChangeFlag(wxPG_PROP_READONLY, true);
    return property;
}

void CVoPropertyGridAdapter::AppendRow(wxPGProperty* pParent, CVoBaseProp& row)
{
    wxPGProperty* property = CreateGridProperty(row);
    property->SetClientData(&row);
    if (!row.GetDescription().empty())
        property->SetHelpString(Utf8(row.GetDescription()));
    // The grid takes ownership here. Enabling and collapsing act on a cell already in the grid,
    // and collapsing waits until the sub-items are in.
    property = pParent ? m_pGrid->AppendIn(pParent, property) : m_pGrid->Append(property);
    m_mapGridProps[&row] = property;
    if (!row.IsEnabled())
        m_pGrid->EnableProperty(property, false);
    for (std::size_t i = 0; i < row.GetSubItemsCount(); ++i)
        AppendRow(property, *row.GetSubItem(i));
    if (row.GetSubItemsCount() > 0 && !row.IsExpanded())
        m_pGrid->Collapse(property);
}

bool CVoPropertyGridAdapter::Rebind()
{
    if (!m_pGrid || m_bRebuildPending)
        return false;
    std::vector<CVoBaseProp*> rows;
    // Gathers a row first, then its sub-items, the order in which AppendRow() made the cells, so
    // position alone can pair them below.
    const auto collect = [&rows](const auto& self, CVoBaseProp& row) -> void {
        rows.push_back(&row);
        for (std::size_t i = 0; i < row.GetSubItemsCount(); ++i)
            self(self, *row.GetSubItem(i));
    };
    for (std::size_t i = 0; i < m_list.GetPropertyCount(); ++i)
        collect(collect, *m_list.GetProperty(i));
    std::vector<wxPGProperty*> cells;
    for (wxPropertyGridIterator it = m_pGrid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        cells.push_back(*it);
    // Equal counts are the sole test; that the rows also look the same is for the caller to make
    // sure, as a mismatch would tie cells to the wrong rows.
    if (cells.size() != rows.size())
        return false;
    m_mapGridProps.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        cells[i]->SetClientData(rows[i]);
        m_mapGridProps[rows[i]] = cells[i];
    }
    m_nShownClearCount = m_list.GetClearCount();
    return true;
}

bool CVoPropertyGridAdapter::IsStale() const noexcept
{
    return m_bRebuildPending || m_list.GetClearCount() != m_nShownClearCount;
}

wxPGProperty* CVoPropertyGridAdapter::FindGridProperty(const CVoBaseProp* pRow) const
{
    if (IsStale())
        return nullptr;
    const auto it = m_mapGridProps.find(pRow);
    return it != m_mapGridProps.end() ? it->second : nullptr;
}

CVoBaseProp* CVoPropertyGridAdapter::FindRow(const wxPGProperty* pProperty) const
{
    // The staleness test precedes the read, because the client data may point at a row that is
    // gone.
    if (!pProperty || IsStale())
        return nullptr;
    return static_cast<CVoBaseProp*>(pProperty->GetClientData());
}

bool CVoPropertyGridAdapter::ClickRowButton(CVoBaseProp& row, std::string& strNewValue)
{
    if (!row.IsEnabled())
        return false;
    const std::string before = row.GetValueText();
    // Counts as a running event, so a Rebuild() from the button's code is queued. The row is read
    // again after the click and must survive it.
    ++m_nEventDepth;
    row.OnClickButton();
    --m_nEventDepth;
    strNewValue = row.GetValueText();
    return strNewValue != before;
}

void CVoPropertyGridAdapter::OnPropertyChanged(wxPropertyGridEvent& event)
{
    event.Skip();
    wxPGProperty* property = event.GetProperty();
    CVoBaseProp* pRow = FindRow(property);
    if (!pRow || pRow->IsGroup())
        return;

    // The type held by the row, not the cell, decides how the new value is read, so a row keeps
    // its type across edits.
    const wxVariant value = property->GetValue();
    if (std::holds_alternative<bool>(pRow->GetValue())) {
        pRow->SetValue(value.GetBool());
    } else if (std::holds_alternative<COLORREF>(pRow->GetValue())) {
        // The colour cell's value may be a plain colour or a colour-with-type record.
        const auto* colourProperty = dynamic_cast<const wxSystemColourProperty*>(property);
        if (!colourProperty)
            return;
        const wxColour colour = colourProperty->GetVal(&value).m_colour;
        // COLORREF is a plain unsigned integer, so the alternative is named outright instead of
        // left to conversion.
        pRow->SetValue(PropVariant(std::in_place_type<COLORREF>, RGB(colour.Red(), colour.Green(), colour.Blue())));
    } else {
        const wxString text =
            value.GetType() == wxPG_VARIANT_TYPE_STRING ? value.GetString() : property->GetValueAsString();
        pRow->SetValue(PropVariant(std::in_place_type<std::string>, FromWx(text)));
    }

    if (!m_handler)
        return;
    const std::uint64_t clearsBefore = m_list.GetClearCount();
    // Key and text are copied, so they outlast a refill by the handler; pRow is valid until the
    // list is cleared.
    Edit edit;
    edit.strKey = pRow->GetKey();
    edit.strValue = pRow->GetValueText();
    edit.nDataWord = pRow->GetDataWord();
    edit.dwData = pRow->GetData();
    edit.pRow = pRow;
    ++m_nEventDepth;
    m_handler(edit);
    --m_nEventDepth;
    // A handler that refilled the list without asking for a rebuild still gets one: the cells
    // would otherwise point at deleted rows.
    if (m_list.GetClearCount() != clearsBefore)
        Rebuild();
}

void CVoPropertyGridAdapter::OnItemCollapsed(wxPropertyGridEvent& event)
{
    event.Skip();
    // Kept in the row so that the next rebuild shows it folded the same way, see AppendRow().
    if (CVoBaseProp* row = FindRow(event.GetProperty()))
        row->Expand(false);
}

void CVoPropertyGridAdapter::OnItemExpanded(wxPropertyGridEvent& event)
{
    event.Skip();
    if (CVoBaseProp* row = FindRow(event.GetProperty()))
        row->Expand(true);
}

void CVoPropertyGridAdapter::OnGridDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy events also climb up from child windows, such as a cell's editor, and those must not
    // detach the adapter.
    if (event.GetEventObject() != m_pGrid)
        return;
    UnbindGrid();
    m_pGrid = nullptr;
    m_mapGridProps.clear();
}

CVoPropertyGridAdapter::EditHandler MakeProjectEditHandler(CVoProject& project, std::function<void()> afterEdit)
{
    // The project is held by reference and must outlive the handler. afterEdit comes last, because
    // a refill there can delete the row the edit points to.
    return [&project, afterEdit = std::move(afterEdit)](const CVoPropertyGridAdapter::Edit& edit) {
        if (edit.pRow == nullptr)
            return;
        project.ApplyPropertyRowEdit(*edit.pRow);
        if (afterEdit)
            afterEdit();
    };
}
