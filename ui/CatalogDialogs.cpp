/*
 * Runs the modal dialogs for choosing catalog parts, favourites, additives and replacement
 * devices, and for showing or editing a part's properties. MakeCatalogDialogs hands them out as a
 * table of functions, each of which builds its dialog on the stack, shows it and reads the result
 * before the dialog goes. The choosing dialogs share one virtual list control, which holds copies
 * of the rows, sorts them and keeps the selection by identity rather than by index. In the
 * database dialog a filter edit changes the query, and the query then refills both the part list
 * and the filter grid. Property lists must be filled before their rows are shown.
 */
#include "ui/CatalogDialogs.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/editlbox.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "catalog/CatalogAssemblies.h"
#include "catalog/ProgramData.h"
#include "drawing/BooleanProp.h"
#include "drawing/GroupProp.h"
#include "drawing/StringProp.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/CatalogPictures.h"
#include "ui/PropertyGridAdapter.h"
#include "ui/Texts.h"

namespace {

// The controls' ids, as the dialogs' templates number them.
constexpr int kListId = 1046;
constexpr int kReplaceListId = 1057;
constexpr int kChooseFiltersId = 1118;
constexpr int kAdditivesId = 1120;
constexpr int kPropertiesId = 1121;
constexpr int kResetId = 1128;
constexpr int kGroupChoiceId = 1131;

// One grey level, used for red, green and blue alike.
constexpr int kShadedRow = 235;
// Wide enough for the catalog's longest part numbers and the column's caption.
constexpr int kPartnumberWidth = 140;

// Gives null for a part number the catalog lacks. The map keeps ownership of the record, so
// callers must not delete it.
CVoEquipment* FindRecord(const std::string& partnumber)
{
    const auto found = PartsCatalogMap.find(partnumber);
    return found == PartsCatalogMap.end() ? nullptr : found->second.get();
}

// Row i comes from record i. CVoDatabaseDlg::FillPartList relies on this, since its selected index
// counts the records and is passed to SetRows with these rows. The pointers are dereferenced
// unchecked, so none may be null.
std::vector<CatalogListRow> RowsOf(const std::vector<CVoEquipment*>& records)
{
    std::vector<CatalogListRow> rows;
    rows.reserve(records.size());
    for (const CVoEquipment* record : records)
        rows.push_back(MakeCatalogListRow(*record));
    return rows;
}

// OK and Annulla at the right of a button row.
void AddOkCancel(wxDialog& dialog, wxBoxSizer& row)
{
    // The spacer takes up the spare width, which pushes both buttons to the right of whatever the
    // caller put in the row before.
    row.AddStretchSpacer();
    auto* ok = new wxButton(&dialog, wxID_OK, GetResString(IDS_DIALOG_OK));
    ok->SetDefault();
    row.Add(ok, 0, wxRIGHT, 6);
    row.Add(new wxButton(&dialog, wxID_CANCEL, GetResString(IDS_DIALOG_CANCEL)), 0);
}

// A dialog's size from the template's dialog units, as the toolkit measures them.
wxSize TemplateSize(wxWindow& window, int width, int height)
{
    return window.ConvertDialogToPixels(wxSize(width, height));
}

// The dialog's group boxes above its button row, at the template's size, over its parent.
void LayOutDialog(wxDialog& dialog, std::initializer_list<wxSizer*> boxes, wxSizer* buttons, int width, int height)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Each box has proportion 1 and the button row 0, so extra height is shared among the boxes
    // while the buttons keep theirs.
    for (wxSizer* box : boxes)
        sizer->Add(box, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    dialog.SetSizer(sizer);
    dialog.SetSize(TemplateSize(dialog, width, height));
    dialog.CentreOnParent();
}

// The read-only rows of a catalog record in a properties dialog.
void ShowRecordProperties(wxWindow* parent, const std::string& partnumber)
{
    CVoEquipment* record = FindRecord(partnumber);
    // A row may name a part that has no catalog record; then no dialog opens.
    if (!record)
        return;
    CVoPropertiesDlg dialog(parent);
    record->FillPropertyList(dialog.GetList(), false);
    // The grid is built from the list, so this has to follow the filling.
    dialog.ShowRows();
    dialog.ShowModal();
}

// The dialogs' stored rectangle: four 32-bit little-endian edges; nothing for a rectangle
// without area or one that no display shows.
std::optional<wxRect> StoredRect(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() != 16)
        return std::nullopt;
    // The bytes are put together from the highest down, whatever the machine's byte order: 2C 01
    // 00 00 gives 0x0000012C, which is 300. The memcpy keeps the bit pattern, so an edge left of
    // or above the main display comes back negative.
    std::int32_t edges[4];
    for (int i = 0; i < 4; ++i) {
        std::uint32_t value = 0;
        for (int b = 3; b >= 0; --b)
            value = (value << 8) | bytes[4 * i + b];
        std::memcpy(&edges[i], &value, sizeof value);
    }
    // The subtraction is done in 64 bits because stored edges can hold any 32-bit value, and a far
    // right edge minus a far negative left one would overflow an int.
    const std::int64_t width = std::int64_t(edges[2]) - edges[0];
    const std::int64_t height = std::int64_t(edges[3]) - edges[1];
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return std::nullopt;
    const wxRect rect(edges[0], edges[1], static_cast<int>(width), static_cast<int>(height));
    // Any overlap with one display is enough, so a window partly off the screen is still restored,
    // while one on a display that has since been unplugged is not.
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        if (wxDisplay(i).GetGeometry().Intersects(rect))
            return rect;
    return std::nullopt;
}

