#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalog/LibraryArchives.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/MemorySettingsStore.h"
#include "support/GoldenImage.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"
#include "support/RenderSheet.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedOverride.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// The example project of the bundled folder, as the build leaves it, opened by the document over
// the bundled folder with its shared data loaded, as the program starts on it.
class ExampleProjectTest : public ::testing::Test {
protected:
    ExampleProjectTest()
    {
        RegisterModelClasses();
        fs::remove_all(m_user);
        fs::create_directories(m_user);
        LoadSharedData();
        m_pDocument = std::make_unique<CVoDoc>();
        opened = m_pDocument->OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop");
    }
    ~ExampleProjectTest() override
    {
        m_pDocument.reset();
        ClearSharedData();
    }

    CVoProject& Project() { return m_pDocument->m_project; }

    std::vector<const CVoComponent*> ObjectsOf(DeviceType nDeviceType)
    {
        std::vector<const CVoComponent*> objects;
        for (const auto& [id, object] : Project().m_mapInstallationObjects) {
            if (object->GetDeviceType() == nDeviceType)
                objects.push_back(object.get());
        }
        return objects;
    }

    const fs::path m_user = fs::path(PLANTORA_TEST_OUTPUT) / "example-project" / "user";
    ScopedEnvironment m_userHome{"PLANTORA_USER_HOME", m_user.c_str()};
    ScopedOverride<std::string> m_folder{ApplicationFolder, std::string(PLANTORA_DATA) + "/"};
    ScopedOverride<std::string> m_metaFileFolder{CVoDataMetaFile::MetaFileFolder,
                                                 std::string(PLANTORA_DATA) + "/Settings"};
    ScopedOverride<std::unique_ptr<ISettingsStore>> m_settings{SetSettingsStore,
                                                               std::make_unique<MemorySettingsStore>()};
    ScopedOverride<bool> m_pan{PanRedrawInProgress, false};
    ScopedOverride<bool> m_scaleBar{PrintScaleBar, false};
    RecordingPrompt prompts;
    RecordingDocumentWindow window;
    std::unique_ptr<CVoDoc> m_pDocument;
    bool opened = false;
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
    EXPECT_EQ(cables.size(), 26u);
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

TEST_F(ExampleProjectTest, TheDayAreaAndTheFirstCircuitSheetAreDrawn)
{
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    // The title blocks show the date the build made the project on.
    project.SetProperty("Date", "01-Jan-2027");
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

}  // namespace
