#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalog/LibraryArchives.h"
#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataText.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/MemorySettingsStore.h"
#include "resources/StringIds.h"
#include "support/Golden.h"
#include "support/GoldenImage.h"
#include "support/OpenedExampleTest.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"
#include "support/RenderSheet.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedOverride.h"
#include "support/ScopedResString.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

class ExampleProjectTest : public OpenedExampleTest {
protected:
    ExampleProjectTest() : OpenedExampleTest("example-project") {}

    std::vector<const CVoComponent*> ObjectsOf(DeviceType nDeviceType)
    {
        std::vector<const CVoComponent*> objects;
        for (const auto& [id, object] : Project().m_mapInstallationObjects) {
            if (object->GetDeviceType() == nDeviceType)
                objects.push_back(object.get());
        }
        return objects;
    }
};

TEST_F(ExampleProjectTest, OpensWithTheFlatsTwoPagesRoomsAndPanel)
{
    ASSERT_TRUE(opened) << (prompts.Empty() ? "" : prompts.Texts().front());
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    CVoProject& project = Project();
    EXPECT_EQ(project.GetProperty("ProjectName"), "Appartamento");
    ASSERT_EQ(project.GetInstallationPageCount(), 2);
    EXPECT_EQ(project.GetInstallationPageLabel(0), "Zona giorno");
    EXPECT_EQ(project.GetInstallationPageLabel(1), "Zona notte");

    std::multiset<std::string> rooms;
    for (const CVoComponent* room : ObjectsOf(DEVTYPE_ROOM))
        rooms.insert(room->GetProperty("RoomSize"));
    EXPECT_EQ(rooms, (std::multiset<std::string>{"10.00m\u00B2", "12.50m\u00B2", "15.00m\u00B2", "15.00m\u00B2",
                                                 "16.00m\u00B2", "22.50m\u00B2", "39.00m\u00B2"}));
    EXPECT_EQ(ObjectsOf(DEVTYPE_GRAPHIC).size(), rooms.size());

    // The residential panel: main switch, two residual-current breakers, twelve breakers with
    // their terminals and outputs, laid out in a cabinet and drawn.
    ASSERT_EQ(project.m_arrPanels.size(), 1u);
    const CVoPanel* panel = project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    std::map<DeviceType, int> kinds;
    for (const auto& [id, component] : panel->GetComponents())
        ++kinds[component->GetDeviceType()];
    EXPECT_EQ(kinds[DEVTYPE_OUTPUT], 12);
    EXPECT_EQ(kinds[DEVTYPE_CABINET], 1);
    EXPECT_EQ(panel->GetCircuitPages().size(), 2u);
    EXPECT_EQ(panel->GetCabinetPages().size(), 6u);
}

TEST_F(ExampleProjectTest, EveryCircuitFeedsDevicesAndEveryCableJoinsADeviceToItsSource)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    const CVoPanel* panel = project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    std::vector<CVoComponent*> outputs;
    panel->CollectOutputs(outputs);
    ASSERT_EQ(outputs.size(), 12u);
    for (const CVoComponent* output : outputs) {
        SCOPED_TRACE(output->GetDeviceName());
        EXPECT_GT(std::stoi("0" + output->GetProperty("NumberOfConsumers")), 0);
    }

    const auto cables = ObjectsOf(DEVTYPE_CABLE);
    EXPECT_EQ(cables.size(), 30u);
    for (const CVoComponent* cable : cables) {
        const int id = project.GetObjectId(cable, TREE_INSTALLATION);
        SCOPED_TRACE(id);
        // The cable hangs below the device it feeds, which hangs below its source.
        const CVoNode* node = project.m_nodeInstallationTree.FindNode(id);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->GetParent(), nullptr);
        ASSERT_NE(node->GetParent()->GetParent(), nullptr);
        const CVoComponent* device = node->GetParent()->GetComponent(project.m_mapInstallationObjects);
        const CVoComponent* source = node->GetParent()->GetParent()->GetComponent(project.m_mapInstallationObjects);
        ASSERT_NE(device, nullptr);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(device->GetDeviceType(), DEVTYPE_CONSUMER);
        EXPECT_GT(cable->GetWidth(), 0);
        // Both ends stand on the page that shows the cable.
        int pages = 0;
        for (int page = 0; page < project.GetInstallationPageCount(); ++page) {
            const CVoPaper& sheet = *project.GetInstallationPage(page);
            if (sheet.FindSymbolInstance(id) == nullptr)
                continue;
            ++pages;
            EXPECT_NE(sheet.FindSymbolInstance(project.GetObjectId(device, TREE_INSTALLATION)), nullptr);
            EXPECT_NE(sheet.FindSymbolInstance(project.GetObjectId(source, TREE_INSTALLATION)), nullptr);
        }
        EXPECT_EQ(pages, 1);
    }
}

