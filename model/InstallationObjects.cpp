// CVoProject members: installation objects.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/CableRoutes.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/DeviceTables.h"
#include "model/DeviceTypePass.h"
#include "model/Equipment.h"
#include "model/LinkedCables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/SymbolInstances.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kTreeRootImage = 6;
constexpr COLORREF kPlaceholderBrushColor = RGB(196, 196, 196);
constexpr int kPlaceholderPenWidth = 2;
// Half the width of a new channel piece that has no symbol to measure.
constexpr int kDefaultChannelHalfWidth = 25 * UnitsPerMm;
// Objects mounted this high take their cable's first and last heights themselves.
constexpr int kHighMounting = 2000 * UnitsPerMm;

void MarkSymbolInstance(CVoDataCollection& symbol, int nObjectID)
{
    symbol.SetDataID(DATAID_SYMBOL_INSTANCE);
    symbol.SetIndex(0);
    symbol.SetComponentID(nObjectID);
}

void PutOnPage(CVoPaper& page, std::unique_ptr<CVoDataCollection> pSymbol, bool bAboveBackground)
{
    if (bAboveBackground)
        page.InsertObjectAboveBackground(std::move(pSymbol));
    else
        page.AddObject(std::move(pSymbol));
}

CRect NormalizedBounds(const CVoDataCollection& collection)
{
    CRect bounds = collection.GetBoundingRect();
    bounds.NormalizeRect();
    return bounds;
}

// A channel piece's symbol takes the piece's Width across and, unless it is a straight piece,
// its Length along. A symbol without extent on an axis cannot be stretched along it.
void FitChannelSymbol(CVoDataCollection& symbol, const CVoComponent& piece)
{
    const CRect bounds = NormalizedBounds(symbol);
    const int width = piece.GetWidth();
    const int length = piece.GetLength();
    if (bounds.Height() > 0 && width != bounds.Height())
        symbol.ScaleY(static_cast<float>(width) / static_cast<float>(bounds.Height()));
    if (bounds.Width() > 0 && length != bounds.Width() && piece.GetDeviceType() != DEVTYPE_CHANNEL_HORIZONTAL)
        symbol.ScaleX(static_cast<float>(length) / static_cast<float>(bounds.Width()));
}

// Where a new channel piece starts on a corner of the piece or wall it joins, it is moved by
// half its width so that the two outlines meet edge to edge.
CPoint ChannelJoinOffset(double dAngle, double dJoinedAngle, bool bInnerCorner, const CRect& joined, CPoint start,
                         int nHalfWidth)
{
    if (bInnerCorner)
        return CPoint(0, dAngle > 0 && dAngle < 180 ? 0 : nHalfWidth);
    const bool across = dAngle == 0 || dAngle >= 180;
    const bool upright = dAngle == 90 || dAngle == 270;
    const int turn = dJoinedAngle == 0 || dJoinedAngle == 180 ? 1 : dJoinedAngle == 90 || dJoinedAngle == 270 ? -1 : 0;
    const bool right = start.x == joined.right;
    const bool left = start.x == joined.left;
    const bool top = start.y == joined.top;
    const bool bottom = start.y == joined.bottom;
    if (!(right || left) || !(top || bottom))
        return CPoint();
    if (across)
        return CPoint(0, (top ? -1 : 1) * turn * nHalfWidth);
    if (upright)
        return CPoint((right ? -1 : 1) * turn * nHalfWidth, 0);
    return CPoint();
}

// Lengths are counted in millimetres and listed in metres; a remainder of a millimetre is
// measuring noise, more starts the next metre.
std::int32_t MillimetresToListedMetres(std::int32_t nQuantity)
{
    return nQuantity / 1000 + (nQuantity % 1000 > 1 ? 1 : 0);
}

// A room's outline is drawn in the room pen and shows its area, whether the user drew it or
// placed the room's symbol.
void MakeRoom(CVoDataCollection& drawing, CVoComponent& object)
{
    drawing.SetColor(RoomPenColor);
    drawing.SetPenWidth(RoomPenWidth);
    drawing.SetKind(KIND_ROOM);
    object.SetProperty(Key::RoomSize, Format("%.2fm\u00B2", drawing.GetRoomArea()));
}

