/*
 * Edits the project's settings on four property-list pages in one dialog. AddPage ties a page to a
 * filler, which reads the project into the list, and an applier, which writes one edit back; after
 * each edit the filler runs again, so the list shows what the project really holds. The fillers
 * and appliers keep a reference to the project, which must therefore outlive the sheet.
 */
#include "ui/views/OptionsSheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

#include "drawing/BaseProp.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "resources/StringTable.h"
#include "ui/MainFrame.h"
#include "ui/PropertyListWindow.h"
#include "ui/Texts.h"

namespace {

// The size of the pages' lists, and the list of pages at the side.
constexpr int kPageWidth = 520;
constexpr int kPageHeight = 460;

// A yes/no value reaches the appliers as the list shows it.
std::string ShownValue(const CVoPropertyGridAdapter::Edit& edit)
{
    // Rows of kind code 2 are translated: "0" becomes the IDS_INACTIVE text and any other value
    // the IDS_ACTIVE text. An edit without a row, or of another kind, keeps its value as it is.
    if (edit.pRow == nullptr || edit.pRow->GetKindCode() != 2)
        return edit.strValue;
    return LoadResString(edit.strValue == "0" ? IDS_INACTIVE : IDS_ACTIVE);
}

}  // namespace

// The panel and the grid are owned by their wx parents, so they are plain pointers here; the list
// window and the filler belong to the page.
struct COptionsPropSheet::PageList {
    wxPanel* pPage = nullptr;
    wxPropertyGrid* pGrid = nullptr;
    std::unique_ptr<CVoPropertyListWindow> window;
    std::function<void(IPropertyListWindow&)> fill;
};

COptionsPropSheet::COptionsPropSheet(wxWindow* pParent, CVoProject& project) : m_project(project)
{
    // Has to come before Create, which makes the book control in the style set by then.
    SetSheetStyle(wxPROPSHEET_LISTBOOK);
    Create(pParent, wxID_ANY, GetResString(IDS_OPTIONS_CAPTION), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    CreateButtons(wxOK | wxCANCEL);

    // The selected viewpoint's rows as the properties show them.
    PageList& viewpoint = AddPage(
        IDS_SHEET_VIEWPOINT,
        [&project](IPropertyListWindow& window) {
            // Read at each fill, so the page follows the active viewpoint. A negative index turns
            // into a huge unsigned one, fails the range test below and, like any index past the
            // end, leads to a null viewpoint.
            const auto index = static_cast<std::size_t>(project.m_nActiveViewpoint);
            CVoObject* viewpoint =
                index < project.m_arrViewpoints.size() ? project.m_arrViewpoints[index].get() : nullptr;
            project.ShowObjectProperties(viewpoint, PROPKIND_VIEWPOINT, &window, TREE_INSTALLATION);
        },
        [&project](const CVoPropertyGridAdapter::Edit& edit) {
            // ApplyColorProperty and ApplyProperty: apply the viewpoint's rows here once they are built.
            if (edit.pRow != nullptr)
                project.ApplyPropertyRowEdit(*edit.pRow);
        });
    // Viewpoints are made and chosen in the viewpoint view; the page's own buttons stay disabled.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const int text : {IDS_CMD_NEW, IDS_CMD_DELETE, IDS_OPTIONS_PREVIOUS, IDS_OPTIONS_NEXT}) {
        auto* button = new wxButton(viewpoint.pPage, wxID_ANY, GetResString(text), wxDefaultPosition, wxSize(80, 24));
        button->Enable(false);
        m_arrViewpointButtons.push_back(button);
        // The stretch before Previous pushes it and Next to the right edge, while New and Delete
        // stay at the left.
        if (text == IDS_OPTIONS_PREVIOUS)
            buttons->AddStretchSpacer();
        buttons->Add(button, 0, wxLEFT | wxRIGHT, 3);
    }
    // AddPage has already given the panel a sizer with the grid in it, so the buttons land below
    // the list.
    viewpoint.pPage->GetSizer()->Add(buttons, 0, wxEXPAND | wxALL, 6);

    // Pages must be added in the order of the Page enum, because GetPageGrid and SetSelection use
    // its values as positions.
    AddPage(
        IDS_OPTIONS_PAGE_DEFAULTS, [&project](IPropertyListWindow& window) { project.FillDefaultsPage(window); },
        [&project](const CVoPropertyGridAdapter::Edit& edit) {
            if (edit.pRow != nullptr)
                project.ApplyDefaultsPage(*edit.pRow);
        });
    // Shared by the print and general pages, whose settings are told apart by the row's key.
    const auto applySetting = [&project](const CVoPropertyGridAdapter::Edit& edit) {
        project.ApplySettingsProperty(edit.strKey, ShownValue(edit));
    };
    AddPage(
        IDS_OPTIONS_PAGE_PRINT, [&project](IPropertyListWindow& window) { project.FillPrintManagerPage(window); },
        applySetting);
    AddPage(
        IDS_OPTIONS_PAGE_GENERAL, [&project](IPropertyListWindow& window) { project.FillGeneralPage(window); },
        applySetting);

    // Sizes the dialog to its book, so it has to wait until the pages are in place.
    LayoutDialog();
    GetBookCtrl()->SetSelection(PAGE_VIEWPOINT);
}