// The current-carrying capacity Iz of copper conductors with PVC insulation, installation method A2
// (multicore cable in conduit in a thermally insulated wall, the least favourable method of a
// flat), two loaded conductors, 30 degrees ambient, by section in mm². A circuit is sound when
// the rated current In of the breaker that protects it is at most the Iz of its cable.
const std::map<double, double> kCapacityA2 = {{1.5, 14.0}, {2.5, 18.5}, {4.0, 25.0}, {6.0, 32.0}, {10.0, 43.0}};

TEST_F(ExampleProjectTest, EveryCircuitIsCabledWithACatalogCableItsBreakerProtects)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    const CVoPanel* panel = project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(PartsCatalogMap.empty());
    std::vector<CVoComponent*> outputs;
    panel->CollectOutputs(outputs);
    ASSERT_EQ(outputs.size(), 12u);
    std::map<std::string, int> ratings;
    std::map<std::string, int> cabled;
    for (const CVoComponent* output : outputs) {
        const CVoNode* node = panel->FindCircuitNode(panel->GetComponentId(output));
        ASSERT_NE(node, nullptr);
        const CVoComponent* breaker = panel->FindProtectiveDevice(*node);
        ASSERT_NE(breaker, nullptr) << output->GetDeviceName();
        EXPECT_EQ(breaker->GetDeviceType(), DEVTYPE_CIRCUIT_BREAKER) << output->GetDeviceName();
        ratings[output->GetDeviceName()] = breaker->GetRatedCurrent();
    }

    for (const CVoComponent* cable : ObjectsOf(DEVTYPE_CABLE)) {
        const std::string circuit = cable->GetProperty("OutputName");
        SCOPED_TRACE(cable->GetDeviceName() + " of " + circuit);
        ASSERT_EQ(ratings.count(circuit), 1u);
        ++cabled[circuit];
        const double section = std::stod(cable->GetProperty("SizeOfCores"));
        ASSERT_EQ(kCapacityA2.count(section), 1u) << section;
        EXPECT_LE(ratings[circuit], kCapacityA2.at(section)) << section << " mm²";
        // The cable is one the catalog sells with that section and those cores.
        bool sold = false;
        for (const auto& [partnumber, record] : PartsCatalogMap) {
            sold = sold || (record->GetDeviceType() == DEVTYPE_CABLE &&
                            record->GetProperty("CableType") == cable->GetProperty("CableCode") &&
                            record->GetProperty("NumberOfCores") == cable->GetProperty("NumberOfCores") &&
                            std::stod(record->GetProperty("SizeOfCores")) == section);
        }
        EXPECT_TRUE(sold) << cable->GetProperty("CableCode") << " " << cable->GetProperty("NumberOfCores") << "G"
                          << section;
        EXPECT_FALSE(cable->GetProperty("CableType").empty());
    }
    // Every circuit has its cable, so that its sheet shows its section.
    for (const CVoComponent* output : outputs) {
        EXPECT_GT(cabled[output->GetDeviceName()], 0) << output->GetDeviceName();
        EXPECT_FALSE(output->GetProperty("SizeOfCores").empty()) << output->GetDeviceName();
    }
}

// Every text of the collection and of the collections in it, formulas resolved.
void CollectTexts(const CVoDataCollection& collection, std::vector<std::string>& texts)
{
    for (const auto& data : collection.GetData()) {
        if (const auto* text = dynamic_cast<const CVoDataText*>(data.get()))
            texts.push_back(text->GetValue());
        else if (const auto* inner = dynamic_cast<const CVoDataCollection*>(data.get()))
            CollectTexts(*inner, texts);
    }
}

std::vector<std::string> SheetTexts(const CVoPaper& page)
{
    std::vector<std::string> texts;
    CollectTexts(page, texts);
    for (const auto& object : page.GetObjects())
        CollectTexts(*object, texts);
    return texts;
}

