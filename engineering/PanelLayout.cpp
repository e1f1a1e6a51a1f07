// CVoPanel members: the automatic cabinet layout.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Formatting.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "model/UndoStacks.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// The reserves are percentages of what the panel uses; a file may hold any number, and beyond
// doubling the panel no reserve makes sense.
constexpr int kMaxReservePercent = 100;

bool IsOn(const std::string& strValue) { return EqualsNoCase(strValue, "On"); }

// The setting is held to 0 to 100, so 150 counts as 100 and -5 as 0; neither reserve can then turn
// negative and take away from what the layout needs.
int ReservePercent(const std::string& strValue) { return std::clamp(AtoI(strValue), 0, kMaxReservePercent); }

// A placement ID as the keys hold it; a device without the key lets the layout choose.
int PlacementId(const std::string& strValue) { return strValue.empty() ? -1 : AtoI(strValue); }

// The front plates of the standard material that fit a cabinet type, in assembly-table order.
template <typename Visit>
void ForEachStandardFrontPlate(const StandardMaterialSet& material, const std::string& strCabinetType, Visit visit)
{
    // Without an assembly table no plate is visited, and callers see the same result as when no
    // plate matches.
    if (ProjectAssemblies == nullptr)
        return;
    for (const auto& [id, assembly] : *ProjectAssemblies) {
        if (material.contains(id) && assembly->GetDeviceType() == DEVTYPE_FRONT_PLATE &&
            assembly->GetCabinetType() == strCabinetType)
            visit(static_cast<int>(id), *assembly);
    }
}

// The openings a front plate assembly gets, bounded as the panel bounds them.
int OpeningCount(const CVoAssembly& plate) { return std::clamp(plate.GetNumberOfCutOuts(), 0, MaxFrontPlateOpenings); }

// Openings are numbered from 0, and the number is also the position of the opening's node below
// its plate node; findOpening relies on the two running in step.
std::int32_t OpeningWidthOf(const CVoAssembly& plate, int nOpening)
{
    return plate.GetLengthProperty(OpeningKey(Key::InnerWidth, static_cast<std::size_t>(nOpening)));
}

std::int32_t SumOpeningWidths(const CVoAssembly& plate)
{
    std::int32_t sum = 0;
    for (int i = 0; i < OpeningCount(plate); ++i)
        sum += OpeningWidthOf(plate, i);
    return sum;
}

// Devices sit two levels below a plate, as children of its openings, so the openings' child counts
// are added up and the openings themselves do not count.
std::size_t CountPlateDevices(const CVoNode& plate)
{
    std::size_t count = 0;
    for (const auto& opening : plate.GetChildren())
        count += opening->GetChildCount();
    return count;
}

// The children as they are now, for walks whose steps add, move or delete children.
std::vector<CVoNode*> ChildrenOf(const CVoNode& node)
{
    // The list holds bare pointers: a walk may delete the node it has reached, but not one that is
    // still to come.
    std::vector<CVoNode*> children;
    for (const auto& child : node.GetChildren())
        children.push_back(child.get());
    return children;
}

// A failed layout leaves the devices not placed at the front of the root in list order, the one
// that found no place first, as if all had been appended there at the start.
void PutBackUnplacedDevices(CVoNode& root, CVoNode* pFailed, const std::vector<int>& arrIds, std::size_t nNext)
{
    // Taken from the back, so that each removal is at the end of the list.
    std::vector<std::unique_ptr<CVoNode>> reversed;
    while (root.GetChildCount() > 0)
        reversed.push_back(root.RemoveChild(root.GetChild(root.GetChildCount() - 1)));
    const auto failed = std::find_if(reversed.begin(), reversed.end(),
                                     [pFailed](const std::unique_ptr<CVoNode>& node) { return node.get() == pFailed; });
    if (failed != reversed.end())
        root.AddChild(std::move(*failed));
    // Devices from nNext on have had no node yet, because PlaceLayoutDevices makes each one only
    // when its turn comes; they get their nodes here, behind the failed device.
    for (std::size_t i = nNext; i < arrIds.size(); ++i)
        root.AddChild(std::make_unique<CVoNode>(arrIds[i]));
    // The list was filled from the back, so walking it backwards returns the remaining nodes in
    // the order they had below the root.
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        root.AddChild(std::move(*it));
}

}  // namespace

void CVoPanel::AutoLayoutCabinets()
{
    if (IsPlacementManual())
        return;
    // A run that fails part way must not leave a half-built tree or lose the keys that carry the
    // user's arrangement, so it works on a copy that is taken over only when it succeeded.
    std::unique_ptr<CVoPanel> copy = Clone();
    // Messages raised during the run appear even when its result is dropped. An empty device list
    // can count as success: when cabinet types are being tried out, the panel then takes over an
    // empty cabinet tree.
    if (copy->RunCabinetLayout())
        TakeLayoutFrom(*copy);
}

