#pragma once

#include "model/TreeType.h"
#include "platform/DocumentWindow.h"

class CVoDoc;
class wxWindow;

// Creates the central view the view table names, as a hidden child of the parent. A view whose
// class is not built yet comes as a placeholder that shows its title.
wxWindow* CreateDocumentView(wxWindow* parent, CVoDoc& document, const ViewRequest& request);

class CVoBasePageView;
enum class PageViewStart;

// The page view of the page kind that shows the page: the installation drawing, circuit diagram
// or cabinet drawing view; null for another kind. The views that hold page views make them here.
CVoBasePageView* CreatePageView(wxWindow* parent, CVoDoc& document, TreeType nPageKind, int nPage,
                                PageViewStart nStart);
CVoBasePageView* CreatePageView(wxWindow* parent, CVoDoc& document, TreeType nPageKind, int nPage);