// N is the neutral's letter: a device named N and a number reads as a neutral conductor.
TEST_F(ExampleProjectTest, NoSheetNamesAnOutputOrACabinetAfterTheNeutral)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    const CVoPanel* panel = project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    for (const auto& [id, component] : panel->GetComponents()) {
        const DeviceType type = component->GetDeviceType();
        if (type == DEVTYPE_OUTPUT) {
            EXPECT_EQ(component->GetDeviceName().front(), 'W') << component->GetDeviceName();
        }
        if (type == DEVTYPE_CABINET) {
            EXPECT_EQ(component->GetDeviceName(), "A1");
        }
    }
    const std::regex neutral("(^|[^A-Za-z0-9])N[0-9]+($|[^0-9])");
    std::vector<const CVoPaper*> sheets;
    for (int page = 0; page < project.GetInstallationPageCount(); ++page)
        sheets.push_back(project.GetInstallationPage(page));
    for (const auto& page : panel->GetCircuitPages())
        sheets.push_back(page.get());
    for (const auto& page : panel->GetCabinetPages())
        sheets.push_back(page.get());
    ASSERT_EQ(sheets.size(), 10u);
    int texts = 0;
    for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
        for (const std::string& text : SheetTexts(*sheets[sheet])) {
            ++texts;
            EXPECT_FALSE(std::regex_search(text, neutral)) << "sheet " << sheet + 1 << ": " << text;
        }
    }
    EXPECT_GT(texts, 500);
}

// The label rows of every circuit: its name, description, rated current and poles of its breaker,
// cable type, cores and section, length in metres and planned power.
TEST_F(ExampleProjectTest, EveryLabelRowOfEveryCircuitIsFilled)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    const CVoPanel* panel = project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    int circuits = 0;
    for (const auto& page : panel->GetCircuitPages()) {
        for (const auto& object : page->GetObjects()) {
            const CVoComponent* output = panel->GetComponent(object->GetComponentID());
            if (object->GetDataID() != DATAID_SYMBOL_INSTANCE || output == nullptr ||
                output->GetDeviceType() != DEVTYPE_OUTPUT)
                continue;
            ++circuits;
            SCOPED_TRACE(output->GetDeviceName());
            const CVoComponent* breaker =
                panel->FindProtectiveDevice(*panel->FindCircuitNode(panel->GetComponentId(output)));
            ASSERT_NE(breaker, nullptr);
            std::vector<std::string> rows;
            for (const auto& data : object->GetData()) {
                if (data->GetDataID() == -2000)
                    rows.push_back(static_cast<const CVoDataText&>(*data).GetValue());
            }
            ASSERT_EQ(rows.size(), 8u);
            EXPECT_EQ(rows[0], output->GetDeviceName());
            EXPECT_FALSE(rows[1].empty());
            EXPECT_EQ(rows[2], breaker->GetProperty("RatedCurrent") + "A");
            EXPECT_EQ(rows[3], "1P+N");
            EXPECT_EQ(rows[4], "Cavo installazione FG16OR16");
            EXPECT_TRUE(rows[5] == "3x1.50mm\u00B2" || rows[5] == "3x2.50mm\u00B2") << rows[5];
            EXPECT_TRUE(std::regex_match(rows[6], std::regex("[1-9][0-9]* m"))) << rows[6];
            EXPECT_TRUE(std::regex_match(rows[7], std::regex("[1-9][0-9]*\\.00W"))) << rows[7];
        }
    }
    EXPECT_EQ(circuits, 12);
}