// Moves the finished layout into this panel and leaves laidOut emptied, so the caller must not use
// it afterwards. A component known to both panels keeps this panel's object and only receives the
// new values, so pointers to it stay good; one that only the copy has, such as a new plate or
// cabinet, is moved over whole.
void CVoPanel::TakeLayoutFrom(CVoPanel& laidOut)
{
    // Both maps are walked in ID order, so each entry goes at the end of the new one.
    ComponentMap components;
    for (auto& [id, component] : laidOut.m_mapComponents) {
        const auto own = m_mapComponents.find(id);
        if (own != m_mapComponents.end() && own->second && component) {
            own->second->TakeValuesOf(std::move(*component));
            components.emplace_hint(components.end(), id, std::move(own->second));
        } else {
            components.emplace_hint(components.end(), id, std::move(component));
        }
    }
    // The old nodes go before the component map is replaced, since nodes find their components in
    // that map by ID. Components that are not in the laid out copy disappear with the old map.
    DeleteChildren(m_nodeCabinetRoot);
    DeleteChildren(m_nodeCircuitRoot);
    ComponentsChanged();
    m_mapComponents = std::move(components);
    m_mapProperties = std::move(laidOut.m_mapProperties);
    MoveChildren(laidOut.m_nodeCabinetRoot, m_nodeCabinetRoot);
    MoveChildren(laidOut.m_nodeCircuitRoot, m_nodeCircuitRoot);
    m_mapStandardMaterial = std::move(laidOut.m_mapStandardMaterial);
}

// Chooses between two ways of laying out. Semi-automatic placement with a cabinet in use keeps to
// that cabinet's type and refills the cabinets already there; otherwise each standard cabinet type
// that is deep enough is tried and the best one is laid out. True means that the tree may be taken
// over by AutoLayoutCabinets.
bool CVoPanel::RunCabinetLayout()
{
    RemoveOrphanAccessories();
    // Stays -1 when placement is not semi-automatic or the panel has no cabinet. With several
    // cabinets the first one in the component map decides the type for all.
    int inUse = -1;
    if (IsPlacementSemiAutomatic()) {
        for (const auto& [id, component] : m_mapComponents) {
            if (component->GetDeviceType() == DEVTYPE_CABINET) {
                inUse = component->GetAssemblyID();
                break;
            }
        }
        SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_POSITION));
    }
    const CVoAssembly* cabinetInUse = CVoAssembly::Find(inUse);
    // The assembly of the cabinet in use must be found and still be a cabinet; if not, the run
    // falls back to trying the standard types.
    const bool single = cabinetInUse != nullptr && cabinetInUse->GetDeviceType() == DEVTYPE_CABINET;
    const bool circuitOrder = IsPlacementByCircuit();

    ResetPlacementIds();
    std::vector<int> ids;
    const bool automatic = IsPlacementAutomatic();
    SortDevicesForPlacement(ids, automatic);
    // Automatic placement drops these keys once the order is settled but before the first device
    // is placed; in the other modes they stay until the layout has run.
    if (automatic)
        RemovePlacementKeys();
    // A cabinet must be deeper than this value, not just equal to it: with a deepest device of
    // 200000 units, a cabinet of 200000 is passed over.
    const std::int32_t depthNeeded = GetMaxDeviceDepth();

    bool done = false;
    if (!single) {
        // The best type is the one needing the fewest cabinets, then the one with the smaller
        // inner area; on a full tie the earlier one in the table stays. If A needs 3 cabinets and
        // B and C need 2 each, the smaller of B and C wins.
        int winner = -1;
        std::size_t winnerCabinets = 0;
        double winnerArea = 0.0;
        bool tried = false;
        for (const auto& [id, assembly] : *ProjectAssemblies) {
            if (assembly->GetDeviceType() != DEVTYPE_CABINET || !m_mapStandardMaterial.contains(id) ||
                assembly->GetDepth() <= depthNeeded)
                continue;
            tried = true;
            if (!LayoutCabinet(id, true, ids, circuitOrder))
                continue;
            // Counted on the finished trial, so cabinets added for the modular and free space
            // reserves weigh in the comparison as well.
            std::size_t cabinets = 0;
            for (const auto& child : m_nodeCabinetRoot.GetChildren())
                cabinets += child->GetDeviceType(m_mapComponents) == DEVTYPE_CABINET ? 1 : 0;
            const double area =
                static_cast<double>(assembly->GetInnerWidth()) * static_cast<double>(assembly->GetInnerHeight());
            if (cabinets == 0 ||
                (winner != -1 && (cabinets > winnerCabinets || (cabinets == winnerCabinets && area >= winnerArea))))
                continue;
            winner = id;
            winnerCabinets = cabinets;
            winnerArea = area;
        }
        // Each trial clears the tree of the one before, so what stands now belongs to the last
        // type tried. The winner is therefore laid out once more.
        if (winner != -1 && LayoutCabinet(winner, true, ids, circuitOrder)) {
            // The standard material keeps the winner as its only cabinet type. Entries whose
            // assembly is not found stay, as do all those that are not cabinets.
            std::erase_if(m_mapStandardMaterial, [](std::uint16_t id) {
                const CVoAssembly* assembly = CVoAssembly::Find(id);
                return assembly != nullptr && assembly->GetDeviceType() == DEVTYPE_CABINET;
            });
            m_mapStandardMaterial.insert(static_cast<std::uint16_t>(winner));
            done = true;
        }
        // Without devices there is nothing to place, and the empty tree is the layout.
        if (ids.empty()) {
            // LayoutCabinet refuses an empty list, and it was not called at all if no cabinet type
            // qualified, so the clearing cannot be left to it.
            ClearCabinetTree();
            done = true;
        } else if (!tried && (IsPlacementAutomatic() || IsPlacementSemiAutomatic())) {
            // Nothing was tried, so no trial told why the devices stay outside any cabinet. A
            // panel whose placement names no mode was never set up to be laid out: it is left as
            // it is without a word.
            MessageBox(LoadResString(IDS_ERR_NO_STANDARD_CABINET));
        }
    } else if (cabinetInUse->GetDepth() > depthNeeded) {
        // Not a trial: the existing cabinets are stripped and filled again, and the plate types
        // fixed on the devices stay in force.
        done = LayoutCabinet(inUse, false, ids, circuitOrder);
    } else {
        MessageBox(LoadResString(IDS_ERR_CABINET_TOO_SHALLOW, {cabinetInUse->GetDescription()}));
    }
    RemovePlacementKeys();
    return done;
}

