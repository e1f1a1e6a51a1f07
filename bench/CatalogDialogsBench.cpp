#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "catalog/CatalogDialogs.h"
#include "catalog/PartsCatalog.h"
#include "model/Equipment.h"
#include "platform/Text.h"
#include "support/GeneratedCatalog.h"

namespace {

// The generated 20,000-part catalog with the filter rows a user starts with.
void LoadGeneratedCatalog()
{
    ClearPartsCatalog();
    AddGeneratedCatalog();
    FilterPropertyNames = {"Description", "Partnumber", "DeviceType", "Manufacturer", "NumberOfPoles", "RatedCurrent"};
}

// The baseline: one bare pass over the catalog's records, reading each one's description.
void BM_CatalogBarePass(benchmark::State& state)
{
    LoadGeneratedCatalog();
    for (auto _ : state) {
        std::size_t length = 0;
        for (const auto& [partnumber, record] : PartsCatalogMap)
            length += record->GetProperty("Description").size();
        benchmark::DoNotOptimize(length);
    }
    ClearPartsCatalog();
}
BENCHMARK(BM_CatalogBarePass)->Unit(benchmark::kMillisecond);

// One refill of the parts database list after the user typed two words: the three passes over
// the catalog and the filter rows with their choices.
void BM_DatabaseListRefill(benchmark::State& state)
{
    LoadGeneratedCatalog();
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    query.filters = {{"Description", "magnetotermico c16"}, {"Manufacturer", "Corvel"}};
    for (auto _ : state) {
        const PartsDatabaseFill fill = FillPartList(query);
        benchmark::DoNotOptimize(fill.rows.data());
        benchmark::DoNotOptimize(BuildFilterRows(query));
    }
    ClearPartsCatalog();
}
BENCHMARK(BM_DatabaseListRefill)->Unit(benchmark::kMillisecond);

}  // namespace