// A drawing the user made becomes an object of the generic assembly of its kind, placed where
// the drawing lies.
bool AddDrawnObject(CVoProject& project, CVoDataCollection* pDrawing, CVoPaper& page, DeviceType nDeviceType)
{
    const int assemblyID = CVoAssembly::FindGenericAssembly(nDeviceType, false);
    if (assemblyID < 0 || pDrawing == nullptr)
        return false;
    const int id = project.GetFreeObjectId();
    if (id < 0)
        return false;
    project.m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(id));
    auto owned = std::make_unique<CVoComponent>();
    CVoComponent& object = *owned;
    object.SetAssemblyID(assemblyID);
    object.SetDefaultProperties(-1);
    const CRect bounds = pDrawing->GetBoundingRect();
    pDrawing->SetReferencePoint(CPoint(bounds.left, bounds.top));
    object.SetLength(bounds.Width());
    object.SetWidth(bounds.Height());
    object.SetProperty(Key::Position, FormatPointMm(bounds.left, bounds.top));
    ResetDeviceName(object, IsGeneralFunctionLocationMode());
    object.SetIdHint(id);
    project.m_mapInstallationObjects[static_cast<std::uint16_t>(id)] = std::move(owned);

    MarkSymbolInstance(*pDrawing, id);
    if (nDeviceType == DEVTYPE_ROOM)
        MakeRoom(*pDrawing, object);
    page.InsertObjectAboveBackground(std::unique_ptr<CVoDataCollection>(pDrawing));
    project.m_nSelectedInstallationId = id;
    return true;
}

}  // namespace

CVoNode* CVoProject::AddInstallationObject(int nAssemblyID, int nTemplateID)
{
    const auto assembly = m_mapAssemblies.find(static_cast<std::uint16_t>(nAssemblyID));
    if (nAssemblyID < 0 || nAssemblyID > 0xFFFF || assembly == m_mapAssemblies.end() || !assembly->second)
        return nullptr;
    if (assembly->second->GetDeviceType() == DEVTYPE_OUTPUT) {
        // Outputs live in the panel's circuit tree, not in the installation.
        if (CVoPanel* panel = GetActivePanel())
            panel->InsertComponent(nAssemblyID);
        return nullptr;
    }
    const int id = GetFreeObjectId();
    CVoPaper* page = GetCurrentInstallationPage();
    if (id < 0 || page == nullptr)
        return nullptr;
    CVoNode* node = m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(id));
    const bool functionLocation = IsGeneralFunctionLocationMode();

    const CVoComponent* pattern = nTemplateID >= 0 ? GetObject(nTemplateID, TREE_INSTALLATION) : nullptr;
    std::unique_ptr<CVoComponent> owned = pattern != nullptr ? pattern->Clone() : std::make_unique<CVoComponent>();
    CVoComponent& object = *owned;
    object.SetAssemblyID(nAssemblyID);
    if (pattern != nullptr)
        object.SetOutputLinkID(-1);
    ResetDeviceName(object, functionLocation);
    object.SetIdHint(id);
    m_mapInstallationObjects[static_cast<std::uint16_t>(id)] = std::move(owned);

    if (pattern != nullptr) {
        if (const CVoDataCollection* graphics = FindObjectGraphics(-1, TREE_INSTALLATION, nTemplateID)) {
            const DeviceType type = pattern->GetDeviceType();
            std::unique_ptr<CVoDataCollection> symbol = graphics->Clone();
            MarkSymbolInstance(*symbol, id);
            MarkSymbolKind(*symbol, type);
            PutOnPage(*page, std::move(symbol), type == DEVTYPE_BUILDING_WALL);
        }
    } else {
        object.SetDefaultProperties(GetDefaultCategoryId());
        object.UpdateGroupedAssembly();
    }
    if (object.GetDeviceType() == DEVTYPE_PANEL) {
        CreatePanelData();
        object.SetPanelID(static_cast<std::int32_t>(m_arrPanels.size()) - 1);
        ClearUndoRedo();
    }
    if (pattern == nullptr)
        AddObjectSymbol(*page, id);
    return node;
}