// Removes the nodes and the components of the cabinet parts. The devices' components stay, because
// the layout makes new device nodes from their IDs alone.
void CVoPanel::ClearCabinetTree()
{
    DeleteChildren(m_nodeCabinetRoot);
    ComponentsChanged();
    std::erase_if(m_mapComponents, [](const auto& entry) { return entry.second->IsCabinetPart(); });
}

// What the reserves are computed from, summed over the parts of the layout.
struct CVoPanel::CRyLayoutHeights {
    // Inner heights of all cabinets together.
    std::int64_t nCabinetInner = 0;
    // A width in spite of the struct's name: the opening widths that the DIN plates offer.
    std::int64_t nModularPlates = 0;
    // Heights of all front plates together, DIN or not; set against the inner heights it gives the
    // free height.
    std::int64_t nPlateHeight = 0;
    // Also a width: what the devices on DIN plates take up, so that nModularPlates less this is
    // the modular space still free.
    std::int64_t nUsedDin = 0;
};

// Builds the whole tree for one cabinet type. The order of the steps matters: empty cabinets go
// before the sums are taken, the modular reserve updates the sums that the free space reserve
// reads, blank plates come after both reserves so that they only close what is left, and doors
// come last, when the number of cabinets is final.
bool CVoPanel::LayoutCabinet(int nCabinetAssemblyID, bool bTrial, const std::vector<int>& arrIds, bool bCircuitOrder)
{
    std::vector<CVoNode*> cabinets;
    // A trial starts from an empty tree and an empty cabinet list, so its cabinets are all new;
    // otherwise the stripped cabinets are queued for refilling.
    if (bTrial)
        ClearForTrialLayout();
    else
        cabinets = StripToCabinets();
    if (arrIds.empty())
        return false;
    // A cabinet that holds no height would take new cabinets without end.
    const CVoAssembly* cabinetType = CVoAssembly::Find(nCabinetAssemblyID);
    if (cabinetType == nullptr || cabinetType->GetInnerHeight() <= 0) {
        MessageBox(LoadResString(IDS_ERR_CABINET_LAYOUT_FAILED));
        return false;
    }
    // Every plate and cabinet added below takes an ID; they are found in one walk for all.
    m_pLayoutIds = std::make_unique<CRyLayoutIds>();
    m_pLayoutIds->bOrphans = std::any_of(m_mapComponents.begin(), m_mapComponents.end(), [](const auto& entry) {
        return entry.second->GetDeviceType() == DEVTYPE_ORPHAN_PANEL_ACCESSORY;
    });
    // Drops the ID record on each way out from here on, the failed return included, so that it
    // never outlives the layout it was made for.
    struct EndOfLayout {
        std::unique_ptr<CRyLayoutIds>& ids;
        ~EndOfLayout() { ids.reset(); }
    } endOfLayout{m_pLayoutIds};
    std::vector<int> doors;
    if (!PlaceLayoutDevices(nCabinetAssemblyID, arrIds, cabinets, bCircuitOrder, doors)) {
        MessageBox(LoadResString(IDS_ERR_CABINET_LAYOUT_FAILED));
        return false;
    }
    DeleteEmptyCabinets();
    CRyLayoutHeights heights = SumLayoutHeights();
    AddModularReserve(nCabinetAssemblyID, *cabinetType, heights);
    AddFreeSpaceReserve(nCabinetAssemblyID, *cabinetType, heights);
    FillCabinetsWithBlankPlates();
    HangDoorsInCabinets(doors);
    return true;
}

// Besides clearing the tree this sets the plate type of each device back to -1, so that
// PlaceDeviceOnFrontPlate chooses plates to suit the cabinet type on trial and not one fixed
// earlier.
void CVoPanel::ClearForTrialLayout()
{
    for (auto& [id, component] : m_mapComponents) {
        if (!component->IsCabinetPart())
            component->SetProperty("FrontPlateTypeID", "-1");
    }
    ClearCabinetTree();
}

