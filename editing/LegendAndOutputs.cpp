// CVoProject: the legend of the installation pages, the missing panel outputs and the defaults
// of inserted parts.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "editing/MissingOutputs.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

constexpr int kMm = UnitsPerMm;
constexpr COLORREF kLegendPen = RGB(196, 196, 196);
constexpr int kLegendWidth = 4000 * kMm;

// The symbol names of the consumer parts shown on the page, in name order, and the legends the
// page holds now.
struct PageSymbols {
    std::set<std::string> names;
    std::vector<int> oldLegends;
};

// Goes through the page once and sorts its objects by type: legends are noted by ID for later
// deletion, consumers add the images of their consumer parts, and other objects are ignored.
PageSymbols CollectPageSymbols(const CVoProject& project, const CVoPaper& page)
{
    PageSymbols found;
    std::vector<int> ids;
    page.GetComponentIDs(ids);
    for (const int id : ids) {
        const CVoComponent* object = project.GetObject(id, TREE_INSTALLATION);
        const CVoDataCollection* symbol = page.FindSymbolInstance(id);
        if (object == nullptr || symbol == nullptr)
            continue;
        const DeviceType type = object->GetDeviceType();
        if (type == DEVTYPE_GRAPHIC && symbol->GetKind() == KIND_LEGEND) {
            found.oldLegends.push_back(id);
        } else if (type == DEVTYPE_CONSUMER) {
            const CVoAssembly* assembly = object->GetAssembly();
            if (assembly == nullptr)
                continue;
            // All part numbers are checked, not just the main one, so a grouped object adds a name
            // for each consumer part in it. The set keeps an image used by several objects only
            // once.
            for (const std::string& partnumber : assembly->GetPartnumbers()) {
                const auto record = project.m_mapPartRecords.find(partnumber);
                // The map may hold an entry without a record, so the pointer is tested as well as
                // the key.
                if (record != project.m_mapPartRecords.end() && record->second &&
                    record->second->GetDeviceType() == DEVTYPE_CONSUMER)
                    found.names.insert(record->second->GetImage());
            }
        }
    }
    return found;
}

// Returns the first generic part, in map order, whose image equals the name exactly. The project
// keeps ownership; null means that no generic part has this image.
const CVoAssembly* FindGenericOfImage(const CVoProject& project, const std::string& strImage)
{
    for (const auto& [id, assembly] : project.m_mapAssemblies) {
        if (assembly && assembly->IsGenericPart() && assembly->GetImage() == strImage)
            return assembly.get();
    }
    return nullptr;
}

// Takes the lower edge before the upper one, while CreateRectangle is given top before bottom, so
// the two are exchanged here.
std::unique_ptr<CVoDataPolygon> LegendRectangle(int left, int bottom, int right, int top)
{
    return CVoDataPolygon::CreateRectangle(left, top, right, bottom, false, kLegendPen, RGB(255, 255, 255), 10 * kMm);
}

// One row per symbol name the generic parts describe, stacked upwards from y = 0; empty when no
// name has a symbol.
std::unique_ptr<CVoDataCollection> BuildLegendRows(const CVoProject& project, const std::set<std::string>& names)
{
    auto rows = std::make_unique<CVoDataCollection>();
    int y = 0;
    for (const std::string& name : names) {
        const CVoAssembly* generic = FindGenericOfImage(project, name);
        const std::string description = generic != nullptr ? generic->GetDescription() : std::string();
        const std::string image = generic != nullptr ? generic->GetImage() : std::string();
        // The map is searched by lower-case name without extension, so an image "Lamp.XML" is
        // found under "lamp".
        const auto symbol = SymbolMap.find(ReplaceAll(MakeLower(image), ".xml", ""));
        // A name gets no row when no generic part has the image or no symbol is loaded for it; y
        // stays unchanged, so no gap is left.
        if (image.empty() || symbol == SymbolMap.end() || !symbol->second)
            continue;
        // Scaling and moving are done on a clone, because the symbol in SymbolMap is shared.
        auto row = symbol->second->Clone();
        // At the size the plan shows the consumers.
        row->Scale(project.GetSymbolScale());
        CRect frame = row->GetFrameRect();
        frame.NormalizeRect();
        // Moves the row so that its smallest y lies on y. A frame from -100 to 200 mm in the first
        // row moves up by 100 mm to 0 to 300 mm, its text is centred at 150 mm, and the next row
        // starts at 500 mm.
        row->Offset(0, y - frame.top);
        for (const auto& data : row->GetData())
            rows->AddData(data->Clone());
        auto text = CVoDataText::CreateText(description, 600 * kMm, y + frame.Height() / 2, 100 * kMm, HALIGN_LEFT,
                                            VALIGN_MIDDLE);
        text->SetPenWidth(100 * kMm);
        rows->AddData(std::move(text));
        y += frame.Height() + 200 * kMm;
    }
    return rows;
}

// The rows framed with the heading above them, the frame's bottom-left corner at (0,0).
void FrameLegend(CVoDataCollection& legend)
{
    // Measured before the rectangles and the heading are added, so that only the rows count.
    CRect rows = legend.GetBoundingRect();
    rows.NormalizeRect();
    // The rows are stacked from y = 0, so their largest y serves as their height.
    const int height = rows.bottom;
    // Leaves a margin of 300 mm between the rows and the left and lower edges of the frame.
    legend.Offset(300 * kMm - rows.left, 300 * kMm - rows.top);
    // Set after the offset, which would otherwise leave the reference point away from the corner.
    legend.SetReferencePoint(CPoint(0, 0));
    legend.AddData(LegendRectangle(0, 0, kLegendWidth, height + 600 * kMm));
    // For rows 1000 mm high the frame runs from 0 to 1600 mm and the heading box from 1700 to 2200
    // mm, with the title centred at 1950 mm.
    legend.AddData(LegendRectangle(0, height + 700 * kMm, kLegendWidth, height + 1200 * kMm));
    auto title = CVoDataText::CreateText(LoadResString(IDS_LEGEND_TITLE), kLegendWidth / 2, height + 950 * kMm,
                                         300 * kMm, HALIGN_CENTER, VALIGN_MIDDLE);
    title->SetPenWidth(300 * kMm);
    title->SetPenColor(kLegendPen);
    legend.AddData(std::move(title));
}

}  // namespace

