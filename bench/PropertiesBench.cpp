/*
 * Times how long the core takes to list properties, for one outlet and for a selection of 100.
 * Each case comes as a pair: a baseline that fills the rows straight into the list, and the full
 * call that goes through a window. The difference within a pair is the cost of what showing adds.
 * SelectedOutlets sets up the project, the selection and a window without display, all before the
 * timed loop.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/PropertyList.h"
#include "drawing/PropertyListWindow.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Project.h"

namespace {

constexpr int kMm = UnitsPerMm;
constexpr std::uint16_t kOutlet = 1;

// A window that shows nothing: what is timed is the core's part of showing a list.
class BareListWindow final : public IPropertyListWindow {
public:
    CVoPropertyList& GetList() override { return list; }
    void Hide() override {}
    void Show() override {}
    std::string GetSelectedKey() const override { return "Comment"; }
    int GetSelectedDataWord() const override { return 11; }
    void SelectRow(const std::string&, int) override {}

    CVoPropertyList list;
};

// A live project with n outlets on one page, all of them selected.
struct SelectedOutlets {
    // The assembly, the current page and the symbol come before the objects, since each added
    // object must have its symbol instance on the current page for Offset to move it.
    explicit SelectedOutlets(int nObjects)
    {
        AddBenchAssembly(project, kOutlet, "Consumer",
                         {{"Image", "Outlet.xml"}, {"Prefix", "X"}, {"Description", "Presa"}});
        auto page = std::make_unique<CVoPaper>();
        page->SetPageSize(12000 * kMm, 10000 * kMm);
        project.m_arrInstallationPages.push_back(std::move(page));
        PutBenchOutletSymbol();
        project.m_nCurrentInstallationPage = 0;
        for (int i = 0; i < nObjects; ++i) {
            const int id = project.AddInstallationObject(kOutlet, -1)->GetID();
            // Moves the symbols apart in rows of ten at steps of 1000 mm: i = 37 is shifted by
            // 7000 mm and 3000 mm. A hundred outlets reach shifts of 9000 mm both ways.
            project.GetCurrentInstallationPage()->FindSymbolInstance(id)->Offset((i % 10) * 1000 * kMm,
                                                                                 (i / 10) * 1000 * kMm);
            ids.push_back(id);
            // Each new ID is toggled once, which selects it; a second toggle would take it out
            // again.
            project.ToggleSelected(id, TREE_INSTALLATION);
        }
        // Set after the loop, so that the selected ID stands for the whole selection and not for a
        // single outlet.
        project.SetSelectedId(ID_MULTIPLE_SELECTION, TREE_INSTALLATION);
    }
    // SymbolMap lives outside the fixture, so its entry is removed here to keep it from reaching
    // the next benchmark.
    ~SelectedOutlets() { SymbolMap.erase("outlet"); }
    SelectedOutlets(const SelectedOutlets&) = delete;
    SelectedOutlets& operator=(const SelectedOutlets&) = delete;

    CVoProject project;
    std::vector<int> ids;
    BareListWindow window;
};

// Baseline: the socket's rows filled straight into the core list.
void BM_FillSocketRowsBaseline(benchmark::State& state)
{
    SelectedOutlets fixture(1);
    for (auto _ : state) {
        fixture.project.FillComponentPropertyList(fixture.window.list, fixture.ids[0], TREE_INSTALLATION);
        benchmark::DoNotOptimize(fixture.window.list.GetPropertyCount());
    }
}
BENCHMARK(BM_FillSocketRowsBaseline)->Unit(benchmark::kMicrosecond);

// The socket shown as the select tool shows it: options prepared, the user's place kept.
void BM_ShowSocketProperties(benchmark::State& state)
{
    SelectedOutlets fixture(1);
    // Looked up once before the loop, so that the search is not timed with the showing.
    CVoComponent* socket = fixture.project.GetObject(fixture.ids[0], TREE_INSTALLATION);
    for (auto _ : state) {
        fixture.project.ShowObjectProperties(socket, PROPKIND_MODEL_OBJECT, &fixture.window, TREE_INSTALLATION);
        benchmark::DoNotOptimize(fixture.window.list.GetPropertyCount());
    }
}
BENCHMARK(BM_ShowSocketProperties)->Unit(benchmark::kMicrosecond);

// Baseline: the rows of a selection of n outlets filled straight into the core list.
void BM_FillSelectionRowsBaseline(benchmark::State& state)
{
    SelectedOutlets fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.project.FillSelectionPropertyList(fixture.window.list, TREE_INSTALLATION);
        benchmark::DoNotOptimize(fixture.window.list.GetPropertyCount());
    }
}
BENCHMARK(BM_FillSelectionRowsBaseline)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same rows as the baseline above, but through the window. The project itself is passed as the
// object shown, since the kind stands for a selection and not for one component.
void BM_ShowSelectionProperties(benchmark::State& state)
{
    SelectedOutlets fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.project.ShowObjectProperties(&fixture.project, PROPKIND_MULTIPLE_SELECTION, &fixture.window,
                                             TREE_INSTALLATION);
        benchmark::DoNotOptimize(fixture.window.list.GetPropertyCount());
    }
}
BENCHMARK(BM_ShowSelectionProperties)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
