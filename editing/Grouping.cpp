// CVoProject: grouping installation objects into one object and back.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "editing/SymbolScale.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// Positions are read and written against the page's own origin while a group is taken apart, so
// the grid origin is (0, 0) until the scope ends, however it ends.
class ZeroGridOrigin {
public:
    // The old origin is read in the initialiser list, before the body overwrites it with zero.
    explicit ZeroGridOrigin(CVoPaper& page) : m_page(page), m_origin(page.GetGridOrigin())
    {
        m_page.SetGridOrigin(0, 0);
    }
    ~ZeroGridOrigin() { m_page.SetGridOrigin(m_origin.x, m_origin.y); }
    ZeroGridOrigin(const ZeroGridOrigin&) = delete;
    ZeroGridOrigin& operator=(const ZeroGridOrigin&) = delete;

private:
    CVoPaper& m_page;
    CPoint m_origin;
};

bool IsConsumerPart(const std::string& strPartnumber)
{
    // A part number without a record counts as no consumer, so it is treated like an accessory.
    const CVoEquipment* record = FindPartRecord(strPartnumber);
    return record != nullptr && record->GetDeviceType() == DEVTYPE_CONSUMER;
}

// The part numbers of the assembly, one run for each consumer part: the consumer first, then the
// accessories that follow it up to the next consumer. Parts before the first consumer are none's.
std::vector<std::vector<std::string>> ConsumerRuns(const CVoAssembly& assembly)
{
    // With C1 and C2 as consumers, the parts a, C1, b, C2 give the runs {C1, b} and {C2}; a is
    // dropped because no run is open yet.
    std::vector<std::vector<std::string>> runs;
    for (const std::string& partnumber : assembly.GetPartnumbers()) {
        if (IsConsumerPart(partnumber))
            runs.push_back({partnumber});
        else if (!runs.empty())
            runs.back().push_back(partnumber);
    }
    return runs;
}

// The parts of the object's one consumer part: that part and its accessories.
CStringArray OwnRun(const CVoAssembly& assembly)
{
    std::vector<std::vector<std::string>> runs = ConsumerRuns(assembly);
    return runs.empty() ? CStringArray() : std::move(runs.front());
}

// An object of a group owns one run: its main part is its one consumer part. Any other object
// would shift the runs of the members after it when the group is taken apart.
bool HasOneConsumerRun(const CVoComponent& object)
{
    // The main part must itself be the consumer, not merely some part of the assembly.
    const CVoAssembly* assembly = CVoAssembly::Find(object.GetAssemblyID());
    return assembly != nullptr && object.CountConsumerParts() == 1 && IsConsumerPart(assembly->GetMainPartnumber());
}

CRect Enclosing(const CRect& a, const CRect& b)
{
    // An empty rectangle adds nothing, so its corner cannot stretch the result; when both are
    // empty the result is b.
    if (a.IsRectEmpty())
        return b;
    if (b.IsRectEmpty())
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

std::string IndexedKey(const char* pszKey, int nIndex) { return pszKey + Format("%ld", nIndex); }

// The property when the object has its own value; it then goes, since the group no longer holds
// that member.
std::string TakeProperty(CVoComponent& object, const std::string& strKey)
{
    // An empty result tells the caller that nothing was stored, so a value that is not the
    // object's own is never taken for a stored one.
    const std::string value = object.HasOwnProperty(strKey) ? object.GetProperty(strKey) : std::string();
    object.RemoveProperty(strKey);
    return value;
}

}  // namespace

