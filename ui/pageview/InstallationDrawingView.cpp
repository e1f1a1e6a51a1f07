#include "ui/pageview/InstallationDrawingView.h"

#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/ToolTable.h"
#include "model/Project.h"
#include "ui/ProgramData.h"

namespace {

TreeType KindOfView(int nPageKind) { return nPageKind >= 0 ? static_cast<TreeType>(nPageKind) : TREE_INSTALLATION; }

}  // namespace

CVoInstallationDrawingView::CVoInstallationDrawingView(wxWindow* parent, CVoDoc& document, int nPage, int nPageKind,
                                                       PageViewStart nStart)
    : CVoBasePageView(parent, document, KindOfView(nPageKind), nPage, nStart)
{
}

void CVoInstallationDrawingView::OnDrawPage()
{
    // A view about to be made anew (a page added or deleted) leaves the page to show to the edit
    // that asked for its new view.
    if (GetDocument().GetViewId() == -1)
        return;
    const int previous = ShownInstallationPage;
    const int page = GetPageIndex();
    ShownInstallationPage = page;
    GetProject().m_nCurrentInstallationPage = page;
    const int tool = GetCurrentToolId();
    if (page == previous || CurrentTool(GetDocument()) == nullptr ||
        !CurrentToolRow(GetDocument()).bRestartsOnAnotherPage)
        return;
    // A tool switch draws on the view: not from inside the paint.
    CallAfter([this, tool] {
        if (GetCurrentToolId() == tool)
            SetTool(tool);
    });
}
