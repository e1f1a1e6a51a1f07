#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/Archive.h"
#include "support/Golden.h"
#include "support/ObjectRecord.h"
#include "support/OpenedExampleTest.h"
#include "support/ProjectFixture.h"
#include "support/RecordingLauncher.h"
#include "support/WholeFile.h"

// The count before every bill of materials names the devices anew. What it leaves, the names of
// every device, the rows of the bill and the bytes a save writes, is kept as a golden for each way
// of annotating, on the example project and on a project of many devices of few parts.

namespace {

struct AnnotationMode {
    const char* name;
    const char* automatic;
    const char* incremental;
    const char* functionLocation;
};

const AnnotationMode kModes[] = {
    {"full", "On", "Off", "Off"},       {"function-location", "On", "Off", "On"},
    {"incremental", "On", "On", "Off"}, {"incremental-function-location", "On", "On", "On"},
    {"off", "Off", "Off", "Off"},
};

void PrintTo(const AnnotationMode& mode, std::ostream* os) { *os << mode.name; }

void SetMode(CVoProject& project, const AnnotationMode& mode)
{
    project.SetProperty("GeneralAutomaticAnnotation", mode.automatic);
    project.SetProperty("GeneralIncrementalAnnotation", mode.incremental);
    project.SetProperty("GeneralFunctionLocationMode", mode.functionLocation);
}

std::string Names(const char* pszWhere, const ComponentMap& components)
{
    std::string text;
    for (const auto& [id, component] : components) {
        const auto own = component->GetPropertyMap().find("DeviceName");
        text += std::string(pszWhere) + " " + std::to_string(id) + " " +
                (own == component->GetPropertyMap().end() ? "(inherited) " + component->GetDeviceName() : own->second) +
                "\n";
    }
    return text;
}

// What the count left: every device's name, whether its own or inherited, and the project's bill
// of materials.
std::string CountedNamesAndRows(const CVoProject& project)
{
    std::string text = Names("object", project.m_mapInstallationObjects);
    for (std::size_t p = 0; p < project.m_arrPanels.size(); ++p)
        text += Names(("panel " + std::to_string(p)).c_str(), project.m_arrPanels[p]->GetComponents());
    CStringArray rows;
    project.BuildBomRows(rows, TREE_PROJECT);
    for (const std::string& row : rows)
        text += "row " + row + "\n";
    return text;
}

// A new project takes the day it is made as its date, which its pages show: the goldens keep the
// bytes of a project dated the day they were written, so that they hold on any other.
void HoldTheGoldensDate(CVoProject& project)
{
    project.SetProperty("Date", CVoProject::FormatDate(2026, 12, 17));
    project.RebuildPages(TREE_INSTALLATION);
}

// The same and the size and a hash of the bytes a save writes.
std::string CountedState(CVoProject& project)
{
    const std::string text = CountedNamesAndRows(project);
    const std::vector<std::uint8_t> bytes = StoreRecord(project);
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ULL;
    char line[64];
    std::snprintf(line, sizeof line, "saved %zu bytes, hash %016llx\n", bytes.size(),
                  static_cast<unsigned long long>(hash));
    return text + line;
}

// The user renames some devices by hand: of the installation those given, of the active panel
// every seventh.
void RenameSome(CVoProject& project, const std::vector<std::uint16_t>& objects)
{
    const char* names[] = {"Q5", "", "K?", "-N3", "Q?"};
    std::size_t n = 0;
    for (const std::uint16_t id : objects) {
        const auto it = project.m_mapInstallationObjects.find(id);
        if (it != project.m_mapInstallationObjects.end())
            it->second->SetDeviceName(names[n++ % std::size(names)]);
    }
    std::size_t k = 0;
    for (const auto& [id, component] : project.GetActivePanel()->GetComponents()) {
        if (k++ % 7 == 3)
            component->SetDeviceName(names[n++ % std::size(names)]);
    }
}

// A second count after the user renamed some devices by hand, of the active panel only.
std::string RecountedAfterRenames(CVoProject& project, const std::vector<std::uint16_t>& objects)
{
    RenameSome(project, objects);
    project.UpdateQuantities(false);
    return "-- recounted\n" + CountedState(project);
}

// The next number of each prefix, in order.
std::string NextNumbers()
{
    const std::map<std::string, std::int32_t> sorted(NextDeviceNumbers.begin(), NextDeviceNumbers.end());
    std::string text;
    for (const auto& [prefix, next] : sorted)
        text += "next " + prefix + " " + std::to_string(next) + "\n";
    return text;
}

// What a count leaves beside the names: the next number of each prefix, in order, and the
// quantities of every part record and assembly.
std::string NumbersAndQuantities(const CVoProject& project)
{
    std::string text = NextNumbers();
    for (const auto& [partnumber, record] : project.m_mapPartRecords)
        text += "part " + partnumber + " " + std::to_string(record->GetQuantity()) + "\n";
    for (const auto& [id, assembly] : project.m_mapAssemblies) {
        text += "assembly " + std::to_string(id) + " " + std::to_string(assembly->GetQuantity()) + " " +
                std::to_string(assembly->GetUserCount()) + "\n";
    }
    return text;
}

class ExampleCountTest : public OpenedExampleTest, public testing::WithParamInterface<AnnotationMode> {
protected:
    ExampleCountTest() : OpenedExampleTest("example-count") {}
};

TEST_P(ExampleCountTest, NamesRowsAndSavedBytesAreTheGoldenOnes)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    HoldTheGoldensDate(project);
    SetMode(project, GetParam());
    project.UpdateQuantities(true);
    std::string text = CountedState(project);
    std::vector<std::uint16_t> objects;
    for (const auto& [id, object] : project.m_mapInstallationObjects) {
        if (id % 5 == 1)
            objects.push_back(id);
    }
    text += RecountedAfterRenames(project, objects);
    ExpectMatchesGoldenText(std::string("golden/count/example-") + GetParam().name + ".txt", text);
}

