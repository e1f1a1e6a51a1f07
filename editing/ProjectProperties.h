#pragma once

class CVoBaseProp;
class CVoColorProp;
class CVoDoc;

// What the window that applied an edited row must do next.
enum PropertyApplyResult : int {
    PROPAPPLY_DONE = 0,
    // The installation drawings are built again (a page was renamed).
    PROPAPPLY_REBUILD_DRAWINGS = 1,
    // The project tree is filled again (a panel was renamed).
    PROPAPPLY_REBUILD_PROJECT_TREE = 2,
};

// Applies the edited row to the object it names, with the undo step and page rebuild its owner
// and key call for, in one edit transaction of the document. A row whose owner is gone, or
// that names none, changes nothing.
PropertyApplyResult ApplyProperty(CVoDoc& document, const CVoBaseProp& row);
PropertyApplyResult ApplyColorProperty(CVoDoc& document, const CVoColorProp& row);

// The edit as the properties bar and the property views take it: a colour row or any other
// applied, the result turned into the main window's notifications (the document's view id set
// to -1 before the drawings are rebuilt).
PropertyApplyResult ApplyPropertyAndNotify(CVoDoc& document, const CVoBaseProp& row);