// Empties the cabinets for refilling and returns them in tree order. Device nodes only get ID_NONE
// and keep their components, since the layout makes new nodes for them; front plates lose their
// components too, as the layout adds new ones. PruneChildren then tidies up below the root, and
// the returned pointers are to the cabinets that stay.
std::vector<CVoNode*> CVoPanel::StripToCabinets()
{
    std::vector<CVoNode*> cabinets;
    for (CVoNode* top : ChildrenOf(m_nodeCabinetRoot)) {
        const CVoComponent* component = top->GetComponent(m_mapComponents);
        if (component == nullptr || component->GetAssembly() == nullptr)
            continue;
        if (!component->IsCabinetPart()) {
            top->SetID(ID_NONE);
        } else if (component->GetDeviceType() == DEVTYPE_CABINET) {
            cabinets.push_back(top);
            for (CVoNode* part : ChildrenOf(*top)) {
                if (part->GetDeviceType(m_mapComponents) == DEVTYPE_FRONT_PLATE) {
                    while (part->GetChildCount() > 0)
                        part->DeleteChild(part->GetChild(0));
                    ComponentsChanged();
                    m_mapComponents.erase(static_cast<std::uint16_t>(part->GetID()));
                } else if (part->IsDoorDevice(m_mapComponents)) {
                    part->SetID(ID_NONE);
                }
            }
        } else {
            // Cabinet parts directly below the root that are not cabinets, such as a plate whose
            // cabinet type matched no cabinet, are taken apart like the plates inside cabinets.
            while (top->GetChildCount() > 0)
                top->DeleteChild(top->GetChild(0));
            ComponentsChanged();
            m_mapComponents.erase(static_cast<std::uint16_t>(top->GetID()));
        }
    }
    PruneChildren(m_nodeCabinetRoot);
    return cabinets;
}

// Places the devices in list order with two things carried along: the plate being filled and
// arrCabinets, whose first entry is the cabinet being filled. A null plate makes the next device
// open a new one. Doors take no plate; their IDs are collected for HangDoorsInCabinets and their
// nodes wait below the root.
bool CVoPanel::PlaceLayoutDevices(int nCabinetAssemblyID, const std::vector<int>& arrIds,
                                  std::vector<CVoNode*>& arrCabinets, bool bCircuitOrder, std::vector<int>& arrDoors)
{
    // Each device's node is appended below the root only when its turn comes, so that moving it
    // onto a plate takes it from the root's end and not from before all the devices still
    // waiting. What else the root receives keeps its order.
    CVoNode* plate = nullptr;
    for (std::size_t i = 0; i < arrIds.size(); ++i) {
        CVoNode* device = m_nodeCabinetRoot.AddChild(std::make_unique<CVoNode>(arrIds[i]));
        if (device->IsDoorDevice(m_mapComponents)) {
            MoveNodeUnder(device, &m_nodeCabinetRoot);
            arrDoors.push_back(arrIds[i]);
            continue;
        }
        if (plate != nullptr && IsOn(device->GetObjectProperty(m_mapComponents, "ForceNewFrontplate")))
            plate = nullptr;
        // The first entry of the list ignores the key, as nothing stands before it that it could
        // be parted from.
        if (i > 0 && IsOn(device->GetObjectProperty(m_mapComponents, "ForceNewCabinet"))) {
            // This only takes the cabinet off the list of those to fill; its node and contents
            // stay in the tree. The next cabinet on the list follows, or PlaceDeviceOnFrontPlate
            // adds one when the list is empty.
            if (!arrCabinets.empty())
                arrCabinets.erase(arrCabinets.begin());
            plate = nullptr;
        }
        plate = PlaceDeviceOnFrontPlate(plate, device, nCabinetAssemblyID, arrCabinets, bCircuitOrder);
        if (plate == nullptr) {
            PutBackUnplacedDevices(m_nodeCabinetRoot, device, arrIds, i + 1);
            return false;
        }
    }
    return true;
}

// A cabinet counts as empty when no plate in it holds a device, even if it has plates. In a layout
// that reuses cabinets, this removes those that were no longer needed.
void CVoPanel::DeleteEmptyCabinets()
{
    for (CVoNode* top : ChildrenOf(m_nodeCabinetRoot)) {
        if (top->GetDeviceType(m_mapComponents) != DEVTYPE_CABINET)
            continue;
        std::size_t held = 0;
        for (const auto& part : top->GetChildren())
            held += part->GetDeviceType(m_mapComponents) == DEVTYPE_FRONT_PLATE ? CountPlateDevices(*part) : 0;
        if (held == 0)
            DeleteComponentNode(top);
    }
}

// Sums over the component map and not over the tree, so parts count wherever they hang. Components
// without an assembly have no measures and are left out.
CVoPanel::CRyLayoutHeights CVoPanel::SumLayoutHeights() const
{
    CRyLayoutHeights heights;
    for (const auto& [id, component] : m_mapComponents) {
        const CVoAssembly* assembly = component->GetAssembly();
        if (assembly == nullptr)
            continue;
        const DeviceType type = assembly->GetDeviceType();
        if (type == DEVTYPE_CABINET) {
            heights.nCabinetInner += assembly->GetInnerHeight();
        } else if (type == DEVTYPE_FRONT_PLATE) {
            if (EqualsNoCase(assembly->GetFrontPlateType(), "DIN"))
                heights.nModularPlates += SumOpeningWidths(*assembly);
            heights.nPlateHeight += assembly->GetHeight();
        } else if (!assembly->IsCabinetPart() && EqualsNoCase(component->GetFrontPlateType(), "DIN")) {
            heights.nUsedDin += component->GetPartsWidthSum();
        }
    }
    return heights;
}

