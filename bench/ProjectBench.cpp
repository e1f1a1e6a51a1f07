/*
 * Times two refreshes of the installation pages on a project built in memory: the symbol instances
 * alone, and the whole page rebuild. BenchInstallation fills the project's maps, trees and pages
 * directly, in an order where whatever is looked up already exists. Both benchmarks build it
 * before the timed loop and then repeat the work on that same project, so later iterations meet
 * pages that were already updated. The object count is reported as N, from which the library fits
 * how the time grows.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "model/PublishedMaps.h"
#include "model/SymbolInstances.h"
#include "model/Viewpoint.h"

namespace {

constexpr int kMm = UnitsPerMm;
constexpr int kPages = 50;

// A live project of that many installation objects spread evenly over 50 pages, made by hand:
// sockets, luminaires, references and cables of a few categories, each with a small symbol
// instance on its page. The model's published maps are put back when it goes, so that the
// other benchmarks keep theirs.
class BenchInstallation {
public:
    // Objects take the IDs 0 to nObjects - 1 and the 30 categories the IDs right after them. The
    // IDs are 16 bits wide, so nObjects + 30 must not exceed 65536.
    explicit BenchInstallation(int nObjects)
    {
        project = std::make_unique<CVoProject>();
        // Read in step with the groups below by assembly ID: 0 and 1 are both consumers and differ
        // in their group, while 2 and 3 have none.
        const DeviceType kinds[] = {DEVTYPE_CONSUMER, DEVTYPE_CONSUMER, DEVTYPE_REFERENCE, DEVTYPE_CABLE};
        const char* const groups[] = {"SocketOutlet", "Luminaire", "", ""};
        for (std::uint16_t id = 0; id < 4; ++id) {
            // The assembly finds its record by part number, so both get the same one: assembly 2
            // goes with "P2".
            auto record = std::make_unique<CVoEquipment>();
            const std::string partnumber = "P" + std::to_string(id);
            record->SetPartnumber(partnumber);
            record->SetProperty("DeviceType", DeviceTypeToName(kinds[id]));
            record->SetProperty("DeviceGroup", groups[id]);
            record->SetProperty("Description", "Device " + std::to_string(id));
            project->m_mapPartRecords[partnumber] = std::move(record);
            auto assembly = std::make_unique<CVoAssembly>();
            assembly->SetID(id);
            assembly->SetMainPartnumber(partnumber);
            project->m_mapAssemblies[id] = std::move(assembly);
        }
        // Assembly 4 is shared by all the categories. It has no part record, so its device type is
        // set on the assembly itself.
        auto category = std::make_unique<CVoAssembly>();
        category->SetID(4);
        category->SetProperty("DeviceType", DeviceTypeToName(DEVTYPE_CATEGORY));
        project->m_mapAssemblies[4] = std::move(category);

        project->AddViewpoint("Standard");
        project->m_arrViewpoints[0]->SetDefaultFormulas();
        // The object loop below indexes pages 0 to 49, so they must exist by then.
        for (int i = 0; i < kPages; ++i)
            project->AddInstallationPage();

        // Ten top-level categories with two below each, kept above the objects' IDs.
        const int firstCategory = nObjects;
        for (int i = 0; i < 30; ++i) {
            const auto id = static_cast<std::uint16_t>(firstCategory + i);
            auto object = std::make_unique<CVoComponent>();
            object->SetAssemblyID(4);
            object->SetDeviceName("Category " + std::to_string(i));
            project->m_mapInstallationObjects[id] = std::move(object);
            // The first ten hang below the root, the later ones in pairs below those: with 1000
            // objects, i = 13 is category 1013 and goes below 1000 + 3 / 2 = 1001. Parents have
            // the lower i, so FindNode meets a node that was already added.
            CVoNode* parent = i < 10 ? &project->m_nodeCategoryTree
                                     : project->m_nodeCategoryTree.FindNode(firstCategory + (i - 10) / 2);
            parent->AddChild(std::make_unique<CVoNode>(id));
        }

        for (int i = 0; i < nObjects; ++i) {
            const auto id = static_cast<std::uint16_t>(i);
            auto object = std::make_unique<CVoComponent>();
            object->SetAssemblyID(i % 4);
            object->SetDeviceName("X" + std::to_string(i));
            // The category is stored as the text of its ID: with 1000 objects, object 31 gets
            // "1001".
            object->SetProperty("Category", std::to_string(firstCategory + i % 30));
            object->SetProperty("FixationHeight", "1100.00mm");
            project->m_mapInstallationObjects[id] = std::move(object);
            project->m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(id));

            CVoPaper& page = *project->m_arrInstallationPages[static_cast<std::size_t>(i % kPages)];
            // Objects are dealt to the pages in turn, and i / kPages is the place on the page, in
            // rows of 20 at steps of 500 mm. Object 1234 goes to page 34 at place 24, which is
            // column 4 of row 1: x = 2000 mm, y = 500 mm.
            const int x = (i / kPages % 20) * 500 * kMm;
            const int y = (i / kPages / 20) * 500 * kMm;
            auto instance = std::make_unique<CVoDataCollection>();
            instance->SetDataID(DATAID_SYMBOL_INSTANCE);
            instance->SetComponentID(id);
            instance->SetReferencePoint(CPoint(x, y));
            // A circle 200 mm across with its horizontal diameter, which leaves neighbours at the
            // 500 mm step clear of each other.
            auto circle = std::make_unique<CVoDataEllipse>();
            circle->m_ptReference = CPoint(x, y);
            circle->m_nRadiusX = circle->m_nRadiusY = 100 * kMm;
            instance->AddData(std::move(circle));
            auto line = std::make_unique<CVoDataLine>();
            line->SetStart(x - 100 * kMm, y);
            line->SetEnd(x + 100 * kMm, y);
            instance->AddData(std::move(line));
            page.AddObject(std::move(instance));
        }
    }

    ~BenchInstallation()
    {
        // Gone before the maps published before it are put back.
        project.reset();
    }

    BenchInstallation(const BenchInstallation&) = delete;
    BenchInstallation& operator=(const BenchInstallation&) = delete;

    std::unique_ptr<CVoProject> project;

private:
    // Initialised before the constructor's body creates the project, and destroyed after the
    // destructor's body has released it. Creating the project in an initialiser instead would
    // reverse the first of these, as project is declared earlier.
    const PublishedMapsOf m_published;
};

// The baseline: the symbol instances of every page updated from their objects, tags included.
void BM_UpdateSymbolInstancesAllPages(benchmark::State& state)
{
    BenchInstallation installation(static_cast<int>(state.range(0)));
    CVoProject& project = *installation.project;
    for (auto _ : state) {
        for (const auto& page : project.m_arrInstallationPages)
            UpdateSymbolInstances(*page, project.m_mapInstallationObjects, project.GetActiveViewpoint());
        // Makes the compiler treat the changes to the pages as seen, so that it cannot drop the
        // writes.
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}
// The page count stays at 50, so the two sizes mean 20 and 100 objects a page.
BENCHMARK(BM_UpdateSymbolInstancesAllPages)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// The refresh after an installation change: categories relinked, viewpoint filter, every page
// updated, numbered and its texts resolved.
void BM_RebuildInstallationPages(benchmark::State& state)
{
    BenchInstallation installation(static_cast<int>(state.range(0)));
    CVoProject& project = *installation.project;
    for (auto _ : state) {
        project.RebuildPages(TREE_INSTALLATION);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RebuildInstallationPages)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
