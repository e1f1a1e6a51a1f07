#pragma once

#include <string>
#include <vector>

#include "model/Project.h"
#include "platform/Types.h"

class CVoObject;

// The data set the report editor reads: a table of texts with an inline schema, one element per
// column and one Components element per row, in windows-1252 with CR LF line ends. Rows are part
// records (m_bCatalogRecords) or model objects, not owned.
class CVoProject::CVoExportReportEditorFile {
public:
    void SetFileName(const std::string& strFileName) { m_strFileName = strFileName; }
    // The whole text as it is written, before the code page and the line ends.
    std::string BuildText() const;
    // Writes the file, replacing an existing one only once all is written, then starts the
    // report editor on it when m_bStartEditor is set. A file that cannot be written, an editor
    // that is not configured or does not start, is told to the user. False when the file was
    // not written; the editor is then not started.
    bool Write();

    bool m_bStartEditor = true;
    bool m_bCatalogRecords = false;
    // For the prices of part records.
    const PropertyMap* m_pPriceMap = nullptr;
    std::vector<const CVoObject*> m_arrRows;
    // Column keys, each also an element name.
    CStringArray m_arrColumns;

private:
    std::string CellValue(const CVoObject& row, const std::string& strKey) const;

    std::string m_strFileName;
};
