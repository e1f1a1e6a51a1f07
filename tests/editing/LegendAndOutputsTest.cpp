/*
 * Checks three things drawn or added for an installation: the legend of the consumer symbols on a
 * page, the outputs that panels lack for the objects they feed, and the markers for connections.
 * The legend tests insert a legend and read its texts and place back from the page's objects. The
 * output tests feed objects from a panel and follow the link from an object to the circuit node in
 * that panel. Such an edit touches two undo histories, the project's and the panel's, so both need
 * a snapshot before it. The markers are drawn straight onto an image without a project.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "model/Assembly.h"
#include "model/Equipment.h"

#include "drawing/DataCollection.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/MissingOutputs.h"
#include "editing/PageMarks.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "resources/StringTable.h"
#include "support/DataOfKind.h"
#include "support/GoldenImage.h"
#include "support/InstallationFixture.h"
#include "support/OpenedExampleTest.h"
#include "support/PublishedProjectMaps.h"
#include "support/RenderSheet.h"

namespace {

// The legend pieces of the page: its legend collections.
std::vector<const CVoDataCollection*> LegendsOf(const CVoPaper& page)
{
    // The pointers are borrowed from the page. Inserting a legend again replaces the old one, so
    // the list must be fetched anew afterwards.
    std::vector<const CVoDataCollection*> legends;
    for (const auto& object : page.GetObjects()) {
        if (object->GetKind() == KIND_LEGEND)
            legends.push_back(object.get());
    }
    return legends;
}

// Keeps the order in which the texts lie in the collection, which puts the row's description
// before the title in the test below.
std::vector<std::string> TextsOf(const CVoDataCollection& legend)
{
    std::vector<std::string> texts;
    for (const CVoDataText* text : DataOfKind<CVoDataText>(legend))
        texts.push_back(text->GetValue());
    return texts;
}

class LegendTest : public InstallationFixture {
protected:
    static constexpr std::uint16_t kOtherOutlet = 60;    // Consumer showing the outlet symbol too
    static constexpr std::uint16_t kGenericOutlet = 61;  // the generic part that describes it
    static constexpr std::uint16_t kUnknown = 62;        // Consumer whose symbol is not drawn
    static constexpr std::uint16_t kGenericUnknown = 63;

    // Both outlet parts name the same image but carry different descriptions, so the text in the
    // legend reveals which part it came from. Missing.xml has a generic part too, but no symbol is
    // registered for it here, which leaves the absent drawing as the reason for its having no row.
    LegendTest()
    {
        SymbolMap["outlet"] = Box(300 * kMm, 200 * kMm);
        Kind(kOtherOutlet, DEVTYPE_CONSUMER, {{"Image", "Outlet.XML"}, {"Description", "Presa doppia"}});
        Kind(kGenericOutlet, DEVTYPE_CONSUMER,
             {{"GenericPart", "On"}, {"Image", "Outlet.XML"}, {"Description", "Presa generica"}});
        Kind(kUnknown, DEVTYPE_CONSUMER, {{"Image", "Missing.xml"}});
        Kind(kGenericUnknown, DEVTYPE_CONSUMER, {{"GenericPart", "On"}, {"Image", "Missing.xml"}});
    }
};

TEST_F(LegendTest, ConsumersOfOneSymbolShareARowAndAnUndrawnSymbolHasNone)
{
    AddAt(kOutlet, 2000, 2000);
    AddAt(kOtherOutlet, 4000, 2000);
    AddAt(kUnknown, 6000, 2000);
    // The width is taken before the insertion because the page's fit moves the content afterwards.
    // The width survives that move, while the edges do not.
    CRect content = Page().GetContentExtents();
    content.NormalizeRect();
    EXPECT_EQ(project.InsertLegend(TREE_INSTALLATION), TREE_INSTALLATION);
    const auto legends = LegendsOf(Page());
    ASSERT_EQ(legends.size(), 1u);
    // Two outlets and one undrawn consumer give a single row. Its text is the generic part's
    // description, neither "Presa doppia" nor that of the placed parts.
    EXPECT_EQ(TextsOf(*legends[0]), (std::vector<std::string>{"Presa generica", LoadResString(IDS_LEGEND_TITLE)}));
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), ID_NONE);
    // Five metres left of the content, level with its bottom; the page's fit moves both alike.
    CRect legend = legends[0]->GetBoundingRect();
    legend.NormalizeRect();
    CRect after = Page().GetContentExtents();
    after.NormalizeRect();
    // With the content's left edge at 5000 mm, the legend's would be at 0. The unchanged width
    // further down shows that the content extents do not count the legend.
    EXPECT_EQ(legend.left + 5000 * kMm, after.left);
    EXPECT_EQ(legend.top, after.top);
    EXPECT_EQ(after.Width(), content.Width());
}

// Inserting twice must leave one legend per page and not two. The empty second page gets none, and
// a call for the circuit tree returns that tree and leaves the installation's legend alone.
TEST_F(LegendTest, ANewLegendReplacesTheOldAndAPageWithoutConsumersGetsNone)
{
    AddAt(kOutlet, 2000, 2000);
    project.AddInstallationPage();
    project.InsertLegend(TREE_INSTALLATION);
    project.InsertLegend(TREE_INSTALLATION);
    EXPECT_EQ(LegendsOf(Page(0)).size(), 1u);
    EXPECT_TRUE(LegendsOf(Page(1)).empty());
    EXPECT_EQ(project.InsertLegend(TREE_CIRCUIT), TREE_CIRCUIT);
    EXPECT_EQ(LegendsOf(Page(0)).size(), 1u);
}

class ExampleLegendTest : public OpenedExampleTest {
protected:
    ExampleLegendTest() : OpenedExampleTest("ExampleLegendTest") {}
};

TEST_F(ExampleLegendTest, EachPageOfTheExampleGetsItsLegend)
{
    // Nothing below makes sense without the example project, so a failed opening ends the test
    // here.
    ASSERT_TRUE(opened);
    CVoProject& project = Project();
    // The generic consumers that describe the example's symbols, as the bundled library brings
    // them to a project.
    std::set<std::string> images;
    // The set keeps one entry per image, however many consumers share it. The images are gathered
    // before any part is added, because the next loop puts new records into this same map.
    for (const auto& [id, record] : project.m_mapPartRecords) {
        if (record && record->GetDeviceType() == DEVTYPE_CONSUMER && !record->GetImage().empty())
            images.insert(record->GetImage());
    }
    // Assembly ids count upwards from 60000 in a 16-bit type, which leaves room for 5536 images
    // before the number wraps to 0.
    std::uint16_t next = 60000;
    for (const std::string& image : images) {
        const std::string partnumber = "GEN-" + image;
        PutPartRecord(project.m_mapPartRecords, partnumber,
                      {{"DeviceType", "Consumer"},
                       {"GenericPart", "On"},
                       {"Image", image.c_str()},
                       {"Description", image.c_str()}});
        PutAssembly(project.m_mapAssemblies, next++, partnumber, {});
    }
    // The title block shows a date of its own, not the day the test runs.
    project.SetProperty("Date", CVoProject::FormatDate(2027, 1, 15));
    project.InsertLegend(TREE_INSTALLATION);
    // The pages are rebuilt after the date and legend are set, so that the rendered title block
    // shows the fixed date and the golden images stay the same from day to day.
    project.RebuildPages(TREE_INSTALLATION);
    for (int n = 0; n < project.GetInstallationPageCount(); ++n) {
        CVoPaper& page = *project.GetInstallationPage(n);
        const auto legends = LegendsOf(page);
        ASSERT_EQ(legends.size(), 1u) << n;
        // The title is one of the texts, so three or more mean at least two besides it.
        EXPECT_GE(TextsOf(*legends[0]).size(), 3u) << n;
        // File names count from 1: page index 0 is compared with example-page-1.
        ExpectMatchesGolden(render_sheet::RenderImage(page, 1200, 900), "legend/example-page-" + std::to_string(n + 1),
                            "editing");
    }
}

// Adds a generic output part to the fixture. It is what new outputs are made from, and erasing its
// assembly turns the insertion off, as a later test shows.
class MissingOutputsTest : public InstallationFixture {
protected:
    static constexpr std::uint16_t kGenericOutput = 64;

    MissingOutputsTest() { Kind(kGenericOutput, DEVTYPE_OUTPUT, {{"GenericPart", "On"}, {"Description", "Uscita"}}); }

    // Asks the panel afresh at each call, so counts taken before and after an edit can be
    // compared.
    std::size_t OutputCount(CVoPanel& panel)
    {
        std::vector<CVoComponent*> outputs;
        panel.CollectOutputs(outputs);
        return outputs.size();
    }
};

// Three objects are fed, but only one output is added: the linked outlet already has a link and
// the wall is of a kind that gets none.
TEST_F(MissingOutputsTest, FedObjectsWithoutOutputGetOneAndUndoTakesBothSidesBack)
{
    const int panelObject = AddAt(kPanelAssembly, 500, 500);
    const int fed = AddAt(kOutlet, 2000, 2000);
    const int linked = AddAt(kOutlet, 3000, 2000);
    const int wall = AddAt(kWall, 4000, 2000);
    for (const int id : {fed, linked, wall})
        Feed(panelObject, id);
    // The number 7 only has to differ from -1, the value for no link. It must still be there after
    // the insertion.
    ObjectAt(static_cast<std::uint16_t>(linked)).SetOutputLinkID(7);
    CVoPanel& panel = *project.GetPanel(ObjectAt(static_cast<std::uint16_t>(panelObject)).GetPanelID());
    const std::size_t before = OutputCount(panel);

    // The snapshots the edit takes: the installation's, then the panel's that gets an output.
    const std::vector<int> panels = PanelsMissingOutputs(project, TREE_INSTALLATION);
    EXPECT_EQ(panels, std::vector<int>{ObjectAt(static_cast<std::uint16_t>(panelObject)).GetPanelID()});
    EXPECT_EQ(OutputCount(panel), before) << "naming the panels changes nothing";
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(fed)).GetOutputLinkID(), -1);
    // Both snapshots have to precede the insertion, since an undo returns to the state at the time
    // of its push. The panel keeps its own history, so the project's push does not cover the new
    // output.
    project.PushUndo(TREE_INSTALLATION);
    for (const int index : panels)
        project.GetPanel(index)->PushUndo();
    project.InsertMissingOutputs(TREE_INSTALLATION);
    const int output = ObjectAt(static_cast<std::uint16_t>(fed)).GetOutputLinkID();
    EXPECT_NE(output, -1);
    EXPECT_NE(panel.FindCircuitNode(output), nullptr);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(linked)).GetOutputLinkID(), 7);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(wall)).GetOutputLinkID(), -1);
    EXPECT_EQ(OutputCount(panel), before + 1);

    // The installation's undo takes the link back, the panel's the output it was given.
    project.Undo(TREE_INSTALLATION);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(fed)).GetOutputLinkID(), -1);
    // Undoing the installation must leave the panel's own step in place, which the next call then
    // takes.
    ASSERT_TRUE(panel.CanUndo());
    panel.Undo();
    EXPECT_EQ(OutputCount(panel), before);
}

TEST_F(MissingOutputsTest, ABranchExpandsAndCollapsesWithTheOutputsOfItsPanels)
{
    const int panelObject = AddAt(kPanelAssembly, 500, 500);
    const int fed = AddAt(kOutlet, 2000, 2000);
    Feed(panelObject, fed);
    project.InsertMissingOutputs(TREE_INSTALLATION);
    CVoPanel& panel = *project.GetPanel(ObjectAt(static_cast<std::uint16_t>(panelObject)).GetPanelID());
    // The node can be looked up only after the insertion, because until then the object's link is
    // -1.
    CVoNode* output = panel.FindCircuitNode(ObjectAt(static_cast<std::uint16_t>(fed)).GetOutputLinkID());
    ASSERT_NE(output, nullptr);
    // Starting with false gives a known state whatever the nodes began with. The two rounds after
    // it are then real changes, and the last leaves the output collapsed for the check that
    // follows.
    for (const bool expand : {false, true, false}) {
        project.ExpandInstallationBranch(TREE_INSTALLATION, &project.m_nodeInstallationTree, expand);
        EXPECT_EQ(NodeOf(panelObject)->IsExpanded(), expand);
        EXPECT_EQ(output->IsExpanded(), expand);
    }
    // Another tree is not the installation's to expand.
    project.ExpandInstallationBranch(TREE_CIRCUIT, &project.m_nodeInstallationTree, true);
    EXPECT_FALSE(output->IsExpanded());
}

TEST_F(MissingOutputsTest, WithoutAGenericOutputNothingIsAdded)
{
    // Without this assembly there is nothing to make an output from. The list of panels must agree
    // with the insertion and be empty, or a caller would push undo steps for panels that do not
    // change.
    project.m_mapAssemblies.erase(kGenericOutput);
    const int panelObject = AddAt(kPanelAssembly, 500, 500);
    const int fed = AddAt(kOutlet, 2000, 2000);
    Feed(panelObject, fed);
    EXPECT_TRUE(PanelsMissingOutputs(project, TREE_INSTALLATION).empty()) << "no panel takes an undo step";
    project.InsertMissingOutputs(TREE_INSTALLATION);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(fed)).GetOutputLinkID(), -1);
}

// Circuit and cabinet trees share the panel setting, the installation has its own, and the
// category and project trees give an empty text. Spaces and tabs around the stored names are
// trimmed, so "\tImpianti " comes back as "Impianti".
TEST_F(MissingOutputsTest, TheDefaultManufacturerComesFromTheSettingOfTheTree)
{
    project.SetProperty("GeneralPanelManufacturer", "  Quadri Srl ");
    project.SetProperty("GeneralInstallationManufacturer", "\tImpianti ");
    struct Case {
        TreeType tree;
        const char* manufacturer;
    };
    for (const Case& c : {Case{TREE_CIRCUIT, "Quadri Srl"}, Case{TREE_CABINET, "Quadri Srl"},
                          Case{TREE_INSTALLATION, "Impianti"}, Case{TREE_CATEGORY, ""}, Case{TREE_PROJECT, ""}})
        EXPECT_EQ(project.GetDefaultManufacturer(c.tree), c.manufacturer) << c.tree;
}

TEST(ConnectionMarkersTest, PlugsAndLabelledMarkersAsTheCablingToolsDrawThem)
{
    auto dc = CCairoDC::CreateImage(240, 120, 96, RGB(255, 255, 255));
    ASSERT_NE(dc, nullptr);
    // Each of the two functions is called with its last flag both true and false, side by side in
    // one image, so one golden file covers the four variants.
    DrawConnectionPlug(*dc, CPoint(40, 60), 8, RGB(200, 0, 0), false);
    DrawConnectionPlug(*dc, CPoint(90, 60), 8, RGB(0, 0, 200), true);
    DrawLabelledMarker(*dc, CPoint(150, 60), 10, RGB(0, 100, 0), RGB(180, 240, 180), "L1", true);
    DrawLabelledMarker(*dc, CPoint(200, 60), 10, RGB(120, 0, 120), RGB(240, 200, 240), "N", false);
    ExpectMatchesGolden(dc->GetImage(), "markers/connection-markers", "editing");
}

}  // namespace
