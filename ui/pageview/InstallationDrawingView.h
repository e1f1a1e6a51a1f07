#pragma once

#include "ui/pageview/BasePageView.h"

// One installation drawing page. Drops on it place new objects or move the dragged one (the
// base's drop); showing another page restarts a tool whose row says it keeps work of one page
// (editing/ToolTable.h), such as the measuring, cabling and distance tools.
class CVoInstallationDrawingView : public CVoBasePageView {
public:
    // Without a kind the view shows an installation page.
    CVoInstallationDrawingView(wxWindow* parent, CVoDoc& document, int nPage, int nPageKind = -1,
                               PageViewStart nStart = PageViewStart::SelectTool);

protected:
    void OnDrawPage() override;
};
