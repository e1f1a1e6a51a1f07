#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataSpline.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/CableRoutes.h"
#include "model/Component.h"
#include "support/ProjectFixture.h"

// A live project with the generic assemblies that adding installation objects needs, one current
// installation page and plan symbols in the symbol cache.
class InstallationFixture : public ProjectFixture {
public:
    static constexpr int kMm = UnitsPerMm;

    static constexpr std::uint16_t kGenericCable = 20;
    static constexpr std::uint16_t kGenericChannel = 21;
    static constexpr std::uint16_t kGenericRoom = 22;
    static constexpr std::uint16_t kGenericGraphic = 23;
    static constexpr std::uint16_t kGenericCategory = 24;
    static constexpr std::uint16_t kOutlet = 25;           // Consumer with the "Outlet" symbol, prefix X
    static constexpr std::uint16_t kVerticalChannel = 26;  // with the "Riser" symbol
    static constexpr std::uint16_t kBox = 27;              // ConnectionPoint without symbol, 40 x 20 mm
    static constexpr std::uint16_t kOutput = 28;
    static constexpr std::uint16_t kWall = 29;                 // with the "Wall" symbol
    static constexpr std::uint16_t kGenericThroughCable = 30;  // generic and transparent
    static constexpr std::uint16_t kJunction = 31;             // ConnectionPoint with the "Outlet" symbol
    static constexpr std::uint16_t kInnerCorner = 32;          // with the "Wall" symbol

protected:
    InstallationFixture()
    {
        SymbolMap.clear();
        Kind(kGenericCable, DEVTYPE_CABLE, {{"GenericPart", "On"}, {"Prefix", "W"}, {"Description", "Cavo"}});
        Kind(kGenericThroughCable, DEVTYPE_CABLE,
             {{"GenericPart", "On"}, {"Transparent", "On"}, {"Prefix", "W"}, {"Description", "Cavo passante"}});
        Kind(kGenericChannel, DEVTYPE_CHANNEL_HORIZONTAL,
             {{"GenericPart", "On"}, {"Image", "Channel.xml"}, {"Width", "50.00mm"}, {"Length", "1000.00mm"}});
        Kind(kGenericRoom, DEVTYPE_ROOM, {{"GenericPart", "On"}, {"Description", "Locale"}});
        Kind(kGenericGraphic, DEVTYPE_GRAPHIC, {{"GenericPart", "On"}, {"Description", "Grafica"}});
        Kind(kGenericCategory, DEVTYPE_CATEGORY, {{"GenericPart", "On"}, {"Description", "Categoria"}});
        Kind(kOutlet, DEVTYPE_CONSUMER,
             {{"Image", "Outlet.XML"},
              {"Prefix", "X"},
              {"Description", "Presa"},
              {"Width", "6.00mm"},
              {"Length", "10.00mm"}});
        Kind(kVerticalChannel, DEVTYPE_CHANNEL_VERTICAL,
             {{"Image", "Riser.xml"}, {"Width", "60.00mm"}, {"Length", "80.00mm"}});
        Kind(kBox, DEVTYPE_CONNECTION_POINT, {{"Width", "20.00mm"}, {"Length", "40.00mm"}, {"Description", "Scatola"}});
        Kind(kOutput, DEVTYPE_OUTPUT, {{"Description", "Uscita"}});
        Kind(kWall, DEVTYPE_BUILDING_WALL, {{"Image", "Wall.xml"}, {"Width", "200.00mm"}, {"Length", "3000.00mm"}});
        Kind(kJunction, DEVTYPE_CONNECTION_POINT, {{"Image", "Outlet.xml"}, {"Description", "Derivazione"}});
        Kind(kInnerCorner, DEVTYPE_CHANNEL_INNER_CORNER, {{"Image", "Wall.xml"}});

        SymbolMap["outlet"] = Box(10 * kMm, 6 * kMm);
        SymbolMap["channel"] = Box(100 * kMm, 20 * kMm);
        SymbolMap["riser"] = Box(40 * kMm, 30 * kMm);
        SymbolMap["wall"] = Box(1000 * kMm, 100 * kMm);

        if (project.m_arrInstallationPages.empty())
            project.AddInstallationPage();
        project.m_nCurrentInstallationPage = 0;
    }
    ~InstallationFixture() override { SymbolMap.clear(); }

public:
    // A drawing of a filled box of that size around (0,0).
    static std::unique_ptr<CVoDataCollection> Box(int nLength, int nWidth)
    {
        auto symbol = std::make_unique<CVoDataCollection>();
        symbol->AddData(CVoDataPolygon::CreateRectangle(-nLength / 2, nWidth / 2, nLength / 2, -nWidth / 2, true,
                                                        RGB(0, 0, 0), RGB(255, 255, 255), 300));
        return symbol;
    }