// The power loss of the example panel in a build that has it, worked out by hand from the bundled
// data. The panel's defaults there: ambient 25 degrees plus a rise of 20 K gives 45 degrees inside,
// automatic concurrency. At 45 degrees the derating tables give: breaker C10 10 x 0.91 = 9.10 A,
// C16 16 x 0.91 = 14.56 A (calibrated at 30 degrees, 0.6 % a kelvin), residual-current breaker
// 40 x 0.975 = 39.00 A, main switch 63 x 0.975 = 61.425, held as 61.42 A (0.5 % a kelvin above
// 40), terminal KV-TP4 32 x 0.98 = 31.36 A (0.4 % a kelvin above 40).
// Each terminal is the load of its breaker: factor C10 9.10 / 31.36 = 0.290, C16 14.56 / 31.36 =
// 0.464; operating current 31.36 x 0.290 = 9.09 A, 31.36 x 0.464 = 14.55 A, which its terminal
// carries too. Each residual-current breaker spreads its six terminals over its two poles, 3 x
// 31.36 = 94.08 A each: factor 39.00 / 94.08 = 0.415, current 94.08 x 0.415 = 39.04 A. The main
// switch's twelve give 188.16 A a pole: factor 61.42 / 188.16 = 0.326, current 61.34 A.
// Loss = PowerLoss + (I / In)^2 x loaded poles x PolePowerLoss:
//   C10 (2 loaded poles, 1.6 + 0.045 x 10 = 2.05 W):  (9.09 / 10)^2 x 2 x 2.05 = 3.39 W, twice
//   C16 (2.32 W):                                     (14.55 / 16)^2 x 2 x 2.32 = 3.84 W, ten times
//   residual-current breaker ((0.9 + 0.05 x 40) / 2 = 1.45 W): (39.04 / 40)^2 x 2 x 1.45 = 2.76 W, twice
//   main switch (0.5 + 0.02 x 63 = 1.76 W):           (61.34 / 63)^2 x 2 x 1.76 = 3.34 W
//   terminal (0.32 W, one pole):  (9.09 / 32)^2 x 0.32 = 0.03 W twice, (14.55 / 32)^2 x 0.32 = 0.07 W ten times
//   components: 2 x 3.39 + 10 x 3.84 + 2 x 2.76 + 3.34 + 2 x 0.03 + 10 x 0.07 = 54.80 W.
// Wires, I^2 x cores x ohm/km x 0.001 x length in mm x 0.001: the supply, 10 mm^2 (2.20 ohm/km),
// 250 mm: 61.34^2 x 2 x 2.20 x 0.00025 = 4.14 W; a circuit leaving its terminal, one core of 250 mm,
// 1.5 mm^2 (14.52 ohm/km): 9.09^2 x 14.52 x 0.00025 = 0.30 W, 2.5 mm^2 (8.89 ohm/km): 14.55^2 x 8.89 x
// 0.00025 = 0.47 W. The internal wires take their lengths from the wiring page.
// The cabinet MR-QS, 600 x 650 x 250 mm on a wall, gives off 5.5 W/m^2K over its front, sides, top
// and bottom, (0.6 x 0.65 + 2 x (0.6 + 0.65) x 0.25) m^2 = 1.015 m^2, at 20 K: 5.5 x 1.015 x 20 = 111.65 W.
TEST_F(ExampleProjectTest, ThePowerLossOfThePanelIsTheOneWorkedOutByHand)
{
    ASSERT_TRUE(opened);
    ScopedResString english(IDS_LANGUAGE_CODE, "ENG");
    CVoPanel* panel = Project().GetActivePanel();
    ASSERT_NE(panel, nullptr);
    // The defaults a panel gets where the power loss is available.
    panel->SetProperty("AmbientTemperature", "25.00");
    panel->SetProperty("OperatingTemperature", "20.00");
    panel->SetProperty("ApplicationTemperature", "45.00");
    panel->SetProperty("PowerLossAutomaticMode", "On");
    panel->CalcPowerLoss(1);

    std::map<std::string, std::string> losses;
    double wires = 0.0;
    int cables = 0;
    for (const auto& [id, component] : panel->GetComponents()) {
        losses[component->GetDeviceName()] = component->GetProperty("PowerLossTotal");
        if (component->GetDeviceType() != DEVTYPE_CABLE)
            continue;
        ++cables;
        const double current = std::stod(component->GetProperty("OperatingCurrent"));
        const double expected = current * current * std::stoi(component->GetProperty("NumberOfCores")) *
                                std::stod(component->GetProperty("Resistance")) * 0.001 *
                                std::stod(component->GetProperty("Length")) * 0.001;
        EXPECT_NEAR(std::stod(component->GetProperty("PowerLossTotal")), expected, 0.005) << component->GetDeviceName();
        wires += std::stod(component->GetProperty("PowerLossTotal"));
    }
    // Each breaker's feed and its terminal's, each terminal's outgoing circuit, the supply and the
    // feeds of the two residual-current breakers.
    EXPECT_EQ(cables, 12 * 3 + 1 + 2);
    for (const char* breaker : {"Q3", "Q10"})
        EXPECT_EQ(losses[breaker], "3.39") << breaker;
    for (const char* breaker : {"Q4", "Q5", "Q6", "Q7", "Q8", "Q11", "Q12", "Q13", "Q14", "Q15"})
        EXPECT_EQ(losses[breaker], "3.84") << breaker;
    EXPECT_EQ(losses["Q2"], "2.76");
    EXPECT_EQ(losses["Q9"], "2.76");
    EXPECT_EQ(losses["Q1"], "3.34");
    EXPECT_EQ(losses["X1"], "0.03");
    EXPECT_EQ(losses["X2"], "0.07");
    EXPECT_EQ(panel->GetProperty("PowerLossComponents"), "54.80");
    EXPECT_EQ(losses[";Q1"], "4.14");
    EXPECT_EQ(losses["X1;x;"], "0.30");
    EXPECT_EQ(losses["X2;x;"], "0.47");
    EXPECT_EQ(panel->GetProperty("PowerLossRated"), "111.65W");

    EXPECT_NEAR(std::stod(panel->GetProperty("PowerLossWires")), wires, 0.01);
    const double total = std::stod(panel->GetProperty("PowerLossTotal"));
    EXPECT_NEAR(total, 54.80 + wires, 0.01);
    EXPECT_NEAR(std::stod(panel->GetProperty("PowerLossAvailable")), 111.65 - total, 0.01);
    // Failed means the cabinet cannot give off the loss (or there is none): here the wires' share,
    // with the currents of the whole chain behind each internal wire, is more than it can.
    EXPECT_GT(total, 111.65);
    EXPECT_EQ(panel->GetProperty("PowerLossStatus"), "Failed");
    panel->CalcPowerLoss(0);
}

