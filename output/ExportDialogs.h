#pragma once

#include "model/Project.h"
#include "model/TreeType.h"

// The exports as the commands run them: the save dialog of each (save mode, overwrite prompt, in
// the Projects folder, the export's title, filter and initial name), then the export on the
// chosen path. Nothing happens when the user cancels; false then and when the export failed.
bool RunBillOfMaterialsExport(CVoProject& project, int nScope);
bool RunPartListExport(CVoProject& project, TreeType nTreeType, int nKind);
bool RunPowerLossExport(CVoProject& project, TreeType nTreeType, bool bWithData);
bool RunCategorisedExport(CVoProject& project);
bool RunBillOfMaterialsXmlExport(CVoProject& project);
// The report editor's folder is known, so that its exports are offered.
bool IsReportEditorKnown();
bool RunBillOfMaterialsReportExport(CVoProject& project, int nScope);
bool RunPartListReportExport(CVoProject& project, TreeType nTreeType, int nKind);
bool RunDrawingXmlExport(CVoProject& project, int nPage, TreeType nTreeType);
bool RunDrawingDwgExport(CVoProject& project, int nPage, TreeType nTreeType);
