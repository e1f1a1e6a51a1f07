/*
 * Checks the two passes that prepare symbol instances on a sheet: UpdateSymbolInstances, which
 * sets visibility and rebuilds the tag texts, and ResolveTexts, which turns formulas into values.
 * Instances refer to their component by ID, and the viewpoint supplies the tag formulas, sizes and
 * colour. The update leaves new tags with a formula and an empty value, so it has to run before
 * the resolving pass if the tags are to show anything. Expected positions are worked out from the
 * body rectangle, the tag size h and the PositionOfTags property.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Data.h"
#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/SymbolInstances.h"
#include "model/Viewpoint.h"
#include "support/ProjectComponents.h"

namespace {

// One millimetre is 1000 drawing units, as the expected heights show: a tag size of 4 * kMm gives
// a text height of 4000.
constexpr int kMm = UnitsPerMm;

// With the default data ID of 0 the text is an ordinary label; with DATAID_TAG_TEXT it counts as a
// tag, which the update may remove.
std::unique_ptr<CVoDataText> MakeText(const std::string& strValue, const std::string& strFormula, int nDataID = 0)
{
    auto text = CVoDataText::CreateText(strValue, 0, 0, 3 * kMm, HALIGN_LEFT, VALIGN_BOTTOM);
    text->SetFormula(strFormula);
    text->SetDataID(nDataID);
    return text;
}

// The pointers belong to the object and are good only until its tags are rebuilt, so the tests
// collect them again after each update. An entry would be null if something other than a text
// carried the tag ID.
std::vector<CVoDataText*> TagTexts(const CVoDataCollection& object)
{
    std::vector<CVoData*> found;
    object.CollectDataByID(DATAID_TAG_TEXT, found);
    std::vector<CVoDataText*> texts;
    for (CVoData* data : found)
        texts.push_back(dynamic_cast<CVoDataText*>(data));
    return texts;
}

// Each test starts with an empty sheet, no components and a fresh viewpoint. An instance and its
// component are tied together only by the ID given to both AddInstance and project.Add.
class SymbolInstancesTest : public ::testing::Test {
protected:
    // A symbol instance of the component whose body is the rectangle.
    CVoDataCollection& AddInstance(int nComponentID, int l, int b, int r, int t)
    {
        auto object = std::make_unique<CVoDataCollection>();
        object->SetDataID(DATAID_SYMBOL_INSTANCE);
        object->SetComponentID(nComponentID);
        // The parameters of this helper come as left, bottom, right, top, but the factory is given
        // left, top, right, bottom, hence the changed order. The body is the first datum of the
        // instance, so texts added later start at index 1.
        object->AddData(CVoDataPolygon::CreateRectangle(l, t, r, b, false, 0, 0, 250));
        return *paper.AddObject(std::move(object));
    }

    void SetConsumerTags(std::vector<std::string> formulas, int nSize)
    {
        viewpoint.m_arrConsumerFormulas = std::move(formulas);
        viewpoint.m_nConsumerTagSize = nSize;
    }

    // The tag texts of a consumer with the given tag position and offset whose body is the
    // rectangle (left, top, right, bottom), alone on the sheet.
    std::vector<CVoDataText*> TagsOfConsumer(ProjectComponents& local, CVoPaper& sheet, const char* pszPosition,
                                             const char* pszOffset, CRect body)
    {
        CVoComponent& component = local.Add(1, DEVTYPE_CONSUMER, {}, {{"PositionOfTags", pszPosition}});
        // With an empty offset the property is not set at all, so those cases cover a component
        // that has no OffsetOfTags.
        if (*pszOffset != '\0')
            component.SetProperty("OffsetOfTags", pszOffset);
        auto object = std::make_unique<CVoDataCollection>();
        object->SetDataID(DATAID_SYMBOL_INSTANCE);
        object->SetComponentID(1);
        object->AddData(
            CVoDataPolygon::CreateRectangle(body.left, body.top, body.right, body.bottom, false, 0, 0, 250));
        // The sheet takes ownership here. The returned texts live inside it, which is why the
        // caller creates the sheet and keeps it while reading them.
        CVoDataCollection& added = *sheet.AddObject(std::move(object));
        UpdateSymbolInstances(sheet, local.components, &viewpoint);
        return TagTexts(added);
    }

    ProjectComponents project;
    CVoPaper paper;
    CVoViewpoint viewpoint;
};

TEST_F(SymbolInstancesTest, VisibilityFollowsTheComponentAndOldTagsGo)
{
    SetConsumerTags({"[DeviceName]"}, 5 * kMm);
    project.Add(1, DEVTYPE_CONSUMER).SetVisible(false);
    project.Add(2, DEVTYPE_CONSUMER);
    CVoDataCollection& hidden = AddInstance(1, 0, 0, 10 * kMm, 10 * kMm);
    CVoDataCollection& shown = AddInstance(2, 0, 0, 10 * kMm, 10 * kMm);
    CVoDataCollection& unknown = AddInstance(77, 0, 0, 10 * kMm, 10 * kMm);
    // All three start hidden and not selectable, so a visible instance afterwards must have been
    // switched on by the update. The two old tags stand side by side, so a removal that skipped
    // the neighbour of a removed item would leave one behind.
    for (CVoDataCollection* pObject : {&hidden, &shown, &unknown}) {
        pObject->AddData(MakeText("old", "", DATAID_TAG_TEXT));
        pObject->AddData(MakeText("old", "", DATAID_TAG_TEXT));
        pObject->SetVisible(false);
        pObject->SetSelectable(false);
    }

    UpdateSymbolInstances(paper, project.components, &viewpoint);

    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_FALSE(hidden.IsSelectable());
    EXPECT_TRUE(TagTexts(hidden).empty());
    // Just the rectangle is left: a hidden component loses its old tags and gets no new ones.
    EXPECT_EQ(hidden.GetCount(), 1u);

    EXPECT_TRUE(shown.IsVisible());
    EXPECT_TRUE(shown.IsSelectable());
    ASSERT_EQ(TagTexts(shown).size(), 1u);
    EXPECT_EQ(TagTexts(shown)[0]->GetFormula(), "[DeviceName]");

    // No component has ID 77. The instance was hidden before the call and stays so, and its two
    // old tags are still there because the update finds nothing to rebuild them from.
    EXPECT_FALSE(unknown.IsVisible());
    EXPECT_EQ(TagTexts(unknown).size(), 2u);
}

TEST_F(SymbolInstancesTest, NoTagsAreAddedWhenSwitchedOffOrNotTagged)
{
    SetConsumerTags({"[DeviceName]", "[Partnumber]"}, 5 * kMm);
    project.Add(1, DEVTYPE_CONSUMER);
    project.Add(2, DEVTYPE_CONSUMER, {}, {{"ExcludeTags", "on"}});
    project.Add(3, DEVTYPE_CIRCUIT_BREAKER);
    // The label lies between two old tags and has a tag-like formula but no tag ID. It must
    // survive, which leaves two data in each instance: the rectangle and the label.
    for (int nID = 1; nID <= 3; ++nID) {
        CVoDataCollection& object = AddInstance(nID, 0, 0, 10 * kMm, 10 * kMm);
        object.AddData(MakeText("old", "", DATAID_TAG_TEXT));
        object.AddData(MakeText("label", "[DeviceName]"));
        object.AddData(MakeText("old", "", DATAID_TAG_TEXT));
    }
    const auto expectNoTags = [&](const char* pszCase) {
        for (const auto& pObject : paper.GetObjects()) {
            EXPECT_TRUE(TagTexts(*pObject).empty()) << pszCase << " " << pObject->GetComponentID();
            EXPECT_EQ(pObject->GetCount(), 2u) << pszCase;
        }
    };

    // A null viewpoint is allowed. Old tags are removed all the same, and none are added.
    UpdateSymbolInstances(paper, project.components, nullptr);
    expectNoTags("no viewpoint");
    viewpoint.m_bTags = false;
    UpdateSymbolInstances(paper, project.components, &viewpoint);
    expectNoTags("tags off");

    viewpoint.m_bTags = true;
    UpdateSymbolInstances(paper, project.components, &viewpoint);
    // The objects stand in the order they were added, so index 0 is component 1. The second is
    // left out by its ExcludeTags property, the third because a circuit breaker is not a tagged
    // type here.
    EXPECT_EQ(TagTexts(*paper.GetObjects()[0]).size(), 2u);
    EXPECT_TRUE(TagTexts(*paper.GetObjects()[1]).empty());
    EXPECT_TRUE(TagTexts(*paper.GetObjects()[2]).empty());
    // Updating again must replace the tags and not add to them: the count stays 2 where piling up
    // would give 4.
    UpdateSymbolInstances(paper, project.components, &viewpoint);
    EXPECT_EQ(TagTexts(*paper.GetObjects()[0]).size(), 2u);
}

TEST_F(SymbolInstancesTest, PanelPartnumberFormulaShowsThePanelLabel)
{
    // The last formula differs from the second only in its first letter, to show that the
    // replacement compares the exact text.
    SetConsumerTags({"[DeviceName]", "[Partnumber]", "[partnumber]"}, 5 * kMm);
    project.Add(1, DEVTYPE_PANEL);
    project.Add(2, DEVTYPE_CONSUMER);
    CVoDataCollection& panel = AddInstance(1, 0, 0, 10 * kMm, 10 * kMm);
    CVoDataCollection& consumer = AddInstance(2, 0, 0, 10 * kMm, 10 * kMm);

    UpdateSymbolInstances(paper, project.components, &viewpoint);

    const auto panelTags = TagTexts(panel);
    ASSERT_EQ(panelTags.size(), 3u);
    EXPECT_EQ(panelTags[0]->GetFormula(), "[DeviceName]");
    // On a panel [Partnumber] becomes [PanelLabel]. The consumer below is given the same formulas
    // and keeps its own, so the exchange is made for the tag and not in the viewpoint's list.
    EXPECT_EQ(panelTags[1]->GetFormula(), "[PanelLabel]");
    EXPECT_EQ(panelTags[2]->GetFormula(), "[partnumber]");
    const auto consumerTags = TagTexts(consumer);
    ASSERT_EQ(consumerTags.size(), 3u);
    EXPECT_EQ(consumerTags[1]->GetFormula(), "[Partnumber]");
}

// The body is 100 by 50 mm and h is 75000. The first text lies at x = 100000 + h/2 = 137500 and y
// = 50000 + h/4 = 68750, with a height of 5/4 h = 93750. The second lies 65000 below the body's
// top, at 50000 - 65000 = -15000, while the small tags of the next test step towards larger y.
TEST_F(SymbolInstancesTest, LargeTagsOnTheRightStepDown)
{
    SetConsumerTags({"[DeviceName]", "[Partnumber]"}, 75 * kMm);
    viewpoint.m_crConsumerTagColor = RGB(1, 2, 3);
    project.Add(1, DEVTYPE_CONSUMER, {}, {{"PositionOfTags", "1"}});
    CVoDataCollection& object = AddInstance(1, 0, 0, 100 * kMm, 50 * kMm);

    UpdateSymbolInstances(paper, project.components, &viewpoint);

    const auto tags = TagTexts(object);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0]->GetReference(), CPoint(137500, 68750));
    EXPECT_EQ(tags[0]->GetHeight(), 93750);
    EXPECT_TRUE(tags[0]->IsItalic());
    EXPECT_TRUE(tags[0]->IsBold());
    EXPECT_EQ(tags[1]->GetReference(), CPoint(137500, -15000));
    EXPECT_EQ(tags[1]->GetHeight(), 75000);
    EXPECT_FALSE(tags[1]->IsItalic());
    EXPECT_FALSE(tags[1]->IsBold());
    for (const CVoDataText* pText : tags) {
        EXPECT_EQ(pText->GetHorizontal(), HALIGN_LEFT);
        EXPECT_EQ(pText->GetVertical(), VALIGN_TOP);
        EXPECT_EQ(pText->GetPenColor(), RGB(1, 2, 3));
        // The update writes the formula only; the value stays empty until ResolveTexts runs.
        EXPECT_EQ(pText->GetValue(), "");
        // The default character width, not the height.
        EXPECT_EQ(pText->GetPenWidth(), kMm);
    }
}

// With h = 4000, position 1 starts at x = 30000 + h/2 = 32000 and y = 40000 + h/4 = 41000.
// Position 2 goes up by h/2 and back by two pitches of 6000, giving 40000 + 2000 - 12000 + 1000 =
// 31000. An offset is added to both coordinates, so 1.50mm,-2.00mm gives 33500 and 39000. The
// unlisted position 7 lands where position 0 does.
TEST_F(SymbolInstancesTest, PositionsAndOffsetPlaceTheFirstText)
{
    // Body (10,20)-(30,40) mm, tag size 4 mm (pitch 6 mm), two formulas.
    const struct {
        const char* pszPosition;
        const char* pszOffset;
        CPoint first;
        int nHorizontal;
    } cases[] = {
        {"0", "", {8000, 40000 + 1000}, HALIGN_RIGHT},
        {"1", "", {32000, 40000 + 1000}, HALIGN_LEFT},
        {"2", "", {10000, 40000 + 2000 - 12000 + 1000}, HALIGN_LEFT},
        {"3", "", {10000, 20000 - 2000 + 1000}, HALIGN_LEFT},
        {"1", "1.50mm,-2.00mm", {33500, 40000 + 1000 - 2000}, HALIGN_LEFT},
        {"7", "", {8000, 40000 + 1000}, HALIGN_RIGHT},
    };
    SetConsumerTags({"[A]", "[B]"}, 4 * kMm);
    for (const auto& c : cases) {
        ProjectComponents local;
        CVoPaper sheet;
        // Left and right are given the wrong way round, 30 mm before 10 mm, and the tags must
        // still be placed around the body from 10 to 30 mm.
        const auto tags =
            TagsOfConsumer(local, sheet, c.pszPosition, c.pszOffset, CRect(30 * kMm, 20 * kMm, 10 * kMm, 40 * kMm));
        ASSERT_EQ(tags.size(), 2u) << c.pszPosition;
        EXPECT_EQ(tags[0]->GetReference(), c.first) << c.pszPosition << " " << c.pszOffset;
        // The quarter-height raise applies to the first text alone, so it is taken off before
        // adding one pitch: for position 1, 41000 - 1000 + 6000 = 46000.
        EXPECT_EQ(tags[1]->GetReference(), CPoint(c.first.x, c.first.y - 1000 + 6000)) << c.pszPosition;
        EXPECT_EQ(tags[0]->GetHorizontal(), c.nHorizontal) << c.pszPosition;
        EXPECT_EQ(tags[1]->GetHeight(), 4000);
        // The first text is a quarter larger than the tag size: 4000 * 5/4 = 5000.
        EXPECT_EQ(tags[0]->GetHeight(), 5000);
    }
}

// Coordinates near the largest int must stop at the limit. In the first case x would be Max + 2000
// and y Max + 1000, and a wrapped sum would throw the tag to the far negative side of the sheet.
// In the second case the offset brings the first text back to Max - 1000, but the next one, a
// pitch higher, reaches the limit again.
TEST_F(SymbolInstancesTest, TagsOfAnInstanceAtTheLimitStopThereInsteadOfWrapping)
{
    // The expected values are ints too, so they are written to stay in range: Max + (10 * kMm -
    // Max) first forms a negative number and then comes to 10000.
    constexpr int Max = INT32_MAX;
    const struct {
        const char* pszPosition;
        const char* pszOffset;
        int nTagSize;
        CPoint first;
        CPoint second;
        int nFirstHeight;
    } cases[] = {
        // Body at the top corner of the range, tags to its right: they stay at the corner.
        {"1", "", 4 * kMm, {Max, Max}, {Max, Max}, 5000},
        {"1", "1.50mm,-2.00mm", 4 * kMm, {Max, Max - 2000 + 1000}, {Max, Max}, 5000},
        // A tag size read as the largest length: the height and the pitch saturate too.
        {"2", "", Max, {Max - 20 * kMm, Max}, {Max - 20 * kMm, Max + (10 * kMm - Max)}, Max},
    };
    for (const auto& c : cases) {
        SetConsumerTags({"[A]", "[B]"}, c.nTagSize);
        ProjectComponents local;
        CVoPaper sheet;
        const auto tags =
            TagsOfConsumer(local, sheet, c.pszPosition, c.pszOffset, CRect(Max - 20 * kMm, Max, Max, Max - 10 * kMm));
        ASSERT_EQ(tags.size(), 2u) << c.pszPosition;
        EXPECT_EQ(tags[0]->GetReference(), c.first) << c.pszPosition << " " << c.pszOffset;
        EXPECT_EQ(tags[1]->GetReference(), c.second) << c.pszPosition << " " << c.pszOffset;
        EXPECT_EQ(tags[0]->GetHeight(), c.nFirstHeight) << c.pszPosition;
    }
}

// Room tags are placed from the centre of the body, (50000, 40000), and not from its edges. The
// numbers fit a box reaching 10000 to each side: its left is 40000 and its bottom 30000, and
// position 3 gives y = 30000 - 2500 + 1250 = 28750.
TEST_F(SymbolInstancesTest, RoomTagsAreCentredOnTheRoom)
{
    viewpoint.m_arrRoomFormulas = {"[RoomName]"};
    viewpoint.m_nRoomTagSize = 5 * kMm;
    project.Add(1, DEVTYPE_ROOM, {}, {{"PositionOfTags", "3"}});
    CVoDataCollection& room = AddInstance(1, 0, 0, 100 * kMm, 80 * kMm);

    UpdateSymbolInstances(paper, project.components, &viewpoint);

    const auto tags = TagTexts(room);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]->GetReference(), CPoint(40 * kMm, 28750));
    EXPECT_EQ(tags[0]->GetHeight(), 6250);
    EXPECT_EQ(tags[0]->GetHorizontal(), HALIGN_CENTER);
    EXPECT_EQ(tags[0]->GetVertical(), VALIGN_MIDDLE);
    EXPECT_EQ(tags[0]->GetFormula(), "[RoomName]");
}

// All three use position 3, so the differences come from the anchor alone. The channel is measured
// from its centre (50000, 10000) less its width of 6000, which gives (44000, 4000). The cable is
// measured from its reference point less 10000, which gives (60000, -5000). The connection point
// uses the corner of its body.
TEST_F(SymbolInstancesTest, ChannelAndCableTagsUseTheirOwnAnchors)
{
    viewpoint.m_arrTrunkingFormulas = {"[T]"};
    viewpoint.m_nTrunkingTagSize = 2 * kMm;
    viewpoint.m_arrCableFormulas = {"[C]"};
    viewpoint.m_nCableTagSize = 2 * kMm;
    viewpoint.m_arrReferenceFormulas = {"[R]"};
    viewpoint.m_nReferenceTagSize = 2 * kMm;
    project.Add(1, DEVTYPE_CHANNEL_HORIZONTAL, {}, {{"PositionOfTags", "3"}}).SetWidth(6 * kMm);
    project.Add(2, DEVTYPE_CABLE, {}, {{"PositionOfTags", "3"}});
    project.Add(3, DEVTYPE_CONNECTION_POINT, {}, {{"PositionOfTags", "3"}});
    CVoDataCollection& channel = AddInstance(1, 0, 0, 100 * kMm, 20 * kMm);
    CVoDataCollection& cable = AddInstance(2, 0, 0, 100 * kMm, 20 * kMm);
    cable.SetReferencePoint(CPoint(70 * kMm, 5 * kMm));
    CVoDataCollection& reference = AddInstance(3, 0, 0, 100 * kMm, 20 * kMm);

    UpdateSymbolInstances(paper, project.components, &viewpoint);

    // Bottom position: (L, B - h/2), the first text raised by h/4.
    ASSERT_EQ(TagTexts(channel).size(), 1u);
    EXPECT_EQ(TagTexts(channel)[0]->GetFormula(), "[T]");
    EXPECT_EQ(TagTexts(channel)[0]->GetReference(), CPoint(44 * kMm, 4 * kMm - 1000 + 500));
    ASSERT_EQ(TagTexts(cable).size(), 1u);
    EXPECT_EQ(TagTexts(cable)[0]->GetFormula(), "[C]");
    EXPECT_EQ(TagTexts(cable)[0]->GetReference(), CPoint(60 * kMm, -5 * kMm - 1000 + 500));
    ASSERT_EQ(TagTexts(reference).size(), 1u);
    EXPECT_EQ(TagTexts(reference)[0]->GetFormula(), "[R]");
    EXPECT_EQ(TagTexts(reference)[0]->GetReference(), CPoint(0, -1000 + 500));
}

// Adds a sheet property and two texts outside any symbol instance: one in a title block, one
// directly on the sheet. They show which parts of a sheet still resolve when an instance cannot.
class ResolveTextsTest : public SymbolInstancesTest {
protected:
    void SetUp() override
    {
        paper.SetProperty("PageLabelID", "Piano terra");
        auto title = std::make_unique<CVoDataCollection>();
        title->SetDataID(DATAID_TITLE_BLOCK);
        title->AddData(MakeText("", "[PageLabelID] [Caller]"));
        // Points into the sheet, which owns the title block. The title is added before any
        // instance, so it is the first object on the sheet.
        pTitle_ = paper.AddObject(std::move(title));
        paper.AddData(MakeText("", "Label [PageLabelID]"));
    }

    // The reference cast throws if the datum at the index is not a text. For an instance use index
    // 1, since 0 is its rectangle; the sheet itself is passed as a collection and yields its loose
    // text.
    const CVoDataText& TextOf(const CVoDataCollection& object, std::size_t nIndex = 0) const
    {
        return dynamic_cast<const CVoDataText&>(*object.GetData()[nIndex]);
    }

    CVoDataCollection* pTitle_ = nullptr;
};

// A is set on part, assembly and component, B on the first two, and C on the part alone, so the
// result "own assembly part" shows the order of lookup. The sheet's PageLabelID comes after them
// in the same formula and is still found.
TEST_F(ResolveTextsTest, InstancesResolveComponentBeforeAssemblyBeforePart)
{
    project.Add(1, DEVTYPE_CONSUMER, {{"A", "part"}, {"B", "part"}, {"C", "part"}}, {{"A", "own"}});
    project.assemblies.at(1)->SetProperty("A", "assembly");
    project.assemblies.at(1)->SetProperty("B", "assembly");
    CVoDataCollection& object = AddInstance(1, 0, 0, kMm, kMm);
    object.AddData(MakeText("", "[A] [B] [C] [PageLabelID]"));

    const PropertyMap caller{{"Caller", "from caller"}};
    // The stack holds pointers to property maps, so caller must outlive the call. Whatever is
    // pushed while resolving must be popped again, which the checks on size and address confirm.
    PropertyMapArray stack{&caller};
    ResolveTexts(paper, stack, project.components, false);

    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0], &caller);
    EXPECT_EQ(TextOf(object, 1).GetValue(), "own assembly part Piano terra");
    EXPECT_EQ(TextOf(*pTitle_).GetValue(), "Piano terra from caller");
    EXPECT_EQ(TextOf(paper).GetValue(), "Label Piano terra");
}

// Four ways to lack a record: component 1 has an assembly without parts, component 2 names an
// assembly 6 that does not exist, component 3 loses its part when the parts are cleared, and
// instance 4 has no component. Their formula asks just for the sheet's label, which is known, so
// an unchanged value proves that the whole instance was passed over.
TEST_F(ResolveTextsTest, InstancesWithoutTheirRecordsKeepTheirTexts)
{
    auto pEmpty = std::make_unique<CVoAssembly>();
    pEmpty->SetID(5);
    project.assemblies[5] = std::move(pEmpty);
    auto pNoParts = std::make_unique<CVoComponent>();
    pNoParts->SetAssemblyID(5);
    project.components[1] = std::move(pNoParts);
    auto pNoAssembly = std::make_unique<CVoComponent>();
    pNoAssembly->SetAssemblyID(6);
    project.components[2] = std::move(pNoAssembly);
    project.Add(3, DEVTYPE_CONSUMER);
    project.parts.clear();

    for (int nID : {1, 2, 3, 4})
        AddInstance(nID, 0, 0, kMm, kMm).AddData(MakeText("kept", "[PageLabelID]"));

    PropertyMapArray stack;
    ResolveTexts(paper, stack, project.components, false);

    EXPECT_TRUE(stack.empty());
    for (const auto& pObject : paper.GetObjects()) {
        if (pObject->GetDataID() == DATAID_SYMBOL_INSTANCE) {
            EXPECT_EQ(TextOf(*pObject, 1).GetValue(), "kept") << pObject->GetComponentID();
        }
    }
    // Nothing supplies Caller this time. It resolves to nothing, and the blank before it does not
    // remain at the end of the value.
    EXPECT_EQ(TextOf(*pTitle_).GetValue(), "Piano terra");
    EXPECT_EQ(TextOf(paper).GetValue(), "Label Piano terra");
}

// Runs both passes in the order they need: the update creates the tags, then the resolving pass
// fills them. The panel's [Partnumber] has become [PanelLabel], so its second tag shows the label
// held by the part, while DeviceName comes from the component.
TEST_F(ResolveTextsTest, TagTextsResolveAfterRelinking)
{
    SetConsumerTags({"[DeviceName]", "[Partnumber]"}, 3 * kMm);
    project.Add(1, DEVTYPE_PANEL, {{"PanelLabel", "Quadro generale"}}, {{"DeviceName", "QG"}});
    CVoDataCollection& panel = AddInstance(1, 0, 0, kMm, kMm);
    UpdateSymbolInstances(paper, project.components, &viewpoint);

    PropertyMapArray stack;
    ResolveTexts(paper, stack, project.components, false);

    const auto tags = TagTexts(panel);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0]->GetValue(), "QG");
    EXPECT_EQ(tags[1]->GetValue(), "Quadro generale");
    EXPECT_TRUE(stack.empty());
}

}  // namespace
