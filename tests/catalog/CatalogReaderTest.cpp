/*
 * Feeds small workbooks to LoadCatalogWorkbook and checks which records and properties end up in
 * PartsCatalogMap. The map and the loader's current record, which rows without a part number write
 * into, are shared state that outlives a single load. Several tests therefore load files in a
 * fixed order and look at their combined result, while the fixture's clearing keeps one test from
 * feeding the next. Lookups go through Value, whose marker texts let one table assert both
 * presence and absence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "catalog/CatalogTestSupport.h"
#include "catalog/PartsCatalog.h"
#include "catalog/WorkbookWalk.h"
#include "support/RecordingPrompt.h"

namespace fs = std::filesystem;

namespace {

// One row of an expectation table; value may also be one of Value's markers, "<absent>" or "<no
// record>".
struct Expected {
    const char* partnumber;
    const char* key;
    const char* value;
};

class CatalogReaderTest : public CatalogTest {
protected:
    void ExpectValues(const std::vector<Expected>& table)
    {
        // EXPECT rather than ASSERT, so one wrong row does not hide the rest. The part number and
        // key are streamed because a failure in any row reports this same line.
        for (const Expected& row : table)
            EXPECT_EQ(Value(row.partnumber, row.key), row.value) << row.partnumber << " / " << row.key;
    }
};

TEST_F(CatalogReaderTest, GapsInTheHeaderShiftTheNamesLeftAndDropTheLastColumn)
{
    RecordingPrompt prompts;
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("gaps.xml")));
    // Header: Partnumber, Description, Manufacturer, "" (an empty name), Width.
    ExpectValues({
        {"GAP-1", "Partnumber", "GAP-1"},
        {"GAP-1", "Description", "one"},
        {"GAP-1", "Manufacturer", "two"},
        {"GAP-1", "", "three"},
        {"GAP-1", "Width", "four"},
        {"GAP-2", "Width", "18"},
        {"GAP-2", "Description", "<absent>"},
        {"GAP-3", "Description", "<absent>"},
        {"GAP-3", "", "padded"},
    });
    EXPECT_EQ(PartsCatalogMap.size(), 3u);
    // ExpectValues sees only the keys it names, so a surplus value filed under an unexpected key
    // would slip past it; this scan goes through all keys.
    for (const auto& [partnumber, record] : PartsCatalogMap)
        for (const auto& [key, value] : record->GetPropertyMap())
            EXPECT_NE(value, "five") << "a value beyond the last header name was stored";
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(CatalogReaderTest, RowsWithoutPartNumberContinueThePreviousRecordAcrossWorksheetsAndFiles)
{
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("continued-a.xml")));
    // The current record carries over from the previous call: this file's Height of 85 lands in
    // whichever record was left current, here CON-10.
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("continued-b.xml")));
    ASSERT_EQ(PartsCatalogMap.size(), 1u);
    ExpectValues({
        {"CON-10", "Description", "ten, continued"},
        {"CON-10", "Family", "F1"},
        {"CON-10", "Depth", "70"},
        {"CON-10", "Height", "85"},
    });
}

TEST_F(CatalogReaderTest, TheLaterDuplicateWinsWholeWithOneWarning)
{
    RecordingPrompt prompts;
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("duplicate-a.xml")));
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("duplicate-b.xml")));
    // The later record replaces the earlier instead of merging with it, so Color is gone. Part
    // numbers are case-sensitive, which keeps dup-1 a separate record.
    ExpectValues({
        {"DUP-1", "Description", "newer"},
        {"DUP-1", "Color", "<absent>"},
        {"dup-1", "Description", "lower case"},
    });
    // Comparing the whole list also proves that dup-1 raised no warning of its own.
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{
                  "Il catalogo dei componenti è stato caricato, ma non tutto è stato letto:\n"
                  "Una riga ripete il numero di parte DUP-1 già letto: vale il record letto per ultimo."}));
}

// Rows in an order that puts each part number in every kind of place in the map: after the
// previous row's, at the end, before every other, and repeated, of the previous row and of an
// earlier one. Each part is held once, under its own key, with the later row's values.
TEST_F(CatalogReaderTest, EveryRowIsFiledUnderItsPartNumberInWhateverOrderTheRowsCome)
{
    // P-1 and A-0 sort before all rows read so far, P-6 returns after four other rows, and P-7
    // repeats the row just before it.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"P-5", "five"}, {"P-6", "six"},       {"P-1", "one"},   {"P-10", "ten"},        {"P-11", "eleven"},
        {"P-2", "two"},  {"P-6", "six again"}, {"P-7", "seven"}, {"P-7", "seven again"}, {"A-0", "first"}};
    std::string sheet =
        "<Workbook><Worksheet><Table><Row><Cell><Data>Partnumber</Data></Cell>"
        "<Cell><Data>Description</Data></Cell></Row>";
    for (const auto& [partnumber, description] : rows)
        sheet += "<Row><Cell><Data>" + partnumber + "</Data></Cell><Cell><Data>" + description + "</Data></Cell></Row>";
    sheet += "</Table></Worksheet></Workbook>";
    const fs::path file = m_folder / "Order.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(file, std::ios::binary) << sheet;

    CatalogLoadReport report;
    ASSERT_TRUE(LoadCatalogWorkbook(file, report));
    std::vector<std::string> keys;
    for (const auto& [partnumber, record] : PartsCatalogMap) {
        keys.push_back(partnumber);
        EXPECT_EQ(record->GetPartnumber(), partnumber);
    }
    // Keys sort as text, not as numbers: P-10 and P-11 precede P-2 because '1' is less than '2'.
    // Ten rows with two repeats leave eight keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"A-0", "P-1", "P-10", "P-11", "P-2", "P-5", "P-6", "P-7"}));
    ExpectValues({
        {"A-0", "Description", "first"},
        {"P-1", "Description", "one"},
        {"P-10", "Description", "ten"},
        {"P-11", "Description", "eleven"},
        {"P-2", "Description", "two"},
        {"P-5", "Description", "five"},
        {"P-6", "Description", "six again"},
        {"P-7", "Description", "seven again"},
    });
    EXPECT_EQ(report.duplicateRows, 2);
    EXPECT_EQ(report.duplicateExamples, (CStringArray{"P-6", "P-7"}));
}

TEST_F(CatalogReaderTest, CellsWithAnIndexThatIsNoColumnAreIgnored)
{
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("bad-index.xml")));
    ExpectValues({
        {"IDX-1", "A", "a"},
        {"IDX-1", "B", "b"},
        {"IDX-2", "A", "into IDX-2"},
        {"IDX-2", "B", "<absent>"},
        {"IDX-3", "Partnumber", "<no record>"},
    });
    EXPECT_EQ(PartsCatalogMap.size(), 2u);
}

TEST(WorkbookCellColumnTest, ReadsWholeNumbersOfAtLeastOne)
{
    // Indexes count from one and columns from zero, so "5" gives 4; -1 means no column. A positive
    // number too large for an int is still a valid index and gives 1 << 30, whereas a huge
    // negative one gives -1.
    const std::vector<std::pair<std::string, int>> table = {
        {"1", 0},
        {"5", 4},
        {" 7 ", 6},
        {"+3", 2},
        {"0", -1},
        {"-1", -1},
        {"-99999999999999999999", -1},
        {"", -1},
        {"x", -1},
        {"2x", -1},
        {"1.5", -1},
        {"0x10", -1},
        {"99999999999999999999", 1 << 30},
    };
    // The quotes make blanks and the empty text visible in a failure message.
    for (const auto& [text, column] : table)
        EXPECT_EQ(WorkbookCellColumn(text), column) << '"' << text << '"';
}

TEST_F(CatalogReaderTest, AFileThatCannotBeReadIsRefusedAndKeepsWhatWasRead)
{
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("duplicate-a.xml")));
    // A folder bearing a workbook's name exists as a path but cannot be read as a file, unlike the
    // missing one below.
    fs::create_directories(m_folder / "Folder.xml");
    EXPECT_FALSE(LoadCatalogWorkbook(m_folder / "Folder.xml"));
    EXPECT_FALSE(LoadCatalogWorkbook(m_folder / "missing.xml"));
    EXPECT_FALSE(LoadCatalogWorkbook(Fixture("not-well-formed.xml")));
    EXPECT_EQ(Value("DUP-1", "Description"), "older");
    EXPECT_EQ(Value("BROKEN-1", "Partnumber"), "<no record>");
}

// The record a row without part number writes into is forgotten with the record, so after a
// clear or a removal such a row is dropped instead of writing into a deleted record.
TEST_F(CatalogReaderTest, ARowWithoutPartNumberAfterAClearOrARemovalIsDropped)
{
    // Leaves DUP-1 as the current record, which the clear must then forget.
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("duplicate-a.xml")));
    ClearPartsCatalog();
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("orphan-row.xml")));
    EXPECT_EQ(PartsCatalogMap.size(), 1u);
    EXPECT_EQ(Value("ORPH-1", "Description"), "own");

    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("duplicate-a.xml")));
    EXPECT_TRUE(RemoveCatalogPart("DUP-1"));
    EXPECT_FALSE(RemoveCatalogPart("DUP-1"));
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("orphan-row.xml")));
    // The one record left is ORPH-1; a second would mean the row without a part number had brought
    // something back.
    EXPECT_EQ(PartsCatalogMap.size(), 1u);
    EXPECT_EQ(Value("DUP-1", "Description"), "<no record>");

    // Removing another record keeps the current one.
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("duplicate-b.xml")));
    EXPECT_TRUE(RemoveCatalogPart("DUP-1"));
    // dup-1 was left current by duplicate-b.xml, so the Height goes there although DUP-1 has just
    // been removed.
    ASSERT_TRUE(LoadCatalogWorkbook(Fixture("continued-b.xml")));
    EXPECT_EQ(Value("dup-1", "Height"), "85");
}

TEST_F(CatalogReaderTest, TheUserDatabaseIsKnownByItsResolvedPath)
{
    fs::create_directories(UserDatabasesFolder());
    // The same content is placed in both folders, so any difference in the results below comes
    // from the location alone.
    fs::copy_file(Fixture("orphan-row.xml"), UserDatabasesFolder() / "User.xml");
    fs::copy_file(Fixture("orphan-row.xml"), m_folder / "User.xml");
    // The extra "." defeats a plain text comparison of paths, and the next check shows that letter
    // case does not matter.
    EXPECT_TRUE(IsUserDatabasePath(UserDatabasesFolder() / "." / "User.xml"));
    EXPECT_TRUE(IsUserDatabasePath(UserDatabasesFolder() / "user.XML"));
    EXPECT_FALSE(IsUserDatabasePath(m_folder / "User.xml"));

    ASSERT_TRUE(LoadCatalogWorkbook(UserDatabasesFolder() / "User.xml"));
    EXPECT_EQ(Value("ORPH-1", "UserDefinedPart"), "On");
    // Without this clear, the record checked last could be left over from the first load.
    ClearPartsCatalog();
    ASSERT_TRUE(LoadCatalogWorkbook(m_folder / "User.xml"));
    EXPECT_EQ(Value("ORPH-1", "UserDefinedPart"), "<absent>");
}

}  // namespace