// DIN plates of the last cabinet's default kind until the modular reserve is free; a cabinet that
// overflows passes its last plate to a new one.
void CVoPanel::AddModularReserve(int nCabinetAssemblyID, const CVoAssembly& cabinetType, CRyLayoutHeights& heights)
{
    const float modularShare = static_cast<float>(ReservePercent(GetProperty(Key::PanelModularSpace))) * 0.01f;
    // What is free already counts towards the reserve. With 180000 units used, 240000 offered and
    // 100 percent asked for, 180000 are wanted, 60000 are free and 120000 are still required.
    std::int64_t required = static_cast<std::int64_t>(static_cast<float>(heights.nUsedDin) * modularShare) -
                            (heights.nModularPlates - heights.nUsedDin);
    if (required <= 0)
        return;
    // Ends as the last cabinet below the root, where the reserve plates go first.
    CVoNode* target = nullptr;
    for (const auto& top : m_nodeCabinetRoot.GetChildren()) {
        if (top->GetDeviceType(m_mapComponents) == DEVTYPE_CABINET)
            target = top.get();
    }
    int defaultPlate = -1;
    if (target != nullptr) {
        ForEachStandardFrontPlate(m_mapStandardMaterial, target->GetObjectProperty(m_mapComponents, Key::CabinetType),
                                  [&](int id, const CVoAssembly& assembly) {
                                      if (defaultPlate == -1 && IsOn(assembly.GetProperty(Key::FrontplateDefault)) &&
                                          EqualsNoCase(assembly.GetFrontPlateType(), "DIN"))
                                          defaultPlate = id;
                                  });
    }
    const CVoAssembly* plateType = CVoAssembly::Find(defaultPlate);
    // A width of 0 keeps the loop from starting, be it for want of a cabinet, of a default DIN
    // plate or of openings in it; such a plate would never bring the required width down.
    const std::int32_t width = plateType != nullptr ? SumOpeningWidths(*plateType) : 0;
    // Whole plates are added, so the reserve may come out larger than asked: 120000 units required
    // and plates of 100000 make two plates.
    while (width > 0 && required > 0) {
        CVoNode* added = AddComponent(defaultPlate, TREE_CABINET);
        if (added == nullptr)
            break;
        added = MoveNodeUnder(added, target);
        heights.nPlateHeight += plateType->GetHeight();
        // The plate already hangs in the cabinet, so the sum includes it. With an inner height of
        // 1800000, plates of 1750000 and a new one of 150000 the sum is 1900000, and the new plate
        // moves on to a fresh cabinet.
        if (target->GetComponent(m_mapComponents)->GetInnerHeight() < SumFrontPlateHeights(target)) {
            CVoNode* cabinet = AddComponent(nCabinetAssemblyID, TREE_CABINET);
            if (cabinet == nullptr)
                break;
            MoveNodeUnder(added, cabinet);
            // Both sums are kept up to date here because AddFreeSpaceReserve works from them
            // afterwards.
            heights.nCabinetInner += cabinetType.GetInnerHeight();
            target = cabinet;
        }
        required -= width;
    }
}

// Whole cabinets until the free share of the inner height is left over.
void CVoPanel::AddFreeSpaceReserve(int nCabinetAssemblyID, const CVoAssembly& cabinetType,
                                   const CRyLayoutHeights& heights)
{
    // The share is taken with the single-precision hundredth, the product in double: 50 percent of
    // 1000 mm is 499999 units, as the modular reserve's 20 percent of 180 mm is 35999.
    const double freeShare =
        static_cast<double>(ReservePercent(GetProperty(Key::PanelFreeSpace))) * static_cast<double>(0.01f);
    const auto reserve = static_cast<std::int64_t>(freeShare * static_cast<double>(heights.nCabinetInner));
    // The reserve is worked out once and does not grow with the cabinets added. With 1000000 inner
    // height, 700000 in plates and 50 percent, 300000 is free against 499999, and one more cabinet
    // of 1000000 ends the loop. It ends at all only because LayoutCabinet refuses cabinet types
    // without inner height.
    for (std::int64_t free = heights.nCabinetInner - heights.nPlateHeight; free < reserve;
         free += cabinetType.GetInnerHeight()) {
        if (AddComponent(nCabinetAssemblyID, TREE_CABINET) == nullptr)
            break;
    }
}

