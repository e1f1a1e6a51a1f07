#pragma once

#include "model/TreeType.h"
#include "output/ExportDialogs.h"
#include "ui/views/BaseGridView.h"

// A grid view of one scope's list (the bill of materials, the part lists): it prints its list
// pages, exports its workbook and, once the report editor's folder is known, its data set.
class CVoListGridView : public CVoBaseGridView {
public:
    CVoListGridView(wxWindow* parent, CVoDoc& document, bool bWithImages, TreeType nTreeType)
        : CVoBaseGridView(parent, document, bWithImages), m_nTreeType(nTreeType)
    {
    }

    TreeType GetTreeType() const noexcept { return m_nTreeType; }
    bool CanPrint() const override { return true; }
    bool CanExportList() const override { return true; }
    bool CanExportReport() const override { return IsReportEditorKnown(); }

protected:
    const TreeType m_nTreeType;
};
