#pragma once

#include "platform/DocumentWindow.h"

class CVoDoc;
class wxWindow;

// Creates the central view the view table names, as a hidden child of the parent. A view whose
// class is not built yet comes as a placeholder that shows its title.
wxWindow* CreateDocumentView(wxWindow* parent, CVoDoc& document, const ViewRequest& request);