// Each door goes below the cabinet its UsedCabinetID counts to, among the cabinets at the top.
void CVoPanel::HangDoorsInCabinets(const std::vector<int>& arrDoors)
{
    // Collected before any door moves, so the numbers mean the same cabinets throughout. They
    // count from 0 in tree order and take in the reserve cabinets.
    std::vector<CVoNode*> cabinetNodes;
    for (const auto& top : m_nodeCabinetRoot.GetChildren()) {
        if (top->GetDeviceType(m_mapComponents) == DEVTYPE_CABINET)
            cabinetNodes.push_back(top.get());
    }
    for (const int id : arrDoors) {
        CVoNode* door = nullptr;
        for (const auto& top : m_nodeCabinetRoot.GetChildren()) {
            if (top->GetID() == id)
                door = top.get();
        }
        const int cabinet = AtoI(door != nullptr ? door->GetObjectProperty(m_mapComponents, "UsedCabinetID") : "");
        // A door whose number is negative or beyond the last cabinet stays below the root.
        if (door != nullptr && cabinet >= 0 && static_cast<std::size_t>(cabinet) < cabinetNodes.size())
            MoveNodeUnder(door, cabinetNodes[static_cast<std::size_t>(cabinet)]);
    }
}

// Tries the plate in hand first, then a new plate in the cabinet being filled, then a new plate in
// the next cabinet. Returns the plate that took the device, which the caller passes in again for
// the next one, or null when the device found no place. Cabinets that are full leave the front of
// arrCabinets.
CVoNode* CVoPanel::PlaceDeviceOnFrontPlate(CVoNode* pFrontPlate, CVoNode* pDevice, int nCabinetAssemblyID,
                                           std::vector<CVoNode*>& arrCabinets, bool bCircuitOrder)
{
    if (pDevice == nullptr)
        return nullptr;
    // The list grows only when a node was really made, so the callers tell failure by the list
    // still being empty.
    const auto addCabinet = [&]() {
        if (CVoNode* cabinet = AddComponent(nCabinetAssemblyID, TREE_CABINET))
            arrCabinets.push_back(cabinet);
    };
    if (arrCabinets.empty())
        addCabinet();
    if (arrCabinets.empty()) {
        MessageBox(LoadResString(IDS_ERR_NO_CABINET));
        return nullptr;
    }
    CVoNode* cabinet = arrCabinets.front();
    const std::string type = pDevice->GetObjectProperty(m_mapComponents, Key::FrontPlateType);
    const int plateId = PlacementId(pDevice->GetObjectProperty(m_mapComponents, "FrontPlateTypeID"));
    const std::int32_t width = GetNodeDeviceWidth(pDevice);

    // The first opening from nFirst on with room for the device, or null.
    const auto findOpening = [&](CVoNode& plate, int nFirst) -> CVoNode* {
        const CVoAssembly* assembly = CVoAssembly::Find(plate.GetAssemblyId(m_mapComponents));
        if (assembly == nullptr)
            return nullptr;
        // A start of -1, from a plate with no device yet in circuit order, counts as the first
        // opening.
        for (std::size_t k = static_cast<std::size_t>(std::max(nFirst, 0)); k < plate.GetChildCount(); ++k) {
            CVoNode* opening = plate.GetChild(k);
            std::int32_t used = 0;
            for (const auto& device : opening->GetChildren())
                used += GetNodeDeviceWidth(device.get());
            // The device must fit beside those already there: in an opening of 240000 with 200000
            // used, a device of 36000 fits, while one of 54000 goes on to the next opening.
            if (OpeningWidthOf(*assembly, static_cast<int>(k)) >= used + width)
                return opening;
        }
        return nullptr;
    };

    if (pFrontPlate != nullptr) {
        const CVoComponent* plate = pFrontPlate->GetComponent(m_mapComponents);
        // A plate type fixed on the device asks for exactly that assembly; without one, any plate
        // of the same front plate type will do.
        const bool family = plate != nullptr && (plateId == -1 ? FrontPlateTypesMatch(plate->GetFrontPlateType(), type)
                                                               : plate->GetAssemblyID() == plateId);
        // A maximum below 1 means no limit. The limit is for the whole plate, over all its
        // openings.
        const int most = plate != nullptr ? AtoI(plate->GetProperty(Key::MaximumEquipments)) : 0;
        if (family && (most < 1 || CountPlateDevices(*pFrontPlate) < static_cast<std::size_t>(most))) {
            int first = 0;
            // In circuit order the search starts at the last opening in use, so no device lands in
            // front of an earlier one; otherwise it starts at the first opening and fills gaps.
            // With openings 0 and 1 in use it starts at 1, or at 2 with ForceNewRail. A start past
            // the last opening finds nothing and leads to a new plate.
            if (bCircuitOrder) {
                int last = -1;
                for (std::size_t k = 0; k < pFrontPlate->GetChildCount(); ++k) {
                    if (pFrontPlate->GetChild(k)->GetChildCount() > 0)
                        last = static_cast<int>(k);
                }
                if (last >= 0 && IsOn(pDevice->GetObjectProperty(m_mapComponents, "ForceNewRail")))
                    ++last;
                first = last;
            }
            if (CVoNode* opening = findOpening(*pFrontPlate, first)) {
                MoveNodeUnder(pDevice, opening);
                return pFrontPlate;
            }
        }
    }

    const auto choosePlate = [&](const CVoNode* pCabinet) {
        // A plate type fixed on the device is taken as it is, without a look at the cabinet's
        // type; only a free choice goes through CheckTypeMatch.
        const int chosen = plateId != -1 ? plateId : CheckTypeMatch(pDevice, pCabinet);
        if (chosen == -1)
            MessageBox(LoadResString(IDS_ERR_NO_FRONT_PLATE_TYPE, {type}));
        return chosen;
    };
    int plateAssembly = choosePlate(cabinet);
    if (plateAssembly == -1)
        return nullptr;
    // The plate is made below the root first, because its height is read from its component; it
    // moves into the cabinet once it is known to fit.
    CVoNode* plate = AddComponent(plateAssembly, TREE_CABINET);
    if (plate == nullptr)
        return nullptr;
    // The plate is not in the cabinet yet, so its height is added to those already there. Filling
    // the inner height exactly is allowed.
    const auto plateFits = [&](const CVoNode* pCabinet, const CVoNode* pPlate) {
        const CVoComponent* cabinetComponent = pCabinet->GetComponent(m_mapComponents);
        return cabinetComponent != nullptr &&
               cabinetComponent->GetInnerHeight() >=
                   SumFrontPlateHeights(pCabinet) + pPlate->GetComponent(m_mapComponents)->GetHeight();
    };
    if (!plateFits(cabinet, plate)) {
        // The plate is thrown away and chosen anew, since the next cabinet may be of another type
        // and call for another plate. The cabinet left behind is not tried again, even if a lower
        // plate would still fit.
        DeleteComponentNode(plate);
        arrCabinets.erase(arrCabinets.begin());
        if (arrCabinets.empty())
            addCabinet();
        if (arrCabinets.empty()) {
            MessageBox(LoadResString(IDS_ERR_NO_CABINET));
            return nullptr;
        }
        cabinet = arrCabinets.front();
        plateAssembly = choosePlate(cabinet);
        if (plateAssembly == -1)
            return nullptr;
        plate = AddComponent(plateAssembly, TREE_CABINET);
        if (plate == nullptr)
            return nullptr;
        // A plate taller than the next cabinet too would overfill it, which the tree rules forbid:
        // the layout fails instead of opening cabinets it can never fill.
        if (!plateFits(cabinet, plate)) {
            DeleteComponentNode(plate);
            return nullptr;
        }
    }
    // A fixed plate type can belong to another cabinet type; such a plate stays below the root and
    // takes the device there.
    if (cabinet->GetObjectProperty(m_mapComponents, Key::CabinetType) ==
        plate->GetObjectProperty(m_mapComponents, Key::CabinetType))
        plate = MoveNodeUnder(plate, cabinet);
    // A device wider than every opening of its new plate would overfill it, which the tree rules
    // forbid: the layout fails instead.
    CVoNode* opening = findOpening(*plate, 0);
    if (opening == nullptr)
        return nullptr;
    MoveNodeUnder(pDevice, opening);
    return plate;
}