    // A chain of lines through the points (in mm).
    static std::unique_ptr<CVoDataCollection> Route(const std::vector<CPoint>& pointsMm)
    {
        std::vector<CPoint> points;
        for (const CPoint& point : pointsMm)
            points.emplace_back(point.x * kMm, point.y * kMm);
        return MakeCableRoute(points);
    }

    // The values of the key on the cable's horizontal segments, in order.
    static std::vector<std::string> HorizontalRuns(const CVoComponent& cable, const char* pszKey)
    {
        std::vector<std::string> values;
        for (int n = 1; n <= cable.GetNumberOfSegments(); ++n) {
            if (cable.IsSegmentHorizontal(n))
                values.push_back(cable.GetProperty(pszKey + std::to_string(n)));
        }
        return values;
    }

protected:
    // Adds an object of the assembly and places its symbol with the reference point at (x, y) mm.
    int AddAt(std::uint16_t nAssemblyID, int xMm, int yMm)
    {
        const CVoNode* node = project.AddInstallationObject(nAssemblyID, -1);
        EXPECT_NE(node, nullptr);
        if (node == nullptr)
            return -1;
        if (CVoDataCollection* symbol = Page().FindSymbolInstance(node->GetID())) {
            const CPoint reference = symbol->GetReferencePoint();
            symbol->Offset(xMm * kMm - reference.x, yMm * kMm - reference.y);
        }
        return node->GetID();
    }

    // Draws a cable from the object to its source along the points (mm) and makes it the
    // object's cable; its ID, -1 when it was refused.
    int Connect(int nSourceID, int nObjectID, const std::vector<CPoint>& pointsMm)
    {
        auto route = Route(pointsMm);
        if (!project.AddCable(route.get(), Page(), nSourceID, nObjectID))
            return -1;
        route.release();
        return project.m_nSelectedInstallationId;
    }

    CVoDataCollection* SymbolOf(int nID) const { return Page().FindSymbolInstance(nID); }

    // One installation page of that size (mm) in place of the others, without grid lines.
    void UseOnePage(int nWidthMm, int nHeightMm)
    {
        auto page = std::make_unique<CVoPaper>();
        page->SetPageSize(nWidthMm * kMm, nHeightMm * kMm);
        page->SetGridOn(false);
        project.m_arrInstallationPages.clear();
        project.m_arrInstallationPages.push_back(std::move(page));
        project.m_nCurrentInstallationPage = 0;
    }

    // The plan size of the assembly's main part, "P" and the ID.
    void SizePart(std::uint16_t nAssemblyID, const char* pszLength, const char* pszWidth)
    {
        CVoEquipment& record = *project.m_mapPartRecords.at("P" + std::to_string(nAssemblyID));
        record.SetProperty("Length", pszLength);
        record.SetProperty("Width", pszWidth);
    }

    // The object's node moves below the source's.
    void Feed(int nSourceID, int nObjectID)
    {
        ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(nSourceID), {nObjectID}, TREE_INSTALLATION));
    }
};

// The start of a small installation on a page of a few metres: the panel P at (1 m, 0.6 m) and
// the junction box J at (3 m, 2 m) at their plan sizes, an outlet A at (3.5 m, 3.2 m), and the
// cables J and A that the fixture built on it draws.
class PanelJunctionFixture : public InstallationFixture {
protected:
    void AddPanelJunctionAndOutlet()
    {
        SizePart(kPanelAssembly, "400.00mm", "200.00mm");
        SizePart(kBox, "150.00mm", "150.00mm");
        panel = AddAt(kPanelAssembly, 1000, 600);
        junction = AddAt(kBox, 3000, 2000);
        outletA = AddAt(kOutlet, 3500, 3200);
    }

    int panel = -1;
    int junction = -1;
    int outletA = -1;
    int cableJ = -1;
    int cableA = -1;
};