// The inverse of StoredRect. The right and bottom edges lie one past the last pixel, unlike
// wxRect::GetRight and GetBottom: a window at 100, 50 of 800 by 600 is stored as 100, 50, 900,
// 650, and reading it back gives 900 - 100 = 800 again. Using GetRight would shrink the window by
// a pixel at each save.
std::vector<std::uint8_t> RectBytes(const wxRect& rect)
{
    const std::int32_t edges[4] = {rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
                                   rect.GetTop() + rect.GetHeight()};
    std::vector<std::uint8_t> bytes;
    for (std::int32_t edge : edges) {
        std::uint32_t value = 0;
        std::memcpy(&value, &edge, sizeof value);
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
    }
    return bytes;
}

}  // namespace

// The captions are looked up by the Column value of each spec, so their order must follow that of
// the enumeration. UNSORTED has no caption and must not be used as a column.
CVoDatabaseListCtrl::CVoDatabaseListCtrl(wxWindow* parent, wxWindowID id, const std::vector<ColumnSpec>& columns)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      m_columns(columns)
{
    static const int captions[] = {IDS_PROP_DESCRIPTION, IDS_PROP_PARTNUMBER, IDS_PROP_MANUFACTURER,
                                   IDS_PROP_DEVICE_TYPE};
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        AppendColumn(GetResString(captions[m_columns[i].field]), wxLIST_FORMAT_LEFT, m_columns[i].nWidth);
    m_shaded.SetBackgroundColour(wxColour(kShadedRow, kShadedRow, kShadedRow));
    Bind(wxEVT_LIST_COL_CLICK, &CVoDatabaseListCtrl::OnColumnClick, this);
}

// The index in selected counts the rows as passed in, before sorting, so the row's identity is
// noted first and looked up again afterwards. With rows B, A and selected 0, B is remembered, the
// rows are sorted to A, B, and row 1 is selected. An index out of range selects nothing. The rows
// take the sort order already in force, so a caller that wants another calls SortBy first.
void CVoDatabaseListCtrl::SetRows(std::vector<CatalogListRow> rows, int selected)
{
    std::string partnumber;
    std::int32_t nAssemblyID = -1;
    if (selected >= 0 && static_cast<std::size_t>(selected) < rows.size()) {
        partnumber = rows[selected].strPartnumber;
        nAssemblyID = rows[selected].nAssemblyID;
    }
    // The old selection names a row of the old rows.
    if (GetItemCount() > 0)
        SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_rows = std::move(rows);
    SortBy(m_sortField, m_bAscending);
    if (!partnumber.empty() || nAssemblyID >= 0)
        SelectRow(partnumber, nAssemblyID);
}

// The pointer leads into m_rows and is good only until the next SetRows or SortBy. Null means that
// no row is selected.
const CatalogListRow* CVoDatabaseListCtrl::GetSelectedRow() const
{
    const long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return item >= 0 && static_cast<std::size_t>(item) < m_rows.size() ? &m_rows[item] : nullptr;
}

// A non-negative assembly id decides alone, because several assemblies of a project can carry the
// same part number; only without one is the part number compared. The first match wins and is
// scrolled into view. Without a match the selection stays as it was.
bool CVoDatabaseListCtrl::SelectRow(const std::string& partnumber, std::int32_t nAssemblyID)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const bool bMatch =
            nAssemblyID >= 0 ? m_rows[i].nAssemblyID == nAssemblyID : m_rows[i].strPartnumber == partnumber;
        if (bMatch) {
            SetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            EnsureVisible(static_cast<long>(i));
            return true;
        }
    }
    return false;
}