// Merges the members into the object nGroupID, which stays as the group, and deletes their own
// nodes. The checks come before the first change, so a refusal there leaves the project as it was.
// Run k of the new assembly and the Grouped properties with index k describe the same member, and
// UngroupSelected relies on that pairing.
bool CVoProject::GroupObjects(int nGroupID, std::vector<int> arrMemberIds, int nPage, TreeType nTreeType)
{
    CVoComponent* group = GetObject(nGroupID, TREE_INSTALLATION);
    if (group == nullptr || !group->IsGroupable() || group->CountConsumerParts() > 1 || !HasOneConsumerRun(*group))
        return false;
    // The group's own ID is entered first, so the group listed among its members is dropped just
    // like a repeated ID.
    std::set<int> seen = {nGroupID};
    for (int& id : arrMemberIds) {
        const CVoComponent* member = GetObject(id, TREE_INSTALLATION);
        // A member that already holds several consumer parts refuses the whole call, while one
        // that is merely unsuitable is marked -1 and left out.
        if (member != nullptr && member->CountConsumerParts() > 1)
            return false;
        if (member == nullptr || !member->IsGroupable() || !HasOneConsumerRun(*member) || !seen.insert(id).second)
            id = -1;
    }
    // Grouping needs symbols on an installation page, so for another tree type the page stays null
    // and the check below returns false.
    CVoPaper* page = nTreeType == TREE_INSTALLATION ? GetPaper(nPage, nTreeType) : nullptr;
    CVoDataCollection* symbol = page != nullptr ? page->FindSymbolInstance(nGroupID) : nullptr;
    const CVoAssembly* own = CVoAssembly::Find(group->GetAssemblyID());
    if (symbol == nullptr || own == nullptr ||
        std::all_of(arrMemberIds.begin(), arrMemberIds.end(), [](int id) { return id < 0; }))
        return false;

    CRect frame = symbol->GetFrameRect();
    frame.NormalizeRect();
    auto assembly = std::make_unique<CVoAssembly>();
    // The group's own run goes in first and thereby becomes run 0, which belongs to the properties
    // with index 0 set below.
    for (const std::string& partnumber : OwnRun(*own))
        assembly->AddPartnumber(partnumber);
    double power = group->GetPower();
    group->SetProperty(IndexedKey("GroupedPosition", 0), "0.00");
    // The angle and mirror are saved here because the group's own values are reset once the
    // drawings are merged.
    group->SetProperty(IndexedKey("GroupedAngle", 0), group->GetProperty(Key::Angle));
    group->SetProperty(IndexedKey("GroupedMirror", 0), group->GetProperty(Key::Mirror));

    const CPoint reference = symbol->GetReferencePoint();
    int index = 0;
    for (const int id : arrMemberIds) {
        // Members are looked up again by ID in each round, since the DeleteNode calls of earlier
        // rounds may have removed further objects.
        CVoComponent* member = id >= 0 ? GetObject(id, TREE_INSTALLATION) : nullptr;
        const CVoDataCollection* graphics = member != nullptr ? page->FindSymbolInstance(id) : nullptr;
        // A member without a symbol on this page is not merged and stays an object of its own.
        if (graphics == nullptr)
            continue;
        // The index counts only merged members, so it keeps step with the runs: the IDs 5, -1, 7
        // give 5 the index 1 and 7 the index 2.
        ++index;
        const CPoint at = graphics->GetReferencePoint();
        // Stored as an offset from the group's reference point, so that the members can be placed
        // relative to wherever the group stands when it is taken apart.
        group->SetProperty(IndexedKey("GroupedPosition", index), FormatPointMm(at.x - reference.x, at.y - reference.y));
        group->SetProperty(IndexedKey("GroupedAngle", index), member->GetProperty(Key::Angle));
        group->SetProperty(IndexedKey("GroupedMirror", index), member->GetProperty(Key::Mirror));
        CRect memberFrame = graphics->GetFrameRect();
        memberFrame.NormalizeRect();
        frame = Enclosing(frame, memberFrame);
        // The drawing data is cloned because the member's symbol keeps its own data until the
        // member is deleted.
        for (const auto& data : graphics->GetData())
            symbol->AddData(data->Clone());
        power += member->GetPower();
        // The member's accessories stay with its consumer part, so that ungrouping gives them back.
        for (const std::string& partnumber : OwnRun(*CVoAssembly::Find(member->GetAssemblyID())))
            assembly->AddPartnumber(partnumber);
        // Deletion comes last, after the symbol, properties, power and parts of the member have
        // been read; member and graphics must not be used after it.
        DeleteNode(m_nodeInstallationTree.FindNode(id), TREE_INSTALLATION);
    }

    group->SetPower(power);
    // Length takes the horizontal extent and width the vertical extent of the frame around all
    // merged symbols.
    group->SetLength(frame.Width());
    group->SetWidth(frame.Height());
    // The merged drawing already shows each member as it was turned, so the group starts unturned
    // and unmirrored.
    group->SetProperty(Key::Angle, "0.00");
    group->SetProperty(Key::Mirror, "Off");
    assembly->SetProperty(Key::Image, "");
    assembly->SetProperty("Grouped", "On");
    int registered = -1;
    CVoAssembly::Register(std::move(assembly), registered);
    if (registered < 0)
        return false;
    group->SetAssemblyID(registered);
    group->UpdateGroupedAssembly();
    return true;
}