// Picks a standard plate of the device's front plate type for this cabinet type, or -1 when there
// is none. The first default plate wins whatever its height; without a default the lowest plate
// wins, then the one with fewer openings, then the earlier one. Of two plates 150000 high with 2
// openings and 1, the one with 1 is taken.
int CVoPanel::CheckTypeMatch(const CVoNode* pDevice, const CVoNode* pCabinet) const
{
    if (pDevice == nullptr || pCabinet == nullptr)
        return -1;
    const std::string type = pDevice->GetObjectProperty(m_mapComponents, Key::FrontPlateType);
    int best = -1;
    const CVoAssembly* bestAssembly = nullptr;
    bool found = false;
    ForEachStandardFrontPlate(m_mapStandardMaterial, pCabinet->GetObjectProperty(m_mapComponents, Key::CabinetType),
                              [&](int id, const CVoAssembly& assembly) {
                                  if (found || !FrontPlateTypesMatch(assembly.GetFrontPlateType(), type))
                                      return;
                                  if (IsOn(assembly.GetProperty(Key::FrontplateDefault))) {
                                      best = id;
                                      found = true;
                                      return;
                                  }
                                  if (bestAssembly == nullptr || assembly.GetHeight() < bestAssembly->GetHeight() ||
                                      (assembly.GetHeight() == bestAssembly->GetHeight() &&
                                       OpeningCount(assembly) < OpeningCount(*bestAssembly))) {
                                      best = id;
                                      bestAssembly = &assembly;
                                  }
                              });
    return best;
}

// The comparison is exact, letter case included.
bool CVoPanel::FrontPlateTypesMatch(const std::string& strFirst, const std::string& strSecond)
{
    return strFirst == strSecond;
}

// Only devices whose assembly is in the standard material count, without cabinet parts and
// outputs. With none the depth is 0, and any cabinet with some depth will do.
std::int32_t CVoPanel::GetMaxDeviceDepth() const
{
    std::int32_t depth = 0;
    for (const auto& [id, component] : m_mapComponents) {
        const CVoAssembly* assembly = component->GetAssembly();
        if (assembly == nullptr || !m_mapStandardMaterial.contains(static_cast<std::uint16_t>(assembly->GetID())) ||
            assembly->IsCabinetPart() || assembly->GetDeviceType() == DEVTYPE_OUTPUT)
            continue;
        depth = std::max(depth, assembly->GetDepth());
    }
    return depth;
}

