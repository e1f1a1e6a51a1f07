/*
 * Times one print-all of the bundled example project over three output paths: drawn straight to an
 * image, drawn straight to a PDF, and recorded as pages that are then played to a PDF. Each
 * benchmark opens its own ExampleDocument before its timed loop and returns early when the project
 * did not open. They share the PrintAll helper and one sheet size in pixels, so their times can be
 * compared. The document replaces process-wide settings and folders while it lives, so two must
 * not overlap.
 */
#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "catalog/LibraryArchives.h"
#include "drawing/DataMetaFile.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/ModelClasses.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/CairoHandles.h"
#include "platform/MemorySettingsStore.h"
#include "platform/PageRecordingDC.h"
#include "platform/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// An A4 landscape sheet at a printer's resolution.
constexpr double kSheetWidthMm = 297;
constexpr double kSheetHeightMm = 210;
constexpr int kPixelsPerInch = 150;
const CSize kSheet(static_cast<std::int32_t>(std::lround(kSheetWidthMm / 25.4 * kPixelsPerInch)),
                   static_cast<std::int32_t>(std::lround(kSheetHeightMm / 25.4 * kPixelsPerInch)));

// The process ID keeps simultaneous runs apart, while repeated calls within one run give the same
// path.
fs::path BenchFolder() { return fs::temp_directory_path() / ("plantora-print-bench-" + std::to_string(getpid())); }

// The bundled example project opened by the document over the bundled folder, as the program
// starts on it.
class ExampleDocument {
public:
    // The folder made first also holds the PDF files the benchmarks write. The old store and
    // folders are kept before they are replaced, and the shared data is loaded after the
    // replacement and before the document opens.
    ExampleDocument()
    {
        fs::create_directories(BenchFolder() / "user");
        setenv("PLANTORA_USER_HOME", (BenchFolder() / "user").c_str(), 1);
        RegisterModelClasses();
        m_previousStore = SetSettingsStore(std::make_unique<MemorySettingsStore>());
        m_folder = ApplicationFolder;
        CVoProject::SetApplicationFolder(PLANTORA_DATA);
        m_metaFolder = CVoDataMetaFile::MetaFileFolder;
        CVoDataMetaFile::MetaFileFolder = std::string(PLANTORA_DATA) + "/Settings";
        LoadSharedData();
        m_pDocument = std::make_unique<CVoDoc>();
        opened = m_pDocument->OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop");
    }
    // Undoes the set-up from its end: the document goes while the shared data is still loaded,
    // then the old folders and store return. The bench folder is removed with the PDF files
    // written in it.
    ~ExampleDocument()
    {
        m_pDocument.reset();
        ClearSharedData();
        CVoDataMetaFile::MetaFileFolder = m_metaFolder;
        ApplicationFolder = m_folder;
        SetSettingsStore(std::move(m_previousStore));
        fs::remove_all(BenchFolder());
    }
    ExampleDocument(const ExampleDocument&) = delete;
    ExampleDocument& operator=(const ExampleDocument&) = delete;

    CVoProject& Project() { return m_pDocument->m_project; }
    // Whether the project opened; a benchmark without it is skipped, with the reason.
    bool OpenedFor(benchmark::State& state) const
    {
        if (!opened)
            state.SkipWithError("the example project did not open");
        return opened;
    }
    bool opened = false;

private:
    std::unique_ptr<ISettingsStore> m_previousStore;
    std::string m_folder;
    std::string m_metaFolder;
    std::unique_ptr<CVoDoc> m_pDocument;
};

void PrintAll(CVoProject& project, CDeviceContext& dc) { project.PrintAll(dc, 0, 0, kSheet.cx, kSheet.cy, PRINT_ALL); }

// Baseline: the same print-all drawn into one image surface of the sheet, as for the printer.
void BM_PrintAllToImage(benchmark::State& state)
{
    ExampleDocument example;
    if (!example.OpenedFor(state))
        return;
    const CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheet.cx, kSheet.cy));
    const CairoPtr cr(cairo_create(surface));
    for (auto _ : state) {
        // The surface is reused, so white paint covers what the previous iteration left.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        CCairoDC dc(cr, kSheet, kPixelsPerInch, kPixelsPerInch, true);
        PrintAll(example.Project(), dc);
        // Completes drawing that cairo may still hold back, so that it counts in this iteration.
        cairo_surface_flush(surface);
    }
}
BENCHMARK(BM_PrintAllToImage)->Unit(benchmark::kMillisecond);

// Print-all into a multi-page PDF file.
void BM_PrintAllToPdf(benchmark::State& state)
{
    ExampleDocument example;
    if (!example.OpenedFor(state))
        return;
    const std::string path = (BenchFolder() / "print-all.pdf").string();
    for (auto _ : state) {
        auto pdf = CCairoDC::CreatePdf(path, kSheetWidthMm, kSheetHeightMm, kPixelsPerInch);
        PrintAll(example.Project(), *pdf);
        pdf->Finish();
    }
}
BENCHMARK(BM_PrintAllToPdf)->Unit(benchmark::kMillisecond);

// What the print commands do: the pages recorded, then played onto a printer's PDF context.
void BM_PrintAllRecordedThenPlayedToPdf(benchmark::State& state)
{
    ExampleDocument example;
    if (!example.OpenedFor(state))
        return;
    const std::string path = (BenchFolder() / "print-all-played.pdf").string();
    // PDF surfaces are measured in points, 72 to an inch: about 841.9 by 595.3 for this sheet.
    const double width = kSheetWidthMm / 25.4 * 72;
    const double height = kSheetHeightMm / 25.4 * 72;
    for (auto _ : state) {
        CPageRecordingDC pages(kSheet, kPixelsPerInch);
        PrintAll(example.Project(), pages);
        const CairoSurfacePtr surface(cairo_pdf_surface_create(path.c_str(), width, height));
        const CairoPtr cr(cairo_create(surface));
        for (int page = 0; page < pages.GetPageCount(); ++page) {
            // The casts drop the fractions, so the pages are played into a rectangle of 841 by 595
            // points.
            pages.PlayPage(page, cr, CRect(0, 0, static_cast<int>(width), static_cast<int>(height)));
            // Ends the PDF page; without it the next page would be drawn over this one.
            cairo_show_page(cr);
        }
        // Completes the file inside the loop, so that its writing is timed too.
        cairo_surface_finish(surface);
        state.counters["pages"] = pages.GetPageCount();
    }
}
BENCHMARK(BM_PrintAllRecordedThenPlayedToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