TEST_F(ExampleProjectTest, TheDayAreaAndTheFirstCircuitSheetAreDrawn)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    // The title blocks show a fixed day, written as the program writes dates, in the build's months.
    project.SetProperty("Date", CVoProject::FormatDate(2027, 1, 1));
    project.RebuildPages(TREE_PROJECT);
    const CRect client(0, 0, 1600, 1200);
    auto dc = CCairoDC::CreateImage(client.Width(), client.Height(), 96, render_sheet::kViewBackground);
    ASSERT_TRUE(dc);
    project.ZoomToRect(*dc, client, 0, TREE_INSTALLATION, project.GetInstallationPage(0)->GetExtents());
    project.DrawPage(*dc, client, 0, TREE_INSTALLATION);
    ExpectMatchesGolden(dc->GetImage(), "example-project-day-area", "model");

    CVoPaper* circuit = project.GetPaper(0, TREE_CIRCUIT);
    ASSERT_NE(circuit, nullptr);
    ExpectMatchesGolden(render_sheet::RenderImage(*circuit, 1900, 1350), "example-project-circuits-1", "model");
}

// The documents a planner hands the family with the flat's drawings: the front page, the
// property page with the designer and the customer, the bill of materials and the panel's data.
TEST_F(ExampleProjectTest, TheDocumentPagesOfTheFlat)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    project.SetProperty("Date", CVoProject::FormatDate(2027, 1, 1));
    project.UpdateQuantities(true);
    project.BuildProjectDocumentPages();
    ASSERT_EQ(project.GetDocumentPageCount(), 3);
    const char* names[] = {"front", "properties", "bill"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        ExpectMatchesGolden(render_sheet::RenderImage(*project.m_arrDocumentPages[i], 1900, 1350),
                            std::string("example-project-document-") + names[i], "output");
}

// The panel data page prints where the build has the power loss: the panel's data, its loss and
// the phase loads worked out, and the rated current of each circuit.
TEST_F(ExampleProjectTest, ThePanelDataPageOfTheFlat)
{
    ASSERT_TRUE(opened);
    ScopedResString english(IDS_LANGUAGE_CODE, "ENG");
    CVoProject& project = Project();
    project.SetProperty("Date", CVoProject::FormatDate(2027, 1, 1));
    CVoPanel* panel = project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    const std::pair<const char*, const char*> data[] = {
        {"PanelNumberID", "QD-01"},       {"RatedSupplyFuse", "40 A"},       {"RatedImpulseVoltage", "4 kV"},
        {"SystemArrangement", "TT"},      {"DegreeOfPollution", "2"},        {"EmcEnvironmentID", "A"},
        {"AmbientTemperature", "25.00"},  {"OperatingTemperature", "20.00"}, {"ApplicationTemperature", "45.00"},
        {"PowerLossAutomaticMode", "On"},
    };
    for (const auto& [key, value] : data)
        panel->SetProperty(key, value);

    const CRect page(0, 0, 1900, 1350);
    auto dc = CCairoDC::CreateImage(page.Width(), page.Height(), 96, render_sheet::kViewBackground);
    ASSERT_TRUE(dc);
    project.DrawPanelDataPage(*dc, page, TREE_CIRCUIT, true);
    ExpectMatchesGolden(dc->GetImage(), "example-project-document-panel-data", "output");
    // The derived values are gone again.
    EXPECT_EQ(panel->GetProperty("PowerLossTotal"), "");
}