void CVoDatabaseListCtrl::SortBy(Column field, bool bAscending)
{
    const CatalogListRow* selected = GetSelectedRow();
    // A copy is needed because the sort moves other rows into the place the pointer leads to.
    // After the sort the pointer only tells whether there was a selection.
    const CatalogListRow kept = selected ? *selected : CatalogListRow{};
    if (selected)
        SetItemState(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0, wxLIST_STATE_SELECTED);
    m_sortField = field;
    m_bAscending = bAscending;
    // The sort is stable and descending order tests for greater instead of reversing the result,
    // so rows that compare equal keep their relative order in both directions.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const CatalogListRow& a, const CatalogListRow& b) {
        const int order = CompareCatalogListRows(a, b, field);
        return bAscending ? order < 0 : order > 0;
    });
    // The control is virtual and stores no texts: it only needs the count and asks OnGetItemText
    // for what it draws. Refresh is needed because the same count can now stand for other rows.
    SetItemCount(static_cast<long>(m_rows.size()));
    Refresh();
    if (selected)
        SelectRow(kept.strPartnumber, kept.nAssemblyID);
}

// Called by the toolkit for each cell it draws. The column index is first turned into a field
// through m_columns, since the dialogs show different sets of columns: column 2 is the
// manufacturer in the database dialog but the device type in the additives dialog.
wxString CVoDatabaseListCtrl::OnGetItemText(long item, long column) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= m_rows.size() || column < 0 ||
        static_cast<std::size_t>(column) >= m_columns.size())
        return {};
    const CatalogListRow& row = m_rows[item];
    switch (m_columns[column].field) {
    case DESCRIPTION:
        return Utf8(row.strDescription);
    case PARTNUMBER:
        return Utf8(row.strPartnumber);
    case MANUFACTURER:
        return Utf8(row.strManufacturer);
    case DEVICE_TYPE:
        return Utf8(row.strDeviceType);
    case UNSORTED:
        break;
    }
    return {};
}

// Rows count from 0, so the second, fourth and so on are shaded. The shading goes by position and
// not by part, and so stays even after a sort. Null leaves the default look.
wxItemAttr* CVoDatabaseListCtrl::OnGetItemAttr(long item) const { return item % 2 == 1 ? &m_shaded : nullptr; }

// A click on the column already sorted by turns the direction round, and a click on another starts
// ascending. From part number ascending, a click on that header gives descending, and one on the
// description then gives description ascending. The toolkit reports a click beside the columns as
// -1, which is ignored.
void CVoDatabaseListCtrl::OnColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    if (column < 0 || static_cast<std::size_t>(column) >= m_columns.size())
        return;
    const Column field = m_columns[column].field;
    SortBy(field, field == m_sortField ? !m_bAscending : true);
}

// Callers fill GetList, call ShowRows, show the dialog and read GetResult after OK. The
// constructor leaves the grid without rows, as it can't know which record or choices it is to
// show.
CVoPropertiesDlg::CVoPropertiesDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, GetResString(IDS_PROPERTIES_DLG_TITLE), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_pGrid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 long(wxPG_SPLITTER_AUTO_CENTER) | long(wxPG_BOLD_MODIFIED) | long(wxBORDER_SUNKEN));
    m_pAdapter = std::make_unique<CVoPropertyGridAdapter>(m_pGrid);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pGrid, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddOkCancel(*this, *buttons);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(sizer);
    SetSize(TemplateSize(*this, 260, 280));
    Bind(wxEVT_BUTTON, &CVoPropertiesDlg::OnOK, this, wxID_OK);
}

// Members are destroyed before the base class deletes the child windows, so the adapter goes while
// the grid it was given still exists.
CVoPropertiesDlg::~CVoPropertiesDlg() = default;

CVoPropertyList& CVoPropertiesDlg::GetList() { return m_pAdapter->GetList(); }

void CVoPropertiesDlg::ShowRows() { m_pAdapter->Rebuild(); }