// Defined here because destroying the unique_ptr elements needs the complete PageList. The pages
// go before the base class deletes the child windows, so each list window is destroyed while its
// grid still exists.
COptionsPropSheet::~COptionsPropSheet() = default;

COptionsPropSheet::PageList& COptionsPropSheet::AddPage(int nTitleId, std::function<void(IPropertyListWindow&)> fill,
                                                        std::function<void(const CVoPropertyGridAdapter::Edit&)> apply)
{
    auto page = std::make_unique<PageList>();
    page->pPage = new wxPanel(GetBookCtrl());
    page->pGrid = new wxPropertyGrid(page->pPage, wxID_ANY, wxDefaultPosition, wxSize(kPageWidth, kPageHeight),
                                     wxPG_SPLITTER_AUTO_CENTER | wxTAB_TRAVERSAL | wxBORDER_THEME);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page->pGrid, 1, wxEXPAND | wxALL, 8);
    page->pPage->SetSizer(sizer);
    page->window = std::make_unique<CVoPropertyListWindow>(page->pGrid);
    page->fill = std::move(fill);
    // The edit handler keeps this pointer. It stays valid because the page lives on the heap:
    // moving the unique_ptr into m_arrPages, or growing that vector, does not move the page
    // itself.
    PageList* shown = page.get();
    // Each change is applied at once and the page filled again from the project; the fill keeps
    // the edited row selected and the collapsed groups collapsed.
    page->window->GetAdapter().SetEditHandler(
        [shown, apply = std::move(apply)](const CVoPropertyGridAdapter::Edit& edit) {
            // Applied before the refill, which would otherwise put the old value back into the
            // list.
            apply(edit);
            shown->fill(*shown->window);
        });
    page->fill(*page->window);
    GetBookCtrl()->AddPage(page->pPage, GetResString(nTitleId));
    m_arrPages.push_back(std::move(page));
    return *m_arrPages.back();
}

wxPropertyGrid* COptionsPropSheet::GetPageGrid(Page nPage) const
{
    // The sign is tested before the cast; PAGE_COUNT or any other value outside the pages gives
    // null.
    return nPage >= 0 && static_cast<std::size_t>(nPage) < m_arrPages.size() ? m_arrPages[nPage]->pGrid : nullptr;
}

bool RunOptionsSheet(CMainFrame& frame)
{
    COptionsPropSheet sheet(&frame, frame.GetDocument().m_project);
    return sheet.ShowModal() == wxID_OK;
}
