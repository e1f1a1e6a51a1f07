#include "ui/ViewFactory.h"

#include <array>
#include <string_view>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editing/Document.h"
#include "ui/pageview/PageHostView.h"

namespace {

using ViewMaker = wxWindow* (*)(wxWindow* parent, CVoDoc& document, const ViewRequest& request);

wxWindow* MakePlaceholder(wxWindow* parent, CVoDoc&, const ViewRequest& request)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    panel->Hide();
    panel->SetBackgroundColour(*wxWHITE);
    auto* label = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(request.strTitle));
    label->SetFont(label->GetFont().Scaled(1.6f).Bold());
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

struct ViewClass {
    std::string_view name;
    ViewMaker make;
};

// One line per view class of the view table; a class's own maker replaces the placeholder
// once the view is built.
constexpr std::array<ViewClass, 11> kViewClasses{{
    {"CVoPropertyView", MakePlaceholder},
    {"CVoDocumentView", MakePlaceholder},
    {"CVoAssemblyView", MakePlaceholder},
    {"CVoInstallationTreeView", MakePlaceholder},
    {"CVoInstallationDrawingView", MakePageHost<TREE_INSTALLATION>},
    {"CVoCategoryTreeView", MakePlaceholder},
    {"CVoViewpointView", MakePlaceholder},
    {"CVoPanelCircuitTreeView", MakePlaceholder},
    {"CVoPanelCircuitView", MakePageHost<TREE_CIRCUIT>},
    {"CVoPanelCabinetTreeView", MakePlaceholder},
    {"CVoPanelCabinetView", MakePageHost<TREE_CABINET>},
}};

}  // namespace

wxWindow* CreateDocumentView(wxWindow* parent, CVoDoc& document, const ViewRequest& request)
{
    for (const ViewClass& view : kViewClasses)
        if (view.name == request.strViewClass)
            return view.make(parent, document, request);
    return MakePlaceholder(parent, document, request);
}
