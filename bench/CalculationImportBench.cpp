#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/BenchAssemblies.h"
#include "model/Project.h"
#include "output/CalculationImport.h"
#include "platform/Xml.h"

namespace {

constexpr std::uint16_t kPanelAssembly = 1;

// A calculation of n top-level equipments without properties: each gets a part number of its own
// ("#1", "#2" ...), so a record, an assembly and a component of its own.
std::string BareEquipments(int nEquipments)
{
    std::string text = "<Project><Equipment>";
    for (int i = 0; i < nEquipments; ++i)
        text += "<Node><Properties/></Node>";
    return text + "</Equipment></Project>";
}

// The import of the loaded file into a project holding only the generic panel; the project is
// made outside the timing.
void BM_CalculationImport(benchmark::State& state)
{
    const std::string text = BareEquipments(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<CVoProject>();
        project->AddInstallationPage();
        AddBenchAssembly(*project, kPanelAssembly, "Panel", {{"GenericPart", "On"}});
        CVoAstrelCalculationParser parser;
        if (!parser.LoadText(text, "bench.xml"))
            state.SkipWithError("the calculation was not read");
        state.ResumeTiming();
        if (!parser.Import(*project))
            state.SkipWithError("the calculation was not imported");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CalculationImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The bare XML parse of the same file: the work that grows with it in any case.
void BM_CalculationImportParse(benchmark::State& state)
{
    const std::string text = BareEquipments(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XmlDocument document;
        benchmark::DoNotOptimize(document.LoadString(text).ok);
    }
}
BENCHMARK(BM_CalculationImportParse)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