INSTANTIATE_TEST_SUITE_P(Modes, ExampleCountTest, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<AnnotationMode>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// Two panels of 60 breakers under six feeders, an output below each breaker, and 150 sockets on
// the installation, every third with its cable below it: many devices of four parts. Some names
// are given beforehand, as a user leaves them: numbered, placeholders, empty; a device with a
// prefix of its own, a category in the tree with a placeholder, an object in no tree and one of
// an assembly that is gone.
class ManyDevicesCountTest : public ProjectFixture, public testing::WithParamInterface<AnnotationMode> {
protected:
    static constexpr std::uint16_t kFeeder = 20;
    static constexpr std::uint16_t kBreaker = 21;
    static constexpr std::uint16_t kOutput = 22;

    ManyDevicesCountTest()
    {
        Kind(kFeeder, DEVTYPE_SWITCH_DISCONNECTOR, {{"Prefix", "Q"}, {"Description", "Sezionatore"}, {"Price", "30"}});
        Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}, {"Description", "Interruttore"}, {"Price", "9"}});
        Kind(kOutput, DEVTYPE_OUTPUT, {{"Prefix", "W"}});
        HoldTheGoldensDate(project);
        project.SetProperty("ProjectName", "Molti");
        for (int p = 0; p < 2; ++p) {
            CVoPanel* panel = project.CreatePanelData();
            int feeder = ID_NONE;
            for (int i = 0; i < 66; ++i) {
                if (i % 11 == 0) {
                    panel->SetSelectedId(ID_NONE);
                    feeder = panel->AddComponent(kFeeder, TREE_CIRCUIT)->GetID();
                    continue;
                }
                panel->SetSelectedId(feeder);
                const int breaker = panel->AddComponent(kBreaker, TREE_CIRCUIT)->GetID();
                if (i % 13 == 5)
                    panel->GetComponent(breaker)->SetDeviceName("Q" + std::to_string(i));
                if (i == 17)
                    panel->GetComponent(breaker)->SetProperty("Prefix", "F");
                panel->SetSelectedId(breaker);
                panel->AddComponent(kOutput, TREE_CIRCUIT);
            }
            panel->SetSelectedId(ID_NONE);
        }
        project.SetActivePanelIndex(1);
        std::uint16_t id = 1000;
        for (int i = 0; i < 150; ++i) {
            const std::uint16_t socket = id++;
            const char* name = i % 9 == 4 ? "X4" : i % 9 == 7 ? "" : i % 9 == 8 ? "N?" : nullptr;
            if (name != nullptr)
                AddObject(socket, kSocketAssembly, ID_NONE, {{"DeviceName", name}});
            else
                AddObject(socket, kSocketAssembly);
            if (i % 3 == 0)
                AddObject(id++, kCableAssembly, socket, {{"Length", "4000.00mm"}});
        }
        AddObject(id++, kCategoryAssembly, ID_NONE, {{"DeviceName", "Z?"}});
        AddCategoryObject(id++, "Piano terra");
        PutObject(id++, kSocketAssembly, {{"DeviceName", "X9"}});
        AddObject(id++, 999, ID_NONE, {{"DeviceName", "Y1"}});
    }
};

TEST_P(ManyDevicesCountTest, NamesRowsAndSavedBytesAreTheGoldenOnes)
{
    SetMode(project, GetParam());
    project.UpdateQuantities(true);
    std::string text = CountedState(project);
    text += RecountedAfterRenames(project, {1003, 1004, 1010, 1011, 1030, 1100});
    ExpectMatchesGoldenText(std::string("golden/count/many-devices-") + GetParam().name + ".txt", text);
}

