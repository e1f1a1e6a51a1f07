/*
 * Turns a view request into a hidden child window. CreateDocumentView looks the class name up,
 * searches kViewWindows for its maker and calls it; a name or class without a row ends in
 * MakePlaceholder. The makers share one signature, so that a plain function pointer fits each row.
 * CreatePageView is a separate entry that makes single page views by page kind.
 */
#include "ui/ViewFactory.h"

#include <optional>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editing/Document.h"
#include "editing/ViewClasses.h"
#include "ui/Texts.h"
#include "ui/pageview/InstallationDrawingView.h"
#include "ui/pageview/PanelViews.h"
#include "ui/views/AssemblyView.h"
#include "ui/views/BaseTabView.h"
#include "ui/views/DocumentView.h"
#include "ui/views/PropertyView.h"
#include "ui/views/TreeViews.h"
#include "ui/views/ViewpointView.h"

namespace {

using ViewMaker = wxWindow* (*)(wxWindow* parent, CVoDoc& document, const ViewRequest& request);

wxWindow* MakePlaceholder(wxWindow* parent, CVoDoc&, const ViewRequest& request)
{
    // The parent window owns the panel and deletes it; the same holds for the other views made
    // with new here.
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    panel->Hide();
    panel->SetBackgroundColour(*wxWHITE);
    auto* label = new wxStaticText(panel, wxID_ANY, Utf8(request.strTitle));
    label->SetFont(label->GetFont().Scaled(1.6f).Bold());
    // The toolkit measures a label in its new face only once it is on screen, so until then the
    // heading would keep the size of the plain text: it asks for the extent of its own face.
    label->SetMinSize(label->GetTextExtent(label->GetLabel()));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(label, 0, wxALL, 24);
    panel->SetSizer(sizer);
    return panel;
}

// The page kind is a template argument, so each kind yields its own function that fits ViewMaker.
template <TreeType kind>
wxWindow* MakePageTabs(wxWindow* parent, CVoDoc& document, const ViewRequest&)
{
    auto* tabs = new CVoPageTabView(parent, document, kind);
    tabs->Hide();
    return tabs;
}

wxWindow* MakeDocumentView(wxWindow* parent, CVoDoc& document, const ViewRequest& request)
{
    auto* view = new CVoDocumentView(parent, document, static_cast<TreeType>(request.nScope));
    view->Hide();
    return view;
}

// A grid fills itself once it is made, as on every update after.
template <typename View, typename... Scope>
wxWindow* MakeFilledGrid(wxWindow* parent, CVoDoc& document, Scope... scope)
{
    auto* view = new View(parent, document, scope...);
    view->Hide();
    view->OnUpdate();
    return view;
}

wxWindow* MakeAssemblyView(wxWindow* parent, CVoDoc& document, const ViewRequest& request)
{
    return MakeFilledGrid<CVoAssemblyView>(parent, document, static_cast<TreeType>(request.nScope));
}

wxWindow* MakeViewpointView(wxWindow* parent, CVoDoc& document, const ViewRequest&)
{
    return MakeFilledGrid<CVoViewpointView>(parent, document);
}

wxWindow* MakePropertyView(wxWindow* parent, CVoDoc& document, const ViewRequest& request)
{
    // A scope that is not a panel tree falls back to TREE_PROJECT, so the view never receives
    // another non-panel kind.
    auto* view = new CVoPropertyView(
        parent, document,
        IsPanelTree(static_cast<TreeType>(request.nScope)) ? static_cast<TreeType>(request.nScope) : TREE_PROJECT);
    view->Hide();
    return view;
}

// The tree type must offer a constructor from parent and document, and OnUpdate, which fills the
// tree at once.
template <class TreeView>
wxWindow* MakeTreeView(wxWindow* parent, CVoDoc& document, const ViewRequest&)
{
    auto* view = new TreeView(parent, document);
    view->Hide();
    view->OnUpdate();
    return view;
}

// Ties a view class to its maker. A class listed twice would use its first row, as the search
// stops there.
struct ViewWindow {
    ViewClass viewClass;
    ViewMaker make;
};

// The view classes whose windows are built; any other class shows as a placeholder.
constexpr ViewWindow kViewWindows[] = {
    {ViewClass::InstallationDrawingView, MakePageTabs<TREE_INSTALLATION>},
    {ViewClass::PanelCircuitView, MakePageTabs<TREE_CIRCUIT>},
    {ViewClass::PanelCabinetView, MakePageTabs<TREE_CABINET>},
    {ViewClass::DocumentView, MakeDocumentView},
    {ViewClass::AssemblyView, MakeAssemblyView},
    {ViewClass::ViewpointView, MakeViewpointView},
    {ViewClass::PropertyView, MakePropertyView},
    {ViewClass::InstallationTreeView, MakeTreeView<CVoInstallationTreeView>},
    {ViewClass::CategoryTreeView, MakeTreeView<CVoCategoryTreeView>},
    {ViewClass::PanelCircuitTreeView, MakeTreeView<CVoPanelCircuitTreeView>},
    {ViewClass::PanelCabinetTreeView, MakeTreeView<CVoPanelCabinetTreeView>},
};

}  // namespace

// An unknown class name gives no ViewClass, and a known class may still have no row; both fall
// through to the placeholder, so no request ends without a maker.
wxWindow* CreateDocumentView(wxWindow* parent, CVoDoc& document, const ViewRequest& request)
{
    if (const std::optional<ViewClass> viewClass = FindViewClass(request.strViewClass))
        for (const ViewWindow& view : kViewWindows)
            if (view.viewClass == *viewClass)
                return view.make(parent, document, request);
    return MakePlaceholder(parent, document, request);
}

// The installation view also receives the page kind, which the circuit and cabinet views do
// without. Other kinds give null, so a caller that has not checked the kind must test the result.
CVoBasePageView* CreatePageView(wxWindow* parent, CVoDoc& document, TreeType nPageKind, int nPage, PageViewStart nStart)
{
    switch (nPageKind) {
    case TREE_INSTALLATION:
        return new CVoInstallationDrawingView(parent, document, nPage, nPageKind, nStart);
    case TREE_CIRCUIT:
        return new CVoPanelCircuitView(parent, document, nPage, nStart);
    case TREE_CABINET:
        return new CVoPanelCabinetView(parent, document, nPage, nStart);
    default:
        return nullptr;
    }
}

// Starts the view with the select tool, which the base constructor sets when it gets SelectTool.
CVoBasePageView* CreatePageView(wxWindow* parent, CVoDoc& document, TreeType nPageKind, int nPage)
{
    return CreatePageView(parent, document, nPageKind, nPage, PageViewStart::SelectTool);
}