void CVoProject::AddObjectSymbol(CVoPaper& page, int nObjectID)
{
    CVoComponent* object = GetObject(nObjectID, TREE_INSTALLATION);
    if (object == nullptr)
        return;
    const DeviceType type = object->GetDeviceType();
    const std::string name = ReplaceAll(MakeLower(object->GetImage()), ".xml", "");

    std::unique_ptr<CVoDataCollection> symbol;
    const auto cached = SymbolMap.find(name);
    if (cached != SymbolMap.end() && cached->second) {
        symbol = cached->second->Clone();
        MarkSymbolInstance(*symbol, nObjectID);
        MarkSymbolKind(*symbol, type);
        if (type == DEVTYPE_ROOM)
            MakeRoom(*symbol, *object);

        const float scale = GetSymbolScale();
        if (scale != 1.0f && TakesSymbolScale(type)) {
            symbol->Scale(scale);
            object->SetWidth(static_cast<std::int32_t>(static_cast<float>(object->GetWidth()) * scale));
            object->SetLength(static_cast<std::int32_t>(scale * static_cast<float>(object->GetLength())));
        }
        if (IsChannelPieceType(type) && object->GetWidth() > 0 && object->GetLength() > 0)
            FitChannelSymbol(*symbol, *object);
    } else {
        const int width = object->GetWidth();
        const int length = object->GetLength();
        if (width < 1 || length < 1)
            return;
        auto box = std::make_unique<CVoDataPolygon>();
        box->SetRectangle(-length / 2, -width / 2, length / 2, width / 2);
        box->SetBrushColor(kPlaceholderBrushColor);
        box->SetPenWidth(kPlaceholderPenWidth);
        symbol = std::make_unique<CVoDataCollection>();
        symbol->AddData(std::move(box));
        MarkSymbolInstance(*symbol, nObjectID);
        MarkSymbolKind(*symbol, type);
    }
    // A room lies under the devices in it, as a drawn one does.
    PutOnPage(page, std::move(symbol), type == DEVTYPE_BUILDING_WALL || type == DEVTYPE_ROOM);
}

bool CVoProject::AddGraphic(CVoDataCollection* pGraphic, CVoPaper& page)
{
    return AddDrawnObject(*this, pGraphic, page, DEVTYPE_GRAPHIC);
}

bool CVoProject::AddRoom(CVoDataCollection* pOutline, CVoPaper& page)
{
    return AddDrawnObject(*this, pOutline, page, DEVTYPE_ROOM);
}

bool CVoProject::AddChannel(double dLength, double dStartX, double dStartY, double dAngle, int nStartObjectID)
{
    const int assemblyID = CVoAssembly::FindGenericAssembly(DEVTYPE_CHANNEL_HORIZONTAL, false);
    if (assemblyID < 0)
        return false;
    const CVoNode* node = AddInstallationObject(assemblyID, -1);
    if (node == nullptr)
        return false;
    const int id = node->GetID();
    m_nSelectedInstallationId = id;
    CVoComponent* channel = GetObject(id, TREE_INSTALLATION);
    const CVoComponent* joined = GetObject(nStartObjectID, TREE_INSTALLATION);
    CVoPaper* page = GetCurrentInstallationPage();
    // Position is given in page coordinates here, not relative to the page origin.
    const CPoint origin = page->GetGridOrigin();
    page->SetGridOrigin(0, 0);

    const CPoint start(static_cast<std::int32_t>(dStartX), static_cast<std::int32_t>(dStartY));
    CPoint offset;
    double angle = dAngle;
    const DeviceType joinedType = joined != nullptr ? joined->GetDeviceType() : DEVTYPE_UNDEFINED;
    const CVoDataCollection* joinedSymbol =
        joined != nullptr && (joinedType == DEVTYPE_BUILDING_WALL || IsChannelPieceType(joinedType))
            ? page->FindSymbolInstance(nStartObjectID)
            : nullptr;
    if (joinedSymbol != nullptr) {
        const CVoDataCollection* own = page->FindSymbolInstance(id);
        const int halfWidth = own != nullptr ? NormalizedBounds(*own).Height() / 2 : kDefaultChannelHalfWidth;
        angle = RoundToHundredths(NormalizeAngle(dAngle));
        if (angle == 360)
            angle = 0;
        offset = ChannelJoinOffset(angle, joined->GetAngle(), joinedType == DEVTYPE_CHANNEL_INNER_CORNER,
                                   NormalizedBounds(*joinedSymbol), start, halfWidth);
    }

    ApplyComponentProperty(channel, Key::Length, FormatLengthMm(static_cast<int>(dLength)), TREE_INSTALLATION);
    ApplyComponentProperty(channel, Key::Angle, Format("%.2f", angle), TREE_INSTALLATION);
    ApplyComponentProperty(channel, Key::Position, FormatPointMm(start.x + offset.x, start.y + offset.y),
                           TREE_INSTALLATION);
    channel->UpdateGroupedAssembly();
    page->SetGridOrigin(origin.x, origin.y);
    return true;
}