bool CVoPropertiesDlg::Confirm()
{
    // A value still being typed is held by the cell's editor only; without this step, pressing OK
    // would collect the value from before the edit.
    m_pGrid->CommitChangesFromEditor();
    m_result = CollectPropertyValues(m_pAdapter->GetList());
    // The check runs only if the caller asked for it with SetCheckNewPartnumber. If it fails,
    // m_result already holds the refused values, but the dialog stays open and the next OK
    // collects them anew.
    if (m_bCheckNewPartnumber && !CheckNewPartnumber(m_result)) {
        MessageBox(LoadResString(IDS_ERR_CODE_EXISTS), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    return true;
}

// The event is not skipped, so the toolkit's own handling of OK, which would close the dialog,
// does not run after a failed Confirm.
void CVoPropertiesDlg::OnOK(wxCommandEvent& /*event*/)
{
    if (Confirm())
        EndModal(wxID_OK);
}

// A property grid that knows its dialog, so that the edit handler can pass a change on while
// capturing nothing but the grid.
class CVoDatabaseDlg::CVoFilterPropList final : public wxPropertyGrid {
public:
    CVoFilterPropList(CVoDatabaseDlg& dialog, wxWindow* parent)
        : wxPropertyGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         long(wxPG_SPLITTER_AUTO_CENTER) | long(wxBORDER_SUNKEN)),
          m_dialog(dialog)
    {
    }
    CVoDatabaseDlg& GetDialog() const noexcept { return m_dialog; }

private:
    CVoDatabaseDlg& m_dialog;
};

// Placed after the nested class because turning its pointer into a wxPropertyGrid pointer needs
// the full definition.
wxPropertyGrid* CVoDatabaseDlg::GetFilterGrid() const noexcept { return m_pGrid; }

CVoDatabaseDlg::CVoDatabaseDlg(wxWindow* parent, CVoProject& project, PartsDatabaseQuery query, CStringArray additives)
    : wxDialog(parent, wxID_ANY, GetResString(IDS_DATABASE_DLG_TITLE), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_project(project),
      m_query(std::move(query))
{
    auto* filters = new wxStaticBoxSizer(wxHORIZONTAL, this, GetResString(IDS_DATABASE_FILTERS_GROUP));
    m_pGrid = new CVoFilterPropList(*this, filters->GetStaticBox());
    m_pAdapter = std::make_unique<CVoPropertyGridAdapter>(m_pGrid);
    m_pAdapter->SetEditHandler([grid = m_pGrid](const CVoPropertyGridAdapter::Edit& edit) {
        grid->GetDialog().ChangeFilter(edit.strKey, edit.strValue);
    });
    filters->Add(m_pGrid, 1, wxEXPAND | wxALL, 6);
    // The picture of the kind of part the dialog lists, right of the filters.
    m_pPicture = new wxStaticBitmap(filters->GetStaticBox(), wxID_ANY, CatalogPicture(m_query.scope));
    filters->Add(m_pPicture, 0, wxALIGN_TOP | wxTOP | wxRIGHT | wxBOTTOM, 6);

    auto* codes = new wxStaticBoxSizer(wxVERTICAL, this, GetResString(IDS_DATABASE_CODES_GROUP));
    m_pList = new CVoDatabaseListCtrl(codes->GetStaticBox(), kListId,
                                      {{CVoDatabaseListCtrl::DESCRIPTION, 300},
                                       {CVoDatabaseListCtrl::PARTNUMBER, kPartnumberWidth},
                                       {CVoDatabaseListCtrl::MANUFACTURER, 100},
                                       {CVoDatabaseListCtrl::DEVICE_TYPE, 150}});
    codes->Add(m_pList, 1, wxEXPAND | wxALL, 6);
    m_pCount = new wxStaticText(codes->GetStaticBox(), wxID_ANY, wxString());
    codes->Add(m_pCount, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, int> rowButtons[] = {{kChooseFiltersId, IDS_DATABASE_CHOOSE_FILTERS},
                                              {kAdditivesId, IDS_DATABASE_ADDITIVES},
                                              {kPropertiesId, IDS_DATABASE_PROPERTIES},
                                              {kResetId, IDS_DATABASE_RESET}};
    for (const auto& [id, text] : rowButtons)
        buttons->Add(new wxButton(this, id, GetResString(text)), 0, wxRIGHT, 6);
    AddOkCancel(*this, *buttons);

    // The sizes of list and grid come from here, so every control must be in its sizer by now.
    LayOutDialog(*this, {filters, codes}, buttons, 474, 354);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseFilters(); }, kChooseFiltersId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdditives(); }, kAdditivesId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPartProperties(); }, kPropertiesId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetFilters(); }, kResetId);
    // Escape and the title bar's close box also arrive as the Cancel command, so OnClose stores
    // the placement for them too.
    Bind(wxEVT_BUTTON, &CVoDatabaseDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CVoDatabaseDlg::OnClose, this, wxID_CANCEL);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        // Double-click and Enter on a row act as OK. OnOK doesn't read its event, so an empty one
        // will do.
        wxCommandEvent ok;
        OnOK(ok);
    });
    // Additives were chosen for one row; any other click or key in the list drops them.
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        m_chosenAdditives.clear();
        event.Skip();
    });
    m_pList->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
        m_chosenAdditives.clear();
        // Without Skip the list would not get the key itself, and the arrow keys could stop moving
        // the selection.
        event.Skip();
    });

    // Runs after LayOutDialog, so that a stored rectangle replaces the template size and the
    // centring, which otherwise stay.
    RestorePlacement();
    FillPartList();
    // After the fill, whose selection of the preset row would drop them.
    m_chosenAdditives = std::move(additives);
}

