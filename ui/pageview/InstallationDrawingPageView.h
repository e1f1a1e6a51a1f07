#pragma once

#include "ui/pageview/BasePageView.h"

// One installation drawing page. Drops on it place new objects or move the dragged one (the
// base's drop); showing another page restarts a measuring, cabling or distance tool, whose
// half-done work belongs to the page it was started on.
class CVoInstallationDrawingPageView : public CVoBasePageView {
public:
    // Without a kind the view shows an installation page.
    CVoInstallationDrawingPageView(wxWindow* parent, CVoDoc& document, int nPage, int nPageKind = -1,
                                   PageViewStart nStart = PageViewStart::SelectTool);

protected:
    void OnDrawPage() override;
};

// The tools that keep work of one page between clicks and start again on another page.
bool RestartsOnAnotherPage(int nToolId);