bool CVoProject::AddCable(CVoDataCollection* pRoute, CVoPaper& page, int nFirstID, int nSecondID)
{
    int assemblyID = CVoAssembly::FindGenericAssembly(DEVTYPE_CABLE, false);
    const CVoComponent* from = GetObject(nFirstID, TREE_INSTALLATION);
    const CVoComponent* to = GetObject(nSecondID, TREE_INSTALLATION);
    if (assemblyID < 0 || from == nullptr || to == nullptr)
        return false;
    if (to->GetDeviceType() == DEVTYPE_REFERENCE) {
        // A cable that continues across a reference is counted with the cable it continues.
        if (const int transparent = CVoAssembly::FindGenericAssembly(DEVTYPE_CABLE, true); transparent >= 0)
            assemblyID = transparent;
    }
    const int id = GetFreeObjectId();
    if (id < 0 || pRoute == nullptr)
        return false;
    CVoNode* cableNode = m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(id));
    auto owned = std::make_unique<CVoComponent>();
    CVoComponent& cable = *owned;
    cable.SetAssemblyID(assemblyID);
    ResetDeviceName(cable, IsGeneralFunctionLocationMode());
    cable.SetIdHint(id);
    m_mapInstallationObjects[static_cast<std::uint16_t>(id)] = std::move(owned);
    MarkSymbolInstance(*pRoute, id);
    pRoute->SetKind(KIND_CABLE);

    cable.SetNumberOfSegments(pRoute->CountRouteSegments());
    cable.SetDefaultProperties(GetDefaultCategoryId());
    if (cable.GetCategory() == -1)
        cable.SetProperty(Key::Category, to->GetProperty(Key::Category));
    cable.UpdateGroupedAssembly();

    std::vector<CPoint> points;
    pRoute->GetRoutePoints(points);
    std::vector<std::pair<const CVoDataCollection*, const CVoComponent*>> channels;
    {
        // A channel piece's symbol is drawn as a channel, so the page's channels are all there are.
        std::vector<CVoDataCollection*> met;
        page.CollectChannelsInRect(pRoute->GetBoundingRect(), met);
        for (const CVoDataCollection* symbol : met) {
            const CVoComponent* piece = GetObject(symbol->GetComponentID(), TREE_INSTALLATION);
            if (piece != nullptr && IsChannelPieceType(piece->GetDeviceType()))
                channels.emplace_back(symbol, piece);
        }
    }
    // The height of the run so far: a vertical piece on it lifts the run by its own height.
    std::string height;
    for (std::size_t n = 1; n < points.size(); ++n) {
        CRect leg(points[n - 1].x, points[n - 1].y, points[n].x, points[n].y);
        leg.NormalizeRect();
        const CPoint middle = leg.CenterPoint();
        for (const auto& [symbol, piece] : channels) {
            if (!NormalizedBounds(*symbol).PtInRect(middle))
                continue;
            const std::string pieceHeight = piece->GetProperty(Key::FixationHeight);
            if (piece->GetDeviceType() == DEVTYPE_CHANNEL_VERTICAL && AtoF(pieceHeight) == AtoF(height))
                height = Format("%.2f", AtoF(pieceHeight) + AtoF(piece->GetProperty(Key::Height)));
            else
                height = pieceHeight;
            cable.SetProperty(Format("FixationHeight%ld", static_cast<int>(n)), height);
        }
        cable.SetProperty(Format("Length%ld", static_cast<int>(n)), FormatRouteLegLength(points[n - 1], points[n]));
    }
    if (pRoute->HasSpline())
        cable.SetProperty("Length1", Format("%.2fmm", static_cast<double>(pRoute->GetLength()) / UnitsPerMm));
    if (!points.empty() && (points.size() != 2 || from->GetFixationHeight() >= kHighMounting ||
                            to->GetFixationHeight() >= kHighMounting)) {
        cable.SetProperty("FixationHeight1", to->GetProperty(Key::FixationHeight));
        cable.SetProperty(Format("FixationHeight%ld", static_cast<int>(points.size()) - 1),
                          from->GetProperty(Key::FixationHeight));
    }
    cable.RebuildSegments(from, to);
    cable.SetActiveSegment(1);
    cable.SetWidth(pRoute->GetLength());
    cable.SetLength(cable.GetHeight() + cable.GetWidth());

    pRoute->CenterOnLongestLine();
    page.InsertObjectAboveBackground(std::unique_ptr<CVoDataCollection>(pRoute));

    if (CVoNode* owner = m_nodeInstallationTree.FindNode(nSecondID)) {
        DeleteChildCables(owner);
        MoveInstallationNode(cableNode, owner);
    }
    m_nSelectedInstallationId = id;
    return true;
}