// The flat's bill of materials as the project and the installation documents list it: the
// catalog parts in whole packs at the bundled price list, the generic parts by count.
TEST_F(ExampleProjectTest, TheBillOfMaterialsOfTheProjectAndOfTheInstallation)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    const auto rowsOf = [&project](TreeType nScope) {
        project.UpdateQuantities(nScope == TREE_PROJECT);
        CStringArray rows;
        project.BuildBomRows(rows, nScope);
        std::string text;
        for (const std::string& row : rows)
            text += row + "\n";
        return text;
    };
    ExpectMatchesGoldenText("golden/example-project-bom-project.txt", rowsOf(TREE_PROJECT));
    ExpectMatchesGoldenText("golden/example-project-bom-installation.txt", rowsOf(TREE_INSTALLATION));
}

// The quantities of every assembly and part record, with the assembly's user count.
std::vector<std::string> QuantitiesOf(const CVoProject& project)
{
    std::vector<std::string> quantities;
    for (const auto& [id, assembly] : project.m_mapAssemblies)
        quantities.push_back(std::to_string(id) + ": " + std::to_string(assembly->GetQuantity()) + " / " +
                             std::to_string(assembly->GetUserCount()));
    for (const auto& [partnumber, record] : project.m_mapPartRecords)
        quantities.push_back(partnumber + ": " + std::to_string(record->GetQuantity()));
    return quantities;
}

// An export of the project's bill puts back the user's counts of the active panel from its count
// of all panels: that count must leave what counting the active panel alone leaves, cables by the
// metre included, whichever of several unlike panels is active.
TEST_F(ExampleProjectTest, TheCountOfAllPanelsWorksOutWhatCountingTheActiveOneAloneLeaves)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    ASSERT_FALSE(project.m_arrPanels.empty());
    // A second and a third panel, copies of the flat's, one of them with a device less.
    project.m_arrPanels.push_back(project.m_arrPanels[0]->Clone());
    project.m_arrPanels.push_back(project.m_arrPanels[0]->Clone());
    CVoPanel& smaller = *project.m_arrPanels.back();
    std::vector<CVoNode*> leaves;
    smaller.GetTreeRoot(TREE_CIRCUIT)->CollectLeaves(leaves);
    ASSERT_FALSE(leaves.empty());
    smaller.DeleteComponentNode(leaves.back());
    for (int active = 0; active < static_cast<int>(project.m_arrPanels.size()); ++active) {
        project.SetActivePanelIndex(active);
        project.UpdateQuantities(false);
        const std::vector<std::string> alone = QuantitiesOf(project);
        CVoProject::CountedQuantities worked;
        project.UpdateQuantities(worked);
        ASSERT_NE(QuantitiesOf(project), alone) << "the count of all panels counts more";
        project.RestoreQuantities(worked);
        EXPECT_EQ(QuantitiesOf(project), alone) << "active panel " << active;
    }
}

// The bundled generics hold a consumer the electrician places where no catalog part is chosen
// yet; the installation's bill lists it by its description, without a part number.
TEST_F(ExampleProjectTest, AGenericConsumerIsListedWithoutAPartNumber)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    const int consumer = CVoAssembly::FindGenericAssembly(DEVTYPE_CONSUMER, false);
    ASSERT_GE(consumer, 0);
    ASSERT_NE(project.AddInstallationObject(consumer, -1), nullptr);
    ASSERT_NE(project.AddInstallationObject(consumer, -1), nullptr);
    project.UpdateQuantities(false);
    CStringArray rows;
    project.BuildBomRows(rows, TREE_INSTALLATION);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Utilizzatore generico\t\t\t\t2\t0.00\t0.00"), 1) << rows.size();
}