// Looks only at the cabinet's direct children, so doors and other parts hung there add nothing. No
// cabinet gives 0.
std::int32_t CVoPanel::SumFrontPlateHeights(const CVoNode* pCabinet) const
{
    std::int32_t height = 0;
    if (pCabinet == nullptr)
        return height;
    for (const auto& child : pCabinet->GetChildren()) {
        const CVoComponent* component = child->GetComponent(m_mapComponents);
        if (component != nullptr && component->GetDeviceType() == DEVTYPE_FRONT_PLATE)
            height += component->GetHeight();
    }
    return height;
}

// Works on a copy of the child list because AddComponent puts new plates into the cabinet tree
// while the walk is going on. Reserve cabinets are filled as well.
void CVoPanel::FillCabinetsWithBlankPlates()
{
    for (CVoNode* cabinet : ChildrenOf(m_nodeCabinetRoot)) {
        const CVoComponent* component = cabinet->GetComponent(m_mapComponents);
        if (component == nullptr || component->GetDeviceType() != DEVTYPE_CABINET)
            continue;
        const std::int32_t height = component->GetInnerHeight();
        const std::int32_t used = SumFrontPlateHeights(cabinet);
        if (used >= height)
            continue;
        std::vector<int> candidates;
        const int chosen = ChooseBlankPlate(component->GetCabinetType(), candidates);
        FillCabinetHeight(cabinet, height, used, chosen, candidates);
    }
}

// Returns the plate to fill with and lists the plates that may close the remaining gap. Among the
// full plates of the cabinet type the default is chosen, or the lowest if there is none; several
// defaults leave the last one. If the type has no full plates, all its plates with a height become
// candidates and -1 is returned, so that only the gap filling works.
int CVoPanel::ChooseBlankPlate(const std::string& strCabinetType, std::vector<int>& arrCandidates) const
{
    int chosen = -1;
    int smallest = -1;
    std::int32_t smallestHeight = 0;
    // A plate of no height is never taken: it would fill nothing, however often it is added.
    ForEachStandardFrontPlate(m_mapStandardMaterial, strCabinetType, [&](int id, const CVoAssembly& assembly) {
        if (!EqualsNoCase(assembly.GetFrontPlateType(), "Full") || assembly.GetHeight() <= 0)
            return;
        arrCandidates.push_back(id);
        if (IsOn(assembly.GetProperty(Key::FrontplateDefault)))
            chosen = id;
        if (smallest == -1 || assembly.GetHeight() < smallestHeight) {
            smallest = id;
            smallestHeight = assembly.GetHeight();
        }
    });
    if (!arrCandidates.empty())
        return chosen != -1 ? chosen : smallest;
    ForEachStandardFrontPlate(m_mapStandardMaterial, strCabinetType, [&](int id, const CVoAssembly& assembly) {
        if (assembly.GetHeight() > 0)
            arrCandidates.push_back(id);
    });
    return -1;
}

// Stacks the chosen plate while it fits, then closes the gap with one exact candidate, or else
// with the tallest one below the gap, and starts again. With height 1000, 300 used, a chosen plate
// of 300 and others of 60 and 40, it adds 300 and 300, then 60, then 40.
void CVoPanel::FillCabinetHeight(CVoNode* pCabinet, std::int32_t nHeight, std::int32_t nUsed, int nChosen,
                                 const std::vector<int>& arrCandidates)
{
    if (pCabinet == nullptr || arrCandidates.empty())
        return;
    const auto heightOf = [](int nAssemblyID) {
        const CVoAssembly* assembly = CVoAssembly::Find(nAssemblyID);
        return assembly != nullptr ? assembly->GetHeight() : 0;
    };
    // False when no node could be made, which ends the filling.
    const auto add = [&](int nAssemblyID) {
        CVoNode* plate = AddComponent(nAssemblyID, TREE_CABINET);
        if (plate == nullptr)
            return false;
        MoveNodeUnder(plate, pCabinet);
        // nUsed is this method's own copy, so each plate added must be counted here or the loops
        // would not end.
        nUsed += heightOf(nAssemblyID);
        return true;
    };
    // An ID of -1, or one without an assembly, is meant to give 0 here, which skips the stacking
    // and leaves the work to the candidates.
    const std::int32_t chosenHeight = heightOf(nChosen);
    while (nUsed < nHeight) {
        while (chosenHeight > 0 && nUsed + chosenHeight <= nHeight) {
            if (!add(nChosen))
                return;
        }
        if (nUsed >= nHeight)
            return;
        const auto exact = std::find_if(arrCandidates.begin(), arrCandidates.end(),
                                        [&](int id) { return heightOf(id) == nHeight - nUsed; });
        if (exact != arrCandidates.end()) {
            add(*exact);
            return;
        }
        int tallest = -1;
        for (const int id : arrCandidates) {
            const std::int32_t candidate = heightOf(id);
            // Only heights below the gap are of interest, as an exact fit was looked for just
            // before. If none is left, the rest of the cabinet stays open.
            if (candidate > 0 && candidate < nHeight - nUsed && (tallest == -1 || candidate > heightOf(tallest)))
                tallest = id;
        }
        // A pass that adds nothing would repeat for ever.
        if (tallest == -1 || !add(tallest))
            return;
    }
}