CVoDatabaseDlg::~CVoDatabaseDlg() = default;

wxString CVoDatabaseDlg::GetCountText() const { return m_pCount->GetLabel(); }

// The one way to bring the dialog in line with m_query; whatever changes the query or the set of
// filters must end here. Each fill goes back to part number ascending: SortBy sets that order on
// the old rows, and SetRows then applies it to the new ones.
void CVoDatabaseDlg::FillPartList()
{
    // The leading colons pick the free function; without them the name would mean this method.
    const PartsDatabaseFill fill = ::FillPartList(m_query);
    m_nMatched = fill.matched;
    m_pList->SortBy(CVoDatabaseListCtrl::PARTNUMBER, true);
    m_pList->SetRows(RowsOf(fill.rows), fill.selectedRow);
    m_pCount->SetLabel(Utf8(
        LoadResString(IDS_DATABASE_SHOWN_COUNT, {std::to_string(fill.rows.size()), std::to_string(fill.matched)})));
    BuildFilterList();
    m_pList->SetFocus();
}

// Rebuilds the grid from the query, so values, choices and enabled states follow each change of a
// filter. RemoveAll drops the old properties, so no pointer to one may be kept across a call. Each
// property carries the row's key, which comes back to ChangeFilter when the user edits it.
void CVoDatabaseDlg::BuildFilterList()
{
    CVoPropertyList& list = m_pAdapter->GetList();
    list.RemoveAll();
    CVoBaseProp* logical = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_LOGICAL)));
    CVoBaseProp* physical = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_PHYSICAL)));
    for (const FilterRow& row : BuildFilterRows(m_query)) {
        CVoBaseProp* prop =
            (row.bPhysical ? physical : logical)
                ->AddSubItem(std::make_unique<CVoStringProp>(row.strCaption, row.strValue, 0, row.strKey));
        if (row.bChoices) {
            for (const std::string& option : row.options)
                prop->AddOption(option);
            // A filter with fixed choices takes only one of its options, so typing is switched
            // off.
            prop->AllowEdit(false);
        }
        prop->Enable(row.bEnabled);
    }
    // Its group of other information stays empty, as no filter belongs there.
    list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_MISCELLANEOUS)));
    m_pAdapter->Rebuild();
}

// When ApplyFilterChange reports no change, the list, its selection and its sort order are left
// alone.
void CVoDatabaseDlg::ChangeFilter(const std::string& key, const std::string& text)
{
    if (ApplyFilterChange(m_query, key, text))
        FillPartList();
}

void CVoDatabaseDlg::OnResetFilters()
{
    ResetFilters(m_query);
    FillPartList();
}

// Shows one yes-or-no row per available filter, set where its key is in FilterPropertyNames. The
// properties dialog gives its results as texts, so after OK the set is emptied and gets back each
// key whose text is not the one for inactive. If two filters come back and one reads inactive,
// only the other's key is left. Cancel leaves the set untouched.
void CVoDatabaseDlg::OnChooseFilters()
{
    CVoPropertiesDlg dialog(this);
    CVoPropertyList& list = dialog.GetList();
    CVoBaseProp* logical = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_LOGICAL)));
    CVoBaseProp* physical = list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_PHYSICAL)));
    list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_MISCELLANEOUS)));
    for (const FilterChoice& choice : FilterChoices()) {
        const std::string key(choice.key);
        (choice.bPhysical ? physical : logical)
            ->AddSubItem(
                std::make_unique<CVoBooleanProp>(FilterCaption(key), FilterPropertyNames.count(key) > 0, 0, key));
    }
    dialog.ShowRows();
    if (dialog.ShowModal() == wxID_OK) {
        FilterPropertyNames.clear();
        for (const auto& [key, text] : dialog.GetResult())
            if (text != LoadResString(IDS_INACTIVE))
                FilterPropertyNames.insert(key);
    }
    FillPartList();
}