bool CVoProject::AddCategory(const std::string& strName)
{
    const int assemblyID = CVoAssembly::FindGenericAssembly(DEVTYPE_CATEGORY, false);
    if (assemblyID < 0)
        return false;
    const int id = GetFreeObjectId();
    if (id < 0)
        return false;
    CVoNode* parent = GetSelectedNode(TREE_CATEGORY);
    (parent != nullptr ? *parent : m_nodeCategoryTree).AddChild(std::make_unique<CVoNode>(id));
    auto category = std::make_unique<CVoComponent>();
    category->SetAssemblyID(assemblyID);
    category->SetProperty(Key::DeviceName, strName);
    m_mapInstallationObjects[static_cast<std::uint16_t>(id)] = std::move(category);
    m_nSelectedInstallationId = id;
    return true;
}

void CVoProject::SetDefaultCategory()
{
    for (auto& [id, object] : m_mapInstallationObjects)
        object->RemoveProperty("DefaultCategory");
    CVoComponent* selected = GetObject(m_nSelectedInstallationId, TREE_INSTALLATION);
    if (selected != nullptr && selected->GetDeviceType() == DEVTYPE_CATEGORY)
        selected->SetProperty("DefaultCategory", "On");
}

void CVoProject::FillTree(ITreeControl& tree, TreeType nTreeType)
{
    m_bFillingTree = true;
    tree.DeleteAllItems();
    // A node the fill passes over would keep the item of the earlier fill, which is gone.
    for (CVoNode* root : {&m_nodeInstallationTree, &m_nodeCategoryTree}) {
        std::vector<CVoNode*> nodes;
        root->CollectChildren(nodes, true);
        for (CVoNode* node : nodes)
            node->SetTreeItem(0);
        root->SetTreeItem(0);
    }

    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->FillTree(tree, m_mapAssemblies, &m_mapPartRecords, nTreeType);
    } else if (nTreeType == TREE_INSTALLATION || nTreeType == TREE_CATEGORY) {
        const bool installation = nTreeType == TREE_INSTALLATION;
        CVoNode& root = installation ? m_nodeInstallationTree : m_nodeCategoryTree;
        const TreeItemId rootItem = tree.AddRoot(LoadResString(installation ? IDS_PANELS : IDS_TREE_CATEGORIES),
                                                 kTreeRootImage, kTreeRootImage);
        tree.SetItemData(rootItem, reinterpret_cast<TreeItemData>(&root));
        root.SetTreeItem(rootItem);
        if (installation) {
            std::vector<CVoComponent*> outputs;
            for (std::size_t i = 0; i < m_arrPanels.size(); ++i) {
                if (m_arrPanels[i])
                    m_arrPanels[i]->CollectTreeOutputs(static_cast<int>(i), outputs);
            }
            OutputNodeMap outputNodes;
            root.FillTreeCtrl(tree, m_mapInstallationObjects, m_mapAssemblies, &m_mapPartRecords, rootItem, &outputs,
                              &outputNodes);
        } else {
            root.FillTreeCtrl(tree, m_mapInstallationObjects, m_mapAssemblies, &m_mapPartRecords, rootItem, nullptr,
                              nullptr);
        }
        tree.Expand(rootItem);
        const TreeItemId selected = root.FindTreeItem(m_nSelectedInstallationId);
        const TreeItemId shown = selected != 0 ? selected : rootItem;
        tree.SelectItem(shown);
        tree.EnsureVisible(shown);
    }
    m_bFillingTree = false;
}

namespace {

// A length of a cable's count as its text and as the count reads that text back, as GetLengthOf
// reads it; kept for the next cable, which most often has the same.
struct CountedLength {
    const CountedLength& Of(float value)
    {
        // Compared bit for bit, as -0 and 0 are written differently.
        if (!known || std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(millimetres)) {
            millimetres = value;
            text = FormatMillimetres(static_cast<double>(value));
            units = 0;
            ParseLengthMm(text, units);
            known = true;
        }
        return *this;
    }

