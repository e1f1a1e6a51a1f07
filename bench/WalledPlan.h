/*
 * Builds a large synthetic project in memory. The constructor registers two assemblies, puts a
 * drawn box for each into the shared SymbolMap, then adds the objects and moves each one's symbol
 * to a computed spot. The destructor takes the boxes out again, so two plans alive at once would
 * share entries and the first destroyed would remove them for both.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "bench/BenchAssemblies.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Component.h"
#include "model/Project.h"

namespace walled_plan {

constexpr int kMm = UnitsPerMm;
constexpr std::uint16_t kOutlet = 1;
constexpr std::uint16_t kWall = 2;
constexpr int kSymbols = 5000;
constexpr int kWalls = 500;
constexpr int kWallsPerRow = 25;
constexpr int kWallPitch = 4000 * kMm;
constexpr int kWallLength = 3000 * kMm;
constexpr int kWallThickness = 200 * kMm;

// The rectangle is centred on the origin, with half of each dimension on either side.
inline std::unique_ptr<CVoDataCollection> Box(int nLength, int nWidth)
{
    auto symbol = std::make_unique<CVoDataCollection>();
    symbol->AddData(CVoDataPolygon::CreateRectangle(-nLength / 2, nWidth / 2, nLength / 2, -nWidth / 2, true,
                                                    RGB(0, 0, 0), RGB(255, 255, 255), 300));
    return symbol;
}

// One installation page of 100 m by 80 m with 5,000 symbols: 500 walls of 3 m on a 4 m grid, in
// page order among 4,500 socket outlets spread over the plan.
struct WalledPlan {
    WalledPlan()
    {
        AddBenchAssembly(project, kOutlet, "Consumer", {{"Image", "BenchOutlet.xml"}, {"Prefix", "X"}});
        AddBenchAssembly(project, kWall, "BuildingWall", {{"Image", "BenchWall.xml"}});
        project.SetProperty("GeneralAutomaticAnnotation", "Off");
        SymbolMap["benchoutlet"] = Box(10 * kMm, 6 * kMm);
        SymbolMap["benchwall"] = Box(kWallLength, kWallThickness);
        CVoPaper* page = project.AddInstallationPage();
        page->SetPageSize(100000 * kMm, 80000 * kMm);
        page->SetSnapSize(100 * kMm);
        project.m_nCurrentInstallationPage = 0;
        int walls = 0;
        int outlets = 0;
        for (int i = 0; i < kSymbols; ++i) {
            // Every tenth object is a wall (5000 / 500); the division must stay exact to give
            // kWalls walls.
            const bool wall = i % (kSymbols / kWalls) == 0;
            const int id = project.AddInstallationObject(wall ? kWall : kOutlet, -1)->GetID();
            // Outlets fill rows of 90: outlet 100 lands at x = 10 * 1100 + 300 = 11300 mm, y =
            // 1500 mm.
            const CPoint at = wall ? WallCentre(walls++)
                                   : CPoint((outlets % 90) * 1100 * kMm + 300 * kMm, (outlets / 90) * 1500 * kMm);
            if (!wall)
                ++outlets;
            CVoDataCollection* symbol = page->FindSymbolInstance(id);
            const CPoint reference = symbol->GetReferencePoint();
            // Offset moves by a distance, so the current reference point is subtracted from the
            // target.
            symbol->Offset(at.x - reference.x, at.y - reference.y);
        }
    }
    ~WalledPlan()
    {
        SymbolMap.erase("benchoutlet");
        SymbolMap.erase("benchwall");
    }
    // A copy's destructor would erase the map entries the original still uses.
    WalledPlan(const WalledPlan&) = delete;
    WalledPlan& operator=(const WalledPlan&) = delete;

    // Row by row: wall 27 is at x = 2 * 4000 + 3000 = 11000 mm, y = 4000 + 4000 = 8000 mm.
    static CPoint WallCentre(int n)
    {
        return CPoint((n % kWallsPerRow) * kWallPitch + kWallLength, (n / kWallsPerRow) * kWallPitch + kWallPitch);
    }

    CVoProject project;
};

}  // namespace walled_plan
