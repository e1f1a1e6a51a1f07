#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Paper.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Project.h"

// What the tool tests use of the bundled example flat's first installation page: the socket X3
// is fed by X2 through the cable W9, X2 by X1, X3 feeds X4; X5 hangs below the panel Q1.
namespace ExampleFlat {

inline constexpr int kX1 = 27;
inline constexpr int kX2 = 29;
inline constexpr int kX3 = 31;
inline constexpr int kW9 = 32;
inline constexpr int kX4 = 33;
inline constexpr int kX5 = 35;

// The IDs of the cables that hang below the object.
inline std::vector<int> CablesBelow(const CVoProject& project, int nID)
{
    std::vector<int> cables;
    for (const auto& child : project.m_nodeInstallationTree.FindNode(nID)->GetChildren()) {
        const CVoComponent* object = project.GetObject(child->GetID(), TREE_INSTALLATION);
        if (object != nullptr && object->GetDeviceType() == DEVTYPE_CABLE)
            cables.push_back(child->GetID());
    }
    return cables;
}

inline int ParentIdOf(const CVoProject& project, int nID)
{
    return project.m_nodeInstallationTree.FindNode(nID)->GetParent()->GetID();
}

inline std::vector<CPoint> RoutePointsOf(const CVoPaper& page, int nCableID)
{
    std::vector<CPoint> points;
    page.FindSymbolInstance(nCableID)->GetRoutePoints(points);
    return points;
}

// A graphic object on the page whose one line runs between the page points, so that both are
// vertices to catch; its ID.
inline int AddLineGraphic(CVoProject& project, CVoPaper& page, CPoint from, CPoint to)
{
    auto graphic = std::make_unique<CVoDataCollection>();
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(from.x, from.y);
    line->SetEnd(to.x, to.y);
    graphic->AddData(std::move(line));
    if (!project.AddGraphic(graphic.get(), page))
        return -1;
    graphic.release();
    return project.GetSelectedId(TREE_INSTALLATION);
}

// The example's generic channel part names no symbol and no size, so a piece of it would have no
// drawing to take its length; it gets the bundled symbol and a size.
inline void GiveGenericChannelASymbol(CVoProject& project)
{
    const int id = CVoAssembly::FindGenericAssembly(DEVTYPE_CHANNEL_HORIZONTAL, false);
    const CVoAssembly& generic = *project.m_mapAssemblies.at(static_cast<std::uint16_t>(id));
    CVoEquipment& record = *project.m_mapPartRecords.at(generic.GetMainPartnumber());
    record.SetProperty("Image", "ChannelHorizontal.xml");
    record.SetProperty("Width", "60.00mm");
    record.SetProperty("Length", "1000.00mm");
}

}  // namespace ExampleFlat
