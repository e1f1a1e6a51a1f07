// CVoProject members: the routes of installation cables.
#include "model/CableRoutes.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Geometry.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/Text.h"

namespace {

// Keeps the drawn routes of installation cables and their stored lengths in step with the objects
// they join. A cable is a child node of the object it starts at, and it ends at that object's
// parent. RerouteCablesOfObject passes an object's reference point to MoveCableEnd for each cable
// touching it; that moves the drawing, writes the lengths read from it into the cable, then calls
// UpdateCablesOfObject. Both overloads of the latter lead to UpdateCablesAtNode, which rebuilds
// segments and total lengths from the objects at the two ends.
std::string SegmentKey(int nSegment) { return Format("Length%ld", nSegment); }

// The cable children of the node whose objects exist.
std::vector<std::pair<CVoNode*, CVoComponent*>> ChildCables(const CVoNode& node, const ComponentMap& objects)
{
    // The pointers are borrowed from the tree and the object map, so the list must not outlive a
    // change to either. Only direct children are looked at.
    std::vector<std::pair<CVoNode*, CVoComponent*>> cables;
    for (const auto& child : node.GetChildren()) {
        CVoComponent* cable = child->GetComponent(objects);
        if (cable != nullptr && cable->GetDeviceType() == DEVTYPE_CABLE)
            cables.emplace_back(child.get(), cable);
    }
    return cables;
}

void RebuildCable(CVoComponent& cable, const CVoComponent* pEnd, const CVoComponent* pStart)
{
    cable.RebuildSegments(pEnd, pStart);
    // The total is the height plus the width, where MoveCableEnd has put the drawn length: height
    // 200 and width 500 give 700.
    cable.SetLength(cable.GetHeight() + cable.GetWidth());
}

}  // namespace

// Returns the 1-based number of the k-th horizontal segment, or 0 when there are fewer than k.
// With segments horizontal, vertical, horizontal and k = 2, segment 1 lowers k to 1, segment 2
// leaves it alone and segment 3 brings it to 0, so the result is 3.
int FindHorizontalSegment(const CVoComponent& object, int k)
{
    const int count = std::min(object.GetNumberOfSegments(), kMaxCableSegments);
    for (int n = 1; n <= count; ++n) {
        if (object.IsSegmentHorizontal(n) && --k == 0)
            return n;
    }
    return 0;
}

std::string FormatRouteLegLength(CPoint from, CPoint to)
{
    // Widening to double before subtracting keeps far-apart coordinates from overflowing an
    // integer. Legs of 3 mm and 4 mm give "5.00mm".
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    return Format("%.2fmm", std::hypot(dx, dy) / UnitsPerMm);
}

void SetSegmentLengthsFromGraphics(CVoComponent& object, const CVoDataCollection& drawing)
{
    if (drawing.HasSpline()) {
        // A spline has no separate legs to share out, so its whole length goes to the first
        // horizontal segment and the other segments keep their values.
        if (const int n = FindHorizontalSegment(object, 1); n != 0)
            object.SetProperty(SegmentKey(n), Format("%.2fmm", static_cast<double>(drawing.GetLength()) / UnitsPerMm));
        return;
    }
    std::vector<CPoint> points;
    drawing.GetRoutePoints(points);
    // Leg k runs from point k-1 to point k and belongs to the k-th horizontal segment; vertical
    // segments are passed over. Legs beyond the last horizontal segment are dropped.
    for (std::size_t k = 1; k < points.size(); ++k) {
        const int n = FindHorizontalSegment(object, static_cast<int>(k));
        if (n == 0)
            break;
        object.SetProperty(SegmentKey(n), FormatRouteLegLength(points[k - 1], points[k]));
    }
}

int CVoProject::GetSourceObjectId(int nID) const
{
    const CVoNode* node = m_nodeInstallationTree.FindNode(nID);
    const CVoNode* parent = node != nullptr ? node->GetParent() : nullptr;
    const CVoComponent* source = parent != nullptr ? parent->GetComponent(m_mapInstallationObjects) : nullptr;
    // The parent counts as a source only when it is a panel, consumer or reference; otherwise, or
    // without a parent, the result is -1.
    return source != nullptr && source->IsPanelConsumerOrReference() ? parent->GetID() : -1;
}

void CVoProject::RerouteCablesOfObject(CVoComponent* pObject, TreeType)
{
    const int id = GetObjectId(pObject, TREE_INSTALLATION);
    const CVoNode* node = id >= 0 ? m_nodeInstallationTree.FindNode(id) : nullptr;
    if (node == nullptr)
        return;
    const CVoDataCollection* drawing = FindObjectGraphics(-1, TREE_INSTALLATION, id);
    const CPoint point = drawing != nullptr ? drawing->GetReferencePoint() : CPoint();

    // The object's own cables start at it; those of the objects it feeds end at it.
    for (const auto& [cableNode, cable] : ChildCables(*node, m_mapInstallationObjects))
        MoveCableEnd(cableNode, point, true);
    for (const auto& child : node->GetChildren()) {
        for (const auto& [cableNode, cable] : ChildCables(*child, m_mapInstallationObjects))
            MoveCableEnd(cableNode, point, false);
    }
}