// Rebuilds the legend of each installation page from the consumers it shows now, replacing the
// legends already there. Other trees are left alone, and the tree type comes back unchanged.
TreeType CVoProject::InsertLegend(TreeType nTreeType)
{
    if (nTreeType != TREE_INSTALLATION)
        return nTreeType;
    for (const auto& owned : m_arrInstallationPages) {
        CVoPaper& page = *owned;
        const CRect content = page.GetContentExtents();
        // Collected before the new legend is added; otherwise its ID would be among the old ones
        // and it would be deleted again below.
        const PageSymbols symbols = CollectPageSymbols(*this, page);
        if (!symbols.names.empty()) {
            auto legend = BuildLegendRows(*this, symbols.names);
            if (!legend->IsEmpty()) {
                FrameLegend(*legend);
                CRect extents = content;
                extents.NormalizeRect();
                // The legend is 4000 mm wide and starts 5000 mm left of the content, which leaves
                // a gap of 1000 mm between them.
                legend->Offset(extents.left - 5000 * kMm, extents.top);
                legend->SetKind(KIND_LEGEND);
                // On success the page side has taken over the legend, so the pointer is released;
                // on failure the unique_ptr still owns it and frees it.
                if (AddGraphic(legend.get(), page))
                    legend.release();
            }
        }
        // Old legends go even when no new one was built, so a page without consumers ends up
        // without a legend.
        for (const int id : symbols.oldLegends) {
            if (CVoNode* node = m_nodeInstallationTree.FindNode(id))
                DeleteNode(node, TREE_INSTALLATION);
        }
        FitToContent(page);
    }
    // The selected object may have been one of the deleted legends, so the selection is cleared.
    m_nSelectedInstallationId = ID_NONE;
    return nTreeType;
}

namespace {

// Calls take(panel index, fed object) for every Panel, Consumer, Reference and ConnectionPoint of
// the installation fed by a panel object without an output, in tree order.
template <class Take>
void ForEachMissingOutput(CVoProject& project, Take take)
{
    std::vector<CVoNode*> nodes;
    project.m_nodeInstallationTree.CollectChildren(nodes, true);
    for (const CVoNode* node : nodes) {
        const CVoComponent* source = node->GetComponent(project.m_mapInstallationObjects);
        if (source == nullptr || source->GetDeviceType() != DEVTYPE_PANEL || source->GetPanelID() == -1)
            continue;
        // Checked here so that the callback can use GetPanel with this index without testing for
        // null.
        if (project.GetPanel(source->GetPanelID()) == nullptr)
            continue;
        // Only direct children count as fed by the panel; objects further down hang on another
        // object.
        for (const auto& child : node->GetChildren()) {
            CVoComponent* fed = child->GetComponent(project.m_mapInstallationObjects);
            // A link ID of -1 means that the object has no output yet.
            if (fed == nullptr || fed->GetOutputLinkID() != -1)
                continue;
            const DeviceType type = fed->GetDeviceType();
            if (type != DEVTYPE_PANEL && type != DEVTYPE_CONSUMER && type != DEVTYPE_REFERENCE &&
                type != DEVTYPE_CONNECTION_POINT)
                continue;
            take(source->GetPanelID(), *fed);
        }
    }
}

}  // namespace

// Lists the panels that InsertMissingOutputs would extend, without changing anything. It uses the
// same search and the same test for a generic output part, so the list is empty when that function
// could add nothing.
std::vector<int> PanelsMissingOutputs(CVoProject& project, TreeType nTreeType)
{
    std::vector<int> panels;
    if (IsPanelTree(nTreeType) || CVoAssembly::FindGenericAssembly(DEVTYPE_OUTPUT, false) < 0)
        return panels;
    ForEachMissingOutput(project, [&](int panel, const CVoComponent&) {
        // A panel feeding several such objects is listed once, at the place where it was first
        // found.
        if (std::find(panels.begin(), panels.end(), panel) == panels.end())
            panels.push_back(panel);
    });
    return panels;
}

// In a panel tree the work is left to the active panel; otherwise each unlinked object fed by a
// panel in the installation gets an output in that panel's circuit tree.
void CVoProject::InsertMissingOutputs(TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->InsertMissingOutputs();
        return;
    }
    const int outputAssembly = CVoAssembly::FindGenericAssembly(DEVTYPE_OUTPUT, false);
    if (outputAssembly < 0)
        return;
    ForEachMissingOutput(*this, [&](int panel, CVoComponent& fed) {
        // Storing the link keeps a second call from adding another output for the same object. If
        // no output could be added, the object stays unlinked and is found again next time.
        if (const CVoNode* output = GetPanel(panel)->AddComponent(outputAssembly, TREE_CIRCUIT))
            fed.SetOutputLinkID(output->GetID());
    });
}

// Panel trees and the installation tree each have their own project property; for any other tree
// the result is empty.
std::string CVoProject::GetDefaultManufacturer(TreeType nTreeType) const
{
    if (IsPanelTree(nTreeType))
        return Trim(GetProperty("GeneralPanelManufacturer"));
    if (nTreeType == TREE_INSTALLATION)
        return Trim(GetProperty("GeneralInstallationManufacturer"));
    return {};
}
