#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/GridRowList.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "output/ListPropertiesScope.h"
#include "resources/StringIds.h"
#include "support/Golden.h"
#include "support/OpenedExampleTest.h"
#include "support/ProjectFixture.h"
#include "support/ScopedResString.h"

namespace {

// One line a column (caption, width, R for right-aligned, F for fixed), then one line a row:
// its depth as indentation, the first cell's image, whether it names an object, its cells.
std::string DumpGrid(const CVoGridRowList& grid)
{
    std::string text;
    for (const CVoGridColumn& column : grid.GetColumns())
        text += "column \"" + column.strCaption + "\" " + std::to_string(column.nWidth) +
                (column.bRightAligned ? " R" : "") + (column.bFixed ? " F" : "") + "\n";
    const auto dumpRow = [&](const auto& self, const CVoGridRow& row, int depth) -> void {
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "[" + std::to_string(row.GetImage()) +
                (row.GetObject() != nullptr ? " obj" : "") + "]";
        for (std::size_t column = 0; column < grid.GetColumns().size(); ++column)
            text += " | " + row.GetText(column);
        text += "\n";
        for (std::size_t child = 0; child < row.GetChildCount(); ++child)
            self(self, *row.GetChild(child), depth + 1);
    };
    for (std::size_t index = 0; index < grid.GetRowCount(); ++index)
        dumpRow(dumpRow, *grid.GetRow(index), 0);
    return text;
}

struct ListCase {
    TreeType nTreeType;
    int nKind;
    const char* name;
};

constexpr ListCase kLists[] = {
    {TREE_INSTALLATION, LIST_PARTS, "installation-parts"},
    {TREE_INSTALLATION, LIST_CABLES, "installation-cables"},
    {TREE_CABINET, LIST_PARTS, "panel-parts"},
    {TREE_CABINET, LIST_LABELS, "panel-labels"},
    {TREE_CIRCUIT, LIST_POWER_LOSS, "panel-power-loss"},
    {TREE_CABINET, LIST_POWER_LOSS_CABLES, "panel-power-loss-wires"},
};

class GridFillsTest : public OpenedExampleTest {
protected:
    GridFillsTest() : OpenedExampleTest("grid-fills") {}

    void SetUp() override
    {
        ASSERT_TRUE(opened);
        ASSERT_FALSE(Project().m_arrPanels.empty());
        Project().SetActivePanelIndex(0);
        Project().RebuildPages(TREE_PROJECT);
    }

    // Every installation object's properties and the active panel's component count, to tell
    // that a fill left nothing of its own behind.
    std::string ModelState()
    {
        std::string state;
        for (const auto& [id, object] : Project().m_mapInstallationObjects)
            for (const char* key : {"PageName", "PageNameID", "RoomName", "RoomNameID", "Partnumbers"})
                state += object->GetProperty(key) + ";";
        state += std::to_string(Project().GetActivePanel()->GetComponents().size());
        state += Project().GetActivePanel()->GetProperty("PowerLossTotal");
        return state;
    }

