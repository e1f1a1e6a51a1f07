// CVoProject: the project as the editor of one symbol file.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "model/Project.h"
#include "platform/DocumentWindow.h"
#include "platform/FileException.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"

namespace {

struct SymbolPageLayout {
    int nMoveX, nMoveY;  // the page is moved by this and takes it as its origin
    int cx, cy;
    int nGridStep;
};

// Circuit-diagram symbols are small and drawn around their origin; installation symbols are
// drawn around theirs on a larger sheet; other symbols keep the origin they were drawn with.
SymbolPageLayout LayoutOfKind(int nKind)
{
    if (nKind == CVoProject::kCircuitSymbol)
        return {75 * UnitsPerMm, 50 * UnitsPerMm, 150 * UnitsPerMm, 100 * UnitsPerMm, 2500};
    if (nKind == CVoProject::kInstallationSymbol)
        return {750 * UnitsPerMm, 500 * UnitsPerMm, 1500 * UnitsPerMm, 1000 * UnitsPerMm, 25 * UnitsPerMm};
    return {0, 0, 1500 * UnitsPerMm, 1000 * UnitsPerMm, 25 * UnitsPerMm};
}

void LayOutSymbolPage(CVoPaper& page, int nKind)
{
    const SymbolPageLayout layout = LayoutOfKind(nKind);
    if (layout.nMoveX != 0 || layout.nMoveY != 0) {
        page.Offset(layout.nMoveX, layout.nMoveY);
        page.SetGridOrigin(layout.nMoveX, layout.nMoveY);
    }
    page.SetPageSize(layout.cx, layout.cy);
    page.SetGridOn(true);
    page.SetGridStep(layout.nGridStep, layout.nGridStep);
    page.SetGridFactor(4);
    page.SetSnapSize(layout.nGridStep);
}

}  // namespace

int CVoProject::SymbolKindOfPath(const std::string& strPath)
{
    std::string path = MakeLower(strPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.find("/symbols/circuitdiagrams/") != std::string::npos)
        return kCircuitSymbol;
    if (path.find("/symbols/installationdrawings/") != std::string::npos)
        return kInstallationSymbol;
    return kOtherSymbol;
}

// What the symbol page replaces goes whole: nothing selected, no panel, the first page current.
void CVoProject::ClearForSymbol()
{
    Clear();
    m_arrSelection.clear();
    m_nActivePanel = -1;
    m_nSelectedInstallationId = ID_NONE;
    m_nCurrentInstallationPage = 0;
    if (m_arrViewpoints.empty())
        AddViewpoint(LoadResString(IDS_DEFAULT_VIEWPOINT_NAME));
}

void CVoProject::NewSymbol()
{
    WaitCursor wait;
    ClearForSymbol();
    auto page = std::make_unique<CVoPaper>();
    LayOutSymbolPage(*page, kInstallationSymbol);
    m_arrInstallationPages.push_back(std::move(page));
}

bool CVoProject::OpenSymbol(const std::string& strPath, int nKind)
{
    WaitCursor wait;
    ClearForSymbol();
    CVoDataCollection loaded;
    if (!loaded.LoadXml(strPath)) {
        // A missing file is reported by the load; one that is there but no drawing is not.
        std::error_code error;
        if (std::filesystem::exists(strPath, error))
            MessageBox(LoadResString(IDS_ERR_SYMBOL_UNREADABLE, {QuotedPath(strPath)}), PromptButtons::Ok,
                       PromptIcon::Error);
        return false;
    }
    auto page = std::make_unique<CVoPaper>();
    page->CopyFrom(loaded);
    page->SetTextsFromFormulas();
    LayOutSymbolPage(*page, nKind);
    m_arrInstallationPages.push_back(std::move(page));
    return true;
}

bool CVoProject::SaveSymbol(const std::string& strPath) const
{
    WaitCursor wait;
    const CVoPaper* page = GetInstallationPage(0);
    if (page == nullptr) {
        MessageBox(LoadResString(IDS_ERR_NO_SYMBOL_PAGE), PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    const std::unique_ptr<CVoPaper> moved = page->Clone();
    const CPoint origin = page->GetGridOrigin();
    moved->Offset(-origin.x, -origin.y);
    try {
        moved->SaveXml(strPath);
    } catch (const XmlException& e) {
        MessageBox(WithDetail(LoadResString(IDS_ERR_SYMBOL_NOT_SAVED, {QuotedPath(strPath)}), e.what()),
                   PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    return true;
}
