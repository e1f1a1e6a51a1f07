/*
 * Tests the documents a project produces: tables split over pages, title blocks, property pages,
 * bills of materials, device lists, the panel data page and a declaration of conformity. Pages
 * built as CVoPaper objects are read back through small helpers that sort their texts into reading
 * order and pick out the title or the first column. Pages drawn straight to a device go to a
 * CRecordingDC, whose TextOut and StartPage calls are then searched. The helpers lean on the order
 * of a page's objects, title block first and table last, so a change to that order shows up in
 * many tests at once. The long bill is also compared with golden images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/DisplayNames.h"
#include "drawing/Paper.h"
#include "drawing/TitleBlock.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/RecordingDC.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/DataOfKind.h"
#include "support/FirmLogo.h"
#include "support/GoldenImage.h"
#include "support/ProjectFixture.h"
#include "support/RenderSheet.h"
#include "support/ScopedResString.h"

namespace {

constexpr int kMm = UnitsPerMm;

// The texts of a collection, top row first and left to right within a row.
std::vector<const CVoDataText*> TextsOf(const CVoDataCollection& collection)
{
    std::vector<const CVoDataText*> texts = DataOfKind<CVoDataText>(collection);
    // Rows lie 7 mm apart; bold texts sit a quarter millimetre lower than the others of their row.
    std::stable_sort(texts.begin(), texts.end(), [](const CVoDataText* a, const CVoDataText* b) {
        // Page y grows upward, so the larger y is the higher row and sorts first. A bold and a
        // plain text 250 units apart count as one row and go by x, while rows 7000 units apart go
        // by y.
        const int dy = a->GetReference().y - b->GetReference().y;
        return std::abs(dy) > kMm ? dy > 0 : a->GetReference().x < b->GetReference().x;
    });
    return texts;
}

// The table of a document page: the page object added after the title block.
const CVoDataCollection& TableOf(const CVoPaper& page)
{
    // An ASSERT cannot stand in a function that returns a value, so a failed check is reported and
    // the function goes on. The reference points into the page, which has to outlive it; the same
    // holds for the title block below.
    EXPECT_GE(page.GetObjectCount(), 2u);
    return *page.GetObjects().back();
}

// Relies on the title block being the first object of a page. Its data ID is checked too, so that
// a changed order is reported here and not as a puzzling missing title.
const CVoDataCollection& TitleBlockOf(const CVoPaper& page)
{
    EXPECT_GE(page.GetObjectCount(), 1u);
    EXPECT_EQ(page.GetObjects().front()->GetDataID(), DATAID_TITLE_BLOCK);
    return *page.GetObjects().front();
}

// The page's title: the text of the title block at (20 mm, h - 40 mm).
std::string TitleOf(const CVoPaper& page)
{
    // The title is found by its exact position, not by its wording, so moving it in the title
    // block means changing this point as well.
    const CPoint at(20 * kMm, page.GetPageSize().cy - 40 * kMm);
    for (const CVoDataText* text : TextsOf(TitleBlockOf(page))) {
        if (text->GetReference() == at)
            return text->GetValue();
    }
    // Differs from the empty string on purpose: a front page has a title text whose value is
    // empty, and the page set test expects exactly that, so a missing text must not look the same.
    return "(no title)";
}

// The values of a table's first column, with whether the row is bold.
struct Column {
    std::vector<std::string> values;
    std::vector<bool> bold;
};

// Takes the smallest x of the table's texts as the first column and keeps the texts at exactly
// that x, top row first. The two vectors run in step, one entry a row, and both stay empty for a
// table without texts.
Column FirstColumnOf(const CVoDataCollection& table)
{
    Column column;
    int left = INT32_MAX;
    const auto texts = TextsOf(table);
    for (const CVoDataText* text : texts)
        left = std::min(left, text->GetReference().x);
    for (const CVoDataText* text : texts) {
        if (text->GetReference().x == left) {
            column.values.push_back(text->GetValue());
            column.bold.push_back(text->IsBold());
        }
    }
    return column;
}

// The texts in the order they were drawn, which need not be the order they are read on the page.
std::vector<std::string> TextsDrawn(const CRecordingDC& dc)
{
    std::vector<std::string> texts;
    for (const CDcCall& call : dc.Find("TextOut"))
        texts.push_back(call.text);
    return texts;
}

// Compares whole texts, not parts of them: looking for "16A" does not find a longer text that
// contains it.
bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A case's name in the test list: its scope and kind, or its row count.
std::string ScopeName(TreeType nTreeType)
{
    // The results go into test names, which GoogleTest wants unique within a suite and free of
    // blanks and hyphens. Two cases of unlisted scopes with the same kind would both become
    // "Other" and clash.
    switch (nTreeType) {
    case TREE_PROJECT:
        return "Project";
    case TREE_CIRCUIT:
        return "Circuit";
    case TREE_CABINET:
        return "Cabinet";
    case TREE_INSTALLATION:
        return "Installation";
    default:
        return "Other";
    }
}

// Serves any case type with the members nTreeType and nKind, here those of the power loss lists
// and of the column definitions. The pair has to differ between the cases of one suite, since it
// is all the name is made of.
template <typename Case>
std::string ScopeAndKindName(const ::testing::TestParamInfo<Case>& info)
{
    return ScopeName(info.param.nTreeType) + "Kind" + std::to_string(info.param.nKind);
}

// Adds to the project fixture what the table tests share: numbered rows whose order can be checked
// after a split, a way to get an active panel, and a fixed set of columns.
class DocumentPagesTest : public ProjectFixture {
protected:
    // A header and that many body rows, "row 1", "row 2" ... in the first column.
    static CStringArray Rows(int nBodyRows)
    {
        CStringArray rows{"Head\tValue"};
        for (int i = 1; i <= nBodyRows; ++i)
            rows.push_back("row " + std::to_string(i) + "\t" + std::to_string(i));
        return rows;
    }

    // Makes the new panel active through its index, the last one in m_arrPanels. The project keeps
    // the panel, so callers only borrow the reference.
    CVoPanel& NewActivePanel()
    {
        CVoPanel* panel = project.CreatePanelData();
        project.SetActivePanelIndex(static_cast<int>(project.m_arrPanels.size()) - 1);
        return *panel;
    }

    // Borders, not widths: three of them bound two columns of 50 mm each, so a row has room for
    // two cells.
    const std::vector<int> m_columns{0, 50 * kMm, 100 * kMm};
};

// One table length and how it must fall on pages. The counts in rowsPerPage include the header
// repeated on each page: 66 rows are a header and 65 body rows, split 32, 32 and 1, which gives
// 33, 33 and 2.
struct SplitCase {
    int nRows;  // header included
    std::vector<std::size_t> rowsPerPage;
};

class TableSplitTest : public DocumentPagesTest, public ::testing::WithParamInterface<SplitCase> {};

// Every page repeats the header; only the row that ends the table is bold, on whichever page.
TEST_P(TableSplitTest, PagesHoldTheHeaderAndAtMost32BodyRows)
{
    const SplitCase& split = GetParam();
    auto page = project.CreateDocumentPage(DOCPAGE_BOM, TREE_INSTALLATION, -1, "");
    // The page already holds its title block, so the table is recognised as exactly one object
    // more. Continuation pages must reach the same count, which means they carry the same objects
    // as the first.
    const std::size_t before = page->GetObjectCount();
    std::vector<std::unique_ptr<CVoPaper>> continuation;
    // Rows adds the header itself, hence one less than nRows. The call fills the given page first
    // and puts only the further pages into the vector.
    project.LayOutTableOnPages(*page, continuation, Rows(split.nRows - 1), m_columns, true, {});

    // Gathers the first page and its continuations in one list so that the loop treats them alike.
    // The pointers own nothing; page and continuation keep the objects alive.
    std::vector<const CVoPaper*> pages{page.get()};
    for (const auto& next : continuation)
        pages.push_back(next.get());
    ASSERT_EQ(pages.size(), split.rowsPerPage.size());
    // Runs on across the pages, as the inner loop advances it together with r. This is what shows
    // that no row is lost, repeated or moved where one page ends and the next begins.
    int next = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        ASSERT_EQ(pages[p]->GetObjectCount(), before + 1);
        EXPECT_EQ(TitleOf(*pages[p]), TitleOf(*page));
        const Column column = FirstColumnOf(TableOf(*pages[p]));
        ASSERT_EQ(column.values.size(), split.rowsPerPage[p]);
        EXPECT_EQ(column.values.front(), "Head");
        EXPECT_TRUE(column.bold.front());
        for (std::size_t r = 1; r < column.values.size(); ++r, ++next) {
            EXPECT_EQ(column.values[r], "row " + std::to_string(next));
            // The last body row is numbered nRows - 1. With 65 rows that is "row 64", the last on
            // page two, while "row 32" at the foot of page one must stay plain.
            const bool endsTable = next == split.nRows - 1;
            EXPECT_EQ(column.bold[r], endsTable) << column.values[r];
        }
    }
    // Each body row moved the counter by one from 1, so it ends at nRows only if all nRows - 1 of
    // them were met.
    EXPECT_EQ(next, split.nRows);
}

// The lengths lie around the limit of 32 body rows: 31 leaves room, 32 fills a page without
// opening another, 64 fills two, and 65 needs a third page for a single row.
INSTANTIATE_TEST_SUITE_P(RowCounts, TableSplitTest,
                         ::testing::Values(SplitCase{32, {32}}, SplitCase{33, {33}}, SplitCase{65, {33, 33}},
                                           SplitCase{66, {33, 33, 2}}),
                         [](const auto& info) { return std::to_string(info.param.nRows) + "Rows"; });

TEST_F(DocumentPagesTest, ARowDrawsOnlyTheCellsItsColumnsHold)
{
    // Two columns are given, so "c" and "d" have no cell and are dropped, while the short second
    // row gets one cell and no empty one beside it: two cells and one make three.
    const auto table = project.CreateTableGraphics({"a\tb\tc\td", "e"}, m_columns, false, {}, false);
    std::vector<std::string> values;
    for (const CVoDataText* text : TextsOf(*table))
        values.push_back(text->GetValue());
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b", "e"}));
    // Three cells and the frame around them.
    int polygons = 0;
    for (const auto& data : table->GetData())
        polygons += dynamic_cast<const CVoDataPolygon*>(data.get()) != nullptr;
    EXPECT_EQ(polygons, 4);
}

TEST_F(DocumentPagesTest, RightAlignedColumnsAlignTheirBodyCellsOnTheRightEdge)
{
    // The set {1} holds column indices counted from zero, so it names the second column. In
    // reading order the texts are Head, Number, x and 12.50, which is why the header is looked up
    // at index 1 and the number at index 3.
    const auto table = project.CreateTableGraphics({"Head\tNumber", "x\t12.50"}, m_columns, false, {1}, false);
    const auto texts = TextsOf(*table);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1]->GetHorizontal(), HALIGN_LEFT);  // the header stays left
    EXPECT_EQ(texts[3]->GetValue(), "12.50");
    EXPECT_EQ(texts[3]->GetHorizontal(), HALIGN_RIGHT);
    // 1.5 mm inside the cell's right border, the table moved 1 mm right.
    EXPECT_EQ(texts[3]->GetReference().x, 100 * kMm - 1500 + kMm);
}

// The titles in page order. Comparing the whole vector also fixes the number of pages: two for the
// installation, three for the project, whose property page comes between the front page and the
// bill.
struct ScopePages {
    TreeType nTreeType;
    std::vector<std::string> titles;
};

class DocumentPageSetTest : public DocumentPagesTest, public ::testing::WithParamInterface<ScopePages> {};

TEST_P(DocumentPageSetTest, FrontPageThenPropertiesOfTheProjectOnlyThenTheBill)
{
    const ScopePages& scope = GetParam();
    std::vector<std::unique_ptr<CVoPaper>> pages;
    project.BuildDocumentPages(pages, scope.nTreeType, -1);
    std::vector<std::string> titles;
    for (const auto& page : pages) {
        titles.push_back(TitleOf(*page));
        EXPECT_EQ(page->GetSnapOffset(), CPoint());
    }
    EXPECT_EQ(titles, scope.titles);
}

INSTANTIATE_TEST_SUITE_P(Scopes, DocumentPageSetTest,
                         ::testing::Values(ScopePages{TREE_INSTALLATION, {"", "Lista Materiale - Installazione"}},
                                           ScopePages{TREE_PROJECT,
                                                      {"", "Propriet\u00e0 - Progetto", "Lista Materiale - Progetto"}}),
                         [](const auto& info) { return ScopeName(info.param.nTreeType); });

TEST_F(DocumentPagesTest, ThePropertyPageListsTheProjectDesignerAndCustomerOneBelowTheOther)
{
    project.SetProperty("DesignerName", "Studio Rossi");
    project.SetProperty("CustomerName", "Famiglia Bianchi");
    std::vector<std::unique_ptr<CVoPaper>> pages;
    project.BuildDocumentPages(pages, TREE_PROJECT, -1);
    ASSERT_EQ(pages.size(), 3u);
    // Page 0 is the front page, so the properties are on page 1. Its four objects are the title
    // block and then the tables of project, designer and customer.
    const CVoPaper& page = *pages[1];
    ASSERT_EQ(page.GetObjectCount(), 4u);
    // With y growing upward, the rectangle's top is its smaller y. The upper table's top less the
    // lower table's bottom is therefore the blank space between the two.
    const int gap = page.GetObjects()[1]->GetBoundingRect().top - page.GetObjects()[2]->GetBoundingRect().bottom;
    EXPECT_EQ(gap, 10 * kMm);
    EXPECT_EQ(FirstColumnOf(*page.GetObjects()[2]).values.size(), 10u);
    EXPECT_EQ(FirstColumnOf(*page.GetObjects()[3]).values.size(), 10u);
    const auto designer = TextsOf(*page.GetObjects()[2]);
    // There are two texts to a row, so index 5 is the second cell of the third row: 2 * 2 + 1, the
    // header row counted. The customer's table is laid out the same way.
    EXPECT_EQ(designer[5]->GetValue(), "Studio Rossi");
    const auto customer = TextsOf(*page.GetObjects()[3]);
    EXPECT_EQ(customer[5]->GetValue(), "Famiglia Bianchi");
}

TEST_F(DocumentPagesTest, WithoutTheLogoFileThePageShowsItsNameWhereTheLogoWouldBe)
{
    auto page = project.CreateDocumentPage(DOCPAGE_FRONT, TREE_PROJECT, -1, "");
    const CVoDataText* name = nullptr;
    for (const CVoDataText* text : TextsOf(TitleBlockOf(*page))) {
        if (text->GetValue() == "Logo.emf")
            name = text;
    }
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetReference(), CPoint(50 * kMm, 15 * kMm));
    EXPECT_EQ(name->GetHorizontal(), HALIGN_CENTER);
    EXPECT_EQ(name->GetVertical(), VALIGN_MIDDLE);

    std::filesystem::create_directories(m_base / "install" / "Settings");
    ASSERT_TRUE(WriteFirmLogo((m_base / "install" / "Settings" / "Logo.emf").string()));
    // The page has to be made again, since the title block looks for the logo when it is created.
    // Replacing the page also destroys the texts of the first one, so the pointer name must not be
    // used from here on.
    page = project.CreateDocumentPage(DOCPAGE_FRONT, TREE_PROJECT, -1, "");
    const CVoData* logo = nullptr;
    for (const auto& data : TitleBlockOf(*page).GetData()) {
        if (dynamic_cast<const CVoDataMetaFile*>(data.get()) != nullptr)
            logo = data.get();
    }
    ASSERT_NE(logo, nullptr);
    // The cast needs no check of its own because logo was set only where the dynamic_cast
    // succeeded. The picture takes 94 by 24 mm, and the file name stood inside that same area.
    EXPECT_EQ(static_cast<const CVoDataMetaFile*>(logo)->GetRect(), CRect(20 * kMm, 8 * kMm, 114 * kMm, 32 * kMm));
}

struct PowerLossListCase {
    TreeType nTreeType;
    int nKind;
    bool bTotals;
};

class PowerLossListTest : public DocumentPagesTest, public ::testing::WithParamInterface<PowerLossListCase> {};

// Only the components' list of the circuits and the wires' list of the cabinet end in a total.
TEST_P(PowerLossListTest, TheTotalRowFillsTheLastColumnAlone)
{
    const PowerLossListCase& list = GetParam();
    NewActivePanel();
    // The columns are asked for in the scope that defines the list, not in the scope of the case.
    // The two cases without a total thus still have columns, and only the scope given to
    // BuildPanelListPages differs.
    const ListColumns columns =
        project.GetListColumns(list.nKind == LIST_POWER_LOSS ? TREE_CIRCUIT : TREE_CABINET, list.nKind);
    const CStringArray keys = columns.Keys();
    ASSERT_FALSE(keys.empty());
    std::vector<std::unique_ptr<CVoPaper>> pages;
    project.BuildPanelListPages(pages, columns, list.nTreeType, 0, list.nKind);
    ASSERT_EQ(pages.size(), 1u);
    const auto texts = TextsOf(TableOf(*pages[0]));
    // The new panel has no devices, so the table is the header alone, or the header and the total
    // row. The total row has a text for each column, empty ones included; ten columns give twenty
    // texts.
    ASSERT_EQ(texts.size(), keys.size() * (list.bTotals ? 2 : 1));
    // The numbers of the last eight (components) or seven (wires) columns.
    int rightAligned = 0;
    for (const CVoDataText* text : texts)
        rightAligned += text->GetHorizontal() == HALIGN_RIGHT;
    // Headers stay left-aligned, so only the cells of the total row can count here. Without that
    // row the number must be zero.
    EXPECT_EQ(rightAligned, !list.bTotals ? 0 : list.nKind == LIST_POWER_LOSS ? 8 : 7);
    if (list.bTotals) {
        EXPECT_EQ(texts.back()->GetHorizontal(), HALIGN_RIGHT);
        EXPECT_TRUE(texts.back()->IsBold());
        // Runs over the total row without its last cell: with ten columns, indices 10 to 18,
        // leaving 19 for the total itself.
        for (std::size_t k = keys.size(); k + 1 < texts.size(); ++k)
            EXPECT_EQ(texts[k]->GetValue(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(ScopesAndKinds, PowerLossListTest,
                         ::testing::Values(PowerLossListCase{TREE_CIRCUIT, LIST_POWER_LOSS, true},
                                           PowerLossListCase{TREE_CABINET, LIST_POWER_LOSS, false},
                                           PowerLossListCase{TREE_CABINET, LIST_POWER_LOSS_CABLES, true},
                                           PowerLossListCase{TREE_CIRCUIT, LIST_POWER_LOSS_CABLES, false}),
                         ScopeAndKindName<PowerLossListCase>);

TEST_F(DocumentPagesTest, ThePanelDataPageListsOnlyTheRatedCurrentsOfNameAndCurrent)
{
    CVoPanel& panel = NewActivePanel();
    panel.SetProperty("PanelNumberID", "QD-01");
    // Entries are separated by tabs and each must be a name and a current separated by one
    // semicolon. The leading tab yields no entry, "broken" has one field and "Q3;1;2" has three,
    // so only Q1 and Q4 remain, with the unit added to their currents.
    panel.SetProperty("RatedOutputCurrent", "\tQ1;16\tbroken\tQ3;1;2\tQ4;25");
    EXPECT_EQ(panel.GetRatedOutputCurrents(),
              (std::vector<std::pair<std::string, std::string>>{{"Q1", "16A"}, {"Q4", "25A"}}));

    CRecordingDC dc(CSize(2000, 1400), 96, true);
    project.DrawPanelDataPage(dc, CRect(0, 0, 2000, 1400), TREE_CIRCUIT, true);
    EXPECT_EQ(dc.Count("StartPage"), 1);
    EXPECT_EQ(dc.Count("EndPage"), 1);
    const auto texts = TextsDrawn(dc);
    for (const char* shown : {"QD-01", "Q1", "16A", "Q4", "25A", "Rated Current Information"})
        EXPECT_TRUE(Contains(texts, shown)) << shown;
    for (const char* hidden : {"broken", "Q3", "#@#"})
        EXPECT_FALSE(Contains(texts, hidden)) << hidden;
}

TEST_F(DocumentPagesTest, WithoutAnActivePanelThePanelDataPageHasItsHeaderAlone)
{
    NewActivePanel().SetProperty("PanelNumberID", "QD-01");
    // The panel stays in the project with its number set, so the page must go by the active index
    // and not by whether there is a panel at all.
    project.m_nActivePanel = -1;
    CRecordingDC dc(CSize(2000, 1400), 96, true);
    project.DrawPanelDataPage(dc, CRect(0, 0, 2000, 1400), TREE_CIRCUIT, true);
    EXPECT_EQ(dc.Count("StartPage"), 1);
    const auto texts = TextsDrawn(dc);
    EXPECT_TRUE(Contains(texts, "Propriet\u00e0"));
    EXPECT_TRUE(Contains(texts, "Valore"));
    EXPECT_FALSE(Contains(texts, LoadResString(IDS_GROUP_GENERAL)));

    // A second recorder is needed because the first already holds calls. For the installation not
    // even a page is started, unlike the case above, where a page with its header is.
    CRecordingDC other(CSize(2000, 1400), 96, true);
    project.DrawPanelDataPage(other, CRect(0, 0, 2000, 1400), TREE_INSTALLATION, true);
    EXPECT_TRUE(other.Calls().empty());
}

TEST_F(DocumentPagesTest, ADocumentPageOutsideTheArrayDrawsNothing)
{
    project.BuildInstallationDocumentPages();
    // The front page and one page of the bill, at indices 0 and 1, so that -1 and 2 lie just
    // outside on either side. Index 1 is drawn afterwards to show that the calls as such do draw.
    ASSERT_EQ(project.GetDocumentPageCount(), 2);
    for (const int index : {-1, 2}) {
        CRecordingDC dc;
        project.DrawDocumentPage(dc, CRect(0, 0, 1000, 700), index);
        EXPECT_TRUE(dc.Calls().empty()) << index;
    }
    CRecordingDC dc;
    project.DrawDocumentPage(dc, CRect(0, 0, 1000, 700), 1);
    EXPECT_TRUE(Contains(TextsDrawn(dc), "Lista Materiale - Installazione"));
}

// A bill of materials of forty parts: the first page and the page that ends it with the total.
TEST_F(DocumentPagesTest, ALongBillContinuesOnASecondPageThatEndsWithTheTotal)
{
    std::filesystem::create_directories(m_base / "install" / "Settings");
    // The logo must be in place before the pages are built, or the golden images would show its
    // file name instead.
    ASSERT_TRUE(WriteFirmLogo((m_base / "install" / "Settings" / "Logo.emf").string()));
    project.SetProperty("ProjectName", "Scuola media");
    project.SetProperty("ProjectNumber", "2027-014");
    project.SetProperty("Revision", "B");
    // A new project is dated the day it is made. The title data is fixed so that the images do not
    // change from one day to the next.
    project.SetProperty("Date", "1-Mar-2027");
    for (int i = 0; i < 40; ++i) {
        const std::string partnumber = "CV-" + std::to_string(1000 + i * 7);
        const std::uint16_t assembly = static_cast<std::uint16_t>(100 + i);
        const std::string description = "Presa " + std::to_string(10 + i) + " A serie civile";
        const std::string price = std::to_string(3 + i % 9) + ".40";
        CVoEquipment& record = AddPart(partnumber, {{"DeviceGroup", "SocketOutlet"}, {"Manufacturer", "Corvel"}});
        record.SetProperty("DeviceType", DeviceTypeToName(DEVTYPE_CONSUMER));
        record.SetProperty("Description", description);
        record.SetProperty("Price", price);
        AddAssembly(assembly, partnumber);
        // Gives the parts quantities of 1, 2 and 3 in turn. The object numbers advance by three a
        // part, so they never meet: part 0 uses 200, part 1 uses 203 and 204, part 2 uses 206 to
        // 208.
        for (int n = 0; n <= i % 3; ++n)
            AddObject(static_cast<std::uint16_t>(200 + i * 3 + n), assembly);
    }
    project.UpdateQuantities(false);
    project.BuildInstallationDocumentPages();
    ASSERT_EQ(project.GetDocumentPageCount(), 3);
    // Starts at 1 because the front page carries no part of the bill.
    for (int index = 1; index < 3; ++index) {
        CVoPaper& page = *project.m_arrDocumentPages[static_cast<std::size_t>(index)];
        ExpectMatchesGolden(render_sheet::RenderImage(page, 1900, 1350), "document-pages-bill-" + std::to_string(index),
                            "output");
    }
    const Column last = FirstColumnOf(TableOf(*project.m_arrDocumentPages[2]));
    // Forty parts and the total make 41 body rows. The first page takes 32, which leaves 9 and the
    // repeated header, ten in all.
    ASSERT_EQ(last.values.size(), 1u + 41 - 32);
    EXPECT_TRUE(last.bold.back());
}

// A socket on both pages, inside a room on the second; a light outside every room.
TEST_F(DocumentPagesTest, StampedPagesAndRoomsAreTheLaterPagesAndGoAgainAfterTheList)
{
    project.AddInstallationPage();
    Page(0).SetProperty("PageLabelID", "Piano terra");
    Page(1).SetProperty("PageLabelID", "Primo piano");
    AddObject(30, kRoomAssembly, ID_NONE, {{"RoomName", "Cucina"}});
    AddObject(31, kSocketAssembly);
    AddObject(32, kLuminaireAssembly);
    PlaceSymbol(Page(0), 31, CPoint(5 * kMm, 5 * kMm));
    PlaceSymbol(Page(1), 31, CPoint(5 * kMm, 5 * kMm));
    PlaceSymbol(Page(1), 32, CPoint(50 * kMm, 50 * kMm));
    auto room = std::make_unique<CVoDataCollection>();
    room->SetKind(KIND_ROOM);
    // Ties the outline to object 30, whose name and number are then stamped on what lies inside.
    // The square runs from 0 to 10 mm, so the socket at 5 mm is in the room and the light at 50 mm
    // is not.
    room->SetComponentID(30);
    room->AddData(CVoDataPolygon::CreateRectangle(0, 10 * kMm, 10 * kMm, 0, false, 0, 0, 250));
    Page(1).AddObject(std::move(room));

    project.StampListProperties(TREE_INSTALLATION);
    // The socket is on both pages and the later one wins. PageNameID is the page's index counted
    // from zero, kept as text, so the second page gives "1".
    EXPECT_EQ(ObjectAt(31).GetProperty("PageName"), "Primo piano");
    EXPECT_EQ(ObjectAt(31).GetProperty("PageNameID"), "1");
    EXPECT_EQ(ObjectAt(31).GetProperty("RoomName"), "Cucina");
    EXPECT_EQ(ObjectAt(31).GetProperty("RoomNameID"), "30");
    EXPECT_EQ(ObjectAt(32).GetProperty("PageName"), "Primo piano");
    // Looks in the property map itself, so that a key that was never written is told apart from
    // one with an empty value.
    EXPECT_EQ(ObjectAt(32).GetPropertyMap().count("RoomName"), 0u);
    // The stamped values live in the objects' own properties, so each stamping has to be followed
    // by a clearing, or they would stay with the objects after the list is done.
    project.ClearListProperties(TREE_INSTALLATION);
    for (const char* key : {"PageName", "PageNameID", "RoomName", "RoomNameID", "Partnumbers"})
        EXPECT_EQ(ObjectAt(31).GetPropertyMap().count(key), 0u) << key;
}

// Equal keys keep the order of the walk; a transparent object and other kinds are not listed.
TEST_F(DocumentPagesTest, InstallationIdsSortByTheirKeysThenTheDeviceName)
{
    AddObject(40, kSocketAssembly, ID_NONE, {{"DeviceName", "S10"}, {"Room", "B"}});
    AddObject(41, kSocketAssembly, ID_NONE, {{"DeviceName", "S2"}, {"Room", "B"}});
    AddObject(42, kLuminaireAssembly, ID_NONE, {{"DeviceName", "S1"}, {"Room", "C"}});
    AddObject(43, kSocketAssembly, ID_NONE, {{"DeviceName", "S2"}, {"Room", "B"}});
    AddObject(44, kSocketAssembly, ID_NONE, {{"DeviceName", "S0"}, {"Transparent", "On"}});
    AddObject(45, kRoomAssembly, ID_NONE, {{"DeviceName", "A"}});
    // Starts with a number that belongs to no object here, to show that the call replaces the
    // contents of the vector and does not append to them.
    std::vector<int> ids{99};
    project.CollectSortedInstallationIds(ids, "Room", 0);
    // Room B comes before C, so 42 is last although its name S1 is the lowest. Within B, names
    // compare by number, S2 before S10, and 41 and 43 with equal names stay in the order they were
    // met.
    EXPECT_EQ(ids, (std::vector<int>{41, 43, 40, 42}));
    project.CollectSortedInstallationIds(ids, "", DEVTYPE_ROOM);
    EXPECT_EQ(ids, (std::vector<int>{45}));
}

// What a list must be defined as, with the columns written out in one string so that a difference
// in order, width or alignment shows in a single comparison.
struct ListCase {
    TreeType nTreeType;
    int nKind;
    int nFilter;
    const char* pszSortKeys;
    const char* pszColumns;  // key:width;... a right-aligned column as key:width>
    bool bFunctionLocation;
};

// Writes the columns in the notation of ListCase. The semicolon goes between entries only, so no
// columns give an empty string, as the last case expects.
std::string Joined(const std::vector<ListColumnSpec>& columns)
{
    std::string text;
    for (const ListColumnSpec& column : columns)
        text += (text.empty() ? "" : ";") + column.strKey + ":" + std::to_string(column.nWidth) +
                (column.bRightAligned ? ">" : "");
    return text;
}

class ListColumnsTest : public DocumentPagesTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListColumnsTest, FunctionAndLocationLeadInTheirModeWhereTheListHasThem)
{
    const ListCase& list = GetParam();
    for (const bool mode : {false, true}) {
        SCOPED_TRACE(mode ? "function-location mode" : "plain");
        project.SetProperty("GeneralFunctionLocationMode", mode ? "On" : "Off");
        const ListColumns columns = project.GetListColumns(list.nTreeType, list.nKind);
        // Ends with a semicolon because the list's own columns follow directly. The power loss
        // lists and the undefined list must come out the same in both modes, so their lead stays
        // empty.
        const std::string lead = mode && list.bFunctionLocation ? "Function:50;Location:50;" : "";
        EXPECT_EQ(Joined(columns.columns), lead + list.pszColumns);
        EXPECT_EQ(columns.strSortKeys, list.pszSortKeys);
        EXPECT_EQ(columns.nFilter, list.nFilter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, ListColumnsTest,
    ::testing::Values(
        ListCase{TREE_INSTALLATION, LIST_PARTS, 0, "",
                 "DeviceName:50;Description:300;Partnumbers:200;Manufacturer:75;PageName:75;RoomName:75", true},
        ListCase{TREE_INSTALLATION, LIST_CABLES, 55, "PanelName;OutputName",
                 "DeviceName:50;Description:250;Partnumbers:150;Manufacturer:75;PanelName:50;OutputName:50;"
                 "LengthTotal:75>",
                 true},
        ListCase{TREE_CABINET, LIST_PARTS, 0, "",
                 "DeviceName:50;Description:300;Partnumbers:200;Manufacturer:75;Mounted:75", true},
        ListCase{TREE_CABINET, LIST_LABELS, 39, "",
                 "DeviceName:50;OutputComponent:100;RatedCurrent:100;Destination:200;OutputName:200", true},
        ListCase{TREE_CABINET, LIST_POWER_LOSS_CABLES, 55, "",
                 "Source:50;Destination:50;SizeOfCores:75>;NumberOfCores:75>;Length:75>;Resistance:75>;"
                 "OperatingRatedCurrent:100>;OperatingCurrent:75>;PowerLossTotal:75>",
                 false},
        ListCase{TREE_CIRCUIT, LIST_POWER_LOSS, 0, "",
                 "DeviceName:50;Description:200;RatedCurrent:70>;PowerLoss:70>;PolePowerLoss:75>;"
                 "NumberOfLoadedPoles:75>;ConcurrencyFactor:80>;OperatingRatedCurrent:100>;OperatingCurrent:75>;"
                 "PowerLossTotal:75>",
                 false},
        // Outside the table: no columns, no sort keys, no filter.
        ListCase{TREE_CIRCUIT, LIST_PARTS, 0, "", "", false}),
    ScopeAndKindName<ListCase>);

// The Danish build, played by its language code; each test sets the code it needs for the calls
// it makes, since a code set for a scope removes the text of the table when it ends.
class DeclarationTest : public DocumentPagesTest {
protected:
    // The texts drawn, by their value, with their device y.
    std::vector<CDcCall> Print(TreeType nTreeType)
    {
        // Each call draws on a new recorder, so the texts and m_startPages tell of the latest
        // print only.
        CRecordingDC dc(CSize(2000, 1400), 96, true);
        project.BuildDeclarationOfConformityPage(dc, CRect(0, 0, 2000, 1400), nTreeType);
        m_startPages = dc.Count("StartPage");
        return dc.Find("TextOut");
    }

    // Returns the first text that matches in full, or null. The pointer leads into the vector
    // passed in, so the caller must keep that vector in a variable while using the result.
    static const CDcCall* Find(const std::vector<CDcCall>& calls, const std::string& text)
    {
        for (const CDcCall& call : calls) {
            if (call.text == text)
                return &call;
        }
        return nullptr;
    }

    int m_startPages = 0;
};

TEST_F(DeclarationTest, OnlyTheDanishBuildPrintsItAndOnlyForTheCircuits)
{
    NewActivePanel();
    EXPECT_TRUE(Print(TREE_CIRCUIT).empty());
    EXPECT_EQ(m_startPages, 0);
    // Set only after the first print, which has to find the ordinary language code and print
    // nothing. It then holds to the end of the test, where the cabinet still prints nothing and
    // the circuits do.
    ScopedResString danish{IDS_LANGUAGE_CODE, "DAN"};
    EXPECT_TRUE(Print(TREE_CABINET).empty());
    EXPECT_EQ(m_startPages, 0);
    EXPECT_FALSE(Print(TREE_CIRCUIT).empty());
    EXPECT_EQ(m_startPages, 1);
}

TEST_F(DeclarationTest, TheLinesNameTheDesignerThePanelAndThisYear)
{
    ScopedResString danish{IDS_LANGUAGE_CODE, "DAN"};
    project.SetProperty("DesignerName", "Elinstallat\u00f8r Hansen ApS");
    project.SetProperty("DesignerPostalCode", "8000");
    project.SetProperty("DesignerCity", "Aarhus C");
    project.SetProperty("DesignerPhone", "86 12 34 56");
    NewActivePanel().SetProperty("PanelNumberID", "T1");
    const auto texts = Print(TREE_CIRCUIT);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 126 stands for 2026. The local calendar is used, not UTC, which
    // can differ by a year around New Year.
    const std::string year = std::to_string(1900 + local.tm_year);
    // The elements of a braced list in a range-based loop must share one type, so the plain
    // literals are wrapped in std::string to match the two that are joined from parts.
    for (const std::string& shown : {std::string("Elinstallat\u00f8r Hansen ApS"), std::string("8000 Aarhus C"),
                                     std::string("Telefon: 86 12 34 56"), "Fabrikations\u00e5r: " + year,
                                     GetPropertyDisplayName("PanelNumberID") + ": T1"})
        EXPECT_NE(Find(texts, shown), nullptr) << shown;
}

TEST_F(DeclarationTest, EmptyDesignerPropertiesAndNoPanelLeaveTheOtherLinesInTheirPlaces)
{
    ScopedResString danish{IDS_LANGUAGE_CODE, "DAN"};
    // Neither the designer's properties nor a panel are set here. The texts are kept in a variable
    // because the three pointers below lead into them.
    const auto texts = Print(TREE_CIRCUIT);
    EXPECT_EQ(m_startPages, 1);
    // The label alone; the blank after it does not show.
    const CDcCall* phone = Find(texts, "Telefon:");
    const CDcCall* declares = Find(texts, "erkl\u00e6rer herved at,");
    const CDcCall* signature = Find(texts, "Underskrift og Dato");
    ASSERT_NE(phone, nullptr);
    ASSERT_NE(declares, nullptr);
    ASSERT_NE(signature, nullptr);
    // 25 mm and 125 mm of the page keep 1 : 5 at any scale.
    const double upper = phone->points[0].y - declares->points[0].y;
    // Both distances are taken down the page, so they have the same sign whichever way the
    // device's y runs, and their ratio is positive. The small tolerance leaves room for positions
    // rounded to whole device units.
    const double lower = declares->points[0].y - signature->points[0].y;
    EXPECT_NEAR(lower / upper, 5.0, 0.05);
    // Without a panel its line must be gone altogether, label included, so the label is looked for
    // anywhere inside each text and not only as a whole text.
    for (const CDcCall& call : texts)
        EXPECT_EQ(call.text.find(GetPropertyDisplayName("PanelNumberID")), std::string::npos) << call.text;
}

}  // namespace