    // The grids of the project, the installation and the panel as one text, each filled by fill
    // and checked by check first; a fatal failure of a check ends the text there.
    std::string ScopeGrids(const std::function<void(CVoGridRowList&, TreeType)>& fill,
                           const std::function<void(const CVoGridRowList&)>& check)
    {
        std::string text;
        for (const auto& [scope, name] :
             {std::pair{TREE_PROJECT, "project"}, std::pair{TREE_INSTALLATION, "installation"},
              std::pair{TREE_CIRCUIT, "panel"}}) {
            SCOPED_TRACE(name);
            CVoGridRowList grid;
            fill(grid, scope);
            check(grid);
            if (HasFatalFailure())
                break;
            text += std::string("== ") + name + "\n" + DumpGrid(grid);
        }
        return text;
    }
};

// The assembly grids of the three scopes: each assembly with its main part and additives below.
TEST_F(GridFillsTest, TheAssemblyGridsOfTheExampleProject)
{
    std::string text;
    ASSERT_NO_FATAL_FAILURE(
        text = ScopeGrids([this](CVoGridRowList& grid, TreeType scope) { Project().FillAssemblyGrid(grid, scope); },
                          [](const CVoGridRowList& grid) {
                              EXPECT_GT(grid.GetRowCount(), 0u);
                              for (std::size_t index = 0; index < grid.GetRowCount(); ++index)
                                  EXPECT_GE(grid.GetRow(index)->GetChildCount(), 1u)
                                      << "an assembly row holds its main part";
                          }));
    ExpectMatchesGoldenText("golden/grids/example-project-assemblies.txt", text);
}

// The bills of materials: seven columns, the category hidden at a fixed width of 0, the prices
// right-aligned under the currency, the total row with its sum alone and no part record.
TEST_F(GridFillsTest, TheBillOfMaterialsGridsOfTheExampleProject)
{
    std::string text;
    ASSERT_NO_FATAL_FAILURE(
        text = ScopeGrids([this](CVoGridRowList& grid, TreeType scope) { Project().FillBomGrid(grid, scope); },
                          [](const CVoGridRowList& grid) {
                              ASSERT_EQ(grid.GetColumns().size(), 7u);
                              EXPECT_EQ(grid.GetColumns()[1].nWidth, 0);
                              EXPECT_TRUE(grid.GetColumns()[1].bFixed);
                              EXPECT_EQ(grid.GetColumns()[6].strCaption, "Prezzo (€)");
                              ASSERT_GT(grid.GetRowCount(), 1u);
                              const CVoGridRow& total = *grid.GetRow(grid.GetRowCount() - 1);
                              EXPECT_EQ(total.GetObject(), nullptr);
                              for (std::size_t column = 0; column < 6; ++column)
                                  EXPECT_EQ(total.GetText(column), "");
                              EXPECT_NE(total.GetText(6), "");
                          }));
    ExpectMatchesGoldenText("golden/grids/example-project-bills-of-materials.txt", text);
}

// A TAB, CR or LF in a catalog text no longer drops the part from the bill of materials.
TEST_F(GridFillsTest, ACatalogTextWithATabStaysInTheBillOfMaterials)
{
    CVoGridRowList before;
    Project().FillBomGrid(before, TREE_PROJECT);
    ASSERT_GT(before.GetRowCount(), 1u);
    auto* record = dynamic_cast<CVoEquipment*>(before.GetRow(0)->GetObject());
    ASSERT_NE(record, nullptr);
    for (const char* text : {"Presa\tschuko", "Presa\r\nschuko", "Presa\nschuko"}) {
        SCOPED_TRACE(text);
        record->SetProperty("Description", text);
        CVoGridRowList grid;
        Project().FillBomGrid(grid, TREE_PROJECT);
        ASSERT_EQ(grid.GetRowCount(), before.GetRowCount());
        const std::string description = grid.GetRow(0)->GetText(0);
        EXPECT_EQ(description.find_first_of("\t\r\n"), std::string::npos) << description;
        EXPECT_EQ(grid.GetRow(0)->GetObject(), record);
        EXPECT_EQ(grid.GetRow(grid.GetRowCount() - 1)->GetText(6), before.GetRow(before.GetRowCount() - 1)->GetText(6));
    }
}

// The six lists in the Italian and the English build, with the function-location mode off and
// on; a fill leaves neither list-only properties nor the power loss's temporary cables behind.
class GridFillsListsTest : public GridFillsTest, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(GridFillsListsTest, TheListsOfTheExampleProject)
{
    const auto [language, functionLocation] = GetParam();
    const ScopedResString build(IDS_LANGUAGE_CODE, language);
    Project().SetProperty("GeneralFunctionLocationMode", functionLocation ? "On" : "Off");
    const std::string state = ModelState();
    std::string text;
    for (const ListCase& list : kLists) {
        SCOPED_TRACE(list.name);
        CVoGridRowList grid;
        Project().FillPartListGrid(grid, list.nTreeType, list.nKind);
        EXPECT_EQ(ModelState(), state) << "the list-only properties and temporary cables are gone";
        const bool leading = list.nKind != LIST_POWER_LOSS && list.nKind != LIST_POWER_LOSS_CABLES;
        ASSERT_FALSE(grid.GetColumns().empty());
        EXPECT_EQ(grid.GetColumns().front().strCaption == GetPropertyDisplayName("Function"),
                  leading && functionLocation);
        text += std::string("== ") + list.name + "\n" + DumpGrid(grid);
    }
    ExpectMatchesGoldenText(std::string("golden/grids/example-project-lists-") + language + "-" +
                                (functionLocation ? "fl" : "plain") + ".txt",
                            text);
}

INSTANTIATE_TEST_SUITE_P(Builds, GridFillsListsTest,
                         ::testing::Combine(::testing::Values("ITA", "ENG"), ::testing::Bool()));

// The list-only properties and the power loss's temporary cables go again also when the list's
// walk ends by an exception; the English build works out the power loss.
TEST_F(GridFillsTest, AnExceptionInsideTheListScopeLeavesNothingBehind)
{
    const ScopedResString build(IDS_LANGUAGE_CODE, "ENG");
    const std::string state = ModelState();
    for (const TreeType scope : {TREE_INSTALLATION, TREE_CABINET}) {
        SCOPED_TRACE(scope);
        EXPECT_THROW(
            {
                const ListPropertiesScope stamped(Project(), scope);
                EXPECT_NE(ModelState(), state) << "the scope stamps what its lists show";
                throw std::runtime_error("the walk failed");
            },
            std::runtime_error);
        EXPECT_EQ(ModelState(), state);
    }
}

// A scope and kind without a list definition give an empty grid, also after a filled one.
TEST_F(GridFillsTest, AListWithoutDefinitionIsEmpty)
{
    CVoGridRowList grid;
    Project().FillPartListGrid(grid, TREE_INSTALLATION, LIST_PARTS);
    ASSERT_GT(grid.GetRowCount(), 0u);
    for (const auto& [scope, kind] : {std::pair{TREE_INSTALLATION, LIST_LABELS}, std::pair{TREE_PROJECT, LIST_PARTS},
                                      std::pair{TREE_CATEGORY, LIST_CABLES}, std::pair{TREE_CIRCUIT, LIST_PARTS}}) {
        Project().FillPartListGrid(grid, scope, kind);
        EXPECT_TRUE(grid.GetColumns().empty());
        EXPECT_EQ(grid.GetRowCount(), 0u);
    }
}

// A wire row of the power-loss list names the panel component the wire serves, which outlives
// the fill; the total row names nothing.
TEST_F(GridFillsTest, AWireRowSelectsTheDeviceItServes)
{
    const ScopedResString build(IDS_LANGUAGE_CODE, "ENG");
    CVoGridRowList grid;
    Project().FillPartListGrid(grid, TREE_CABINET, LIST_POWER_LOSS_CABLES);
    ASSERT_GT(grid.GetRowCount(), 1u);
    CVoPanel* panel = Project().GetActivePanel();
    for (std::size_t index = 0; index + 1 < grid.GetRowCount(); ++index) {
        const CVoGridRow& row = *grid.GetRow(index);
        ASSERT_GE(row.GetItemData(), 0);
        EXPECT_EQ(row.GetObject(), panel->GetComponent(row.GetItemData()));
        EXPECT_NE(panel->GetComponent(row.GetItemData())->GetDeviceType(), DEVTYPE_CABLE);
    }
    const CVoGridRow& total = *grid.GetRow(grid.GetRowCount() - 1);
    EXPECT_EQ(total.GetObject(), nullptr);
    EXPECT_EQ(total.GetText(0), "");
    EXPECT_NE(total.GetText(grid.GetColumns().size() - 1), "");
}

// The list order: each object inserted before the first greater key, as the list has always
// been built, gives the order of the sort, on the example's objects and on keys made equal.
TEST_F(GridFillsTest, TheInsertionRuleAndTheStableSortGiveTheSameOrder)
{
    CVoProject& project = Project();
    const auto byInsertion = [&](const std::string& sortKeys, int filter) {
        CStringArray keys;
        if (!sortKeys.empty())
            SplitString(keys, sortKeys, ';');
        std::vector<int> ids;
        std::vector<std::string> keyOf;
        for (const auto& [id, object] : project.m_mapInstallationObjects) {
            if (object->IsTransparent())
                continue;
            if (filter != 0 ? object->GetDeviceType() != filter : !object->IsConsumer() && !object->IsChannel())
                continue;
            const std::string key = object->GetListSortKey(keys);
            std::size_t at = 0;
            while (at < ids.size() && !(key < keyOf[at]))
                ++at;
            ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), id);
            keyOf.insert(keyOf.begin() + static_cast<std::ptrdiff_t>(at), key);
        }
        return ids;
    };
    const auto bySort = [&](const std::string& sortKeys, int filter) {
        std::vector<int> ids;
        project.CollectSortedInstallationIds(ids, sortKeys, filter);
        return ids;
    };
    for (const auto& [sortKeys, filter] :
         {std::pair{std::string(), 0}, std::pair{std::string("PanelName;OutputName"), int(DEVTYPE_CABLE)},
          std::pair{std::string("Manufacturer"), 0}}) {
        SCOPED_TRACE(sortKeys);
        const std::vector<int> expected = byInsertion(sortKeys, filter);
        ASSERT_GT(expected.size(), 1u);
        EXPECT_EQ(bySort(sortKeys, filter), expected);
    }
    // Equal device names: the walking order decides among them.
    for (const auto& [id, object] : project.m_mapInstallationObjects)
        if (object->IsConsumer())
            object->SetProperty("DeviceName", "X1");
    EXPECT_EQ(bySort("", 0), byInsertion("", 0));
}

