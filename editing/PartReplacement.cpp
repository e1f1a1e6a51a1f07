// CVoProject members: part replacement of panel and installation objects and the default front plate.
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "editing/SymbolScale.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/SymbolInstances.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// Exchanges the part of placed objects and picks the default front plate. For a panel tree the
// calls pass to the active panel; for the installation tree ReplaceSelectedPart first fits the
// graphics to the new part and then sets the assembly. ReplaceAssemblyInComponents reuses it by
// moving the selected installation id from object to object, and puts the selection back
// afterwards. A false result can follow steps already taken, which are left for the caller to take
// back.
bool Refuse(int nStringId)
{
    MessageBox(LoadResString(nStringId));
    return false;
}

}  // namespace

void CVoProject::FillReplacementList(CVoGridRowList& list, TreeType nTreeType, bool bOverride)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->FillReplacementList(list, nTreeType, bOverride);
        return;
    }
    MessageBox(LoadResString(IDS_ERR_NO_INSTALLATION_REPLACEMENT_LIST));
}

bool CVoProject::ReplaceSelectedPart(int nAssemblyID, TreeType nTreeType, bool bKeepGraphics)
{
    // The panel is not told about bKeepGraphics, which matters for the installation tree only.
    if (IsPanelTree(nTreeType)) {
        CVoPanel* panel = GetActivePanel();
        return panel != nullptr && panel->ReplaceSelectedPart(nAssemblyID, nTreeType);
    }
    if (nTreeType != TREE_INSTALLATION)
        return false;
    const int id = m_nSelectedInstallationId;
    CVoComponent* object = GetObject(id, TREE_INSTALLATION);
    const CVoAssembly* assembly = CVoAssembly::Find(nAssemblyID);
    // An object that already has the part gives false, so callers treat it as no change.
    if (object == nullptr || assembly == nullptr || object->GetAssemblyID() == nAssemblyID)
        return false;
    const DeviceType type = object->GetDeviceType();
    if (!bKeepGraphics && type != DEVTYPE_CABLE) {
        if (IsChannelPieceType(type)) {
            // A size of 0 is one the new part does not give: the piece keeps its own.
            const std::int32_t width = assembly->GetWidth();
            const std::int32_t length = assembly->GetLength();
            // With a part of width 150 and length 0, a piece of width 100 and length 2000 gets the
            // width 150 and keeps its length. A horizontal channel keeps its length in any case.
            const bool newWidth = width > 0 && width != object->GetWidth();
            const bool newLength = length > 0 && length != object->GetLength() && type != DEVTYPE_CHANNEL_HORIZONTAL;
            // Tested before either property is applied, so that a refusal leaves the piece
            // untouched.
            if ((newWidth || newLength) && FindObjectGraphics(0, TREE_INSTALLATION, id) == nullptr)
                return Refuse(IDS_ERR_REPLACE_NO_GRAPHICS);
            if (newWidth)
                ApplyComponentProperty(object, Key::Width, FormatLengthMm(width), TREE_INSTALLATION);
            if (newLength)
                ApplyComponentProperty(object, Key::Length, FormatLengthMm(length), TREE_INSTALLATION);
        } else if (object->GetImage() != assembly->GetImage()) {
            // The new symbol is given the object's angle and mirroring. Its name is put in lower
            // case before the extension is removed, so "Motor.XML" becomes "motor" too.
            CVoDataCollection* symbol = FindObjectGraphics(0, TREE_INSTALLATION, id);
            if (symbol == nullptr)
                return Refuse(IDS_ERR_REPLACE_NO_GRAPHICS);
            // Symbols are kept under the image name in lower case without its extension.
            if (!symbol->ReplaceBySymbol(ReplaceAll(MakeLower(assembly->GetImage()), ".xml", ""),
                                         static_cast<float>(object->GetAngle()), object->IsMirror()))
                return Refuse(IDS_ERR_REPLACE_GRAPHICS);
            // The object still has its old part here, so the kind is read from the new assembly.
            if (assembly->GetDeviceType() == DEVTYPE_CONSUMER)
                ScaleAboutReference(*symbol, GetSymbolScale());
        }
    }
    // Set only after the graphics were dealt with: each refusal above returns with the old part
    // still in place.
    object->SetAssemblyID(nAssemblyID);
    // A part of another kind makes the symbol drawn as that kind is, as reopening would.
    if (CVoDataCollection* symbol = FindObjectGraphics(0, TREE_INSTALLATION, id))
        MarkSymbolKind(*symbol, object->GetDeviceType());
    return true;
}

bool CVoProject::ReplaceAssemblyInComponents(int nOldAssemblyID, int nNewAssemblyID, TreeType nTreeType,
                                             bool bKeepGraphics)
{
    if (IsPanelTree(nTreeType)) {
        CVoPanel* panel = GetActivePanel();
        if (panel == nullptr || nOldAssemblyID == nNewAssemblyID)
            return false;
        // The panel answers whether the old part was standard material; the callers need to know
        // whether the components took the new one, since they put a refused change back.
        panel->ReplaceAssemblyInComponents(nOldAssemblyID, nNewAssemblyID);
        const auto& components = panel->GetComponents();
        return std::none_of(components.begin(), components.end(),
                            [&](const auto& entry) { return entry.second->GetAssemblyID() == nOldAssemblyID; });
    }
    if (nTreeType != TREE_INSTALLATION || nOldAssemblyID == nNewAssemblyID ||
        CVoAssembly::Find(nNewAssemblyID) == nullptr)
        return false;
    const int selected = m_nSelectedInstallationId;
    // The ids are gathered first, so that the map is not being walked while parts are replaced.
    std::vector<int> ids;
    for (const auto& [id, object] : m_mapInstallationObjects) {
        if (object->GetAssemblyID() == nOldAssemblyID)
            ids.push_back(id);
    }
    bool replaced = true;
    for (const int id : ids) {
        m_nSelectedInstallationId = id;
        if (!ReplaceSelectedPart(nNewAssemblyID, TREE_INSTALLATION, bKeepGraphics)) {
            // One failure ends the loop, but objects done before it keep the new part; the false
            // tells the caller to put the whole change back. When no object uses the old part, the
            // result is true.
            replaced = false;
            break;
        }
    }
    m_nSelectedInstallationId = selected;
    return replaced;
}

void CVoProject::SetDefaultFrontplate(int nAssemblyID)
{
    // The map's keys have 16 bits. Without the range test, 65536 would be cast to 0 and could find
    // another assembly.
    const auto found = nAssemblyID >= 0 && nAssemblyID <= 0xFFFF
                           ? m_mapAssemblies.find(static_cast<std::uint16_t>(nAssemblyID))
                           : m_mapAssemblies.end();
    if (found == m_mapAssemblies.end() || found->second->GetDeviceType() != DEVTYPE_FRONT_PLATE)
        return;
    CVoAssembly* plate = found->second.get();
    for (const auto& [id, assembly] : m_mapAssemblies) {
        if (assembly->GetDeviceType() == plate->GetDeviceType() &&
            assembly->GetCabinetType() == plate->GetCabinetType() &&
            assembly->GetFrontPlateType() == plate->GetFrontPlateType())
            assembly->SetProperty(Key::FrontplateDefault, "Off");
    }
    // The loop switches the chosen plate off as well, so this must come after it. Of the plates
    // with the same cabinet and front plate type, just this one is then on.
    plate->SetProperty(Key::FrontplateDefault, "On");
}
