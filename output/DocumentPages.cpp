// CVoProject: the generated document pages and their tables.
#include "model/Project.h"

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"

std::unique_ptr<CVoPaper> CVoProject::CreateDocumentPage(int, TreeType, int, const std::string&) const
{
    return std::make_unique<CVoPaper>();
}

std::unique_ptr<CVoDataCollection> CVoProject::CreateTableGraphics(const CStringArray&, const std::vector<int>&, bool,
                                                                   const std::vector<int>&, bool) const
{
    return std::make_unique<CVoDataCollection>();
}

void CVoProject::LayOutTableOnPages(CVoPaper&, PageArray&, const CStringArray&, const std::vector<int>&, bool,
                                    const std::vector<int>&) const
{
}

void CVoProject::BuildDocumentPages(PageArray& arrPages, TreeType, int) { arrPages.clear(); }

void CVoProject::BuildProjectDocumentPages() { m_arrDocumentPages.clear(); }

void CVoProject::BuildInstallationDocumentPages() { m_arrDocumentPages.clear(); }

void CVoProject::DrawDocumentPage(CDeviceContext&, const CRect&, int) {}

void CVoProject::RegeneratePanelPages(int) {}

void CVoProject::BuildPanelListPages(PageArray& arrPages, const CStringArray&, const std::vector<int>&,
                                     const std::string&, int, TreeType, int, int)
{
    arrPages.clear();
}

void CVoProject::DrawPanelDataPage(CDeviceContext&, const CRect&, TreeType, bool) {}

void CVoProject::GetListColumns(CStringArray&, std::vector<int>&, std::string&, int&, TreeType, int) const {}

void CVoProject::AddListColumn(CStringArray& arrKeys, std::vector<int>& arrWidths, const std::string& strKey,
                               int nWidth)
{
    arrKeys.push_back(strKey);
    arrWidths.push_back(nWidth);
}

void CVoProject::StampListProperties(TreeType) {}

void CVoProject::ClearListProperties(TreeType) {}

void CVoProject::CollectSortedInstallationIds(std::vector<int>&, const std::string&, int) const {}

void CVoProject::BuildDeclarationOfConformityPage(CDeviceContext&, const CRect&, TreeType) {}