// An export of the project or of every scope leaves the names, the next numbers and the counts
// that a count of every panel and then of the active one leaves, as it counts them itself; so
// does the next export, after the user renamed some devices.
TEST_P(ManyDevicesCountTest, AnExportLeavesWhatCountingAnewLeaves)
{
    SetMode(project, GetParam());
    const RecordingLauncher launches;
    const std::string file = (m_base / "Distinta.csv").string();
    for (const int scope : {static_cast<int>(TREE_PROJECT), CVoProject::kAllScopes}) {
        SCOPED_TRACE(scope);
        for (const bool renamed : {false, true}) {
            if (renamed)
                RenameSome(project, {1003, 1004, 1010, 1011, 1030, 1100});
            ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(scope, file));
            // Without a save, which counts itself.
            const std::string exported = CountedNamesAndRows(project) + NumbersAndQuantities(project);
            project.UpdateQuantities(true);
            project.UpdateQuantities(false);
            EXPECT_EQ(exported, CountedNamesAndRows(project) + NumbersAndQuantities(project));
        }
    }
}

// Every device of the project takes an edit that changes no value, so that nothing a count
// remembers of an earlier naming holds and the next count names all anew.
void TouchEveryDevice(CVoProject& project)
{
    const auto touch = [](const ComponentMap& components) {
        for (const auto& [id, component] : components) {
            component->SetProperty("Untouched", "");
            component->RemoveProperty("Untouched");
        }
    };
    touch(project.m_mapInstallationObjects);
    for (const auto& panel : project.m_arrPanels)
        touch(panel->GetComponents());
}

std::string NamesAndNextNumbers(const CVoProject& project)
{
    std::string text = Names("object", project.m_mapInstallationObjects);
    for (std::size_t p = 0; p < project.m_arrPanels.size(); ++p)
        text += Names(("panel " + std::to_string(p)).c_str(), project.m_arrPanels[p]->GetComponents());
    return text + NextNumbers();
}

// The same of copies of every panel and of the installation, named from scratch as a count names
// them, the installation last; the project is left as it was, NextDeviceNumbers aside.
std::string NamesAndNextNumbersNamedFromScratch(const CVoProject& project)
{
    std::string text;
    AssemblyMap uncounted;
    for (std::size_t p = 0; p < project.m_arrPanels.size(); ++p) {
        const std::unique_ptr<CVoPanel> copy = project.m_arrPanels[p]->Clone();
        copy->UpdateQuantitiesAndNumbering(uncounted);
        text += Names(("panel " + std::to_string(p)).c_str(), copy->GetComponents());
    }
    ComponentMap objects;
    for (const auto& [id, object] : project.m_mapInstallationObjects)
        objects.emplace(id, object->Clone());
    const std::unique_ptr<CVoNode> tree = project.m_nodeInstallationTree.Clone();
    RunAnnotation(objects, {tree.get()});
    return Names("object", objects) + text + NextNumbers();
}

// What the export of the project's bill of materials leaves and writes: the names and rows, the
// next numbers and quantities, and the file. Not the saved bytes: a save rebuilds the pages after
// it, which writes values of its own.
std::string ExportedState(CVoProject& project, const std::string& strFile)
{
    EXPECT_TRUE(project.ExportBillOfMaterialsSpreadsheet(TREE_PROJECT, strFile));
    return CountedNamesAndRows(project) + NumbersAndQuantities(project) + "-- file\n" + ReadWholeFile(strFile);
}