// A first save of the project as it was opened rewrites nothing, and each installation page still
// draws its title block over the rooms, walls and cables laid out before it.
TEST_F(ExampleProjectTest, AnUnchangedSaveWritesTheSameBytesWithTheTitleBlockOverTheBuilding)
{
    const fs::path original = fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop";
    const fs::path copy = fs::path(PLANTORA_TEST_OUTPUT) / "example-project" / "Appartamento.vop";
    fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
    m_pDocument = std::make_unique<CVoDoc>();
    ASSERT_TRUE(m_pDocument->OnOpenDocument(copy));
    m_pDocument->OnFileSave();
    EXPECT_TRUE(prompts.Empty());
    EXPECT_TRUE(ReadWholeFile(copy) == ReadWholeFile(original));
    {
        const std::string first = ReadWholeFile(copy);
        m_pDocument = std::make_unique<CVoDoc>();
        ASSERT_TRUE(m_pDocument->OnOpenDocument(copy));
        m_pDocument->OnFileSave();
        EXPECT_TRUE(ReadWholeFile(copy) == first) << "a second open and save changed the file";
    }

    for (const auto& page : Project().m_arrInstallationPages) {
        const auto& objects = page->GetObjects();
        const auto block = std::find_if(objects.begin(), objects.end(),
                                        [](const auto& object) { return object->GetDataID() == DATAID_TITLE_BLOCK; });
        ASSERT_NE(block, objects.end());
        for (auto it = block; it != objects.end(); ++it) {
            const CVoComponent* object = Project().GetObject((*it)->GetComponentID(), TREE_INSTALLATION);
            if (object == nullptr)
                continue;
            const DeviceType type = object->GetDeviceType();
            EXPECT_TRUE(type != DEVTYPE_ROOM && type != DEVTYPE_CABLE && type != DEVTYPE_BUILDING_WALL)
                << object->GetDeviceName();
        }
    }
}

// The example's cabinet is drawn as its parts are: a DIN rail behind each row of devices, the
// door on the doors page, and each circuit's label with its name and its breaker's rating.
TEST_F(ExampleProjectTest, TheCabinetPagesShowRailsTheDoorAndTheCircuitNames)
{
    ASSERT_TRUE(opened);
    CVoPanel* panel = Project().GetActivePanel();
    ASSERT_NE(panel, nullptr);
    const CVoPaper* structure = panel->GetPage(0, TREE_CABINET);
    const CVoPaper* doors = panel->GetPage(4, TREE_CABINET);
    const CVoPaper* assemblies = panel->GetPage(1, TREE_CABINET);
    ASSERT_TRUE(structure != nullptr && doors != nullptr && assemblies != nullptr);

    std::size_t rows = 0;
    int cabinet = -1;
    for (const auto& [id, component] : panel->GetComponents()) {
        if (component->GetDeviceType() == DEVTYPE_FRONT_PLATE && component->GetProperty("FrontPlateType") == "DIN")
            ++rows;
        if (component->GetDeviceType() == DEVTYPE_CABINET)
            cabinet = id;
    }
    std::size_t rails = 0;
    for (const auto& object : structure->GetObjects())
        rails += object->GetDataID() != DATAID_SYMBOL_INSTANCE && object->GetDataID() != DATAID_TITLE_BLOCK ? 1 : 0;
    EXPECT_GT(rows, 0u);
    EXPECT_EQ(rails, rows);
    // The door is drawn into the cabinet's own object on the doors page only.
    ASSERT_NE(structure->FindSymbolInstance(cabinet), nullptr);
    ASSERT_NE(doors->FindSymbolInstance(cabinet), nullptr);
    EXPECT_GT(doors->FindSymbolInstance(cabinet)->GetCount(), structure->FindSymbolInstance(cabinet)->GetCount());

    std::vector<std::string> texts;
    for (const auto& object : assemblies->GetObjects())
        for (const auto& data : object->GetData())
            if (data->GetObjectType() == OBJECT_TEXT)
                texts.push_back(static_cast<const CVoDataText&>(*data).GetValue());
    const auto contains = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(contains("Prese cucina"));
    EXPECT_TRUE(contains("Luce zona giorno"));
    EXPECT_TRUE(contains("10A"));
    EXPECT_TRUE(contains("16A"));
    EXPECT_FALSE(contains("32A"));
    EXPECT_FALSE(contains("Panel Output Node"));
}