void CVoDatabaseDlg::OnAdditives()
{
    const CatalogListRow* row = m_pList->GetSelectedRow();
    if (!row)
        return;
    // The choice is made on a copy, so that backing out of it keeps the additives chosen earlier.
    CStringArray parts = m_chosenAdditives;
    if (ChooseAdditives(m_query.scope, row->strPartnumber, parts))
        m_chosenAdditives = parts;
    m_pList->SetFocus();
}

void CVoDatabaseDlg::OnPartProperties()
{
    if (const CatalogListRow* row = m_pList->GetSelectedRow())
        ShowRecordProperties(this, row->strPartnumber);
}

// Closes the dialog even when no row is selected, with -1 as the result. Otherwise the assembly is
// created here, while the selection and the additives that go with it are still at hand.
void CVoDatabaseDlg::OnOK(wxCommandEvent& /*event*/)
{
    m_nResult = -1;
    if (const CatalogListRow* row = m_pList->GetSelectedRow())
        m_nResult = CreateAssemblyFromCatalog(row->strPartnumber, m_chosenAdditives, m_project);
    SavePlacement();
    EndModal(wxID_OK);
}

void CVoDatabaseDlg::OnClose(wxCommandEvent& /*event*/)
{
    SavePlacement();
    EndModal(wxID_CANCEL);
}

void CVoDatabaseDlg::RestorePlacement()
{
    // With no stored section, the template size and default column widths stay.
    const ISettingsStore& store = GetSettingsStore();
    if (!store.HasSection(kPlacementSection))
        return;
    if (const auto bytes = store.ReadBinary(kPlacementSection, kRectValue))
        if (const std::optional<wxRect> rect = StoredRect(*bytes))
            SetSize(*rect);
    if (const auto width = store.ReadInt(kPlacementSection, kColumnValue)) {
        // Only the low 16 bits are the width: 65836, which is 0x1012C, gives 0x012C, or 300. A
        // width of 0 is passed over, since it would hide the description column.
        const int column = *width & 0xFFFF;
        if (column > 0)
            m_pList->SetColumnWidth(0, column);
    }
}

void CVoDatabaseDlg::SavePlacement()
{
    // Written also where nothing made the section before, so that the place is kept on every system.
    ISettingsStore& store = GetSettingsStore();
    // The rectangle is the whole window with its frame, which is also what SetSize takes in
    // RestorePlacement, so the window doesn't creep from one run to the next.
    store.WriteBinary(kPlacementSection, kRectValue, RectBytes(GetRect()));
    store.WriteInt(kPlacementSection, kColumnValue, m_pList->GetColumnWidth(0));
}

// The starting parts are split first: those in m_choice.chosen fill the right-hand list for the
// user to change, and the rest of m_choice is kept aside until GetResult.
CVoAdditivesDlg::CVoAdditivesDlg(wxWindow* parent, int scope, std::string device, const CStringArray& parts)
    : wxDialog(parent, wxID_ANY, GetResString(IDS_ADDITIVES_DLG_TITLE), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_scope(scope),
      m_device(std::move(device)),
      m_choice(SplitStartingAdditives(parts))
{
    auto* codes = new wxStaticBoxSizer(wxHORIZONTAL, this, GetResString(IDS_DATABASE_CODES_GROUP));
    m_pList = new CVoDatabaseListCtrl(codes->GetStaticBox(), kListId,
                                      {{CVoDatabaseListCtrl::DESCRIPTION, 259},
                                       {CVoDatabaseListCtrl::PARTNUMBER, kPartnumberWidth},
                                       {CVoDatabaseListCtrl::DEVICE_TYPE, 150}});
    codes->Add(m_pList, 1, wxEXPAND | wxALL, 6);
    // Only deleting is allowed, so no part number can be typed in: entries come from the starting
    // parts or from AddSelected. The box's own buttons can still move them, and the result follows
    // that order.
    m_pChosen = new wxEditableListBox(codes->GetStaticBox(), wxID_ANY, GetResString(IDS_PROP_PARTNUMBER),
                                      wxDefaultPosition, wxSize(200, -1), wxEL_ALLOW_DELETE);
    wxArrayString chosen;
    for (const std::string& partnumber : m_choice.chosen)
        chosen.Add(Utf8(partnumber));
    m_pChosen->SetStrings(chosen);
    // The right column says what it holds: the parts chosen so far, in the order they will be added.
    auto* chosenColumn = new wxBoxSizer(wxVERTICAL);
    chosenColumn->Add(new wxStaticText(codes->GetStaticBox(), wxID_ANY, GetResString(IDS_ADDITIVES_CHOSEN)), 0,
                      wxBOTTOM, 4);
    chosenColumn->Add(m_pChosen, 1, wxEXPAND);
    codes->Add(chosenColumn, 0, wxEXPAND | wxALL, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kPropertiesId, GetResString(IDS_DATABASE_PROPERTIES)), 0, wxRIGHT, 12);
    auto* label = new wxStaticText(this, 1132, GetResString(IDS_ADDITIVES_GROUP_FILTER));
    m_pGroups = new wxChoice(this, kGroupChoiceId, wxDefaultPosition, wxSize(180, -1), 0, nullptr, wxCB_SORT);
    const std::set<std::string> filters = AdditiveGroupFilters(m_scope, m_device);
    for (const std::string& filter : filters)
        m_pGroups->Append(Utf8(filter));
    // The blank entry hands FillAdditiveList the same empty filter as the first fill below, and so
    // brings back the opening list.
    m_pGroups->Append(wxString());
    buttons->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    buttons->Add(m_pGroups, 0, wxALIGN_CENTER_VERTICAL);
    // Without any group to filter by, label and choice are hidden. This comes before the layout,
    // in which a sizer gives hidden windows no room.
    label->Show(!filters.empty());
    m_pGroups->Show(!filters.empty());
    AddOkCancel(*this, *buttons);

    LayOutDialog(*this, {codes}, buttons, 474, 200);

    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { AddSelected(); });
    m_pGroups->Bind(wxEVT_CHOICE,
                    [this](wxCommandEvent&) { FillAdditiveList(m_pGroups->GetStringSelection().utf8_string()); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (const CatalogListRow* row = m_pList->GetSelectedRow())
                ShowRecordProperties(this, row->strPartnumber);
        },
        kPropertiesId);
    FillAdditiveList({});
}

