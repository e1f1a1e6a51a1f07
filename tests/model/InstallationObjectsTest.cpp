/*
 * Drives a project through adding installation objects and checks what each call leaves behind:
 * the object in its map, its node in a tree, its symbol on a page and, for panels, panel data. A
 * new ID comes back through the returned node or through the project's selection, and the fixture
 * helpers turn it into the object, node or symbol. Later tests fill a recording tree from those
 * nodes and count the objects into their assemblies and part records. The last ones open a
 * MainRecordPass and change IDs or map entries around it, to pin down how long a lookup may be
 * reused. Names, lengths, symbols and assemblies have to be in place before the call that reads
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Text.h"
#include "support/InstallationFixture.h"
#include "support/RecordingTree.h"

namespace {

// A lower index in the page's object list counts as lying further down, so "above" and "under" in
// these tests are comparisons of IndexOnPage results.
class InstallationObjectsTest : public InstallationFixture {
protected:
    // Compares addresses, not contents, so two equal drawings stay apart. A symbol that is not on
    // the page gives the object count, one past the last valid index, and so cannot pass for the
    // topmost symbol, which sits at the count minus one.
    std::size_t IndexOnPage(const CVoDataCollection* pSymbol) const
    {
        const auto& objects = Page().GetObjects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].get() == pSymbol)
                return i;
        }
        return objects.size();
    }

    // Normalising puts the edges in ascending order, so a test can write its expected rectangle
    // one way, however the symbol's own points run. The ID must have a symbol, because the result
    // of SymbolOf is used unchecked.
    CRect BoundsOf(int nID) const
    {
        CRect bounds = SymbolOf(nID)->GetBoundingRect();
        bounds.NormalizeRect();
        return bounds;
    }

    const CVoNode& Root() const { return project.m_nodeInstallationTree; }

    // A drawing of one unfilled polygon through the points.
    static std::unique_ptr<CVoDataCollection> Outline(std::vector<CPoint> points)
    {
        // Ownership moves from the points to the polygon to the collection, and the caller ends up
        // with a single owner. Two points are enough for a line, which gives a drawing without
        // height or without width for the channel fitting tests.
        auto polygon = std::make_unique<CVoDataPolygon>();
        polygon->SetVertices(std::move(points));
        polygon->SetFilled(false);
        auto symbol = std::make_unique<CVoDataCollection>();
        symbol->AddData(std::move(polygon));
        return symbol;
    }
};

TEST_F(InstallationObjectsTest, EachKindGetsItsNodeAndSymbolInstanceOnTheCurrentPage)
{
    // A background drawing and a loose symbol first, to show where each new symbol goes.
    auto background = Box(100 * kMm, 100 * kMm);
    background->SetKind(KIND_BACKGROUND);
    // The slot just above the background is one past its index. It is taken now, before more
    // symbols arrive, and stays valid because nothing is expected to be inserted below it.
    const std::size_t aboveBackground = IndexOnPage(Page().AddObject(std::move(background))) + 1;
    // The loose symbol first takes the slot above the background. A wall must push it up, while
    // the other kinds must land behind it at the end of the list; without it both places would be
    // the same.
    Page().AddObject(Box(kMm, kMm));

    struct Case {
        std::uint16_t nAssemblyID;
        ObjectKind nKind;
        bool bAboveBackground;
        const char* pszDeviceName;
    };
    const Case cases[] = {
        {kOutlet, KIND_NONE, false, "X?"},
        {kGenericChannel, KIND_CHANNEL, false, "?"},
        {kVerticalChannel, KIND_CHANNEL, false, "?"},
        {kWall, KIND_BUILDING, true, "?"},
        {kBox, KIND_NONE, false, "?"},
    };
    // Counts the walls met so far, since a further wall is expected above the earlier ones: the
    // first at aboveBackground, a second at aboveBackground + 1.
    std::size_t walls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAssemblyID);
        // The second argument is the ID of a template object to copy; -1 asks for a fresh object
        // made from the assembly alone.
        const CVoNode* node = project.AddInstallationObject(c.nAssemblyID, -1);
        ASSERT_NE(node, nullptr);
        const int id = node->GetID();
        EXPECT_EQ(node->GetParent(), &Root());
        EXPECT_EQ(Root().GetChildren().back().get(), node);
        const CVoComponent* object = project.GetObject(id, TREE_INSTALLATION);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetMainPartnumber(), "P" + std::to_string(c.nAssemblyID));
        // The question mark holds the place of a number. A count with automatic annotation on
        // fills it in, as when the second outlet of a later test goes from "X?" to "X2".
        EXPECT_EQ(object->GetDeviceName(), c.pszDeviceName);

        const CVoDataCollection* symbol = SymbolOf(id);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->GetDataID(), DATAID_SYMBOL_INSTANCE);
        EXPECT_EQ(symbol->GetIndex(), 0);
        EXPECT_EQ(symbol->GetKind(), c.nKind);
        if (c.bAboveBackground)
            EXPECT_EQ(IndexOnPage(symbol), aboveBackground + walls++);
        else
            EXPECT_EQ(IndexOnPage(symbol), Page().GetObjectCount() - 1);
    }
    // Adding leaves the selection to the caller.
    EXPECT_EQ(project.m_nSelectedInstallationId, ID_NONE);
}

TEST_F(InstallationObjectsTest, ObjectWithoutSymbolFileGetsAGreyBoxOfItsSizeOrNothing)
{
    const int id = AddAt(kBox, 0, 0);
    const CVoDataCollection* symbol = SymbolOf(id);
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->GetCount(), 1u);
    const auto* box = dynamic_cast<const CVoDataPolygon*>(symbol->GetData().front().get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBrushColor(), RGB(196, 196, 196));
    EXPECT_EQ(box->GetPenWidth(), 2);
    // The box is centred on the point it is added at: 40 mm by 20 mm around the origin gives 20 mm
    // to either side and 10 mm up and down.
    EXPECT_EQ(BoundsOf(id), CRect(-20 * kMm, -10 * kMm, 20 * kMm, 10 * kMm));

    // Below one unit in either size there is nothing to draw.
    for (const char* pszWidth : {"0.00mm", "-5.00mm", "0.0001mm"}) {
        SCOPED_TRACE(pszWidth);
        // The width is changed in the part record, which the next added box reads. The length
        // stays as it was, so a single size that is too small is enough to leave the box out.
        project.m_mapPartRecords.at("P" + std::to_string(kBox))->SetProperty("Width", pszWidth);
        const std::size_t before = Page().GetObjectCount();
        const CVoNode* node = project.AddInstallationObject(kBox, -1);
        ASSERT_NE(node, nullptr);
        // The object and its node are still made; a missing symbol is not a failure. Code that
        // goes from an ID to its symbol therefore has to expect none.
        EXPECT_NE(project.GetObject(node->GetID(), TREE_INSTALLATION), nullptr);
        EXPECT_EQ(Page().GetObjectCount(), before);
    }
}

TEST_F(InstallationObjectsTest, NothingIsAddedWithoutAssemblyPageOrFreeId)
{
    // Neither 999 nor -1 is the ID of an assembly in the project, and the answer is a null node,
    // not an exception.
    EXPECT_EQ(project.AddInstallationObject(999, -1), nullptr);
    EXPECT_EQ(project.AddInstallationObject(-1, -1), nullptr);

    // No page has index 5. The assembly is valid this time, so the refusal comes from the page
    // alone, and it must leave neither a node nor an object behind.
    project.m_nCurrentInstallationPage = 5;
    EXPECT_EQ(project.AddInstallationObject(kOutlet, -1), nullptr);
    EXPECT_EQ(Root().GetChildCount(), 0u);
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
}

TEST_F(InstallationObjectsTest, OutputGoesToTheActivePanelAndNotIntoTheInstallation)
{
    // With no active panel there is nowhere for the output to go, and nothing is stored.
    EXPECT_EQ(project.AddInstallationObject(kOutput, -1), nullptr);
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());

    CVoPanel* panel = project.CreatePanelData();
    ASSERT_NE(panel, nullptr);
    const std::size_t before = panel->GetComponents().size();
    // The result is null here too, although the panel gains a component. A caller cannot tell
    // success from failure by the returned node when it adds an output; it has to look at the
    // panel.
    EXPECT_EQ(project.AddInstallationObject(kOutput, -1), nullptr);
    EXPECT_EQ(panel->GetComponents().size(), before + 1);
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    EXPECT_EQ(Root().GetChildCount(), 0u);
}

TEST_F(InstallationObjectsTest, PanelObjectGetsPanelDataAndClearsTheUndoHistory)
{
    // An entry is put into the undo history by hand so that its disappearance can be seen; an
    // empty history would pass the check below whatever the call did.
    project.m_arrUndo.push_back(std::make_unique<CVoProject>(CVoProject::SnapshotTag{}));
    const CVoNode* node = project.AddInstallationObject(kPanelAssembly, -1);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(project.m_arrPanels.size(), 1u);
    // The panel ID is the panel's index in m_arrPanels: 0 for the first one here, 1 for the copy
    // below.
    EXPECT_EQ(project.GetObject(node->GetID(), TREE_INSTALLATION)->GetPanelID(), 0);
    EXPECT_TRUE(project.m_arrUndo.empty());

    // A copy of a panel object is a panel of its own.
    const CVoNode* copy = project.AddInstallationObject(kPanelAssembly, node->GetID());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(project.m_arrPanels.size(), 2u);
    EXPECT_EQ(project.GetObject(copy->GetID(), TREE_INSTALLATION)->GetPanelID(), 1);
}

TEST_F(InstallationObjectsTest, CopyOfATemplateTakesItsValuesAndAClonedSymbolButNoOutputLink)
{
    // Values that differ from a fresh outlet's are set first, so that the copy shows which of them
    // are taken over and which start anew.
    const int original = AddAt(kOutlet, 100, 200);
    CVoComponent& object = ObjectAt(static_cast<std::uint16_t>(original));
    object.SetProperty("Power", "1500");
    object.SetDeviceName("X7");
    object.SetOutputLinkID(12);

    const CVoNode* node = project.AddInstallationObject(kOutlet, original);
    ASSERT_NE(node, nullptr);
    const CVoComponent& copy = ObjectAt(static_cast<std::uint16_t>(node->GetID()));
    EXPECT_EQ(copy.GetProperty("Power"), "1500");
    // The power is copied but the name is not: "X7" falls back to "X?", or two devices would carry
    // the same number. The output link goes back to -1 for the same reason, while the original
    // keeps its link 12.
    EXPECT_EQ(copy.GetDeviceName(), "X?");
    EXPECT_EQ(copy.GetOutputLinkID(), -1);
    EXPECT_EQ(object.GetOutputLinkID(), 12);

    const CVoDataCollection* symbol = SymbolOf(node->GetID());
    ASSERT_NE(symbol, nullptr);
    EXPECT_NE(symbol, SymbolOf(original));
    // The clone stays at the template's place, (100, 200) mm, and does not go to the origin. It
    // answers to the new object's ID, without which a search by ID would end at the original.
    EXPECT_EQ(symbol->GetReferencePoint(), CPoint(100 * kMm, 200 * kMm));
    EXPECT_EQ(symbol->GetComponentID(), node->GetID());

    // A template without a symbol gives a copy without one.
    Page().RemoveObject(SymbolOf(original));
    // The count is taken after the removal, so an unchanged number means that no symbol was made
    // in place of the missing one, not even from the assembly's own symbol file.
    const std::size_t before = Page().GetObjectCount();
    ASSERT_NE(project.AddInstallationObject(kOutlet, original), nullptr);
    EXPECT_EQ(Page().GetObjectCount(), before);
}

TEST_F(InstallationObjectsTest, CopiedWallIsABuildingElementAboveTheBackground)
{
    const int wall = AddAt(kWall, 0, 0);
    // The template's symbol loses its building kind, so a copy that merely kept the cloned kind
    // would be KIND_NONE. The expected KIND_BUILDING shows that the kind is set anew from the
    // assembly.
    SymbolOf(wall)->SetKind(KIND_NONE);
    Page().AddObject(Box(kMm, kMm));
    const CVoNode* node = project.AddInstallationObject(kWall, wall);
    ASSERT_NE(node, nullptr);
    const CVoDataCollection* symbol = SymbolOf(node->GetID());
    EXPECT_EQ(symbol->GetKind(), KIND_BUILDING);
    // This page has no background, so the lowest slot is index 0. The copy goes below both the
    // template wall and the loose box.
    EXPECT_EQ(IndexOnPage(symbol), 0u);
}

TEST_F(InstallationObjectsTest, SymbolScaleEnlargesConsumersOnly)
{
    // The scale is set before the objects are added. At 2 the 10 mm by 6 mm symbol, seen unscaled
    // on the junction below, becomes 20 mm by 12 mm.
    project.SetProperty("GeneralSymbolScale", "2");
    const int outlet = AddAt(kOutlet, 0, 0);
    EXPECT_EQ(BoundsOf(outlet), CRect(-10 * kMm, -6 * kMm, 10 * kMm, 6 * kMm));
    // The object's own sizes follow the enlarged symbol, so its width is 2 * 6 = 12 mm and its
    // length 2 * 10 = 20 mm.
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(outlet)).GetWidth(), 12 * kMm);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(outlet)).GetLength(), 20 * kMm);

    // The same symbol on a connection point keeps its size.
    const int junction = AddAt(kJunction, 0, 0);
    EXPECT_EQ(BoundsOf(junction), CRect(-5 * kMm, -3 * kMm, 5 * kMm, 3 * kMm));
}

TEST_F(InstallationObjectsTest, ChannelSymbolsAreFittedToTheirWidthAndLength)
{
    // A straight piece takes its width across but keeps the symbol's length; the piece is
    // stretched along its route later.
    const int straight = AddAt(kGenericChannel, 0, 0);
    // The length runs along x and the width along y. The height of 50 mm is the piece's width, and
    // the 100 mm across are the symbol's own.
    EXPECT_EQ(BoundsOf(straight), CRect(-50 * kMm, -25 * kMm, 50 * kMm, 25 * kMm));
    // Any other piece takes both.
    const int riser = AddAt(kVerticalChannel, 0, 0);
    // The riser's symbol is 40 mm by 30 mm before fitting, as the test with a zero width shows.
    // Fitted to a length of 80 mm and a width of 60 mm it doubles on both axes.
    EXPECT_EQ(BoundsOf(riser), CRect(-40 * kMm, -30 * kMm, 40 * kMm, 30 * kMm));
}

TEST_F(InstallationObjectsTest, FlatChannelSymbolIsFittedOnlyAlongTheAxisItHas)
{
    // A riser outlined along a horizontal line has no height to stretch to the width, and a
    // single vertical line no length; neither may become a division by zero.
    SymbolMap["riser"] = Outline({{-10 * kMm, 5 * kMm}, {10 * kMm, 5 * kMm}});
    // The symbol is read when the object is added, so the map entry has to be replaced before this
    // call. A riser added earlier would keep the old outline.
    const int flat = AddAt(kVerticalChannel, 0, 0);
    CRect bounds = BoundsOf(flat);
    // Along x the line grows from 20 mm to the length of 80 mm, a factor of 4. Along y there is no
    // extent to divide by, so y stays at 5 mm.
    EXPECT_EQ(bounds, CRect(-40 * kMm, 5 * kMm, 40 * kMm, 5 * kMm));

    SymbolMap["riser"] = Outline({{5 * kMm, -10 * kMm}, {5 * kMm, 10 * kMm}});
    const int upright = AddAt(kVerticalChannel, 0, 0);
    bounds = BoundsOf(upright);
    // Here y is fitted from 20 mm to the width of 60 mm, a factor of 3, and x stays at 5 mm
    // because the line has no extent that way.
    EXPECT_EQ(bounds, CRect(5 * kMm, -30 * kMm, 5 * kMm, 30 * kMm));
}

TEST_F(InstallationObjectsTest, ChannelWithoutPositiveSizesKeepsItsSymbol)
{
    // Just the width is zeroed, yet neither axis is fitted: the riser keeps 40 mm by 30 mm.
    // Fitting to zero would squash the symbol into a line.
    project.m_mapPartRecords.at("P" + std::to_string(kVerticalChannel))->SetProperty("Width", "0.00mm");
    const int riser = AddAt(kVerticalChannel, 0, 0);
    EXPECT_EQ(BoundsOf(riser), CRect(-20 * kMm, -15 * kMm, 20 * kMm, 15 * kMm));
}

TEST_F(InstallationObjectsTest, GraphicTakesItsDrawingAsSymbolAndIsSelected)
{
    auto drawing = Box(40 * kMm, 10 * kMm);
    // The drawing is moved away from the origin so that its place can be recognised afterwards. A
    // 40 mm by 10 mm box centred on (500, 300) mm spans 480 to 520 and 295 to 305.
    drawing->Offset(500 * kMm, 300 * kMm);
    // The raw pointer is kept for comparison, as the project takes over the drawing itself and
    // does not clone it; the page owns it from then on.
    CVoDataCollection* pDrawing = drawing.release();
    ASSERT_TRUE(project.AddGraphic(pDrawing, Page()));
    const int id = project.m_nSelectedInstallationId;
    EXPECT_EQ(SymbolOf(id), pDrawing);
    // The reference point becomes the corner with the smallest coordinates: 500 - 20 = 480 and 300
    // - 5 = 295. The "Position" property below holds the same point as text in millimetres.
    EXPECT_EQ(pDrawing->GetReferencePoint(), CPoint(480 * kMm, 295 * kMm));
    const CVoComponent& graphic = ObjectAt(static_cast<std::uint16_t>(id));
    EXPECT_EQ(graphic.GetAssemblyID(), kGenericGraphic);
    EXPECT_EQ(graphic.GetLength(), 40 * kMm);
    EXPECT_EQ(graphic.GetWidth(), 10 * kMm);
    EXPECT_EQ(graphic.GetProperty("Position"), "480.00mm,295.00mm");
    EXPECT_EQ(NodeOf(id)->GetParent(), &Root());

    // A null drawing is refused by the return value, so a caller may pass one on without checking
    // it first.
    EXPECT_FALSE(project.AddGraphic(nullptr, Page()));
}

TEST_F(InstallationObjectsTest, RoomShowsItsAreaInSquareMetres)
{
    struct Case {
        int nLengthMm;
        int nWidthMm;
        const char* pszRoomSize;
    };
    // The area is length times width, turned into square metres and given with two decimals. 1234
    // mm by 1000 mm is 1.234 and shows as 1.23; 10 mm by 10 mm is 0.0001 and shows as 0.00, which
    // is accepted and not an error.
    const Case cases[] = {
        {4000, 3000, "12.00m\u00B2"},
        {2500, 1800, "4.50m\u00B2"},
        {1234, 1000, "1.23m\u00B2"},
        {10, 10, "0.00m\u00B2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszRoomSize);
        auto outline = Box(c.nLengthMm * kMm, c.nWidthMm * kMm);
        ASSERT_TRUE(project.AddRoom(outline.get(), Page()));
        // The test lets go of the outline after AddRoom has succeeded, since the page owns it from
        // there. Had the call been refused, the outline would still belong to the unique_ptr and
        // be freed by it.
        CVoDataCollection* room = outline.release();
        const int id = project.m_nSelectedInstallationId;
        EXPECT_EQ(SymbolOf(id), room);
        EXPECT_EQ(room->GetKind(), KIND_ROOM);
        EXPECT_EQ(room->GetMainPenColor(), RoomPenColor);
        EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(id)).GetProperty("RoomSize"), c.pszRoomSize);
    }

    // A room placed from its symbol is a room as a drawn one is: under the devices, in the room
    // pen, with its area.
    project.m_mapPartRecords.at("P" + std::to_string(kGenericRoom))->SetProperty("Image", "Room.xml");
    // The symbol of the image "Room.xml" is looked up under "room", the file name in lower case
    // without its extension.
    SymbolMap["room"] = Box(4000 * kMm, 3000 * kMm);
    // The loose box stands for a device. The room is added after it, so it must be put lower in
    // the list than the end, where a device's symbol would go.
    Page().AddObject(Box(kMm, kMm));
    const CVoNode* node = project.AddInstallationObject(kGenericRoom, -1);
    ASSERT_NE(node, nullptr);
    const CVoDataCollection* placed = SymbolOf(node->GetID());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetKind(), KIND_ROOM);
    EXPECT_EQ(placed->GetMainPenColor(), RoomPenColor);
    EXPECT_LT(IndexOnPage(placed), Page().GetObjectCount() - 1);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(node->GetID())).GetProperty("RoomSize"), "12.00m\u00B2");
}

TEST_F(InstallationObjectsTest, DrawnObjectsAreRefusedWithoutTheirGenericAssembly)
{
    // The three assemblies go together, as each kind of drawn object depends on its own generic
    // one; the same refusal is then asked of rooms, graphics and categories.
    project.m_mapAssemblies.erase(kGenericRoom);
    project.m_mapAssemblies.erase(kGenericGraphic);
    project.m_mapAssemblies.erase(kGenericCategory);
    auto outline = Box(kMm, kMm);
    const std::size_t before = Page().GetObjectCount();
    // A refused drawing stays with the caller. That is why the same outline can be offered to
    // AddGraphic next and is still freed by its unique_ptr at the end.
    EXPECT_FALSE(project.AddRoom(outline.get(), Page()));
    EXPECT_FALSE(project.AddGraphic(outline.get(), Page()));
    EXPECT_FALSE(project.AddCategory("Luce"));
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    EXPECT_EQ(Page().GetObjectCount(), before);
}

TEST_F(InstallationObjectsTest, CategoriesNestBelowTheSelectedCategoryAndGiveTheirPaths)
{
    // Each successful AddCategory selects the new category, so calls in a row nest: "Luce" goes
    // below "Impianto" and "Emergenza" below "Luce".
    ASSERT_TRUE(project.AddCategory("Impianto"));
    const int plant = project.m_nSelectedInstallationId;
    ASSERT_TRUE(project.AddCategory("Luce"));
    const int light = project.m_nSelectedInstallationId;
    ASSERT_TRUE(project.AddCategory("Emergenza"));
    const int emergency = project.m_nSelectedInstallationId;
    // Going back to the first category makes "Forza" a sibling of "Luce". Clearing the selection
    // further down makes "Dati" a new top category.
    project.m_nSelectedInstallationId = plant;
    ASSERT_TRUE(project.AddCategory("Forza"));
    const int power = project.m_nSelectedInstallationId;
    project.m_nSelectedInstallationId = ID_NONE;
    ASSERT_TRUE(project.AddCategory("Dati"));
    const int data = project.m_nSelectedInstallationId;

    EXPECT_EQ(project.GetCategoryPath(plant), "Impianto");
    EXPECT_EQ(project.GetCategoryPath(light), "Impianto\\Luce");
    EXPECT_EQ(project.GetCategoryPath(emergency), "Impianto\\Luce\\Emergenza");
    EXPECT_EQ(project.GetCategoryPath(power), "Impianto\\Forza");
    EXPECT_EQ(project.GetCategoryPath(data), "Dati");
    // The search climbs past "Luce", two levels up, to the category directly below the tree's
    // root.
    EXPECT_EQ(project.GetRootCategoryId(emergency), plant);
    // Categories live in the category tree only.
    EXPECT_EQ(Root().GetChildCount(), 0u);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(light)).GetAssemblyID(), kGenericCategory);
}

TEST_F(InstallationObjectsTest, DefaultCategoryIsTheSelectedCategoryOrNone)
{
    ASSERT_TRUE(project.AddCategory("Luce"));
    const int light = project.m_nSelectedInstallationId;
    // Without this reset "Forza" would become a child of "Luce"; the test wants two independent
    // categories.
    project.m_nSelectedInstallationId = ID_NONE;
    ASSERT_TRUE(project.AddCategory("Forza"));
    const int power = project.m_nSelectedInstallationId;
    const int outlet = AddAt(kOutlet, 0, 0);

    project.m_nSelectedInstallationId = light;
    project.SetDefaultCategory();
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(light)).GetProperty("DefaultCategory"), "On");
    EXPECT_EQ(project.GetDefaultCategoryId(), light);

    project.m_nSelectedInstallationId = power;
    project.SetDefaultCategory();
    // Moving the default takes the property away from the old holder altogether and does not set
    // it to "Off". HasOwnProperty is asked so that a value from the assembly cannot blur the
    // answer.
    EXPECT_FALSE(ObjectAt(static_cast<std::uint16_t>(light)).HasOwnProperty("DefaultCategory"));
    EXPECT_EQ(project.GetDefaultCategoryId(), power);

    // Neither nothing selected nor a selected device makes a default.
    for (int selected : {static_cast<int>(ID_NONE), outlet}) {
        // The first round, with nothing selected, already has to clear the default from "Forza".
        // The second shows that a selected device neither brings it back nor gets it itself.
        project.m_nSelectedInstallationId = selected;
        project.SetDefaultCategory();
        EXPECT_FALSE(ObjectAt(static_cast<std::uint16_t>(power)).HasOwnProperty("DefaultCategory"));
        EXPECT_FALSE(ObjectAt(static_cast<std::uint16_t>(outlet)).HasOwnProperty("DefaultCategory"));
    }
}

TEST_F(InstallationObjectsTest, StoreSymbolPositionWritesThePointAndGivesThePageOrigin)
{
    project.AddInstallationPage();
    // The second page gets an origin unlike the first one's, so the returned point tells which
    // page the symbol was found on.
    Page(1).SetGridOrigin(50 * kMm, 60 * kMm);
    const int outlet = AddAt(kOutlet, 120, 80);
    // The clone is made before the removal, because removing the symbol from its page ends its
    // life. It keeps the outlet's component ID, by which it is found on the second page.
    std::unique_ptr<CVoDataCollection> symbol = SymbolOf(outlet)->Clone();
    Page().RemoveObject(SymbolOf(outlet));
    Page(1).AddObject(std::move(symbol));

    CVoComponent& object = ObjectAt(static_cast<std::uint16_t>(outlet));
    // The symbol stands on a page other than the current one, and it is that page's origin that
    // comes back. The stored position is the symbol's own point, 120 and 80 mm, without the origin
    // added or taken off.
    EXPECT_EQ(project.StoreSymbolPosition(&object, TREE_INSTALLATION), CPoint(50 * kMm, 60 * kMm));
    EXPECT_EQ(object.GetProperty("Position"), "120.00mm,80.00mm");

    // A marker value that no symbol here has. If it is still there after the next calls, they
    // wrote nothing.
    object.SetProperty("Position", "1.00mm,1.00mm");
    EXPECT_EQ(project.StoreSymbolPosition(&object, TREE_CIRCUIT), CPoint());
    EXPECT_EQ(object.GetProperty("Position"), "1.00mm,1.00mm");

    // With the object kept but its symbol gone there is no point to store: the old position stays
    // and the result is a zero point, which looks the same as a page whose origin is zero.
    Page(1).RemoveObject(Page(1).FindSymbolInstance(outlet));
    EXPECT_EQ(project.StoreSymbolPosition(&object, TREE_INSTALLATION), CPoint());
    EXPECT_EQ(object.GetProperty("Position"), "1.00mm,1.00mm");
}

TEST_F(InstallationObjectsTest, ChannelJoinsTheCornerOfTheWallOrPieceItStartsOn)
{
    // The wall's symbol spans (-500, -50) to (500, 50) mm; a new straight piece is 50 mm wide.
    const int wall = AddAt(kWall, 0, 0);
    const int corner = AddAt(kInnerCorner, 0, 0);
    const int outlet = AddAt(kOutlet, 500, -50);
    // An origin other than zero shows that it does not leak into the expected positions, and that
    // adding a channel leaves it as it was, which is checked after each case.
    Page().SetGridOrigin(100 * kMm, 100 * kMm);
    struct Case {
        // The piece's angle in degrees as the caller gives it; it may be negative or 360 and more.
        double dAngle;
        // The object the piece starts on, or -1 for none.
        int nStartID;
        // Written to the start object's "Angle" property before the piece is added. The wall's
        // symbol is not turned by it, so the corners are the same for all the wall cases.
        const char* pszStartAngle;
        int x, y;  // mm
        const char* pszPosition;
        const char* pszAngle;
    };
    // Half the width is 25 mm. A piece at 0 degrees on the corner (500, -50) of a wall at 0
    // degrees goes to y = -50 - 25 = -75; on a wall at 90 degrees it goes to -50 + 25 = -25. An
    // upright piece moves in x instead, 500 - 25 = 475. A wall at 45 degrees gives no shift. The
    // stored angle is brought into one turn, so -90 becomes 270.00 and 359.999 is written as 0.00
    // though it is still handled as lying across.
    const Case cases[] = {
        // Across (0 or at least 180 degrees): moved up or down by half the width.
        {0, wall, "0", 500, -50, "500.00mm,-75.00mm", "0.00"},
        {0, wall, "90", 500, -50, "500.00mm,-25.00mm", "0.00"},
        {0, wall, "180", -500, -50, "-500.00mm,-75.00mm", "0.00"},
        {0, wall, "270", -500, -50, "-500.00mm,-25.00mm", "0.00"},
        {0, wall, "45", 500, -50, "500.00mm,-50.00mm", "0.00"},
        {270, wall, "0", 500, 50, "500.00mm,75.00mm", "270.00"},
        {180, wall, "180", -500, 50, "-500.00mm,75.00mm", "180.00"},
        {200, wall, "90", 500, 50, "500.00mm,25.00mm", "200.00"},
        {-90, wall, "0", -500, -50, "-500.00mm,-75.00mm", "270.00"},
        {360, wall, "90", 500, 50, "500.00mm,25.00mm", "0.00"},
        {359.999, wall, "0", 500, -50, "500.00mm,-75.00mm", "0.00"},
        // Upright (90): moved left or right.
        {90, wall, "0", 500, -50, "475.00mm,-50.00mm", "90.00"},
        {90, wall, "90", 500, -50, "525.00mm,-50.00mm", "90.00"},
        {90, wall, "0", -500, 50, "-475.00mm,50.00mm", "90.00"},
        {90, wall, "270", -500, 50, "-525.00mm,50.00mm", "90.00"},
        // Neither across nor upright, or not on a corner: where it was asked for.
        {45, wall, "0", 500, -50, "500.00mm,-50.00mm", "45.00"},
        {0, wall, "0", 0, 50, "0.00mm,50.00mm", "0.00"},
        // An inner corner lifts every piece but those going up.
        {90, corner, "0", 300, 20, "300.00mm,20.00mm", "90.00"},
        {0, corner, "0", 300, 20, "300.00mm,45.00mm", "0.00"},
        {200, corner, "0", 300, 20, "300.00mm,45.00mm", "200.00"},
        // Nothing to join: the angle as it was given.
        {45.5, -1, "0", 10, 20, "10.00mm,20.00mm", "45.50"},
        {0, outlet, "0", 500, -50, "500.00mm,-50.00mm", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("%.3f from %ld at %ld,%ld", c.dAngle, c.nStartID, c.x, c.y));
        // The case without a start object has nothing to turn, and -1 cast to an unsigned ID would
        // ask for object 65535.
        if (c.nStartID >= 0)
            ObjectAt(static_cast<std::uint16_t>(c.nStartID)).SetProperty("Angle", c.pszStartAngle);
        ASSERT_TRUE(project.AddChannel(1500 * kMm, c.x * kMm, c.y * kMm, c.dAngle, c.nStartID));
        // AddChannel reports just success or failure; the new piece is reached through the
        // selection, which it moves to the piece.
        const int id = project.m_nSelectedInstallationId;
        const CVoComponent& channel = ObjectAt(static_cast<std::uint16_t>(id));
        EXPECT_EQ(channel.GetMainPartnumber(), "P" + std::to_string(kGenericChannel));
        EXPECT_EQ(channel.GetProperty("Position"), c.pszPosition);
        EXPECT_EQ(channel.GetProperty("Angle"), c.pszAngle);
        EXPECT_EQ(channel.GetProperty("Length"), "1500.00mm");
        EXPECT_EQ(Page().GetGridOrigin(), CPoint(100 * kMm, 100 * kMm));
    }
}

TEST_F(InstallationObjectsTest, ChannelIsRefusedWithoutItsGenericAssembly)
{
    // The refusal has to come before an object is made, or a channel without an assembly would
    // stay in the map.
    project.m_mapAssemblies.erase(kGenericChannel);
    EXPECT_FALSE(project.AddChannel(1000 * kMm, 0, 0, 0, -1));
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
}

// Adds no members; it gives the tree tests a suite name of their own over the same helpers.
class InstallationTreeTest : public InstallationObjectsTest {};

TEST_F(InstallationTreeTest, InstallationTreeShowsPanelsAndTheirObjectsAndSelectsTheSelection)
{
    // The names are set before the fill because an item's text is made then. The outlet's image
    // number is read back from the tree in the expected outline, so the test fixes the text, the
    // nesting and the equality of both image numbers, but not the number itself.
    const int panel = AddAt(kPanelAssembly, 0, 0);
    const int outlet = AddAt(kOutlet, 100, 0);
    ObjectAt(static_cast<std::uint16_t>(outlet)).SetDeviceName("X1");
    ObjectAt(static_cast<std::uint16_t>(panel)).SetDeviceName("QE");
    // The outlet moves below the panel first, which gives the tree its third level. The cable is
    // then connected just to prove that it does not appear.
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(panel), {outlet}, TREE_INSTALLATION));
    ASSERT_NE(Connect(panel, outlet, {{100, 0}, {0, 0}}), -1);

    RecordingTree tree;
    project.m_nSelectedInstallationId = outlet;
    project.FillTree(tree, TREE_INSTALLATION);
    // The flag is up while the tree is being filled and must be down again afterwards, here and
    // also when there is no panel to show.
    EXPECT_FALSE(project.m_bFillingTree);
    ASSERT_EQ(tree.TopLevel().size(), 1u);
    const TreeItemId root = tree.TopLevel().front();
    // An item carries the address of its node as its data, so the nodes must outlive the items
    // that point to them.
    EXPECT_EQ(tree.At(root).data, reinterpret_cast<TreeItemData>(&project.m_nodeInstallationTree));
    // Cables are not shown in the tree.
    EXPECT_EQ(tree.Outline(),
              "Pannelli [6/6] +\n"
              "  QE - Panel [18/18] +\n"
              "    X1 - Presa [" +
                  std::to_string(tree.At(tree.At(tree.At(root).children[0]).children[0]).image) + "/" +
                  std::to_string(tree.At(tree.At(tree.At(root).children[0]).children[0]).image) + "] +\n");
    EXPECT_EQ(tree.Selected(), NodeOf(outlet)->GetTreeItem());
    EXPECT_EQ(tree.Visible(), tree.Selected());

    // With nothing selected the root item is selected instead, so a filled tree still has a
    // selection.
    project.m_nSelectedInstallationId = ID_NONE;
    project.FillTree(tree, TREE_INSTALLATION);
    EXPECT_EQ(tree.Selected(), tree.TopLevel().front());
}

TEST_F(InstallationTreeTest, RefillNeverReachesTheItemsOfAnEarlierFill)
{
    const int outlet = AddAt(kOutlet, 0, 0);
    ObjectAt(static_cast<std::uint16_t>(outlet)).SetDeviceName("X1");
    RecordingTree tree;
    project.m_nSelectedInstallationId = outlet;
    project.FillTree(tree, TREE_INSTALLATION);
    const TreeItemId first = NodeOf(outlet)->GetTreeItem();
    // Zero stands for "no item". The node must have a real item first, or the zero expected after
    // the second fill would prove nothing.
    ASSERT_NE(first, 0u);

    // The object's kind changes to one the tree leaves out: its node keeps no item of the
    // earlier fill, and the selection falls back on the root instead of a deleted item.
    ObjectAt(static_cast<std::uint16_t>(outlet)).SetAssemblyID(kGenericGraphic);
    project.FillTree(tree, TREE_INSTALLATION);
    EXPECT_EQ(NodeOf(outlet)->GetTreeItem(), 0u);
    EXPECT_EQ(tree.Selected(), tree.TopLevel().front());
    EXPECT_EQ(tree.Outline(), "Pannelli [6/6] +\n");
}

TEST_F(InstallationTreeTest, CategoryTreeShowsTheCategoriesByName)
{
    ASSERT_TRUE(project.AddCategory("Impianto"));
    ASSERT_TRUE(project.AddCategory("Luce"));
    const int light = project.m_nSelectedInstallationId;
    RecordingTree tree;
    project.FillTree(tree, TREE_CATEGORY);
    const std::string outline = tree.Outline();
    // The first line is compared whole. For the categories the check stops at the bracket and
    // leaves their image numbers open; the line break and the indent in the searched text fix the
    // level of each.
    EXPECT_EQ(outline.substr(0, outline.find('\n')), "Categorie [6/6] +");
    EXPECT_NE(outline.find("\n  Impianto ["), std::string::npos) << outline;
    EXPECT_NE(outline.find("\n    Luce ["), std::string::npos) << outline;
    EXPECT_EQ(tree.Selected(), project.m_nodeCategoryTree.FindNode(light)->GetTreeItem());
}

TEST_F(InstallationTreeTest, PanelTreesComeFromTheActivePanel)
{
    RecordingTree tree;
    project.FillTree(tree, TREE_CIRCUIT);
    // Without an active panel the tree stays empty, without even a root item. Once panel data
    // exists, the same call gives one top item.
    EXPECT_EQ(tree.Outline(), "");
    project.CreatePanelData();
    project.FillTree(tree, TREE_CIRCUIT);
    EXPECT_EQ(tree.TopLevel().size(), 1u);
    EXPECT_FALSE(project.m_bFillingTree);
}

// The helpers look the object up anew and return references into the project's maps. Such a
// reference ends when its map entry is replaced, so tests that replace an entry call the helper
// again.
class QuantitiesTest : public InstallationObjectsTest {
protected:
    // The assembly the object is counted in: equal objects share one.
    CVoAssembly& AssemblyOf(int nObjectID)
    {
        // Goes from the object to its assembly ID and from there to the map. An ID missing from
        // the map throws, which fails the test and does not create an empty entry.
        return *project.m_mapAssemblies.at(
            static_cast<std::uint16_t>(ObjectAt(static_cast<std::uint16_t>(nObjectID)).GetAssemblyID()));
    }
    CVoAssembly& Assembly(std::uint16_t nID) { return *project.m_mapAssemblies.at(nID); }
    CVoEquipment& Record(std::uint16_t nID) { return *project.m_mapPartRecords.at("P" + std::to_string(nID)); }
};

TEST_F(QuantitiesTest, DevicesAreCountedIntoTheirAssembliesAndParts)
{
    // Annotation is switched off so that the update is about counting alone.
    project.SetProperty("GeneralAutomaticAnnotation", "Off");
    const int outlet = AddAt(kOutlet, 0, 0);
    AddAt(kOutlet, 10, 0);
    AddAt(kOutlet, 20, 0);
    const int box = AddAt(kBox, 30, 0);
    // Wrong quantities are planted before the count. The box must come out as 1 and not 18, and
    // the wall, which no object uses, must drop to 0 in both its assembly and its record.
    AssemblyOf(box).SetQuantity(17);
    Assembly(kWall).SetQuantity(5);
    Record(kWall).SetQuantity(4);

    project.UpdateQuantities(true);
    EXPECT_EQ(AssemblyOf(outlet).GetQuantity(), 3);
    EXPECT_EQ(AssemblyOf(outlet).GetUserCount(), 3);
    EXPECT_EQ(Record(kOutlet).GetQuantity(), 3);
    EXPECT_EQ(AssemblyOf(box).GetQuantity(), 1);
    EXPECT_EQ(Assembly(kWall).GetQuantity(), 0);
    EXPECT_EQ(Record(kWall).GetQuantity(), 0);

    // A second count starts from zero.
    project.UpdateQuantities(true);
    EXPECT_EQ(AssemblyOf(outlet).GetQuantity(), 3);
    EXPECT_EQ(Record(kOutlet).GetQuantity(), 3);
}

// The count finds each device's assembly under any ID, the highest ones included.
TEST_F(QuantitiesTest, AssembliesUnderLowAndHighIdsAreCountedAlike)
{
    project.SetProperty("GeneralAutomaticAnnotation", "Off");
    // Both channels start out in the same assembly. Moving one to a clone under another ID keeps
    // their lengths apart: 3 and 5 metres, where a shared assembly would show 8.
    const auto low = static_cast<std::uint16_t>(AddAt(kGenericChannel, 0, 0));
    const auto high = static_cast<std::uint16_t>(AddAt(kGenericChannel, 10, 0));
    // 60000 fits an unsigned 16-bit ID but not a signed one, which ends at 32767, so a count that
    // narrowed the ID wrongly would miss this assembly.
    constexpr std::uint16_t kHighId = 60000;
    project.m_mapAssemblies[kHighId] = AssemblyOf(high).Clone();
    ObjectAt(high).SetAssemblyID(kHighId);
    ObjectAt(low).SetProperty("Length", "3000.00mm");
    ObjectAt(high).SetProperty("Length", "5000.00mm");
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all);
        project.UpdateQuantities(all);
        EXPECT_EQ(AssemblyOf(low).GetQuantity(), 3);
        EXPECT_EQ(Assembly(kHighId).GetQuantity(), 5);
        // A length is counted in metres but its users in objects: one channel of 5 m gives a
        // quantity of 5 and a user count of 1.
        EXPECT_EQ(Assembly(kHighId).GetUserCount(), 1);
    }
}

TEST_F(QuantitiesTest, LengthsAreListedInWholeMetres)
{
    project.SetProperty("GeneralAutomaticAnnotation", "Off");
    struct Case {
        const char* pszLength;
        int nMetres;
    };
    // Lengths are rounded up to whole metres, but an excess of 1 mm is let go: 10001 mm stays at
    // 10, while 10002 mm already makes 11. By the same rule 999 mm is 1 m and a length of 1 mm
    // counts as 0.
    const Case cases[] = {{"10000.00mm", 10}, {"10001.00mm", 10}, {"10002.00mm", 11}, {"999.00mm", 1}, {"1.00mm", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLength);
        // Drops the channel of the case before. Otherwise the second case would list 20 m, for 10
        // m and 10 m, instead of 10.
        project.m_mapInstallationObjects.clear();
        const int channel = AddAt(kGenericChannel, 0, 0);
        ObjectAt(static_cast<std::uint16_t>(channel)).SetProperty("Length", c.pszLength);
        project.UpdateQuantities(true);
        EXPECT_EQ(AssemblyOf(channel).GetQuantity(), c.nMetres);
        EXPECT_EQ(Record(kGenericChannel).GetQuantity(), c.nMetres);
    }
}

TEST_F(QuantitiesTest, CableLengthsTakeTheAdditionalLengthAndPercentage)
{
    project.SetProperty("GeneralAutomaticAnnotation", "Off");
    const int source = AddAt(kJunction, 0, 0);
    const int outlet = AddAt(kOutlet, 4000, 0);
    project.MoveInstallationNodes(NodeOf(source), {outlet}, TREE_INSTALLATION);
    // The points are in millimetres and run from the outlet back to the source, so the cable's own
    // length is 4000 mm. The outlet was moved below the source first.
    const int cable = Connect(source, outlet, {{4000, 0}, {0, 0}});
    ASSERT_NE(cable, -1);
    CVoComponent& object = ObjectAt(static_cast<std::uint16_t>(cable));
    ASSERT_EQ(object.GetProperty("Length"), "4000.00mm");

    struct Case {
        const char* pszAdditional;
        const char* pszPercent;
        const char* pszLengthAdditional;
        const char* pszLengthTotal;
        int nMetres;
    };
    // The percentage is taken of the length with the additional length already in it. In the last
    // case 4000 + 600 = 4600, minus 50 percent is -2300, so the addition is 600 - 2300 = -1700 and
    // the total 2300 mm, listed as 3 m. 4400 mm and 4500 mm both round up to 5 m.
    const Case cases[] = {
        {"0", "0", "0.00mm", "4000.00mm", 4},
        {"500", "0", "500.00mm", "4500.00mm", 5},
        {"0", "10", "400.00mm", "4400.00mm", 5},
        {"600", "-50", "-1700.00mm", "2300.00mm", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszAdditional) + " " + c.pszPercent);
        project.SetProperty("GeneralAdditionalCableLength", c.pszAdditional);
        project.SetProperty("GeneralAdditionalCableLengthPercent", c.pszPercent);
        project.UpdateQuantities(true);
        EXPECT_EQ(object.GetProperty("LengthVirtual"), "0.00mm");
        EXPECT_EQ(object.GetProperty("LengthAdditional"), c.pszLengthAdditional);
        EXPECT_EQ(object.GetProperty("LengthTotal"), c.pszLengthTotal);
        EXPECT_EQ(AssemblyOf(cable).GetQuantity(), c.nMetres);
    }
}

// One count over cables that read their length in each way: their own, their assembly's (two
// assemblies, each answering for its own cables), none at all; with the lengths the count writes
// missing, stale or already right, and an own key that sorts between them.
TEST_F(QuantitiesTest, EachCableCountsItsOwnOrItsAssemblysLengthAndKeepsWhatIsRight)
{
    project.SetProperty("GeneralAutomaticAnnotation", "Off");
    // 500 mm is added to each cable, and no percentage is set here.
    project.SetProperty("GeneralAdditionalCableLength", "500");
    const int source = AddAt(kJunction, 0, 0);
    std::vector<int> cables;
    // Six cables of 1000 to 6000 mm. The vector counts from 0, so cables[i] has an own length of
    // 1000 * (i + 1) mm.
    for (int i = 1; i <= 6; ++i) {
        const int outlet = AddAt(kOutlet, 1000 * i, 0);
        project.MoveInstallationNodes(NodeOf(source), {outlet}, TREE_INSTALLATION);
        cables.push_back(Connect(source, outlet, {{1000 * i, 0}, {0, 0}}));
        ASSERT_NE(cables.back(), -1);
    }
    // Looks the object up at each use, so no reference is held across the counts or the changes of
    // assembly.
    const auto cable = [&](int i) -> CVoComponent& { return ObjectAt(static_cast<std::uint16_t>(cables[i])); };
    constexpr std::uint16_t kLong = 60001, kShort = 60002, kNone = 60003;
    for (const auto& [id, length] : {std::pair{kLong, "2500.00mm"}, {kShort, "700.00mm"}, {kNone, ""}}) {
        // Clones of the cables' assembly under IDs of their own, so that each can carry a
        // different length without touching the shared one.
        project.m_mapAssemblies[id] = AssemblyOf(cables[0]).Clone();
        project.m_mapAssemblies[id]->SetProperty("Length", length);
    }
    // An own length would win over the assembly's, so it is removed first. Cables 1 and 3 share
    // the long assembly; cables 0 and 4 are left with their own length.
    for (const auto& [i, id] : {std::pair{1, kLong}, {2, kShort}, {3, kLong}, {5, kNone}}) {
        cable(i).RemoveProperty("Length");
        cable(i).SetAssemblyID(id);
    }
    // Cable 4 mixes the starting states: a stale total, a "LengthVirtual" that is already right,
    // and "LengthB", which sorts between "LengthAdditional" and "LengthTotal" and must survive
    // when those are written around it.
    cable(4).SetProperty("LengthTotal", "9.00mm");
    cable(4).SetProperty("LengthB", "between");
    cable(4).SetProperty("LengthVirtual", "0.00mm");

    // Each total is the length found plus 500 mm: 1000 of its own gives 1500, the long assembly's
    // 2500 gives 3000, the short one's 700 gives 1200, and cable 4 with 5000 gives 5500. Cable 5
    // finds no length and is left with the addition alone.
    const char* totals[] = {"1500.00mm", "3000.00mm", "1200.00mm", "3000.00mm", "5500.00mm", "500.00mm"};
    std::vector<ModelEditTick> ticks;
    for (int count = 0; count < 2; ++count) {
        SCOPED_TRACE(count);
        project.UpdateQuantities(true);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cable(i).GetProperty("LengthVirtual"), "0.00mm");
            EXPECT_EQ(cable(i).GetProperty("LengthAdditional"), "500.00mm");
            EXPECT_EQ(cable(i).GetProperty("LengthTotal"), totals[i]);
            // A second count finds every length right and writes none.
            if (count == 0)
                ticks.push_back(cable(i).GetEditTick());
            else
                EXPECT_EQ(cable(i).GetEditTick(), ticks[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(cable(4).GetProperty("LengthB"), "between");
        // The assembly's length is used for the count but not copied into the cable. A copy would
        // become an own length and hide later changes of the assembly.
        EXPECT_FALSE(cable(1).HasOwnProperty("Length"));
    }
}

TEST_F(QuantitiesTest, AutomaticAnnotationNumbersTheInstallation)
{
    project.SetProperty("GeneralAutomaticAnnotation", "On");
    // With incremental annotation off, names already given are not kept: "X9" is renumbered to
    // "X1", and the second outlet follows as "X2".
    project.SetProperty("GeneralIncrementalAnnotation", "Off");
    const int first = AddAt(kOutlet, 0, 0);
    const int second = AddAt(kOutlet, 10, 0);
    ObjectAt(static_cast<std::uint16_t>(first)).SetDeviceName("X9");
    project.UpdateQuantities(false);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(first)).GetDeviceName(), "X1");
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(second)).GetDeviceName(), "X2");

    project.SetProperty("GeneralAutomaticAnnotation", "Off");
    // The same name is set again with annotation off; this time the count must leave it alone.
    ObjectAt(static_cast<std::uint16_t>(first)).SetDeviceName("X9");
    project.UpdateQuantities(false);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(first)).GetDeviceName(), "X9");
}

}  // namespace

// A count keeps each assembly's part record only while it runs: a record replaced after one
// count is the one the next count names from and counts into.
TEST_F(QuantitiesTest, ARecordReplacedBetweenCountsIsReadByTheNextCount)
{
    project.SetProperty("GeneralAutomaticAnnotation", "On");
    project.SetProperty("GeneralIncrementalAnnotation", "Off");
    const int first = AddAt(kOutlet, 0, 0);
    const int second = AddAt(kOutlet, 10, 0);
    project.UpdateQuantities(false);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(first)).GetDeviceName(), "X1");
    EXPECT_EQ(Record(kOutlet).GetQuantity(), 2);

    // The new record is a clone that differs in its prefix, so the names made by the next count
    // show which record they came from.
    std::unique_ptr<CVoEquipment> replacement = Record(kOutlet).Clone();
    replacement->SetProperty("Prefix", "W");
    // The assignment destroys the old record. A pointer to it kept from the first count would now
    // be dangling, which is why the count must not hold on to it.
    project.m_mapPartRecords["P" + std::to_string(kOutlet)] = std::move(replacement);
    // The second round shows that the replaced record is also counted from zero: the quantity
    // stays 2 and does not grow to 4.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        project.UpdateQuantities(false);
        EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(first)).GetDeviceName(), "W1");
        EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(second)).GetDeviceName(), "W2");
        EXPECT_EQ(Record(kOutlet).GetQuantity(), 2);
        EXPECT_EQ(AssemblyOf(first).GetQuantity(), 2);
    }
}

// Inside a pass a device answers from the assembly it found first; a change of its assembly ID is
// seen at once, and outside a pass, or in a later one, every question looks the assembly up again.
TEST_F(QuantitiesTest, APassKeepsTheDevicesAssemblyUntilItsIdChanges)
{
    CVoComponent& device = ObjectAt(static_cast<std::uint16_t>(AddAt(kOutlet, 0, 0)));
    // The original ID is noted before it is changed, to find the way back and to replace that
    // assembly later.
    const std::uint16_t id = static_cast<std::uint16_t>(device.GetAssemblyID());
    {
        // The pass lasts as long as this object, so the inner braces decide where it ends.
        const MainRecordPass pass;
        EXPECT_EQ(device.GetAssembly(), &Assembly(id));
        device.SetAssemblyID(kBox);
        EXPECT_EQ(device.GetAssembly(), &Assembly(kBox));
        // Changing back must lead to the first assembly again and not to the box's, which was the
        // last one found.
        device.SetAssemblyID(id);
        EXPECT_EQ(device.GetAssembly(), &Assembly(id));
    }
    std::unique_ptr<CVoAssembly> replacement = Assembly(id).Clone();
    const CVoAssembly* added = replacement.get();
    // The old assembly dies here, while the device may still have met it in the closed pass. The
    // raw pointer was taken before the move because the unique_ptr is empty afterwards.
    project.m_mapAssemblies[id] = std::move(replacement);
    EXPECT_EQ(device.GetAssembly(), added);
    // A new pass must not take up what the closed one had found; it would hand out the destroyed
    // assembly.
    const MainRecordPass pass;
    EXPECT_EQ(device.GetAssembly(), added);
}

// Inside a pass an assembly answers from the record it found first; a change of its main part
// number is seen at once, and outside a pass every question looks the record up again.
TEST_F(QuantitiesTest, APassKeepsTheMainRecordUntilThePartNumberChanges)
{
    // The assembly stays in place throughout the test and just its records change, so holding this
    // reference is fine.
    CVoAssembly& assembly = Assembly(kOutlet);
    {
        const MainRecordPass pass;
        EXPECT_EQ(assembly.GetMainRecord(), &Record(kOutlet));
        // The remembered record belongs to the old part number. Without dropping it here the
        // assembly would go on answering with the outlet's record.
        assembly.SetMainPartnumber("P" + std::to_string(kBox));
        EXPECT_EQ(assembly.GetMainRecord(), &Record(kBox));
        assembly.SetMainPartnumber("P" + std::to_string(kOutlet));
        EXPECT_EQ(assembly.GetMainRecord(), &Record(kOutlet));
    }
    std::unique_ptr<CVoEquipment> replacement = Record(kOutlet).Clone();
    const CVoEquipment* added = replacement.get();
    // Replaces the record under an unchanged part number. A check of the part number alone would
    // miss this, so the memory has to end with the pass.
    project.m_mapPartRecords["P" + std::to_string(kOutlet)] = std::move(replacement);
    EXPECT_EQ(assembly.GetMainRecord(), added);
    const MainRecordPass pass;
    EXPECT_EQ(assembly.GetMainRecord(), added);
}

// Inside a pass the main records are found through an index of the live records made when the
// pass opens: every part number finds what the map finds, a missing one and a null entry nothing,
// among enough records that many part numbers share a start in the index.
TEST_F(QuantitiesTest, APassFindsEveryMainRecordTheMapFinds)
{
    // Gives "N0" to "N299", where "N1", "N10" and "N100" begin alike, to crowd the index.
    // try_emplace leaves a record already under such a name untouched.
    for (int i = 0; i < 300; ++i)
        project.m_mapPartRecords.try_emplace("N" + std::to_string(i), std::make_unique<CVoEquipment>());
    project.m_mapPartRecords["Empty"] = nullptr;
    // Part numbers that should find no record come first; the loop then adds each key of the map.
    // "Empty" ends up in the list twice, which does no harm.
    CStringArray partnumbers{"Missing", "Empty", ""};
    for (const auto& [partnumber, record] : project.m_mapPartRecords)
        partnumbers.push_back(partnumber);
    std::vector<std::unique_ptr<CVoAssembly>> assemblies;
    for (const std::string& partnumber : partnumbers) {
        // These assemblies are not part of the project. A main part number is all they need to be
        // asked for their record.
        assemblies.push_back(std::make_unique<CVoAssembly>());
        assemblies.back()->SetMainPartnumber(partnumber);
    }
    // The pass opens after the last change to the map, since records added later would not be in
    // its index.
    const MainRecordPass pass;
    // FindPartRecord gives the expected answer, so a missing number must be null on both sides and
    // a present one the very same record.
    for (std::size_t i = 0; i < partnumbers.size(); ++i)
        EXPECT_EQ(assemblies[i]->GetMainRecord(), FindPartRecord(partnumbers[i])) << partnumbers[i];
}

// Inside a pass an assembly answers its prefix as first read; its own value set, or a main part
// number changed, is seen at once, and outside a pass, or in a later one, the record is read again.
TEST_F(QuantitiesTest, APassKeepsThePrefixUntilTheAssemblyChanges)
{
    CVoAssembly& assembly = Assembly(kOutlet);
    // Different prefixes on the two records make it visible which of them an answer was read from.
    Record(kOutlet).SetProperty("Prefix", "X");
    Record(kBox).SetProperty("Prefix", "B");
    {
        const MainRecordPass pass;
        EXPECT_EQ(assembly.GetPrefix(), "X");
        assembly.SetMainPartnumber("P" + std::to_string(kBox));
        EXPECT_EQ(assembly.GetPrefix(), "B");
        // The assembly's own value goes before the record's, and setting it must also replace the
        // "B" already remembered in this pass.
        assembly.SetProperty("Prefix", "Q");
        EXPECT_EQ(assembly.GetPrefix(), "Q");
        // The own value is erased straight from the property map and not through a method that
        // removes a property. The pass has to notice this route as well and fall back on the
        // record's "B".
        assembly.GetPropertyMap().erase("Prefix");
        EXPECT_EQ(assembly.GetPrefix(), "B");
    }
    // The record changes between two passes while the assembly stays the same. The next answers
    // must be "C", outside a pass and in the new one, not the "B" of the closed pass.
    Record(kBox).SetProperty("Prefix", "C");
    EXPECT_EQ(assembly.GetPrefix(), "C");
    const MainRecordPass pass;
    EXPECT_EQ(assembly.GetPrefix(), "C");
}
