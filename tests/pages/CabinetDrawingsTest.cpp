/*
 * Tests what RebuildCabinetDrawings makes of a cabinet tree. A typical test builds nodes on the
 * fixture's panel with Add, AddPlate or Mount, rebuilds, and then reads the six pages by index: 0
 * structure, 1 assemblies, 2 cabling, 3 front plates, 4 doors, 5 wiring model. Changes to the
 * tree, parts or properties have to come before the rebuild, because the pages are made anew by
 * it, and Resolve() has to come after it where texts built from formulas are read or rendered. The
 * helpers at the top search a page by component, by index or by text. The last two tests compare
 * whole rendered pages with golden images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "resources/StringTable.h"
#include "support/CabinetPanels.h"
#include "support/GoldenImage.h"
#include "support/RecordingPrompt.h"
#include "support/RenderSheet.h"
#include "support/ScopedOverride.h"

namespace {

// Page coordinates are integers in these units, 1000 to the millimetre, so 42.5 mm is 42500.
constexpr int kMm = UnitsPerMm;

// Gives the component IDs of the symbol instances that carry one index. The index stands for the
// kind of thing drawn: 0 is a cabinet, 1 a busbar, 2 a plate, 3 a device and 4 a device in a door.
std::vector<int> ComponentsOnPage(const CVoPaper& page, int nIndex)
{
    std::vector<int> ids;
    for (const auto& object : page.GetObjects())
        if (object->GetDataID() == DATAID_SYMBOL_INSTANCE && object->GetIndex() == nIndex)
            ids.push_back(object->GetComponentID());
    return ids;
}

// Page y grows upwards, so a bounding rectangle may come with top greater than bottom. After this
// call top is the smaller y, which is the lower edge on the sheet, and bottom is the upper edge;
// the distance from a cabinet's upper edge is therefore measured between the bottoms. Width() and
// Height() are then never negative.
CRect Normalise(const CRect& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

// Tells presence, not visibility: an instance that is on the page but switched invisible still
// counts as shown. Tests that care about the difference ask IsVisible() as well.
bool Shows(const CVoPaper& page, int nComponentID) { return page.FindSymbolInstance(nComponentID) != nullptr; }

// The values of the page's own texts: the dimension figures.
std::vector<std::string> DimensionTexts(const CVoPaper& page)
{
    std::vector<std::string> texts;
    for (const auto& data : page.GetData())
        if (data->GetObjectType() == OBJECT_TEXT)
            texts.push_back(static_cast<const CVoDataText&>(*data).GetValue());
    return texts;
}

// Every text of the page's objects, formulas resolved.
std::vector<std::string> ObjectTexts(const CVoPaper& page)
{
    // Reads the values as they stand and resolves nothing itself, so a test looking for a computed
    // text calls Resolve() between the rebuild and this call. It looks one level down, at the data
    // of the page's objects, and leaves out the page's own texts, which DimensionTexts reads.
    std::vector<std::string> texts;
    for (const auto& object : page.GetObjects())
        for (const auto& data : object->GetData())
            if (data->GetObjectType() == OBJECT_TEXT)
                texts.push_back(static_cast<const CVoDataText&>(*data).GetValue());
    return texts;
}

// Compares whole strings: "6A" is not found in a list that holds only "16A", and surrounding
// spaces count.
bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Adds nothing to the shared fixture. It is a type of its own so that these tests start without
// the bundled front drawings, which the golden fixture loads in its constructor.
class CabinetDrawingsTest : public CabinetPanelTest {};

// The pages for the user are named after the panel and framed; the wiring model, which only the
// power-loss calculation reads, is neither.
TEST_F(CabinetDrawingsTest, AnEmptyCabinetTreeGivesFiveNamedPagesWithTitleBlocksAndABareWiringModel)
{
    panel.SetProperty("PanelName", "QG");
    panel.RebuildCabinetDrawings();
    // Fatal on a wrong count, because the loop below indexes all six pages.
    ASSERT_EQ(panel.GetCabinetPages().size(), 6u);
    const char* descriptions[] = {"Quadro Struttura",        "Quadro Assemblaggi", "Quadro Cablaggio del circuito",
                                  "Quadro Piastre frontali", "Quadro Porte",       ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Page(i).GetProperty("PageDescriptionID"), descriptions[i]) << i;
        EXPECT_EQ(Page(i).GetProperty("PageLabelID"), i < 5 ? "QG" : "") << i;
        // Index 0 belongs to cabinets, and the tree has none.
        EXPECT_TRUE(ComponentsOnPage(Page(i), 0).empty());
        // The comparison with i < 5 checks both sides at once: a title block must be present on
        // pages 0 to 4 and absent from page 5.
        EXPECT_EQ(std::any_of(Page(i).GetObjects().begin(), Page(i).GetObjects().end(),
                              [](const auto& object) { return object->GetDataID() == DATAID_TITLE_BLOCK; }),
                  i < 5)
            << i;
    }
}

// An empty wiring model would have no size, and a view of it no window extent.
TEST_F(CabinetDrawingsTest, AnEmptyWiringModelPageStillHasAnAreaToShow)
{
    panel.RebuildCabinetDrawings();
    EXPECT_GT(Page(5).GetPageSize().cx, 0);
    EXPECT_GT(Page(5).GetPageSize().cy, 0);
}

TEST_F(CabinetDrawingsTest, ARebuildReplacesThePagesOfTheRebuildBefore)
{
    BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    // The count is copied before the second rebuild, which replaces the page it came from. Objects
    // added to the old ones instead would show up as a larger number afterwards.
    const std::size_t objects = Page(1).GetObjectCount();
    panel.RebuildCabinetDrawings();
    EXPECT_EQ(panel.GetCabinetPages().size(), 6u);
    EXPECT_EQ(Page(1).GetObjectCount(), objects);
}

TEST_F(CabinetDrawingsTest, EachPageShowsWhatItsSwitchesAskFor)
{
    CVoNode& cabinet = BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    // In the residential panel the cabinet's children 0 to 2 are plates and child 3 is the busbar.
    // Devices sit one level deeper, under the plate's own first child, hence the three GetChild
    // steps.
    const int plate = cabinet.GetChild(0)->GetID();
    const int device = cabinet.GetChild(0)->GetChild(0)->GetChild(0)->GetID();
    const int busbar = cabinet.GetChild(3)->GetID();
    // Expected state of one page. plateVisible means something only where plate is true, since
    // there is no instance to ask otherwise.
    struct Row {
        int page;
        bool plate;
        bool plateVisible;
        bool device;
        bool busbar;
    };
    // Pages 1 and 2 hold their plates as invisible instances, while pages 3 and 5 draw them. Page
    // 0 shows the busbar without plates or devices, and on page 4 the closed door leaves only the
    // cabinet.
    for (const Row& row :
         {Row{0, false, false, false, true}, Row{1, true, false, true, true}, Row{2, true, false, true, true},
          Row{3, true, true, true, true}, Row{4, false, false, false, false}, Row{5, true, true, true, true}}) {
        const CVoPaper& page = Page(row.page);
        EXPECT_TRUE(Shows(page, cabinet.GetID())) << row.page;
        EXPECT_EQ(Shows(page, plate), row.plate) << row.page;
        // FindSymbolInstance gives null for a component that is not on the page, so visibility is
        // asked only where a plate is expected.
        if (row.plate) {
            EXPECT_EQ(page.FindSymbolInstance(plate)->IsVisible(), row.plateVisible) << row.page;
        }
        EXPECT_EQ(Shows(page, device), row.device) << row.page;
        EXPECT_EQ(Shows(page, busbar), row.busbar) << row.page;
    }
}

// Devices lie within the area of their plate, and plates within that of the cabinet, so a point on
// a device meets all three. The rising index, 0 for the cabinet, 1 busbar, 2 plate, 3 device,
// ranks them.
TEST_F(CabinetDrawingsTest, PageObjectsAreIndexedSoThatDevicesAreHitBeforeTheirPlateAndCabinet)
{
    CVoNode& cabinet = BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    const CVoPaper& page = Page(3);
    EXPECT_EQ(page.FindSymbolInstance(cabinet.GetID())->GetIndex(), 0);
    EXPECT_EQ(page.FindSymbolInstance(cabinet.GetChild(3)->GetID())->GetIndex(), 1);
    EXPECT_EQ(page.FindSymbolInstance(cabinet.GetChild(0)->GetID())->GetIndex(), 2);
    EXPECT_EQ(page.FindSymbolInstance(cabinet.GetChild(0)->GetChild(0)->GetChild(0)->GetID())->GetIndex(), 3);
}

// Page 0 takes its names switch from the table, not from the pages drawn before it.
TEST_F(CabinetDrawingsTest, TheStructurePageShowsNoDeviceNamesWhateverTheSwitchWasBefore)
{
    BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    // The second rebuild is the point of the test. In the first one page 0 is drawn before any
    // other page; in the second one pages with device names have been drawn already, and a switch
    // left over from them would put "=A1" on page 0.
    panel.RebuildCabinetDrawings();
    Resolve();
    EXPECT_FALSE(Contains(ObjectTexts(Page(0)), "=A1"));
    EXPECT_TRUE(Contains(ObjectTexts(Page(1)), "=A1"));
}

TEST_F(CabinetDrawingsTest, OutputLabelsNameTheCircuitUnderItsBreakerOnTheAssemblyCablingAndPlatePages)
{
    BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    Resolve();
    for (int i : {1, 2, 3}) {
        const std::vector<std::string> texts = ObjectTexts(Page(i));
        EXPECT_TRUE(Contains(texts, "W3")) << i;
        EXPECT_TRUE(Contains(texts, "Camera 1")) << i;
        EXPECT_TRUE(Contains(texts, "16A")) << i;
    }
    // The same label must be missing from the structure, doors and wiring model pages.
    for (int i : {0, 4, 5})
        EXPECT_FALSE(Contains(ObjectTexts(Page(i)), "Camera 1")) << i;
}

// A circuit that leaves the panel through a terminal is labelled at the terminal, with the rating
// of the breaker that protects it rather than the terminal's own.
TEST_F(CabinetDrawingsTest, AnOutputLabelBelowATerminalShowsTheRatingOfItsBreaker)
{
    CVoNode& cabinet = Add(Cabinet(), MediumCabinet());
    CVoNode& plate = AddPlate(cabinet, DinPlate());
    CVoNode& breaker = Mount(plate, Circuit(), Assembly("CV-M1PNC10"), {{"RatedCurrent", "10"}});
    // The breaker stands here where the breaker itself was given Circuit(), so the terminal is fed
    // by it. The ratings differ, 10 and 32, so that the text found on the page tells which of the
    // two was used.
    CVoNode& terminal = Mount(plate, breaker, Assembly("KV-TP4"), {{"DeviceName", "X1"}, {"RatedCurrent", "32"}});
    Feed(terminal, "Luce cucina", "Cucina");
    panel.RebuildCabinetDrawings();
    Resolve();
    const std::vector<std::string> texts = ObjectTexts(Page(1));
    EXPECT_TRUE(Contains(texts, "10A"));
    // Without this check a label showing the terminal's own rating beside the breaker's would go
    // unnoticed.
    EXPECT_FALSE(Contains(texts, "32A"));
    EXPECT_TRUE(Contains(texts, "Luce cucina"));
}

// Devices and the labels hanging below them are drawn over every plate of their cabinet, so the
// front-plates page shows which circuit each breaker feeds.
TEST_F(CabinetDrawingsTest, OnTheFrontPlatesPageEveryDeviceIsDrawnOverEveryPlate)
{
    CVoNode& cabinet = BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    const auto& objects = Page(3).GetObjects();
    // Objects are drawn in list order, so a later position lies on top. The loop finds the last
    // position of a plate and the first of a device; with plates at 3 and 5 and devices at 7 and 9
    // the test compares 5 with 7.
    std::size_t lastPlate = 0;
    std::size_t firstDevice = objects.size();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The index is read as a kind only on symbol instances, so other objects are passed over.
        if (objects[i]->GetDataID() != DATAID_SYMBOL_INSTANCE)
            continue;
        if (objects[i]->GetIndex() == 2)
            lastPlate = i;
        else if (objects[i]->GetIndex() == 3)
            firstDevice = std::min(firstDevice, i);
    }
    EXPECT_LT(lastPlate, firstDevice);
    // Child 2 is the third plate; it has to be on the page for the order to cover the whole
    // cabinet.
    EXPECT_TRUE(Shows(Page(3), cabinet.GetChild(2)->GetID()));
}

TEST_F(CabinetDrawingsTest, CablingLinksJoinEachFeederToWhatItFeedsOnTheCablingPageOnly)
{
    BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    // A link has no component of its own, so it is recognised by the ID -1 together with exactly
    // three pieces of data. A change in how a link is composed has to be followed here.
    const auto links = [](const CVoPaper& page) {
        int count = 0;
        for (const auto& object : page.GetObjects())
            if (object->GetComponentID() == -1 && object->GetCount() == 3)
                ++count;
        return count;
    };
    // Main switch to two residual current devices, each to six breakers.
    EXPECT_EQ(links(Page(2)), 14);
    EXPECT_EQ(links(Page(1)), 0);
}

TEST_F(CabinetDrawingsTest, OneCabinetHasItsHeightAndWidthButNoOverallDimension)
{
    BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    // Comparing the whole list also proves that there is no third, overall figure. The order is
    // height before width, and the spaces around each figure are part of the text.
    EXPECT_EQ(DimensionTexts(Page(0)), (std::vector<std::string>{" 1000.00mm ", " 600.00mm "}));
}

TEST_F(CabinetDrawingsTest, TwoCabinetsGetAnOverallWidthBelowTheirOwnFromTheLeftEndOfTheContent)
{
    Add(Cabinet(), MediumCabinet());
    CVoNode& second = Add(Cabinet(), MediumCabinet());
    // The part attached on the right counts towards the overall width: two cabinets of 600 mm plus
    // 60 mm make the 1260 expected below.
    Add(second, Assembly("MR-EM", {}, {{"Position", "Right"}}));
    panel.RebuildCabinetDrawings();
    const std::vector<std::string> texts = DimensionTexts(Page(0));
    // Height and width for each of the two cabinets, plus the overall width, which comes last.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.back(), " 1260.00mm ");

    // The overall line is the last one drawn: 42.5 mm below the ticks of the cabinets' widths.
    const CVoPaper& page = Page(0);
    std::vector<const CVoDataLine*> lines;
    for (const auto& data : page.GetData())
        if (data->GetObjectType() == OBJECT_LINE)
            lines.push_back(static_cast<const CVoDataLine*>(data.get()));
    const CVoDataLine& overall = *lines[lines.size() - 3];
    const CVoDataLine& width = *lines[3];
    // Bounding rectangles reach a unit beyond the ticks.
    EXPECT_NEAR(overall.m_ptStart.y, width.m_ptStart.y - 7500 - 42500, 1);
    EXPECT_EQ(overall.m_ptEnd.x - overall.m_ptStart.x, 1260 * kMm);
}

TEST_F(CabinetDrawingsTest, ASecondFrontPlateHangsDirectlyBelowTheFirst)
{
    CVoNode& cabinet = BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    const CVoPaper& page = Page(3);
    const CRect first = page.FindSymbolInstance(cabinet.GetChild(0)->GetID())->GetBoundingRect();
    const CRect second = page.FindSymbolInstance(cabinet.GetChild(1)->GetID())->GetBoundingRect();
    // The lower edge of the first plate is the upper edge of the second, with no gap. min and max
    // are used because the rectangles are not normalised here.
    EXPECT_EQ(std::min(first.top, first.bottom), std::max(second.top, second.bottom));
    EXPECT_EQ(first.left, second.left);
}

TEST_F(CabinetDrawingsTest, RailsShowTheirCentreLineOnlyWhereNoDevicesAreDrawn)
{
    BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    // Rails are drawing objects rather than symbol instances, and the centre line shows as a text
    // inside them. Counting those texts therefore counts the rails that show it.
    const auto railTexts = [](const CVoPaper& page) {
        int count = 0;
        for (const auto& object : page.GetObjects())
            if (object->GetDataID() == DATAID_DRAWING)
                for (const auto& data : object->GetData())
                    count += data->GetObjectType() == OBJECT_TEXT ? 1 : 0;
        return count;
    };
    // One rail for each of the three plates of the residential panel.
    EXPECT_EQ(railTexts(Page(0)), 3);
    EXPECT_EQ(railTexts(Page(1)), 0);
}

TEST_F(CabinetDrawingsTest, DevicesOfAPlateThatHidesItsOpeningAppearOnNoPage)
{
    CVoNode& cabinet = Add(Cabinet(), MediumCabinet());
    const std::uint16_t hidden = DinPlate();
    // The switch is set on the plate's assembly, through the number DinPlate() returned, and
    // before the plate is added and drawn.
    assemblies[hidden]->SetProperty("FrontPlateShowOpening", "0");
    CVoNode& plate = AddPlate(cabinet, hidden);
    const int device = Add(*plate.GetChild(0), Assembly("CV-M1PNC16")).GetID();
    panel.RebuildCabinetDrawings();
    // The wiring model on page 5 is included: the device is left out there as well.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Shows(Page(i), device)) << i;
}

TEST_F(CabinetDrawingsTest, AdditivePartsWidenTheirDeviceUnlessItsOffsetsAreAbsolute)
{
    AddPart("AUX-R", {{"DeviceType", "AuxiliaryContact"}, {"NumberOfPoles", "1"}, {"Width", "9"}, {"Height", "85"}});
    AddPart("AUX-L", {{"DeviceType", "AuxiliaryContact"},
                      {"NumberOfPoles", "1"},
                      {"Width", "9"},
                      {"Height", "85"},
                      {"AdditiveOffsetDirection", "left"}});
    // One combination of additive part and offset mode, with the expected distance in millimetres
    // between the left edges of the device carrying the part and the device after it.
    struct Case {
        const char* additive;
        const char* mode;
        int nextMm;
    };
    // The breaker is 35 mm wide and the additive part 9 mm, so the next device starts at 35 + 9 =
    // 44. With absolute offsets the part takes no room in the row and the next device starts at
    // 35. A part on the left side shifts the next device just as one on the right does.
    const Case cases[] = {{"AUX-R", "", 44}, {"AUX-R", "absolute", 35}, {"AUX-L", "", 44}};
    CVoNode& cabinet = Add(Cabinet(), MediumCabinet());
    std::vector<std::pair<int, int>> pairs;
    for (const Case& c : cases) {
        // Each case gets a plate of its own, so its two devices start a fresh row and the cases
        // cannot push each other along.
        CVoNode& plate = AddPlate(cabinet, DinPlate());
        const int first =
            Add(*plate.GetChild(0), Assembly("CV-M1PNC16", {c.additive}, {{"AdditiveOffsetMode", c.mode}})).GetID();
        const int next = Add(*plate.GetChild(0), Assembly("CV-M1PNC16")).GetID();
        pairs.emplace_back(first, next);
    }
    panel.RebuildCabinetDrawings();
    // pairs was filled in the order of cases, so one index serves both.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const CRect first = Page(1).FindSymbolInstance(pairs[i].first)->GetBoundingRect();
        const CRect next = Page(1).FindSymbolInstance(pairs[i].second)->GetBoundingRect();
        // A name text reaches a unit left of the device it names.
        EXPECT_NEAR(next.left - first.left, cases[i].nextMm * kMm, 1) << i;
    }
}

TEST_F(CabinetDrawingsTest, ADeviceOnAHorizontalPlateIsTurnedAQuarter)
{
    CVoNode& cabinet = Add(Cabinet(), MediumCabinet());
    CVoNode& upright = AddPlate(cabinet, DinPlate());
    const int standing = Add(*upright.GetChild(0), Assembly("CV-M1PNC16")).GetID();
    CVoNode& turned = AddPlate(cabinet, DinPlate());
    // Here the switch is set on the component of this one plate, so the upright plate keeps its
    // position.
    panel.GetComponent(turned.GetID())->SetProperty("HorizontalPosition", "On");
    const int lying = Add(*turned.GetChild(0), Assembly("CV-M1PNC16")).GetID();
    panel.RebuildCabinetDrawings();
    // Measured on the wiring model, where no name text widens a device's rectangle. The quarter
    // turn swaps 35 x 85 mm to 85 x 35 mm.
    const CRect a = Normalise(Page(5).FindSymbolInstance(standing)->GetBoundingRect());
    const CRect b = Normalise(Page(5).FindSymbolInstance(lying)->GetBoundingRect());
    EXPECT_EQ(a.Width(), 35 * kMm);
    EXPECT_EQ(a.Height(), 85 * kMm);
    EXPECT_EQ(b.Width(), 85 * kMm);
    EXPECT_EQ(b.Height(), 35 * kMm);
}

TEST_F(CabinetDrawingsTest, EndTerminalsAreLeftOutWhileTheProjectExcludesThem)
{
    CVoNode& cabinet = Add(Cabinet(), MediumCabinet());
    CVoNode& plate = AddPlate(cabinet, DinPlate());
    const int end = Add(*plate.GetChild(0), Assembly("KV-EB")).GetID();
    properties["GeneralExcludeEndTerminals"] = "On";
    panel.RebuildCabinetDrawings();
    EXPECT_FALSE(Shows(Page(1), end));
    // The tree is unchanged between the two rebuilds, so the terminal's return shows that the
    // property decided and that it is read again at each rebuild.
    properties["GeneralExcludeEndTerminals"] = "Off";
    panel.RebuildCabinetDrawings();
    EXPECT_TRUE(Shows(Page(1), end));
}

// A door with Image "Internal" is drawn by no door view: the plates behind it show on the doors
// page. Its switches must not reach the next cabinet, whose plates the wiring model still needs.
TEST_F(CabinetDrawingsTest, AnInternalDoorShowsItsPlatesAndLeavesTheNextCabinetItsOwn)
{
    // The door reaches the cabinet as an additive part of its assembly, not as a node in the tree.
    AddPart("DOOR-INT", {{"DeviceType", "Door"}, {"Image", "Internal"}, {"Width", "600"}, {"Height", "1000"}});
    CVoNode& inner = Add(Cabinet(), Assembly("MR-QM", {"DOOR-INT"}, {{"InnerOffsetX", "90"}, {"InnerOffsetY", "50"}}));
    CVoNode& innerPlate = AddPlate(inner, DinPlate());
    const int innerDevice = Add(*innerPlate.GetChild(0), Assembly("CV-M1PNC16")).GetID();
    // This cabinet must come second: a switch left over from the internal door could only spoil a
    // cabinet drawn after it.
    CVoNode& next = Add(Cabinet(), MediumCabinet());
    CVoNode& nextPlate = AddPlate(next, DinPlate());
    const int nextDevice = Add(*nextPlate.GetChild(0), Assembly("CV-M1PNC10")).GetID();
    EXPECT_TRUE(panel.IsInternalDoor(inner));
    EXPECT_FALSE(panel.IsInternalDoor(next));

    panel.RebuildCabinetDrawings();
    EXPECT_TRUE(Shows(Page(4), innerPlate.GetID()));
    EXPECT_TRUE(Shows(Page(4), innerDevice));
    // The second cabinet has an ordinary door, which hides its device on the doors page.
    EXPECT_FALSE(Shows(Page(4), nextDevice));
    EXPECT_TRUE(Shows(Page(5), nextPlate.GetID()));
    EXPECT_TRUE(Shows(Page(5), nextDevice));
}

TEST_F(CabinetDrawingsTest, ATransparentDoorShowsNoDoorDevicesOnTheDoorsPage)
{
    // "-1" is how a part record says yes here, as the IsTransparentDoor check below confirms.
    AddPart("DOOR-GLASS", {{"DeviceType", "Door"}, {"Transparent", "-1"}, {"Width", "600"}, {"Height", "1000"}});
    AddPart("LAMP", {{"DeviceType", "LampInDoor"}, {"Width", "30"}, {"Height", "30"}});
    CVoNode& glass = Add(Cabinet(), Assembly("MR-QM", {"DOOR-GLASS"}, {{"InnerOffsetX", "90"}}));
    // Door devices hang directly under the cabinet instead of under a plate, and the offsets place
    // them.
    const int lamp = Add(glass, Assembly("LAMP"), {{"PositionOffsetX", "60"}, {"PositionOffsetY", "60"}}).GetID();
    CVoNode& solid = Add(Cabinet(), MediumCabinet());
    const int other = Add(solid, Assembly("LAMP"), {{"PositionOffsetX", "60"}, {"PositionOffsetY", "60"}}).GetID();
    EXPECT_TRUE(panel.IsTransparentDoor(glass));

    panel.RebuildCabinetDrawings();
    EXPECT_FALSE(Shows(Page(4), lamp));
    EXPECT_TRUE(Shows(Page(4), other));
    // Index 4 ranks a door device above the devices on plates, which have 3.
    EXPECT_EQ(Page(4).FindSymbolInstance(other)->GetIndex(), 4);
    // Behind glass the lamp shows where the plates are drawn.
    EXPECT_TRUE(Shows(Page(3), lamp));
}

// A glass door is drawn as lines over what stands behind it: nothing of it is filled, and the
// plates and their devices show through it on the doors page.
TEST_F(CabinetDrawingsTest, ATransparentDoorIsDrawnSeeThroughWithThePlatesBehindIt)
{
    AddPart("DOOR-GLASS", {{"DeviceType", "Door"}, {"Transparent", "-1"}, {"Width", "600"}, {"Height", "1000"}});
    CVoNode& glass = Add(Cabinet(), Assembly("MR-QM", {"DOOR-GLASS"}));
    CVoNode& plate = AddPlate(glass, DinPlate());
    const int breaker = Mount(plate, Circuit(), Assembly("CV-M1PNC16")).GetID();
    CVoNode& solid = Add(Cabinet(), MediumCabinet());
    CVoNode& solidPlate = AddPlate(solid, DinPlate());
    const int hidden = Mount(solidPlate, Circuit(), Assembly("CV-M1PNC16")).GetID();

    panel.RebuildCabinetDrawings();
    // Counts only the pieces of the cabinet's own instance. Plates and devices are instances of
    // their own, so those seen through the glass do not add to the count.
    const auto filled = [&](const CVoNode& cabinet) {
        int count = 0;
        for (const auto& data : Page(4).FindSymbolInstance(cabinet.GetID())->GetData())
            count += data->IsFilled() ? 1 : 0;
        return count;
    };
    // The glass cabinet keeps only its own filled body; the solid door adds its filled panel.
    EXPECT_LT(filled(glass), filled(solid));
    EXPECT_TRUE(Shows(Page(4), plate.GetID()));
    EXPECT_TRUE(Shows(Page(4), breaker));
    EXPECT_FALSE(Shows(Page(4), hidden));
}

TEST_F(CabinetDrawingsTest, LooseDevicesAndPlatesStandAboveTheCabinets)
{
    BuildResidentialPanel();
    // Hung directly under the tree's root, so neither the device nor the plate below belongs to a
    // cabinet.
    const int loose = Add(Cabinet(), Assembly("CV-M1PNC16")).GetID();
    const int plate = AddPlate(Cabinet(), DinPlate()).GetID();
    panel.RebuildCabinetDrawings();
    const CVoPaper& page = Page(5);
    // Component IDs count up from 0 in the order of adding, so 0 is the residential cabinet.
    const CRect cabinet = page.FindSymbolInstance(0)->GetBoundingRect();
    const CRect device = page.FindSymbolInstance(loose)->GetBoundingRect();
    const CRect free = page.FindSymbolInstance(plate)->GetBoundingRect();
    // Higher on the page means a larger y: the device's lower edge lies at least 20 mm above the
    // cabinet's upper edge, and the loose plate follows above the device.
    EXPECT_GE(std::min(device.top, device.bottom), std::max(cabinet.top, cabinet.bottom) + 20 * kMm);
    EXPECT_GT(std::min(free.top, free.bottom), std::max(device.top, device.bottom));
}

TEST_F(CabinetDrawingsTest, NothingOfTheDrawingLiesLeftOfOrBelowThePageOrigin)
{
    BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    for (int i = 0; i < 6; ++i) {
        const CRect extents = Page(i).GetContentExtents();
        // The extents may come with their edges in either order, so the smaller one of each pair
        // is tested.
        EXPECT_GE(std::min(extents.left, extents.right), 0) << i;
        EXPECT_GE(std::min(extents.top, extents.bottom), 0) << i;
    }
}

TEST_F(CabinetDrawingsTest, APartWithoutRecordIsLeftOutAndToldOncePerRebuild)
{
    // Has to exist before the rebuild in order to catch the message it raises.
    RecordingPrompt prompts;
    CVoNode& cabinet = BuildResidentialPanel();
    // The assembly brings a width and height of its own, so what is missing is the part's record
    // and not a size.
    const std::uint16_t ghost = Assembly("NO-SUCH-PART", {}, {{"Width", "17.50"}, {"Height", "85.00"}});
    for (int i = 0; i < 3; ++i)
        Add(*cabinet.GetChild(2)->GetChild(0), ghost);
    panel.RebuildCabinetDrawings();
    // Three devices lack their record, yet the whole list of prompts must be this one text. A
    // message per device would give three.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_PART_RECORDS_MISSING)}));
    EXPECT_TRUE(Shows(Page(1), cabinet.GetChild(0)->GetID()));
}

TEST_F(CabinetDrawingsTest, ABusbarOfAbsurdPoleCountIsDrawnWithABoundedNumberOfBars)
{
    CVoNode& cabinet = Add(Cabinet(), MediumCabinet());
    // The number still fits a 32-bit int, so it passes as a valid count; drawing a bar for each
    // pole would need two billion pieces.
    const int busbar = Add(cabinet, Assembly("MR-B1N063"), {{"NumberOfPoles", "2000000000P"}}).GetID();
    panel.RebuildCabinetDrawings();
    ASSERT_TRUE(Shows(Page(0), busbar));
    EXPECT_LE(Page(0).FindSymbolInstance(busbar)->GetCount(), 64u);
}

TEST_F(CabinetDrawingsTest, HitTestFindsTheCabinetUnderThePointOnTheStructurePage)
{
    // Asked before any rebuild, when there is nothing to hit: the answer is null.
    EXPECT_EQ(panel.HitTestCabinet(CPoint(0, 0)), nullptr);
    Add(Cabinet(), MediumCabinet());
    Add(Cabinet(), MediumCabinet());
    panel.RebuildCabinetDrawings();
    // The cabinets were added in this order, so their IDs are 0 and 1.
    const CRect second = Normalise(Page(0).FindSymbolInstance(1)->GetBoundingRect());
    EXPECT_EQ(panel.HitTestCabinet(second.CenterPoint()), panel.GetComponent(1));
    // One millimetre inside the corner must hit as well as the centre, so the whole area counts
    // and not only its middle.
    EXPECT_EQ(panel.HitTestCabinet(CPoint(second.left + kMm, second.top + kMm)), panel.GetComponent(1));
    EXPECT_EQ(panel.HitTestCabinet(CPoint(second.right + 10 * kMm, second.top)), nullptr);
}

// A device whose catalog Image names a bundled drawing is drawn from that drawing on the pages
// that show devices, behind a white ground, and as a box on the wiring model, which is drawn off
// line.
TEST_F(CabinetDrawingsTest, ADeviceWhoseImageNamesABundledDrawingIsDrawnFromIt)
{
    // Called before the rebuild, so that the drawings are in SymbolMap when the pages are made.
    UseBundledFrontDrawings();
    CVoNode& cabinet = Add(Cabinet(), MediumCabinet());
    CVoNode& plate = AddPlate(cabinet, DinPlate());
    const int breaker = Add(*plate.GetChild(0), Assembly("CV-M1PNC16")).GetID();
    ASSERT_EQ(PartsCatalogMap.at("CV-M1PNC16")->GetImage(), "CircuitBreaker1PN.dwg");
    panel.RebuildCabinetDrawings();

    // The key is the catalog's file name in lower case without its extension:
    // "CircuitBreaker1PN.dwg" becomes "circuitbreaker1pn".
    const CVoDataCollection& drawing = *SymbolMap.at("circuitbreaker1pn");
    const CVoDataCollection* onPlates = Page(3).FindSymbolInstance(breaker);
    ASSERT_NE(onPlates, nullptr);
    // The white ground, the drawing, and the device name the plates page adds.
    ASSERT_EQ(onPlates->GetCount(), drawing.GetCount() + 2);
    // The white ground is the first piece, so the drawing, which starts at position 1, lies over
    // it and hides the plate behind.
    EXPECT_EQ(onPlates->GetData().front()->GetBrushColor(), RGB(255, 255, 255));
    EXPECT_EQ(onPlates->GetData()[1]->GetPenWidth(), 50);
    // Where the generic box of the same part lies: the drawing has the part's own size.
    const CVoDataCollection* box = Page(5).FindSymbolInstance(breaker);
    ASSERT_NE(box, nullptr);
    // A different number of pieces shows that the wiring model did not use the drawing.
    EXPECT_NE(box->GetCount(), onPlates->GetCount());
    const CRect drawn = Normalise(onPlates->GetData()[1]->GetBoundingRect());
    EXPECT_NEAR(drawn.Width(), 35 * kMm, 2);
    EXPECT_NEAR(drawn.Height(), 85 * kMm, 2);
}

// The offsets of the bundled catalog place the plates in the cabinet's inner area, the rail behind
// the row of modules and the devices in that row.
TEST_F(CabinetDrawingsTest, TheCatalogsOffsetsPutPlateRailAndDevicesInsideTheCabinetsInnerArea)
{
    CVoNode& cabinet = Add(Cabinet(), MediumCabinet());
    CVoNode& plate = AddPlate(cabinet, DinPlate());
    const int breaker = Add(*plate.GetChild(0), Assembly("CV-M1PNC16")).GetID();
    panel.RebuildCabinetDrawings();

    const CRect outer = Normalise(Page(3).FindSymbolInstance(cabinet.GetID())->GetBoundingRect());
    const CRect plateBox = Normalise(Page(3).FindSymbolInstance(plate.GetID())->GetBoundingRect());
    // MR-QM: 600 x 1000 with an inner area of 500 x 900, 50 mm from the side and from the top; the
    // 420 mm plates are fixed 40 mm into it, beside the bay of the wiring duct.
    EXPECT_NEAR(plateBox.left - outer.left, 90 * kMm, 2);
    // After Normalise the bottom is the upper edge on the sheet, so this is the distance from the
    // top of the cabinet.
    EXPECT_NEAR(outer.bottom - plateBox.bottom, 50 * kMm, 2);
    EXPECT_NEAR(plateBox.Width(), 420 * kMm, 2);
    // The 150 mm plate's row is centred on the plate, and the 85 mm device on the row (the wiring
    // model draws no device names that would widen the device's rectangle).
    const CRect plateModel = Normalise(Page(5).FindSymbolInstance(plate.GetID())->GetBoundingRect());
    const CRect device = Normalise(Page(5).FindSymbolInstance(breaker)->GetBoundingRect());
    EXPECT_NEAR((device.top + device.bottom) / 2, (plateModel.top + plateModel.bottom) / 2, 2);
    // The only device in the row starts at the plate's left edge.
    EXPECT_NEAR(device.left, plateModel.left, 2);

    // Page 0 draws the rail behind the plate, with its centre line as its text.
    const CRect frame = Normalise(Page(0).FindSymbolInstance(cabinet.GetID())->GetBoundingRect());
    const CVoDataCollection* rail = nullptr;
    // Keeps the last object that is not a symbol instance and is not empty. The tree has one plate
    // and so one rail; with more plates this would pick the last.
    for (const auto& object : Page(0).GetObjects())
        if (object->GetDataID() != DATAID_SYMBOL_INSTANCE && object->GetCount() > 0)
            rail = object.get();
    ASSERT_NE(rail, nullptr);
    const CRect railBox = Normalise(rail->GetBoundingRect());
    EXPECT_NEAR(railBox.left - frame.left, 90 * kMm, 2);
    // The row is centred on the 150 mm plate, which starts 50 mm below the cabinet's top: 50 + 75
    // = 125 mm down to the rail's centre. The tolerance is a full millimetre here.
    EXPECT_NEAR(frame.bottom - (railBox.top + railBox.bottom) / 2, (50 + 75) * kMm, kMm);
}

// The cabinet pages show the catalog's drawings where a part names one.
class CabinetPageGoldenTest : public CabinetPanelTest {
protected:
    // Runs before the test body, so the drawings are there for the rebuild.
    CabinetPageGoldenTest() { UseBundledFrontDrawings(); }
};

TEST_F(CabinetPageGoldenTest, TheSixPagesOfAResidentialPanelMatchTheirGoldens)
{
    BuildResidentialPanel();
    panel.RebuildCabinetDrawings();
    Resolve();
    // Must stay in page order, since the name picks the golden: page 0 is compared with
    // "cabinet-residential-structure".
    const char* names[] = {"structure", "assemblies", "cabling", "front-plates", "doors", "wiring-model"};
    for (int i = 0; i < 6; ++i) {
        // Names the page in a failure message, as all six go through the same check.
        SCOPED_TRACE(names[i]);
        ExpectMatchesGolden(render_sheet::RenderImage(Page(i), 2000, 1400),
                            std::string("cabinet-residential-") + names[i], "model");
    }
}

TEST_F(CabinetPageGoldenTest, TwoCabinetsWithTheirDuctAndOverallDimensionMatchTheGolden)
{
    CVoNode& first = Add(Cabinet(), MediumCabinet(), {{"DeviceName", "=A1"}});
    CVoNode& plate = AddPlate(first, DinPlate());
    for (const char* name : {"Q1", "Q2", "Q3"})
        Add(*plate.GetChild(0), Assembly("CV-M1PNC16"), {{"DeviceName", name}});
    CVoNode& second = Add(Cabinet(), MediumCabinet(), {{"DeviceName", "=A2"}});
    // Widens the second cabinet on its right side, so the overall dimension is longer than the two
    // cabinets together.
    Add(second, Assembly("MR-EM", {}, {{"Position", "Right"}}));
    CVoNode& other = AddPlate(second, DinPlate());
    Add(*other.GetChild(0), Assembly("SD-S4P063"), {{"DeviceName", "Q0"}});
    panel.SetProperty("PanelName", "QG Officina");
    panel.RebuildCabinetDrawings();
    // Without this step the image would show the texts before their formulas are worked out. It
    // follows the rebuild because that makes the pages anew.
    Resolve();
    ExpectMatchesGolden(render_sheet::RenderImage(Page(3), 2000, 1400), "cabinet-two-cabinets", "model");
}

}  // namespace