// The cabinet holds its wiring duct in the bay left of the plates: on every page that draws the
// plates and devices the duct stands inside the cabinet, as tall as its inner area, clear of
// every plate and device.
TEST_F(ExampleProjectTest, TheCabinetDrawingShowsTheWiringDuctBesideThePlates)
{
    ASSERT_TRUE(opened);
    CVoPanel* panel = Project().GetActivePanel();
    ASSERT_NE(panel, nullptr);
    int cabinet = -1;
    for (const auto& [id, component] : panel->GetComponents())
        if (component->GetDeviceType() == DEVTYPE_CABINET)
            cabinet = id;
    const CVoComponent* component = panel->GetComponent(cabinet);
    ASSERT_NE(component, nullptr);
    for (const int nPage : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(nPage);
        const CVoPaper* page = panel->GetPage(nPage, TREE_CABINET);
        ASSERT_NE(page, nullptr);
        const CVoDataCollection* view = page->FindSymbolInstance(cabinet);
        ASSERT_NE(view, nullptr);
        const CRect outer = view->GetBoundingRect();
        std::vector<CRect> ducts;
        std::vector<CRect> mounted;
        for (const auto& object : page->GetObjects()) {
            if (object->GetDataID() != DATAID_SYMBOL_INSTANCE)
                continue;
            if (object->GetComponentID() == cabinet && object.get() != view)
                ducts.push_back(object->GetBoundingRect());
            else if (object->GetIndex() == 2 || object->GetIndex() == 3)
                mounted.push_back(object->GetBoundingRect());
        }
        ASSERT_EQ(ducts.size(), 1u);
        // The structure page shows the cabinet and its rails without plates and devices.
        EXPECT_EQ(mounted.empty(), nPage == 0);
        const CRect duct = ducts.front();
        EXPECT_NEAR(std::abs(duct.bottom - duct.top), component->GetInnerHeight(), 2);
        EXPECT_GE(std::min(duct.left, duct.right), std::min(outer.left, outer.right));
        EXPECT_LE(std::max(duct.left, duct.right), std::max(outer.left, outer.right));
        EXPECT_GE(std::min(duct.top, duct.bottom), std::min(outer.top, outer.bottom));
        EXPECT_LE(std::max(duct.top, duct.bottom), std::max(outer.top, outer.bottom));
        // Side by side is fine; lying over a plate or a device is not.
        CRect inside = duct;
        inside.InflateRect(-2, -2);
        for (const CRect& rect : mounted)
            EXPECT_FALSE(RectsMeet(inside, rect));
    }
    ExpectMatchesGolden(render_sheet::RenderImage(*panel->GetPage(3, TREE_CABINET), 1400, 1400),
                        "example-project-cabinet-front-plates", "model");
}

// The builder puts each device's tags on a side of its symbol that no cable runs through.
TEST_F(ExampleProjectTest, NoTagOfAnInstallationPageLiesOnACable)
{
    ASSERT_TRUE(opened);
    auto dc = CCairoDC::CreateImage(1, 1);
    ASSERT_NE(dc, nullptr);
    int tags = 0;
    for (const auto& page : Project().m_arrInstallationPages) {
        std::vector<std::pair<CPoint, CPoint>> cables;
        for (const auto& object : page->GetObjects()) {
            const CVoComponent* component = Project().GetObject(object->GetComponentID(), TREE_INSTALLATION);
            if (component == nullptr || component->GetDeviceType() != DEVTYPE_CABLE)
                continue;
            for (const auto& data : object->GetData())
                if (data->GetObjectType() == OBJECT_LINE) {
                    const auto& line = static_cast<const CVoDataLine&>(*data);
                    cables.emplace_back(line.m_ptStart, line.m_ptEnd);
                }
        }
        EXPECT_FALSE(cables.empty());
        for (const auto& object : page->GetObjects()) {
            if (object->GetDataID() != DATAID_SYMBOL_INSTANCE)
                continue;
            const CVoComponent* component = Project().GetObject(object->GetComponentID(), TREE_INSTALLATION);
            for (const auto& data : object->GetData()) {
                if (data->GetDataID() != DATAID_TAG_TEXT)
                    continue;
                const auto& text = static_cast<const CVoDataText&>(*data);
                ++tags;
                const CRect box = text.GetTextBox(*dc);
                for (const auto& [from, to] : cables)
                    EXPECT_FALSE(SegmentMeetsRect(from, to, box))
                        << component->GetDeviceName() << " \"" << text.GetValue() << "\" on page " << page->GetPageID();
            }
        }
    }
    EXPECT_GT(tags, 100);
}

}  // namespace