// Changes only the candidates on the left; the parts already chosen stay when another group is
// picked.
void CVoAdditivesDlg::FillAdditiveList(const std::string& groupFilter)
{
    m_pList->SortBy(CVoDatabaseListCtrl::PARTNUMBER, true);
    m_pList->SetRows(RowsOf(AdditiveCandidates(m_scope, m_device, groupFilter)));
    m_pList->SetFocus();
}

// The box hands over and takes its strings only as a whole, so the list is read, extended and set
// again. Nothing looks for duplicates: activating the same row twice adds the part twice.
void CVoAdditivesDlg::AddSelected()
{
    const CatalogListRow* row = m_pList->GetSelectedRow();
    if (!row)
        return;
    wxArrayString chosen;
    m_pChosen->GetStrings(chosen);
    chosen.Add(Utf8(row->strPartnumber));
    m_pChosen->SetStrings(chosen);
}

CStringArray CVoAdditivesDlg::GetChosen() const
{
    wxArrayString strings;
    m_pChosen->GetStrings(strings);
    CStringArray chosen;
    for (const wxString& text : strings)
        chosen.push_back(text.utf8_string());
    return chosen;
}

// Works on a copy of m_choice, so it can be called repeatedly. The user's list replaces the chosen
// parts, and AdditiveResult puts them together with what the split kept aside.
CStringArray CVoAdditivesDlg::GetResult() const
{
    AdditiveChoice choice = m_choice;
    choice.chosen = GetChosen();
    return AdditiveResult(choice);
}

// The common frame of the dialogs with a single list. Derived classes fill the list in their
// constructors and say in Choose what a row means as a result.
CVoCatalogListDlg::CVoCatalogListDlg(wxWindow* parent, const wxString& title, wxWindowID listId)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* codes = new wxStaticBoxSizer(wxVERTICAL, this, GetResString(IDS_DATABASE_CODES_GROUP));
    m_pList = new CVoDatabaseListCtrl(codes->GetStaticBox(), listId,
                                      {{CVoDatabaseListCtrl::DESCRIPTION, 320},
                                       {CVoDatabaseListCtrl::PARTNUMBER, kPartnumberWidth},
                                       {CVoDatabaseListCtrl::MANUFACTURER, 100},
                                       {CVoDatabaseListCtrl::DEVICE_TYPE, 150}});
    codes->Add(m_pList, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddOkCancel(*this, *buttons);
    LayOutDialog(*this, {codes}, buttons, 474, 200);
    // Choose is virtual, but it runs only from these handlers, when the derived object is
    // complete. It gets null if no row is selected, and its answer is stored before the dialog
    // ends. Cancel keeps the toolkit's handling and stores nothing.
    const auto ok = [this] {
        m_nResult = Choose(m_pList->GetSelectedRow());
        EndModal(wxID_OK);
    };
    Bind(
        wxEVT_BUTTON, [ok](wxCommandEvent&) { ok(); }, wxID_OK);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [ok](wxListEvent&) { ok(); });
}