// Takes the selected group apart, run by run. Run 0 turns the group object back into its first
// part, and each further run becomes a new installation object, placed and turned by the Grouped
// properties with the same index.
bool CVoProject::UngroupSelected()
{
    CVoPaper* page = GetCurrentInstallationPage();
    if (page == nullptr)
        return false;
    const ZeroGridOrigin origin(*page);
    const int groupID = m_nSelectedInstallationId;
    CVoComponent* group = GetObject(groupID, TREE_INSTALLATION);
    CVoDataCollection* symbol = group != nullptr ? page->FindSymbolInstance(groupID) : nullptr;
    const CVoAssembly* assembly = symbol != nullptr ? CVoAssembly::Find(group->GetAssemblyID()) : nullptr;
    // Fewer than two consumer parts means that the object is no group, so there is nothing to take
    // apart.
    if (assembly == nullptr || assembly->CountConsumerParts() < 2)
        return false;
    // Copied before the symbol is replaced, because the member offsets count from the point where
    // the group stood.
    const CPoint reference = symbol->GetReferencePoint();
    const std::vector<std::vector<std::string>> runs = ConsumerRuns(*assembly);
    for (int index = 0; index < static_cast<int>(runs.size()); ++index) {
        auto part = std::make_unique<CVoAssembly>();
        for (const std::string& partnumber : runs[static_cast<std::size_t>(index)])
            part->AddPartnumber(partnumber);
        int partID = -1;
        CVoAssembly::Register(std::move(part), partID);
        const CVoAssembly* registered = CVoAssembly::Find(partID);
        if (registered == nullptr) {
            // At index 0 the group has not been changed yet, so the whole operation can still be
            // refused.
            if (index == 0)
                return false;
            continue;
        }

        CVoComponent* object = group;
        if (index == 0) {
            // Without its own symbol back the object would stay a group beside its members.
            if (!symbol->ReplaceBySymbol(ReplaceAll(MakeLower(registered->GetImage()), ".xml", ""),
                                         static_cast<float>(group->GetAngle()), group->IsMirror()))
                return false;
            const float scale = GetSymbolScale();
            ScaleAboutReference(*symbol, scale);
            // Its own part's values again, not those of the group it was.
            CVoComponent fresh;
            fresh.SetAssemblyID(partID);
            fresh.SetDefaultProperties(GetDefaultCategoryId());
            group->SetAssemblyID(partID);
            group->SetPower(fresh.GetPower());
            // The part's size is scaled by the same factor as its symbol, so that the stored size
            // and the drawing agree.
            group->SetLength(static_cast<std::int32_t>(static_cast<float>(fresh.GetLength()) * scale));
            group->SetWidth(static_cast<std::int32_t>(static_cast<float>(fresh.GetWidth()) * scale));
            group->UpdateGroupedAssembly();
            ApplyComponentProperty(group, Key::Position, FormatPointMm(reference.x, reference.y), TREE_INSTALLATION);
        } else {
            const CVoNode* node = AddInstallationObject(partID, -1);
            object = node != nullptr ? GetObject(node->GetID(), TREE_INSTALLATION) : nullptr;
            if (object == nullptr)
                continue;
            CPoint offset;
            // A missing or unreadable offset puts the member on the group's reference point.
            // Otherwise, with the reference at (1000, 500) and an offset of (200, -100), it lands
            // at (1200, 400).
            if (!ParsePointMm(group->GetProperty(IndexedKey("GroupedPosition", index)), offset))
                offset = CPoint();
            ApplyComponentProperty(object, Key::Position, FormatPointMm(reference.x + offset.x, reference.y + offset.y),
                                   TREE_INSTALLATION);
        }
        // The values are read and removed from the group before they are applied, because at index
        // 0 the object that receives them is the group itself.
        const std::string angle = TakeProperty(*group, IndexedKey("GroupedAngle", index));
        const std::string mirror = TakeProperty(*group, IndexedKey("GroupedMirror", index));
        group->RemoveProperty(IndexedKey("GroupedPosition", index));
        if (!angle.empty())
            ApplyComponentProperty(object, Key::Angle, angle, TREE_INSTALLATION);
        // Only a stored "On" is applied; "Off" or a missing value leaves the object as it is.
        if (EqualsNoCase(mirror, "On"))
            ApplyComponentProperty(object, Key::Mirror, mirror, TREE_INSTALLATION);
    }
    return true;
}

// Groups the current multiple selection on the current page and selects the result.
bool CVoProject::GroupSelection()
{
    CVoPaper* page = GetCurrentInstallationPage();
    if (page == nullptr || m_nSelectedInstallationId != ID_MULTIPLE_SELECTION || m_arrSelection.size() < 2)
        return false;
    // One selected object without a symbol on the current page stops the grouping, with a message
    // and before anything has changed.
    if (std::any_of(m_arrSelection.begin(), m_arrSelection.end(),
                    [page](int id) { return page->FindSymbolInstance(id) == nullptr; })) {
        MessageBox(LoadResString(IDS_ERR_GROUP_NOT_ON_ONE_PAGE));
        return false;
    }
    // The object selected first becomes the group: a selection of 12, 15, 19 makes 12 the group
    // and 15 and 19 its members.
    const int groupID = m_arrSelection.front();
    const std::vector<int> members(m_arrSelection.begin() + 1, m_arrSelection.end());
    // Cleared before grouping, since GroupObjects deletes the members and their IDs would
    // otherwise stay in the selection.
    m_arrSelection.clear();
    const bool grouped = GroupObjects(groupID, members, m_nCurrentInstallationPage, TREE_INSTALLATION);
    // After a failure nothing is selected; the earlier multiple selection does not come back.
    m_nSelectedInstallationId = grouped ? groupID : ID_NONE;
    return grouped;
}
