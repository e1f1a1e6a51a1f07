// CVoProject: replacing the part of an installation object.
#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

bool CVoProject::ReplaceSelectedPart(int nAssemblyID, TreeType nTreeType, bool bKeepGraphics)
{
    // The panel trees' replacement belongs to the panel's own tree operations.
    if (nTreeType != TREE_INSTALLATION)
        return false;
    const int id = GetSelectedId(TREE_INSTALLATION);
    CVoComponent* object = GetObject(id, TREE_INSTALLATION);
    const auto found =
        nAssemblyID >= 0 ? m_mapAssemblies.find(static_cast<std::uint16_t>(nAssemblyID)) : m_mapAssemblies.end();
    if (object == nullptr || found == m_mapAssemblies.end() || found->second == nullptr ||
        object->GetAssemblyID() == nAssemblyID)
        return false;
    const CVoAssembly& assembly = *found->second;
    const DeviceType type = object->GetDeviceType();
    if (!bKeepGraphics && type != DEVTYPE_CABLE) {
        if (IsChannelPieceType(type)) {
            const int width = object->GetWidth();
            const int length = object->GetLength();
            const int newWidth = assembly.GetWidth();
            const int newLength = assembly.GetLength();
            if ((newWidth > 0 && newWidth != width) || (newLength > 0 && newLength != length)) {
                if (FindObjectGraphics(-1, TREE_INSTALLATION, id) == nullptr) {
                    MessageBox(LoadResString(IDS_ERR_REPLACE_NO_GRAPHICS));
                    return false;
                }
                if (newWidth != width)
                    ApplyComponentProperty(object, "Width", FormatLengthMm(newWidth), TREE_INSTALLATION);
                if (newLength != length && type != DEVTYPE_CHANNEL_HORIZONTAL)
                    ApplyComponentProperty(object, "Length", FormatLengthMm(newLength), TREE_INSTALLATION);
            }
        } else if (object->GetImage() != assembly.GetImage()) {
            CVoDataCollection* graphics = FindObjectGraphics(-1, TREE_INSTALLATION, id);
            if (graphics == nullptr) {
                MessageBox(LoadResString(IDS_ERR_REPLACE_NO_GRAPHICS));
                return false;
            }
            if (!graphics->ReplaceBySymbol(MakeLower(assembly.GetImage()), static_cast<float>(object->GetAngle()),
                                           object->IsMirror())) {
                MessageBox(LoadResString(IDS_ERR_REPLACE_GRAPHICS));
                return false;
            }
        }
    }
    object->SetAssemblyID(nAssemblyID);
    return true;
}
