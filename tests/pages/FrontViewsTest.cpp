/*
 * Draws the front views of cabinet devices and parts and checks what ends up in the returned
 * collection: filled colours, texts with their positions, pens, reference points and object
 * counts. The views come from part records or assemblies set up by the fixture, and each call
 * hands back a collection that the test owns. On line, a drawn view also stays in the global
 * SymbolMap under "Zoduv-" plus the part number, so a test that changes a record must draw off
 * line or drop that entry before it sees the change. The last two tests lay many views out on one
 * sheet and compare the rendered image with a golden one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "pages/PageSwitches.h"
#include "resources/StringTable.h"
#include "support/CabinetPanels.h"
#include "support/GoldenImage.h"
#include "support/RecordingPrompt.h"
#include "support/RenderSheet.h"
#include "support/ScopedOverride.h"

namespace {

constexpr int kMm = UnitsPerMm;

// The texts of the view with their reference points, in drawing order.
struct Placed {
    std::string value;
    CPoint at;
    bool operator==(const Placed&) const = default;
};

// Order and position are part of the result, so comparing two of these lists also checks the
// sequence in which the view was drawn.
std::vector<Placed> Texts(const CVoDataCollection& view)
{
    std::vector<Placed> texts;
    for (const auto& data : view.GetData())
        if (data->GetObjectType() == OBJECT_TEXT) {
            // The object type has just been checked, which is what makes the static downcast
            // valid.
            const auto& text = static_cast<const CVoDataText&>(*data);
            texts.push_back({text.GetValue(), text.GetReference()});
        }
    return texts;
}

// The brush colours of the filled rectangles of the view.
std::vector<COLORREF> FilledColours(const CVoDataCollection& view)
{
    std::vector<COLORREF> colours;
    for (const auto& data : view.GetData())
        if (data->GetObjectType() == OBJECT_POLYGON && data->IsFilled())
            colours.push_back(data->GetBrushColor());
    return colours;
}

bool Has(const std::vector<COLORREF>& colours, COLORREF colour)
{
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

class FrontViewsTest : public CabinetPanelTest {
protected:
    // SymbolMap is global and outlives the fixture, so the symbol that one test registers is taken
    // out here even when that test fails half-way.
    ~FrontViewsTest() override { SymbolMap.erase("plate-symbol"); }

    // Draws from the part record alone: the null assembly means that no properties of a placed
    // device take part.
    std::unique_ptr<CVoDataCollection> View(const std::string& strPartnumber, const PageSwitches& switches = {})
    {
        return panel.DrawDeviceFrontView(nullptr, strPartnumber, switches);
    }
};

TEST_F(FrontViewsTest, TheStripeTakesTheMakersColourIgnoringCaseAndGreyForAnyOther)
{
    struct Case {
        const char* maker;
        COLORREF colour;
    };
    for (const Case& c :
         {Case{"sandor", RGB(255, 128, 32)}, Case{"CORVEL", RGB(255, 128, 32)}, Case{"Mirelli", RGB(64, 128, 64)},
          Case{"kv", RGB(33, 68, 130)}, Case{"Ostra", RGB(239, 24, 24)}, Case{"Nobody", RGB(128, 128, 128)}}) {
        AddPart("CB", {{"DeviceType", "CircuitBreaker"},
                       {"Manufacturer", c.maker},
                       {"NumberOfPoles", "2P"},
                       {"Width", "35"},
                       {"Height", "85"},
                       {"InnerHeight", "45"},
                       {"InnerOffsetY", "42.5"}});
        // All six makers reuse the part number "CB". On line the first view would be cached as
        // "Zoduv-CB" and the later makers would be shown in its colour; off line each round is
        // drawn from the record just added.
        ScopedOverride<bool> offline(OfflineMode, true);
        const auto view = View("CB");
        ASSERT_TRUE(view);
        EXPECT_TRUE(Has(FilledColours(*view), c.colour)) << c.maker;
    }
}

TEST_F(FrontViewsTest, ConnectionNumbersAreConsumedAcrossThePolesUpperThenLower)
{
    AddPart("CB", {{"DeviceType", "CircuitBreaker"},
                   {"Manufacturer", "Corvel"},
                   {"NumberOfPoles", "2P"},
                   {"Width", "40"},
                   {"Height", "85"},
                   {"InnerHeight", "45"},
                   {"InnerOffsetY", "42.5"},
                   {"ConnectionNumbers", "1;2;3;4"}});
    const auto four = View("CB");
    // The 40 mm width gives two poles a pitch of 20 mm, hence x 6 and 26. Numbers go pole by pole,
    // upper before lower: "1" and "2" to the first pole, "3" and "4" to the second. The heights 71
    // and 14 mm add up to the device's 85 mm.
    const std::vector<Placed> expected{{"Corvel", CPoint(kMm, 63 * kMm)},
                                       {"1", CPoint(6 * kMm, 71 * kMm)},
                                       {"2", CPoint(6 * kMm, 14 * kMm)},
                                       {"3", CPoint(26 * kMm, 71 * kMm)},
                                       {"4", CPoint(26 * kMm, 14 * kMm)}};
    EXPECT_EQ(Texts(*four), expected);

    parts["CB"]->SetProperty("ConnectionNumbers", "1;2");
    // Changing the record does not touch the cached view, so the entry is erased to have the next
    // call draw again.
    SymbolMap.erase("Zoduv-CB");
    const auto two = View("CB");
    // The first pole uses up both numbers and the second stays without any; the list neither
    // starts again nor leaves empty texts.
    EXPECT_EQ(Texts(*two), (std::vector<Placed>{expected[0], expected[1], expected[2]}));
}

TEST_F(FrontViewsTest, AnAuxiliaryContactHasOnePoleAndNoMakersName)
{
    AddPart("AUX", {{"DeviceType", "AuxiliaryContact"},
                    {"Manufacturer", "Corvel"},
                    {"NumberOfPoles", "4P"},
                    {"Width", "9"},
                    {"Height", "85"},
                    {"InnerHeight", "45"},
                    {"InnerOffsetY", "42.5"},
                    {"ConnectionNumbers", "11;12;13;14"}});
    const auto view = View("AUX");
    // Although the record says 4P, only the first two numbers are used, as for a single pole, and
    // the first text is a number where a breaker has its maker's name.
    EXPECT_EQ(Texts(*view), (std::vector<Placed>{{"11", CPoint(500, 71 * kMm)}, {"12", CPoint(500, 14 * kMm)}}));
}

TEST_F(FrontViewsTest, AFrontPlateWithACapitalDwgImageIsAWhitePlateUnderItsSymbol)
{
    // Blue with a 350 pen, so that the symbol can be told from the white plate and the change of
    // its pen width to 50 in the view is visible.
    auto symbol = std::make_unique<CVoDataCollection>();
    symbol->AddData(CVoDataPolygon::CreateRectangle(10 * kMm, 40 * kMm, 50 * kMm, 20 * kMm, false, RGB(0, 0, 255),
                                                    RGB(0, 0, 255), 350));
    SymbolMap["plate-symbol"] = std::move(symbol);
    // The image name differs from the key "plate-symbol" in case and carries an extension; the
    // symbol is found only if the name is lower-cased and ".DWG" is dropped.
    const std::uint16_t plate = Assembly("MR-PM-D150", {}, {{"Image", "Plate-Symbol.DWG"}, {"InnerOffsetY", "75"}});
    const auto view = panel.DrawDeviceFrontView(assemblies[plate].get(), "MR-PM-D150", {});
    ASSERT_TRUE(view);
    const auto& data = view->GetData();
    // At least one plate object must lie under the symbol; with the symbol alone the loop below
    // would check nothing.
    ASSERT_GE(data.size(), 2u);
    // The symbol comes last in the collection and so is drawn over the plate.
    EXPECT_EQ(data.back()->GetPenColor(), RGB(0, 0, 255));
    EXPECT_EQ(data.back()->GetPenWidth(), 50);
    for (std::size_t i = 0; i + 1 < data.size(); ++i)
        EXPECT_EQ(data[i]->GetPenColor(), RGB(255, 255, 255)) << i;
    // The height of the reference point is the assembly's InnerOffsetY of 75 mm.
    EXPECT_EQ(view->GetReferencePoint(), CPoint(210 * kMm, 75 * kMm));
    EXPECT_TRUE(SymbolMap.contains("Zoduv-MR-PM-D150"));
}

TEST_F(FrontViewsTest, OffLineTheSamePartDrawnTwiceGivesTwoBoxesAndNothingCached)
{
    ScopedOverride<bool> offline(OfflineMode, true);
    const auto first = View("CV-M1PNC16");
    const auto second = View("CV-M1PNC16");
    ASSERT_TRUE(first && second);
    // Both views are still held here, so different addresses mean different objects and not memory
    // used again.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetCount(), second->GetCount());
    EXPECT_FALSE(SymbolMap.contains("Zoduv-CV-M1PNC16"));
}

TEST_F(FrontViewsTest, OnLineAViewIsCachedAndRebuildingTheAssemblysSymbolsForgetsIt)
{
    const auto first = View("CV-M1PNC16");
    ASSERT_TRUE(SymbolMap.contains("Zoduv-CV-M1PNC16"));
    // The new maker must not show yet: the next view still has the orange stripe, which proves
    // that it came from the cache.
    parts["CV-M1PNC16"]->SetProperty("Manufacturer", "Ostra");
    EXPECT_TRUE(Has(FilledColours(*View("CV-M1PNC16")), RGB(255, 128, 32)));

    // A separate assembly that shares nothing but the main part number is enough, because the
    // cached view is found by part number and not by assembly.
    CVoAssembly assembly;
    assembly.SetMainPartnumber("CV-M1PNC16");
    assembly.BuildSymbols();
    EXPECT_TRUE(Has(FilledColours(*View("CV-M1PNC16")), RGB(239, 24, 24)));
}

// A duct shows its opening only where neither doors nor plates are drawn; a view cached by part
// number alone would carry the opening of the structure page onto the plate pages.
TEST_F(FrontViewsTest, ADuctCachedWithItsOpeningIsNotReusedWherePlatesAreDrawn)
{
    const std::size_t open = View("MR-VM")->GetCount();
    const std::size_t closed = View("MR-VM", {.frontPlates = true})->GetCount();
    EXPECT_LT(closed, open);
    // Checks the other direction too: drawing the closed duct must not leave a view behind that
    // the structure page would then pick up.
    EXPECT_EQ(View("MR-VM")->GetCount(), open);
}

TEST_F(FrontViewsTest, AbsurdPoleAndCutOutCountsGiveABoundedView)
{
    // Two billion still fits a 32-bit int (at most 2147483647), so the number can be read without
    // overflow and it is the drawing that has to limit the count.
    AddPart("MANY", {{"DeviceType", "CircuitBreaker"},
                     {"NumberOfPoles", "2000000000P"},
                     {"Width", "35"},
                     {"Height", "85"},
                     {"InnerHeight", "45"},
                     {"InnerOffsetY", "42.5"}});
    EXPECT_LE(View("MANY")->GetCount(), 400u);
    const std::uint16_t plate = Assembly("MR-PM-D150", {}, {{"NumberOfCutOuts", "2000000000"}});
    EXPECT_LE(panel.DrawDeviceFrontView(assemblies[plate].get(), "MR-PM-D150", {})->GetCount(), 200u);
}

TEST_F(FrontViewsTest, APartWithoutRecordHasNoViewAndIsToldAtOnceOutsideARebuild)
{
    // Set up before the view is asked for, so that it receives the message.
    RecordingPrompt prompts;
    EXPECT_EQ(View("NO-SUCH-PART"), nullptr);
    // Comparing the whole list also proves that the message is given exactly once.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_PART_RECORDS_MISSING)}));
}

// A null assembly has the view drawn from the part record alone; the cabinet and the plate pass
// their assembly so that its own properties count.
struct Entry {
    const char* partnumber;
    const CVoAssembly* assembly;
};

// The views side by side in rows from the upper-left corner of a white sheet, each named below.
void LayOut(const CVoPanel& panel, CVoPaper& sheet, std::initializer_list<Entry> entries, int nWidth, int nHeight)
{
    // Spacing follows the sheet: 10 mm on the 500 mm device sheet, 38 mm on the 1900 mm one. The
    // coordinate y is the upper edge of the current row.
    const int gap = nWidth / 50;
    int x = gap;
    int y = nHeight - gap;
    int rowHeight = 0;
    for (const Entry& entry : entries) {
        auto view = panel.DrawDeviceFrontView(entry.assembly, entry.partnumber, {});
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void.
        ASSERT_TRUE(view) << entry.partnumber;
        const CRect box = view->GetBoundingRect();
        const int width = box.right - box.left;
        // Top and bottom may come in either order, so the height is taken from the larger minus
        // the smaller.
        const int height = std::max(box.top, box.bottom) - std::min(box.top, box.bottom);
        if (x + width > nWidth - gap) {
            x = gap;
            // The row is as deep as its highest view; the two extra gaps make room for the names
            // below it and for space before the next row.
            y -= rowHeight + 2 * gap;
            rowHeight = 0;
        }
        // Moves the left edge to x and the upper edge to y. With y at 250 mm and a view from 0 to
        // 85 mm the shift is 165 mm, giving 165 to 250 mm.
        view->Offset(x - box.left, y - height - std::min(box.top, box.bottom));
        // Added after the box was measured, so the name counts neither for the column width nor
        // for the row height.
        view->AddData(
            CVoDataText::CreateText(entry.partnumber, x, y - height - gap / 2, gap / 3, HALIGN_LEFT, VALIGN_MIDDLE));
        // The sheet owns the view from here on; the steps below use only the sizes copied before.
        sheet.AddObject(std::move(view));
        x += width + gap;
        rowHeight = std::max(rowHeight, height);
    }
    sheet.SetPageSize(nWidth, nHeight);
}

// One device of each kind as the cabinet drawings show it, each named below its view: breakers,
// residual current devices, switch disconnector, fuses, contactor, auxiliary contact, switch,
// generic part, terminals, a lamp in the door and a busbar support.
TEST_F(FrontViewsTest, OneFrontViewOfEachDeviceKindMatchesTheGolden)
{
    AddPart("AUX-1", {{"DeviceType", "AuxiliaryContact"},
                      {"Manufacturer", "Corvel"},
                      {"NumberOfPoles", "1"},
                      {"Width", "9"},
                      {"Height", "85"},
                      {"InnerHeight", "45"},
                      {"InnerOffsetY", "42.5"},
                      {"ConnectionNumbers", "13;14"}});
    AddPart("FS-3", {{"DeviceType", "FuseSwitch"},
                     {"Manufacturer", "KV"},
                     {"NumberOfPoles", "3P"},
                     {"Width", "52.5"},
                     {"Height", "85"},
                     {"InnerHeight", "45"},
                     {"InnerOffsetY", "42.5"},
                     {"ConnectionNumbers", "1;2;3;4;5;6"}});
    AddPart("SW-1", {{"DeviceType", "Switch"},
                     {"Manufacturer", "Ostra"},
                     {"NumberOfPoles", "1"},
                     {"Width", "17.5"},
                     {"Height", "85"},
                     {"InnerHeight", "45"},
                     {"InnerOffsetY", "42.5"}});
    // Has neither maker nor pole count, so this entry shows how a view looks without them.
    AddPart("GEN", {{"DeviceType", "BlackBox"},
                    {"GenericPart", "On"},
                    {"Width", "35"},
                    {"Height", "85"},
                    {"InnerHeight", "45"},
                    {"InnerOffsetY", "42.5"}});
    AddPart("LAMP", {{"DeviceType", "LampInDoor"}, {"NumberOfPoles", "1"}, {"Width", "30"}, {"Height", "30"}});
    CVoPaper sheet;
    LayOut(panel, sheet,
           {{"CV-M1PNC16", nullptr},
            {"MR-M3PC32", nullptr},
            {"MR-R4P40030A", nullptr},
            {"CV-D1NC16030A", nullptr},
            {"SD-S3P063", nullptr},
            {"KV-F1038-16", nullptr},
            {"KV-H1038-1PN", nullptr},
            {"FS-3", nullptr},
            {"OS-C25-2NA", nullptr},
            {"AUX-1", nullptr},
            {"SW-1", nullptr},
            {"GEN", nullptr},
            {"KV-TP4", nullptr},
            {"KV-TPE4", nullptr},
            {"LAMP", nullptr},
            {"MR-BS", nullptr}},
           500 * kMm, 260 * kMm);
    // 2000 by 1040 pixels for 500 by 260 mm is 4 pixels per millimetre in both directions, so the
    // image is not distorted.
    ExpectMatchesGolden(render_sheet::RenderImage(sheet, 2000, 1040), "cabinet-front-views-devices", "model");
}

// The cabinet parts: a cabinet with its inner area, a plate with its opening, an internal and an
// external duct, a rail and a door.
TEST_F(FrontViewsTest, OneFrontViewOfEachCabinetPartMatchesTheGolden)
{
    const std::uint16_t plate = DinPlate();
    const std::uint16_t cabinet = MediumCabinet();
    CVoPaper sheet;
    LayOut(panel, sheet,
           {{"MR-QM", assemblies[cabinet].get()},
            {"MR-AM", nullptr},
            {"MR-VM", nullptr},
            {"MR-EM", nullptr},
            {"MR-PM-D150", assemblies[plate].get()},
            {"MR-GM", nullptr}},
           1900 * kMm, 1300 * kMm);
    // These parts are far larger, so the sheet is rendered at one pixel per millimetre.
    ExpectMatchesGolden(render_sheet::RenderImage(sheet, 1900, 1300), "cabinet-front-views-cabinet-parts", "model");
}

}  // namespace