CVoFavoriteDlg::CVoFavoriteDlg(wxWindow* parent, CVoProject& project, int scope)
    : CVoCatalogListDlg(parent, GetResString(IDS_FAVORITES_DLG_TITLE), kListId), m_project(project)
{
    m_pList->SetRows(RowsOf(FavoriteRows(scope)));
    m_pList->SetFocus();
}

// The assembly is created without additives, as this dialog offers none.
int CVoFavoriteDlg::Choose(const CatalogListRow* row)
{
    return row ? CreateAssemblyFromCatalog(row->strPartnumber, {}, m_project) : -1;
}

CVoReplaceDeviceDlg::CVoReplaceDeviceDlg(wxWindow* parent, const std::vector<std::int32_t>& assemblies,
                                         bool bSetStandard)
    : CVoCatalogListDlg(parent,
                        GetResString(bSetStandard ? IDS_SET_STANDARD_MATERIAL_TITLE : IDS_REPLACE_DEVICE_DLG_TITLE),
                        kReplaceListId)
{
    std::vector<CatalogListRow> rows;
    for (std::int32_t id : assemblies) {
        // Negative ids are skipped before the cast to 16 bits, which would turn -1 into 65535 and
        // look up an unrelated key. Ids the project doesn't know are left out as well, and without
        // a project map the list stays empty.
        if (!ProjectAssemblies || id < 0)
            continue;
        const auto found = ProjectAssemblies->find(static_cast<std::uint16_t>(id));
        if (found != ProjectAssemblies->end())
            rows.push_back(MakeAssemblyListRow(*found->second));
    }
    // The rows keep the order the project gives them until a header is clicked.
    m_pList->SortBy(CVoDatabaseListCtrl::UNSORTED, true);
    m_pList->SetRows(std::move(rows));
}

// The result is the id of an assembly that exists already; unlike the favourites dialog, this one
// creates nothing.
int CVoReplaceDeviceDlg::Choose(const CatalogListRow* row) { return row ? row->nAssemblyID : -1; }

// The dialogs take the application's top window as parent when they are called, not when this
// table is made, so it can be built before the main frame exists.
CatalogDialogs MakeCatalogDialogs()
{
    CatalogDialogs dialogs;
    dialogs.partsDatabase = [](CVoProject& project, const PartsDatabaseRequest& request) {
        CVoDatabaseDlg dialog(wxTheApp->GetTopWindow(), project, request.query, request.additives);
        dialog.ShowModal();
        return dialog.GetResult();
    };
    dialogs.favorites = [](CVoProject& project, int scope) {
        CVoFavoriteDlg dialog(wxTheApp->GetTopWindow(), project, scope);
        return dialog.ShowModal() == wxID_OK ? dialog.GetResult() : -1;
    };
    dialogs.additives = [](int scope, const std::string& device, CStringArray& parts) {
        CVoAdditivesDlg dialog(wxTheApp->GetTopWindow(), scope, device, parts);
        // On Cancel the caller's parts are not touched, and false tells it so.
        if (dialog.ShowModal() != wxID_OK)
            return false;
        parts = dialog.GetResult();
        return true;
    };
    // The project argument is unused, as the rows come from ProjectAssemblies.
    dialogs.replaceDevice = [](CVoProject&, const std::vector<std::int32_t>& assemblies, bool bSetStandard) {
        CVoReplaceDeviceDlg dialog(wxTheApp->GetTopWindow(), assemblies, bSetStandard);
        return dialog.ShowModal() == wxID_OK ? dialog.GetResult() : -1;
    };
    dialogs.editPart = [](CVoEquipment& record, bool bPartnumberFixed, bool bChecking,
                          std::map<std::string, std::string>& values) {
        CVoPropertiesDlg dialog(wxTheApp->GetTopWindow());
        record.FillEditPropertyList(dialog.GetList(), bPartnumberFixed);
        dialog.ShowRows();
        // Set before the dialog is shown, because the check takes place in Confirm while it is
        // still open.
        dialog.SetCheckNewPartnumber(bChecking);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        // The edited values go back to the caller as texts by key; this function doesn't write
        // them to the record.
        values = dialog.GetResult();
        return true;
    };
    return dialogs;
}