// An export after an edit leaves and writes what it does when every device is named anew, for
// each kind of edit that may change a name and for those that change none, one after the other
// with an export between them; and an export that follows another with nothing changed between
// them writes no device.
TEST_P(ManyDevicesCountTest, AnExportAfterEachKindOfEditLeavesWhatNamingAllAnewLeaves)
{
    SetMode(project, GetParam());
    const RecordingLauncher launches;
    const std::string file = (m_base / "Distinta.xml").string();
    CVoPanel& panel = *project.GetActivePanel();
    const auto idsOf = [&panel](std::uint16_t nAssemblyID) {
        std::vector<int> ids;
        for (const auto& [id, component] : panel.GetComponents()) {
            if (component->GetAssemblyID() == nAssemblyID)
                ids.push_back(id);
        }
        return ids;
    };
    const std::vector<int> feeders = idsOf(kFeeder);
    const std::vector<int> breakers = idsOf(kBreaker);
    ASSERT_GE(feeders.size(), 3u);
    ASSERT_GE(breakers.size(), 20u);
    const auto device = [&panel](int nID) { return panel.GetComponent(nID); };
    const auto circuitNode = [&panel](int nID) { return panel.FindCircuitNode(nID); };
    std::uint16_t nextObject = 2000;
    const auto otherMode = [this](const char* pszKey) {
        const std::string value = project.GetProperty(pszKey);
        return [this, pszKey, value] { project.SetProperty(pszKey, value == "On" || value.empty() ? "Off" : "On"); };
    };

    struct Edit {
        const char* what;
        std::function<void()> edit;
    };
    const Edit edits[] = {
        {"nothing", [] {}},
        {"a breaker added below a feeder",
         [&] {
             panel.SetSelectedId(feeders[1]);
             panel.AddComponent(kBreaker, TREE_CIRCUIT);
             panel.SetSelectedId(ID_NONE);
         }},
        {"a breaker deleted", [&] { panel.DeleteComponentNode(circuitNode(breakers[3])); }},
        {"a breaker moved up", [&] { EXPECT_TRUE(circuitNode(breakers[6])->MoveUp()); }},
        {"a breaker moved below another feeder",
         [&] {
             CVoNode* node = circuitNode(breakers[7]);
             circuitNode(feeders[2])->AddChild(node->GetParent()->RemoveChild(node));
         }},
        {"a breaker made of the output's part", [&] { device(breakers[8])->SetAssemblyID(kOutput); }},
        {"a breaker made a category", [&] { device(breakers[9])->SetProperty("DeviceType", "Category"); }},
        {"a prefix of its own", [&] { device(breakers[10])->SetProperty("Prefix", "K"); }},
        {"a name given by hand", [&] { device(breakers[11])->SetDeviceName("Q?"); }},
        {"a numbered name given by hand", [&] { device(breakers[12])->SetDeviceName("Q77"); }},
        {"the part record's prefix", [this] { project.m_mapPartRecords.at("P21")->SetProperty("Prefix", "F"); }},
        {"the assembly's own prefix", [this] { project.m_mapAssemblies.at(kOutput)->SetProperty("Prefix", "X"); }},
        {"function/location mode switched", otherMode("GeneralFunctionLocationMode")},
        {"incremental annotation switched", otherMode("GeneralIncrementalAnnotation")},
        {"automatic annotation switched", otherMode("GeneralAutomaticAnnotation")},
        {"the settings back", [this] { SetMode(project, GetParam()); }},
        {"a breaker added, then undone",
         [&] {
             panel.PushUndo();
             panel.SetSelectedId(feeders[0]);
             panel.AddComponent(kBreaker, TREE_CIRCUIT);
             panel.SetSelectedId(ID_NONE);
             ExportedState(project, file);
             panel.Undo();
         }},
        {"redone", [&] { panel.Redo(); }},
        {"the panel read back from its record", [&] { LoadRecord(panel, StoreRecord(panel)); }},
        {"a socket added to the installation", [&] { AddObject(nextObject++, kSocketAssembly); }},
        {"a socket moved below another",
         [&] {
             CVoNode* node = NodeOf(1010);
             NodeOf(1020)->AddChild(node->GetParent()->RemoveChild(node));
         }},
        {"a socket deleted",
         [&] {
             CVoNode* node = NodeOf(1030);
             node->GetParent()->DeleteChild(node);
             project.m_mapInstallationObjects.erase(1030);
         }},
        {"a category with a placeholder",
         [&] {
             AddObject(nextObject++, kCategoryAssembly, ID_NONE, {{"DeviceName", "Z?"}});
         }},
        {"a cable longer",
         [this] { project.m_mapInstallationObjects.at(1000 + 1)->SetProperty("Length", "9000.00mm"); }},
        {"the sockets' assembly gone", [this] { project.m_mapAssemblies.erase(kSocketAssembly); }},
    };

    project.UpdateQuantities(true);
    ExportedState(project, file);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.edit();
        const std::string exported = ExportedState(project, file);
        const std::string names = NamesAndNextNumbers(project);
        EXPECT_EQ(names, NamesAndNextNumbersNamedFromScratch(project));
        TouchEveryDevice(project);
        EXPECT_EQ(exported, ExportedState(project, file));

        // Nothing changed since: the next export names nothing and writes the same.
        const ModelEditTick named = ModelEditClock;
        EXPECT_EQ(exported, ExportedState(project, file));
        const ComponentMap* const maps[] = {&project.m_mapInstallationObjects, &panel.GetComponents()};
        for (const ComponentMap* components : maps) {
            for (const auto& [id, component] : *components)
                EXPECT_LE(component->GetEditTick(), named) << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ManyDevicesCountTest, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<AnnotationMode>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
