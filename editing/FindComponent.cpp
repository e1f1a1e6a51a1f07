// CVoProject: the search for an object by its device name.
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Text.h"

// A search for "K1" finds "K12" as a part but not as a whole word, since whole-word matching
// compares the entire name. An empty search text matches every name in the partial modes.
bool CVoProject::DeviceNameMatches(const std::string& strName, const std::string& strText, bool bMatchCase,
                                   bool bWholeWords)
{
    if (bWholeWords)
        return bMatchCase ? strName == strText : EqualsNoCase(strName, strText);
    if (bMatchCase)
        return strName.find(strText) != std::string::npos;
    return MakeLower(strName).find(MakeLower(strText)) != std::string::npos;
}

// The result is a page index or -1 for the installation; the active panel's own search supplies it
// for circuit and cabinet.
int CVoProject::FindNextComponentByName(const std::string& strText, bool bMatchCase, bool bWholeWords,
                                        TreeType nTreeType)
{
    switch (nTreeType) {
    case TREE_CIRCUIT:
    case TREE_CABINET: {
        CVoPanel* panel = GetActivePanel();
        return panel == nullptr ? -1 : panel->FindNextComponentByName(strText, bMatchCase, bWholeWords, 0);
    }
    case TREE_INSTALLATION: {
        std::vector<int> matches;
        for (const auto& [id, object] : m_mapInstallationObjects)
            if (DeviceNameMatches(object->GetDeviceName(), strText, bMatchCase, bWholeWords))
                matches.push_back(id);
        if (matches.empty())
            return -1;
        // Steps through the matches and wraps round: with matches 4, 9, 15, a selected 9 leads to
        // 15, while a selected 15, or an id that is no match, leads to 4.
        const auto selected = std::find(matches.begin(), matches.end(), m_nSelectedInstallationId);
        const int target =
            selected == matches.end() || selected + 1 == matches.end() ? matches.front() : *(selected + 1);
        for (std::size_t i = 0; i < m_arrInstallationPages.size(); ++i)
            if (m_arrInstallationPages[i]->FindSymbolInstance(target) != nullptr) {
                // The selection moves only when some page holds the target's symbol, so a -1 from
                // this case leaves the earlier selection alone.
                m_nSelectedInstallationId = target;
                return static_cast<int>(i);
            }
        return -1;
    }
    case TREE_CATEGORY:
        // Cleared first, so that a search without a match ends with nothing selected.
        m_nSelectedInstallationId = ID_NONE;
        for (std::size_t i = 0; i < m_nodeCategoryTree.GetChildCount(); ++i) {
            const int id = m_nodeCategoryTree.GetChild(i)->GetID();
            const CVoComponent* object = GetObject(id, TREE_CATEGORY);
            if (object != nullptr && DeviceNameMatches(object->GetDeviceName(), strText, bMatchCase, bWholeWords)) {
                m_nSelectedInstallationId = id;
                break;
            }
        }
        // Found and not found both return -1 here; only the selected id tells them apart.
        return -1;
    default:
        return -1;
    }
}