// One row a viewpoint with its marks; selecting nothing here, the active one alone has the mark.
TEST_F(GridFillsTest, TheViewpointGridMarksTheActiveViewpoint)
{
    CVoProject& project = Project();
    project.AddViewpoint("Senza titolo");
    CVoGridRowList grid;
    project.FillViewpointGrid(grid);
    ASSERT_EQ(grid.GetColumns().size(), 5u);
    ASSERT_EQ(grid.GetRowCount(), project.m_arrViewpoints.size());
    for (std::size_t index = 0; index < grid.GetRowCount(); ++index) {
        const CVoGridRow& row = *grid.GetRow(index);
        EXPECT_EQ(row.GetObject(), project.m_arrViewpoints[index].get());
        EXPECT_EQ(row.GetCellImage(0) == 22, static_cast<std::int32_t>(index) == project.m_nActiveViewpoint);
        EXPECT_EQ(row.GetText(3), project.m_arrViewpoints[index]->GetName());
    }
    EXPECT_EQ(grid.GetRow(grid.GetRowCount() - 1)->GetText(3), "Senza titolo");
    ExpectMatchesGoldenText("golden/grids/example-project-viewpoints.txt", DumpGrid(grid));
}

// The cells of a list row by the keys of its columns.
std::map<std::string, std::string> CellsByKey(const CVoGridRowList& grid, const CVoGridRow& row,
                                              std::initializer_list<const char*> keys)
{
    std::map<std::string, std::string> cells;
    for (const char* key : keys) {
        for (std::size_t column = 0; column < grid.GetColumns().size(); ++column) {
            if (grid.GetColumns()[column].strCaption == GetPropertyDisplayName(key))
                cells[key] = row.GetText(column);
        }
    }
    return cells;
}

