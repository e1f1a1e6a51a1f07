#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "drawing/Paper.h"
#include "model/ModelClasses.h"
#include "model/Panel.h"
#include "model/Project.h"

namespace {

constexpr int kPanels = 5;
// Seven feeders of nine breakers: 60 circuits, 127 devices with the outputs.
constexpr int kDevicesPerPanel = 67;

// A building's project: five generated panels of 60 circuits, each with its consumers on an
// installation page of its own, the first panel active and its pages generated.
struct BuildingProject {
    BuildingProject()
    {
        RegisterModelClasses();
        AddGeneratedPanelKinds(project);
        for (int i = 0; i < kPanels; ++i) {
            CVoPaper* page = i == 0 && !project.m_arrInstallationPages.empty() ? project.GetInstallationPage(0)
                                                                               : project.AddInstallationPage();
            AddGeneratedPanel(project, kDevicesPerPanel, page);
        }
        project.SetActivePanelIndex(0);
        project.RebuildPages(TREE_PROJECT);
    }
    ~BuildingProject() { RemoveGeneratedPanelSymbols(project); }
    BuildingProject(const BuildingProject&) = delete;
    BuildingProject& operator=(const BuildingProject&) = delete;

    CVoProject project;
};

// Baseline: copying every panel of the project, its trees and components.
void BM_CopyProjectPanels(benchmark::State& state)
{
    BuildingProject fixture;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CVoPanel>> copies;
        for (const auto& panel : fixture.project.m_arrPanels)
            copies.push_back(panel->Clone());
        benchmark::DoNotOptimize(copies.data());
    }
}
BENCHMARK(BM_CopyProjectPanels)->Unit(benchmark::kMillisecond);

// The central refresh after any change of the project: every step for every tree.
void BM_RebuildPagesProject(benchmark::State& state)
{
    BuildingProject fixture;
    for (auto _ : state) {
        fixture.project.RebuildPages(TREE_PROJECT);
        benchmark::DoNotOptimize(fixture.project.GetActivePanel()->GetCircuitPages().size());
    }
}
BENCHMARK(BM_RebuildPagesProject)->Unit(benchmark::kMillisecond);

}  // namespace
