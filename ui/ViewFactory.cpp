#include "ui/ViewFactory.h"

#include <optional>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editing/Document.h"
#include "editing/ViewClasses.h"
#include "ui/Texts.h"
#include "ui/pageview/PageHostView.h"
#include "ui/views/TreeViews.h"

namespace {

using ViewMaker = wxWindow* (*)(wxWindow* parent, CVoDoc& document, const ViewRequest& request);

wxWindow* MakePlaceholder(wxWindow* parent, CVoDoc&, const ViewRequest& request)
{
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

template <TreeType kind>
wxWindow* MakePageHost(wxWindow* parent, CVoDoc& document, const ViewRequest&)
{
    auto* host = new CVoPageHostView(parent, document, kind);
    host->Hide();
    return host;
}

template <class TreeView>
wxWindow* MakeTreeView(wxWindow* parent, CVoDoc& document, const ViewRequest&)
{
    auto* view = new TreeView(parent, document);
    view->Hide();
    view->OnUpdate();
    return view;
}

struct ViewWindow {
    ViewClass viewClass;
    ViewMaker make;
};

// The view classes whose windows are built; any other class shows as a placeholder.
constexpr ViewWindow kViewWindows[] = {
    {ViewClass::InstallationDrawingView, MakePageHost<TREE_INSTALLATION>},
    {ViewClass::PanelCircuitView, MakePageHost<TREE_CIRCUIT>},
    {ViewClass::PanelCabinetView, MakePageHost<TREE_CABINET>},
    {ViewClass::InstallationTreeView, MakeTreeView<CVoInstallationTreeView>},
    {ViewClass::CategoryTreeView, MakeTreeView<CVoCategoryTreeView>},
    {ViewClass::PanelCircuitTreeView, MakeTreeView<CVoPanelCircuitTreeView>},
    {ViewClass::PanelCabinetTreeView, MakeTreeView<CVoPanelCabinetTreeView>},
};

}  // namespace

wxWindow* CreateDocumentView(wxWindow* parent, CVoDoc& document, const ViewRequest& request)
{
    if (const std::optional<ViewClass> viewClass = FindViewClass(request.strViewClass))
        for (const ViewWindow& view : kViewWindows)
            if (view.viewClass == *viewClass)
                return view.make(parent, document, request);
    return MakePlaceholder(parent, document, request);
}