// A label is put on the breaker of its circuit: every row of the example's label list names the
// breaker above the circuit's terminal and its rating, the 10 A of the lighting and the 16 A of
// the sockets, not the terminal's.
TEST_F(GridFillsTest, TheExamplesLabelListGivesEachCircuitItsBreakerAndItsRating)
{
    const CVoPanel* panel = Project().GetActivePanel();
    ASSERT_NE(panel, nullptr);
    CVoGridRowList grid;
    Project().FillPartListGrid(grid, TREE_CABINET, LIST_LABELS);
    ASSERT_EQ(grid.GetRowCount(), 12u);
    std::set<std::string> ratings;
    for (std::size_t index = 0; index < grid.GetRowCount(); ++index) {
        const CVoGridRow& row = *grid.GetRow(index);
        const auto* output = dynamic_cast<const CVoComponent*>(row.GetObject());
        ASSERT_NE(output, nullptr);
        SCOPED_TRACE(output->GetDeviceName());
        const CVoNode* node = panel->FindCircuitNode(panel->GetComponentId(output));
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->GetParent()->GetComponent(panel->GetComponents()), nullptr);
        EXPECT_EQ(node->GetParent()->GetComponent(panel->GetComponents())->GetDeviceType(), DEVTYPE_TERMINAL)
            << "the example's circuits leave through terminals";
        const CVoComponent* breaker = panel->FindProtectiveDevice(*node);
        ASSERT_NE(breaker, nullptr);
        const auto cells = CellsByKey(grid, row, {"DeviceName", "OutputComponent", "RatedCurrent"});
        EXPECT_EQ(cells.at("DeviceName"), output->GetDeviceName());
        EXPECT_EQ(cells.at("OutputComponent"), breaker->GetDeviceName());
        EXPECT_EQ(cells.at("RatedCurrent"), breaker->GetProperty("RatedCurrent") + "A");
        ratings.insert(cells.at("RatedCurrent"));
    }
    EXPECT_EQ(ratings, (std::set<std::string>{"10A", "16A"}));
}