void CVoProject::MoveCableEnd(CVoNode* pCableNode, CPoint point, bool bStart)
{
    if (pCableNode == nullptr)
        return;
    CVoDataCollection* drawing = FindObjectGraphics(-1, TREE_INSTALLATION, pCableNode->GetID());
    if (drawing == nullptr)
        return;
    if (bStart)
        drawing->MoveRouteStart(point);
    else
        drawing->MoveRouteEnd(point);
    // The width and segment lengths below are read from the drawing, so the end must have been
    // moved before this point.
    drawing->CenterOnLongestLine();

    CVoComponent* cable = pCableNode->GetComponent(m_mapInstallationObjects);
    if (cable == nullptr)
        return;
    // Must precede UpdateCablesOfObject, which adds this width into the cable's total length.
    cable->SetWidth(drawing->GetLength());
    SetSegmentLengthsFromGraphics(*cable, *drawing);
    UpdateCablesOfObject(cable, TREE_INSTALLATION);
}

void CVoProject::UpdateCablesOfObject(CVoComponent* pObject, TreeType)
{
    const int id = GetObjectId(pObject, TREE_INSTALLATION);
    const CVoNode* node = id >= 0 ? m_nodeInstallationTree.FindNode(id) : nullptr;
    if (node != nullptr)
        UpdateCablesAtNode(*node, *pObject, [this](int nID) { return m_nodeInstallationTree.FindNode(nID); });
}

void CVoProject::UpdateCablesOfObject(int nID, const std::map<int, CVoNode*>& nodes)
{
    const auto object = m_mapInstallationObjects.find(static_cast<std::uint16_t>(nID));
    const auto node = nodes.find(nID);
    // The cast above turns -1 into 65535, which may be a real key, so a negative ID has to be
    // rejected here even when an object was found.
    if (nID < 0 || object == m_mapInstallationObjects.end() || !object->second || node == nodes.end())
        return;
    UpdateCablesAtNode(*node->second, *object->second, [&nodes](int nFound) {
        const auto found = nodes.find(nFound);
        return found != nodes.end() ? found->second : nullptr;
    });
}

void CVoProject::UpdateCablesAtNode(const CVoNode& objectNode, const CVoComponent& updated,
                                    const std::function<const CVoNode*(int)>& findNode)
{
    const CVoNode* node = &objectNode;
    // A cable belongs to the object it hangs below.
    if (updated.GetDeviceType() == DEVTYPE_CABLE) {
        // Stepping up to the owner means that updating one cable also rebuilds its siblings and
        // the cables of the objects the owner feeds.
        node = node->GetParent();
        if (node == nullptr)
            return;
    }
    const CVoComponent* object = node->GetComponent(m_mapInstallationObjects);
    if (object == nullptr)
        return;

    // The source as GetSourceObjectId names it, through the node its ID finds.
    const CVoNode* found = findNode(node->GetID());
    const CVoNode* parent = found != nullptr ? found->GetParent() : nullptr;
    const CVoComponent* source = parent != nullptr ? parent->GetComponent(m_mapInstallationObjects) : nullptr;
    if (source != nullptr && !source->IsPanelConsumerOrReference())
        source = nullptr;
    // The object's own cables start at it and end at the source, which is passed as null when the
    // parent does not qualify.
    for (const auto& [cableNode, cable] : ChildCables(*node, m_mapInstallationObjects))
        RebuildCable(*cable, source, object);
    for (const auto& child : node->GetChildren()) {
        const CVoComponent* fed = child->GetComponent(m_mapInstallationObjects);
        // Cable children were already rebuilt above as the object's own, so only fed objects go
        // on.
        if (fed == nullptr || fed->GetDeviceType() == DEVTYPE_CABLE)
            continue;
        for (const auto& [cableNode, cable] : ChildCables(*child, m_mapInstallationObjects))
            RebuildCable(*cable, object, fed);
    }
}

// Joins n points with n - 1 lines, each owned by the route. None or one point gives an empty
// route, not null.
std::unique_ptr<CVoDataCollection> MakeCableRoute(const std::vector<CPoint>& arrPoints)
{
    auto route = std::make_unique<CVoDataCollection>();
    for (std::size_t i = 1; i < arrPoints.size(); ++i) {
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(arrPoints[i - 1].x, arrPoints[i - 1].y);
        line->SetEnd(arrPoints[i].x, arrPoints[i].y);
        line->SetPenWidth(CablePenWidth);
        line->SetPenColor(CablePenColor);
        route->AddData(std::move(line));
    }
    return route;
}