    bool known = false;
    float millimetres = 0.0f;
    std::string text;
    std::int32_t units = 0;
};

// What the assemblies' counts grew by from before to after, added to the counts of to; nothing
// when the two were not taken.
void AddShare(CVoProject::CountedQuantities& to, const CVoProject::CountedQuantities& after,
              const CVoProject::CountedQuantities& before)
{
    if (after.assemblies.size() != to.assemblies.size() || before.assemblies.size() != to.assemblies.size())
        return;
    for (std::size_t i = 0; i < to.assemblies.size(); ++i) {
        std::get<1>(to.assemblies[i]) += std::get<1>(after.assemblies[i]) - std::get<1>(before.assemblies[i]);
        std::get<2>(to.assemblies[i]) += std::get<2>(after.assemblies[i]) - std::get<2>(before.assemblies[i]);
    }
}

// A cable's "Length" as GetProperty reads it: its own, else its assembly's. Many cables share
// an assembly, and the count changes no assembly, so each one's is read once a count.
class CableLengthTexts {
public:
    explicit CableLengthTexts(const std::string& strKey) : m_strKey(strKey) {}

    const std::string& Of(const CVoComponent& cable)
    {
        const PropertyMap& own = cable.GetPropertyMap();
        if (const auto it = own.find(m_strKey); it != own.end())
            return it->second;
        const CVoAssembly* assembly = cable.GetAssembly();
        if (assembly == nullptr)
            return m_strNone;
        const auto [it, added] = m_inherited.try_emplace(assembly);
        if (added)
            it->second = assembly->GetProperty(m_strKey);
        return it->second;
    }

private:
    const std::string& m_strKey;
    const std::string m_strNone;
    std::unordered_map<const CVoAssembly*, std::string> m_inherited;
};

// The entry after the one at, when that is the key's; else at itself.
PropertyMap::const_iterator NextIfAt(const PropertyMap& map, PropertyMap::const_iterator at, const std::string& strKey)
{
    return at != map.end() && at->first == strKey ? std::next(at) : at;
}

}  // namespace

bool CVoProject::UpdateQuantities(bool bAllPanels) { return CountQuantities(bAllPanels, true); }

bool CVoProject::UpdateQuantities(CountedQuantities& activeAlone) { return CountQuantities(true, true, &activeAlone); }

CVoProject::CountedQuantities CVoProject::TakeQuantities() const
{
    CountedQuantities quantities;
    quantities.assemblies.reserve(m_mapAssemblies.size());
    for (const auto& [id, assembly] : m_mapAssemblies)
        quantities.assemblies.emplace_back(assembly.get(), assembly->GetQuantity(), assembly->GetUserCount());
    quantities.records.reserve(m_mapPartRecords.size());
    for (const auto& [partnumber, record] : m_mapPartRecords)
        quantities.records.emplace_back(record.get(), record->GetQuantity());
    return quantities;
}

void CVoProject::RestoreQuantities(const CountedQuantities& quantities)
{
    for (const auto& [assembly, quantity, users] : quantities.assemblies) {
        assembly->SetQuantity(quantity);
        assembly->SetUserCount(users);
    }
    for (const auto& [record, quantity] : quantities.records)
        record->SetQuantity(quantity);
}

void CVoProject::RecountQuantities(bool bAllPanels) { CountQuantities(bAllPanels, false); }