// A small panel's circuits, each a chain from the top of the circuit tree down to its output: the
// label row names the nearest device above the output that is no terminal, and its rating; a
// circuit with nothing but a terminal above it shows that terminal.
class LabelListTest : public ProjectFixture {
protected:
    static constexpr std::uint16_t kBreaker10 = 30;
    static constexpr std::uint16_t kBreaker16 = 31;
    static constexpr std::uint16_t kTerminal = 32;
    static constexpr std::uint16_t kEndTerminal = 33;
    static constexpr std::uint16_t kOutput = 34;

    LabelListTest()
    {
        Kind(kBreaker10, DEVTYPE_CIRCUIT_BREAKER, {{"RatedCurrent", "10"}, {"NumberOfPoles", "1P+N"}});
        Kind(kBreaker16, DEVTYPE_CIRCUIT_BREAKER, {{"RatedCurrent", "16"}, {"NumberOfPoles", "1P+N"}});
        Kind(kTerminal, DEVTYPE_TERMINAL, {{"RatedCurrent", "32"}});
        Kind(kEndTerminal, DEVTYPE_END_TERMINAL, {{"RatedCurrent", "24"}});
        Kind(kOutput, DEVTYPE_OUTPUT);
        panel = project.CreatePanelData();
    }

    // A component of the assembly named so, with its node below the parent in the circuit tree.
    CVoNode& Place(CVoNode& parent, std::uint16_t nAssemblyID, const std::string& strName)
    {
        const int id = panel->GetFreeComponentId();
        panel->SetSelectedId(ID_NONE);
        panel->AddComponent(nAssemblyID, TREE_CABINET);
        for (CVoNode* root : {panel->GetTreeRoot(TREE_CIRCUIT), panel->GetTreeRoot(TREE_CABINET)}) {
            if (CVoNode* node = root->FindNode(id))
                node->GetParent()->DeleteChild(node);
        }
        panel->GetComponent(id)->SetDeviceName(strName);
        return *parent.AddChild(std::make_unique<CVoNode>(id));
    }

    CVoPanel* panel = nullptr;
};

TEST_F(LabelListTest, EachRowNamesTheDeviceThatProtectsTheCircuitAndItsRating)
{
    struct Case {
        std::vector<std::uint16_t> chain;  // from the top, the output last
        std::size_t nLabelled;             // the place in the chain of the device the label names
        const char* pszRating;
    };
    const Case cases[] = {
        {{kBreaker10, kTerminal, kOutput}, 0, "10A"},
        {{kBreaker16, kOutput}, 0, "16A"},
        {{kBreaker16, kTerminal, kEndTerminal, kOutput}, 0, "16A"},
        {{kBreaker10, kBreaker16, kTerminal, kOutput}, 1, "16A"},
        {{kTerminal, kOutput}, 0, "32A"},
    };
    std::map<int, std::pair<int, std::string>> expected;  // output ID: labelled ID, rating
    int name = 0;
    for (const Case& c : cases) {
        CVoNode* parent = panel->GetTreeRoot(TREE_CIRCUIT);
        std::vector<int> ids;
        for (const std::uint16_t assembly : c.chain) {
            parent = &Place(*parent, assembly, "D" + std::to_string(++name));
            ids.push_back(parent->GetID());
        }
        expected[ids.back()] = {ids[c.nLabelled], c.pszRating};
    }
    CVoGridRowList grid;
    project.FillPartListGrid(grid, TREE_CABINET, LIST_LABELS);
    ASSERT_EQ(grid.GetRowCount(), std::size(cases));
    for (std::size_t index = 0; index < grid.GetRowCount(); ++index) {
        const CVoGridRow& row = *grid.GetRow(index);
        const auto* output = dynamic_cast<const CVoComponent*>(row.GetObject());
        ASSERT_NE(output, nullptr);
        const int id = panel->GetComponentId(output);
        ASSERT_EQ(expected.count(id), 1u) << id;
        const auto cells = CellsByKey(grid, row, {"DeviceName", "OutputComponent", "RatedCurrent"});
        EXPECT_EQ(cells.at("DeviceName"), output->GetDeviceName()) << id;
        EXPECT_EQ(cells.at("OutputComponent"), panel->GetComponent(expected.at(id).first)->GetDeviceName()) << id;
        EXPECT_EQ(cells.at("RatedCurrent"), expected.at(id).second) << id;
    }
    for (const auto& [id, component] : panel->GetComponents()) {
        if (component->GetDeviceType() == DEVTYPE_OUTPUT)
            EXPECT_FALSE(component->HasOwnProperty("OutputComponent")) << "the list leaves no value behind";
    }
}

}  // namespace
