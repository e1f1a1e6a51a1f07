// CVoProject: turning and mirroring the selected symbol, the background drawing and the tag texts.
#include <filesystem>
#include <memory>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/SymbolInstances.h"
#include "platform/DocumentWindow.h"
#include "platform/FileException.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"

namespace {

// The single selected installation object and its symbol on the current page; both null when
// either is missing.
struct SelectedSymbol {
    CVoComponent* object = nullptr;
    CVoDataCollection* symbol = nullptr;
};

SelectedSymbol FindSelectedSymbol(const CVoProject& project, TreeType nTreeType)
{
    if (nTreeType != TREE_INSTALLATION)
        return {};
    const int id = project.GetSelectedId(TREE_INSTALLATION);
    const CVoPaper* page = project.GetCurrentInstallationPage();
    CVoComponent* object = project.GetObject(id, TREE_INSTALLATION);
    // A negative ID names no single object, so the page is not searched for it.
    CVoDataCollection* symbol = page != nullptr && id >= 0 ? page->FindSymbolInstance(id) : nullptr;
    // Both or neither are returned, which lets the callers test the symbol alone and then use the
    // object too.
    if (object == nullptr || symbol == nullptr)
        return {};
    return {object, symbol};
}

}  // namespace

void CVoProject::RotateSelection(TreeType nTreeType, int nMode)
{
    const SelectedSymbol selected = FindSelectedSymbol(*this, nTreeType);
    if (selected.symbol == nullptr)
        return;
    // Pages have y up: a turn to the right is clockwise.
    const double angle = nMode == 0 ? -90.0 : 90.0;
    // The symbol turns about its own reference point, so that point stays where it is on the page.
    const CPoint reference = selected.symbol->GetReferencePoint();
    selected.symbol->Rotate(reference.x, reference.y, static_cast<float>(angle));
    // The object's angle must follow the drawn symbol, because MirrorSelection reads it later. A
    // right turn takes an object from 90 to 0, a left turn from 90 to 180.
    selected.object->SetAngle(selected.object->GetAngle() + angle);
}

void CVoProject::MirrorSelection(TreeType nTreeType, int nMode)
{
    const SelectedSymbol selected = FindSelectedSymbol(*this, nTreeType);
    if (selected.symbol == nullptr)
        return;
    // The symbol is mirrored with the object's current angle, and nMode only chooses the
    // direction. The Mirror property is switched over in either mode.
    MirrorSymbol(*selected.symbol, selected.object->GetAngle(), nMode == 1);
    selected.object->SetProperty(Key::Mirror, selected.object->IsMirror() ? "Off" : "On");
}

bool CVoProject::InsertBackground(const std::filesystem::path& path, int nPage, TreeType nTreeType)
{
    CVoPaper* page = GetPaper(nPage, nTreeType);
    if (page == nullptr)
        return false;
    WaitCursor wait;
    auto background = std::make_unique<CVoDataCollection>();
    if (!background->LoadXml(path)) {
        // A missing file the loader has told already.
        if (std::filesystem::exists(path))
            MessageBox(LoadResString(IDS_ERR_BACKGROUND_NOT_LOADED, {QuotedPath(path)}));
        return false;
    }
    background->SetKind(KIND_BACKGROUND);
    // The page gets a plain pointer. If it refuses the graphic, the unique_ptr still owns it and
    // frees it on return.
    if (!AddGraphic(background.get(), *page))
        return false;
    // The page holds the graphic from here on, so ownership is given up without deleting it.
    background.release();
    FitPageToContents();
    return true;
}

CPoint CVoProject::SnapToTagText(CDeviceContext& dc, const CRect& client, int& nObjectID, int nPage, TreeType nTreeType,
                                 CPoint point, bool& bFound) const
{
    const CVoPaper* page = GetPaper(nPage, nTreeType);
    // Without a page the point comes back unchanged, and nObjectID and bFound are not written, so
    // the caller has to set them beforehand.
    if (page == nullptr)
        return point;
    return page->FindTagTextAt(dc, client, point, nObjectID, bFound);
}