bool CVoProject::CountQuantities(bool bAllPanels, bool bName, CountedQuantities* pActiveAlone)
{
    const DeviceTypePass pass;
    // Counting and numbering only set quantities and names: no part record is made, replaced or
    // deleted until the count ends, so the assemblies may keep their main records for it.
    const MainRecordPass records;
    for (auto& [partnumber, record] : m_mapPartRecords)
        record->SetQuantity(0);
    for (auto& [id, assembly] : m_mapAssemblies) {
        assembly->SetQuantity(0);
        assembly->SetUserCount(0);
    }
    const CountedAssemblies counted(m_mapAssemblies);
    bool settled = true;
    const auto count = [&](CVoPanel& panel) {
        if (bName)
            settled = panel.UpdateQuantitiesAndNumbering(counted) && settled;
        else
            panel.AddQuantities(counted);
    };
    // The counts sum, so the active panel's share is what its own count adds, and the
    // installation's what the walk over its objects adds after the panels.
    const CVoPanel* active = pActiveAlone != nullptr ? GetActivePanel() : nullptr;
    CountedQuantities beforeActive, activeShare, panelsShare;
    if (bAllPanels) {
        for (auto& panel : m_arrPanels) {
            if (!panel)
                continue;
            if (panel.get() == active)
                beforeActive = TakeQuantities();
            count(*panel);
            if (panel.get() == active)
                activeShare = TakeQuantities();
        }
    } else if (CVoPanel* panel = GetActivePanel()) {
        count(*panel);
    }
    if (pActiveAlone != nullptr)
        panelsShare = TakeQuantities();

    const float additional = static_cast<float>(GetGeneralAdditionalCableLength());
    const float percent = static_cast<float>(GetGeneralAdditionalCableLengthPercent());
    const float factor = (percent + 100.0f) * 0.01f;
    // A cable's count reads only its own lengths, so one pass over the objects sets a cable's
    // lengths and then counts each object. Neither reads a name, so the names are numbered after.
    static const std::string kLength = Key::Length;
    static const std::string kVirtual = Key::LengthVirtual;
    static const std::string kAdditional = Key::LengthAdditional;
    static const std::string kTotal = Key::LengthTotal;
    std::vector<CVoComponent*> linked;
    // Most cables share their linked and their additional length: the last one's texts serve.
    CountedLength virtualLengths, additionalLengths, totalLengths;
    CableLengthTexts lengthTexts(kLength);
    // The walk asks the record of the installation's last naming along, after the object's writes.
    bool unchanged = bName && m_installationNaming.BeginReplay(m_mapInstallationObjects);
    AnnotationRecord::Identity seen;
    for (auto& [id, object] : m_mapInstallationObjects) {
        if (counted.TypeOf(*object) == DEVTYPE_CABLE) {
            linked.clear();
            ::CollectLinkedCables(m_nodeInstallationTree.FindNode(id), m_mapInstallationObjects, linked);
            float sum = 0.0f;
            for (const CVoComponent* other : linked)
                sum += static_cast<float>(AtoF(lengthTexts.Of(*other)));
            const std::string& ownText = lengthTexts.Of(*object);
            const float own = static_cast<float>(AtoF(ownText));
            float total = own + sum + additional;
            if (percent != 0.0f)
                total *= factor;
            const float extra = total - own - sum;
            const CountedLength& virtualLength = virtualLengths.Of(sum);
            const CountedLength& additionalLength = additionalLengths.Of(extra);
            std::int32_t ownUnits = 0;
            ParseLengthMm(ownText, ownUnits);
            // Written only where they differ: a write is an edit, which the next count would take
            // for a change of what naming reads. The three keys sort one after the other, so one
            // search finds where each is or would go; a write keeps the others' places.
            const PropertyMap& ownValues = object->GetPropertyMap();
            const auto additionalAt = ownValues.lower_bound(kAdditional);
            const auto totalAt = NextIfAt(ownValues, additionalAt, kAdditional);
            const auto virtualAt = NextIfAt(ownValues, totalAt, kTotal);
            object->KeepProperty(virtualAt, kVirtual, virtualLength.text);
            object->KeepProperty(additionalAt, kAdditional, additionalLength.text);
            object->KeepProperty(totalAt, kTotal, totalLengths.Of(extra + own + sum).text);
            counted.Add(*object, static_cast<std::int64_t>(virtualLength.units) + additionalLength.units + ownUnits);
        } else {
            counted.Add(*object);
        }
        unchanged = unchanged && m_installationNaming.Matches(id, *object, object->GetEditTick(), seen);
    }
    if (bName && !(unchanged && m_installationNaming.EndReplay(seen, {&m_nodeInstallationTree}))) {
        bool installation = false;
        RunAnnotation(m_mapInstallationObjects, {&m_nodeInstallationTree}, &installation);
        if (installation)
            m_installationNaming.Record(m_mapInstallationObjects);
        else
            m_installationNaming.Forget();
        settled = installation && settled;
    }
    if (pActiveAlone != nullptr) {
        // The active panel's share and the installation's, finished as a count of them alone
        // finishes, and then the whole count's sums back to be finished.
        CountedQuantities sums = TakeQuantities();
        CountedQuantities alone = sums;
        for (auto& [assembly, quantity, users] : alone.assemblies)
            quantity = users = 0;
        AddShare(alone, activeShare, beforeActive);
        AddShare(alone, sums, panelsShare);
        RestoreQuantities(alone);
        FinishQuantities();
        *pActiveAlone = TakeQuantities();
        RestoreQuantities(sums);
    }
    FinishQuantities();
    return settled;
}

void CVoProject::FinishQuantities()
{
    for (auto& [id, assembly] : m_mapAssemblies)
        assembly->AddQuantityToParts();

    std::set<std::string> lengthParts;
    for (auto& [id, assembly] : m_mapAssemblies) {
        if (assembly->GetQuantity() == 0 || !IsCountedByLength(assembly->GetDeviceType()))
            continue;
        assembly->SetQuantity(MillimetresToListedMetres(assembly->GetQuantity()));
        for (const std::string& partnumber : assembly->GetPartnumbers())
            lengthParts.insert(partnumber);
    }
    for (const std::string& partnumber : lengthParts) {
        const auto record = m_mapPartRecords.find(partnumber);
        if (record != m_mapPartRecords.end() && record->second)
            record->second->SetQuantity(MillimetresToListedMetres(record->second->GetQuantity()));
    }
}

CPoint CVoProject::StoreSymbolPosition(CVoComponent* pObject, TreeType nTreeType)
{
    if (nTreeType != TREE_INSTALLATION)
        return CPoint();
    const int id = GetObjectId(pObject, TREE_INSTALLATION);
    if (id < 0)
        return CPoint();
    for (const auto& page : m_arrInstallationPages) {
        if (const CVoDataCollection* symbol = page ? page->FindSymbolInstance(id) : nullptr) {
            const CPoint reference = symbol->GetReferencePoint();
            pObject->SetProperty(Key::Position, FormatPointMm(reference.x, reference.y));
            return page->GetGridOrigin();
        }
    }
    return CPoint();
}

void CVoProject::DeleteChildCables(CVoNode* pNode)
{
    if (pNode == nullptr)
        return;
    std::vector<CVoNode*> cables;
    for (const auto& child : pNode->GetChildren()) {
        if (child->GetDeviceType(m_mapInstallationObjects) == DEVTYPE_CABLE)
            cables.push_back(child.get());
    }
    for (CVoNode* cable : cables) {
        const int id = cable->GetID();
        // Whatever hangs below a cable is kept, as deleting any object keeps what it feeds.
        DeleteChildCables(cable);
        while (cable->GetChildCount() > 0) {
            std::unique_ptr<CVoNode> child = cable->RemoveChild(cable->GetChild(0));
            if (CVoComponent* object = child->GetComponent(m_mapInstallationObjects))
                object->SetOutputLinkID(-1);
            m_nodeInstallationTree.AddChild(std::move(child));
        }
        for (const auto& page : m_arrInstallationPages) {
            while (page) {
                const CVoDataCollection* symbol = page->FindSymbolInstance(id);
                if (symbol == nullptr)
                    break;
                page->RemoveObject(symbol);
            }
        }
        m_mapInstallationObjects.erase(static_cast<std::uint16_t>(id));
        pNode->DeleteChild(cable);
    }
}

bool CVoProject::MoveInstallationNodes(CVoNode* pTarget, const std::vector<int>& arrIds, TreeType)
{
    if (pTarget == nullptr)
        return false;
    // The nodes move in tree order; one ID needs no walk over the whole tree for that.
    std::vector<int> found;
    if (arrIds.size() == 1) {
        if (m_nodeInstallationTree.FindNode(arrIds.front()) != nullptr)
            found.push_back(arrIds.front());
    } else {
        std::vector<CVoNode*> nodes;
        m_nodeInstallationTree.CollectChildren(nodes, true);
        for (const CVoNode* node : nodes) {
            if (std::find(arrIds.begin(), arrIds.end(), node->GetID()) != arrIds.end())
                found.push_back(node->GetID());
        }
    }
    if (found.empty())
        return false;
    for (const int id : found) {
        // Deleting the cables of an earlier node may have taken this one with them.
        MoveInstallationNode(m_nodeInstallationTree.FindNode(id), pTarget);
    }
    m_nSelectedInstallationId = pTarget->GetID();
    return true;
}

void CVoProject::MoveInstallationNode(CVoNode* pNode, CVoNode* pTarget)
{
    if (pNode == nullptr || pNode->GetParent() == nullptr)
        return;
    // A node moved below its own branch would leave the tree with the whole branch.
    if (pTarget->IsWithin(pNode))
        return;
    if (pNode->GetParent() != pTarget) {
        DeleteChildCables(pNode);
        pTarget->AddChild(pNode->GetParent()->RemoveChild(pNode));
    } else {
        pTarget->AddChild(pTarget->RemoveChild(pNode));
    }
    if (CVoComponent* object = pNode->GetComponent(m_mapInstallationObjects))
        object->SetOutputLinkID(-1);
}
