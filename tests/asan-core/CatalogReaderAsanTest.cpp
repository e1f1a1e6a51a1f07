/*
 * Feeds extreme, broken and very large workbooks to the catalog reader and the price import. Sheet
 * wraps rows in a workbook, Write stores the same text under both file names, and the tests then
 * call LoadCatalogWorkbook, which fills the global PartsCatalogMap, and ImportPrices, which fills
 * a map of the caller. The catalog and the prompt sink are shared by the whole process, so the
 * fixture clears the one and swaps the other around each test. The parameterized tests at the end
 * hold peak memory against the size of the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/PartsCatalog.h"
#include "catalog/PriceList.h"
#include "model/Equipment.h"
#include "platform/Prompt.h"
#include "support/PeakMemory.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Answers each prompt with the default for its buttons and keeps nothing, so these tests judge by
// return values and maps, not by messages.
class SilentSink final : public IPromptSink {
public:
    PromptAnswer Show(const std::string&, const std::string&, PromptButtons buttons, PromptIcon) override
    {
        return DefaultPromptAnswer(buttons);
    }
};

class CatalogReaderAsanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = FreshTestFolder("catalog-asan");
        // Has to exist before Write is called: an ofstream creates no folders, and its failure to
        // open would go unnoticed there.
        fs::create_directories(m_folder / "Settings");
        m_oldSink = SetPromptSink(std::make_unique<SilentSink>());
        ClearPartsCatalog();
    }
    void TearDown() override
    {
        ClearPartsCatalog();
        // Hands back the sink that SetUp replaced, so later tests in the same process do not run
        // with the silent one.
        SetPromptSink(std::move(m_oldSink));
    }

    // Writes the workbook as the catalog file and as the price list of the test's folder.
    fs::path Write(const std::string& text) const
    {
        // Each stream is a temporary that closes at the end of its statement, so the bytes are on
        // file before a reader opens it. Binary mode keeps them exactly as given, which the broken
        // samples and the measured file size rely on.
        std::ofstream(m_folder / "Parts.xml", std::ios::binary) << text;
        std::ofstream(m_folder / "Settings" / "Prices.xml", std::ios::binary) << text;
        return m_folder / "Parts.xml";
    }

public:
    // Public because the workbook functions in kMemoryCases call it from outside the class.
    static std::string Sheet(const std::string& rows)
    {
        return "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet><Table>" + rows +
               "</Table></Worksheet></Workbook>";
    }

protected:
    fs::path m_folder;
    std::unique_ptr<IPromptSink> m_oldSink;
};

TEST_F(CatalogReaderAsanTest, IndexesBelowOneOrBeyondAnyColumnMoveNothingOutOfRange)
{
    const std::string header = "<Row><Cell><Data>Partnumber</Data></Cell><Cell><Data>A</Data></Cell></Row>";
    // The values lie around the edges of a 32-bit int (2147483647 is the largest, 2147483648 one
    // beyond), far outside it, or are no plain decimal number. Each is used twice in a row, once
    // before any part number and once after P; the last cell has no index, so it is placed from
    // wherever the odd ones left the column.
    for (const char* index : {"0", "-1", "-2147483648", "-99999999999999999999", "2147483647", "2147483648",
                              "99999999999999999999", "1e9", "0x7fffffff", " "}) {
        ClearPartsCatalog();
        const std::string cell = std::string("<Cell ss:Index=\"") + index + "\"><Data>v</Data></Cell>";
        const fs::path path =
            Write(Sheet(header + "<Row>" + cell + cell + "</Row>" + "<Row><Cell><Data>P</Data></Cell>" + cell + cell +
                        "<Cell><Data>w</Data></Cell></Row>"));
        EXPECT_TRUE(LoadCatalogWorkbook(path)) << index;
        PropertyMap prices;
        EXPECT_TRUE(ImportPrices(m_folder, prices)) << index;
    }
}

TEST_F(CatalogReaderAsanTest, AMillionColumnsAreReadWithoutHarm)
{
    std::string row;
    row.reserve(30'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        row += "<Cell><Data>c" + std::to_string(i) + "</Data></Cell>";
    // The same row serves as header and as data, so every column's value equals its name: the only
    // record has the key c0, and its property c999999 holds "c999999". The price expected for c0
    // is the text of the last cell.
    const fs::path path = Write(Sheet("<Row>" + row + "</Row><Row>" + row + "</Row>"));
    ASSERT_TRUE(LoadCatalogWorkbook(path));
    ASSERT_EQ(PartsCatalogMap.size(), 1u);
    EXPECT_EQ(PartsCatalogMap.at("c0")->GetProperty("c999999"), "c999999");
    PropertyMap prices;
    ASSERT_TRUE(ImportPrices(m_folder, prices));
    EXPECT_EQ(prices.at("c0"), "c999999");
}

TEST_F(CatalogReaderAsanTest, DeepNestingDoesNotExhaustTheStack)
{
    std::string open, close;
    for (int i = 0; i < 200'000; ++i) {
        open += "<g>";
        close += "</g>";
    }
    const fs::path path = Write(Sheet("<Row><Cell><Data>Partnumber</Data></Cell></Row><Row>" + open +
                                      "<Cell><Data>DEEP</Data></Cell>" + close + "</Row>"));
    // Refusing the file and reading it are both accepted. If it is read, the cell must still be
    // found as part of its row through the 200,000 elements between them.
    if (LoadCatalogWorkbook(path)) {
        EXPECT_EQ(PartsCatalogMap.count("DEEP"), 1u);
    }
    PropertyMap prices;
    ImportPrices(m_folder, prices);
}

TEST_F(CatalogReaderAsanTest, BrokenFilesAndFoldersAreRefused)
{
    const std::string broken[] = {"", "<", "<Workbook><Row><Cell><Data>x</Cell></Row></Workbook>", "\xff\xfe<\x00"};
    for (const std::string& text : broken) {
        const fs::path path = Write(text);
        EXPECT_FALSE(LoadCatalogWorkbook(path));
        // The entry put in beforehand shows that a refused import adds nothing to the caller's map
        // and does not empty it.
        PropertyMap prices{{"KEPT", "1"}};
        EXPECT_FALSE(ImportPrices(m_folder, prices));
        EXPECT_EQ(prices.size(), 1u);
    }
    // An entity that names itself is left unexpanded by the parser, so it costs nothing.
    LoadCatalogWorkbook(Write("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY b \"&b;&b;\">]><a>&b;</a>"));
    fs::create_directories(m_folder / "Folder.xml");
    EXPECT_FALSE(LoadCatalogWorkbook(m_folder / "Folder.xml"));
    // The file must go first, since create_directories cannot make a folder where a regular file
    // has the name.
    fs::remove(m_folder / "Settings" / "Prices.xml");
    fs::create_directories(m_folder / "Settings" / "Prices.xml");
    PropertyMap prices;
    EXPECT_FALSE(ImportPrices(m_folder, prices));
}

// A row with an empty part number continues the record before it, as the duplicate test below
// shows. Here that record is gone, once through ClearPartsCatalog and once through
// RemoveCatalogPart, so the orphan's value must neither reach the old record nor create a new one.
TEST_F(CatalogReaderAsanTest, RowsWithoutPartNumberAfterAClearOrARemovalWriteNowhere)
{
    const std::string header = "<Row><Cell><Data>Partnumber</Data></Cell><Cell><Data>A</Data></Cell></Row>";
    const fs::path first = Write(Sheet(header + "<Row><Cell><Data>P</Data></Cell></Row>"));
    ASSERT_TRUE(LoadCatalogWorkbook(first));
    ClearPartsCatalog();
    std::ofstream(m_folder / "Orphan.xml") << Sheet(header + "<Row><Cell/><Cell><Data>orphan</Data></Cell></Row>");
    ASSERT_TRUE(LoadCatalogWorkbook(m_folder / "Orphan.xml"));
    EXPECT_TRUE(PartsCatalogMap.empty());

    ASSERT_TRUE(LoadCatalogWorkbook(first));
    ASSERT_TRUE(RemoveCatalogPart("P"));
    ASSERT_TRUE(LoadCatalogWorkbook(m_folder / "Orphan.xml"));
    EXPECT_TRUE(PartsCatalogMap.empty());
}

// The second row for P replaces the record the first one made, and the row without a part number
// must then write to the replacement, hence "2". The second load repeats this with P already in
// the catalog from the first.
TEST_F(CatalogReaderAsanTest, ADuplicateReplacesTheCurrentRecordSafely)
{
    const std::string header = "<Row><Cell><Data>Partnumber</Data></Cell><Cell><Data>A</Data></Cell></Row>";
    const fs::path path =
        Write(Sheet(header + "<Row><Cell><Data>P</Data></Cell><Cell><Data>1</Data></Cell></Row>" +
                    "<Row><Cell><Data>P</Data></Cell></Row>" + "<Row><Cell/><Cell><Data>2</Data></Cell></Row>"));
    ASSERT_TRUE(LoadCatalogWorkbook(path));
    ASSERT_TRUE(LoadCatalogWorkbook(path));
    EXPECT_EQ(PartsCatalogMap.at("P")->GetProperty("A"), "2");
}

// Holds a function instead of the finished text, so that a workbook of megabytes is built only
// when its case runs.
struct MemoryCase {
    const char* name;
    std::string (*workbook)();
};

// The count must not be negative: the cast would turn it into a huge size for reserve.
std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The count includes the Partnumber column. Names start with the column number and are padded with
// a letter: HeaderOf(3, 4) gives Partnumber, 1bbb and 2ccc. The length must leave room for the
// digits, because resize also cuts, and cut numbers could make two names equal.
std::string HeaderOf(int columns, std::size_t nameLength)
{
    std::string header = "<Row><Cell><Data>Partnumber</Data></Cell>";
    for (int column = 1; column < columns; ++column) {
        std::string name = std::to_string(column);
        name.resize(nameLength, static_cast<char>('a' + column % 26));
        header += "<Cell><Data>" + name + "</Data></Cell>";
    }
    return header + "</Row>";
}

// Each row has its own part number, R0, R1 and so on, so none replaces another and there are as
// many records as rows. The columns must be at least one, as the part number takes the first.
std::string RowsOfOneCharacterCells(int rows, int columns)
{
    std::string text;
    for (int row = 0; row < rows; ++row)
        text += "<Row><Cell><Data>R" + std::to_string(row) + "</Data></Cell>" +
                Repeat("<Cell><Data>x</Data></Cell>", columns - 1) + "</Row>";
    return text;
}

// In the first case the header is about 1 MB and the 200 rows about 0.5 MB, so the limit is near
// 30 MB; a copy of the 99 long names in each record would take about 198 MB and fail.
const MemoryCase kMemoryCases[] = {
    // Long column names, which every row's record would copy: memory grew with rows times names.
    {"LongColumnNames",
     [] { return CatalogReaderAsanTest::Sheet(HeaderOf(100, 10000) + RowsOfOneCharacterCells(200, 100)); }},
    // Names as long as a key may be, each row filling every column with one character.
    {"NamesAtTheLimitInDenseCells",
     [] {
         return CatalogReaderAsanTest::Sheet(HeaderOf(200, kMaxCatalogColumnName) + RowsOfOneCharacterCells(2000, 200));
     }},
    // A record per row in the shortest rows that make one.
    {"ARecordPerShortRow",
     [] {
         std::string rows;
         for (int row = 0; row < 100000; ++row)
             rows += "<Row><Data>" + std::to_string(row) + "</Data></Row>";
         return CatalogReaderAsanTest::Sheet(HeaderOf(2, 10) + rows);
     }},
    // Empty elements, the smallest nodes the parser builds.
    {"EmptyElements", [] { return CatalogReaderAsanTest::Sheet(HeaderOf(2, 10) + Repeat("<a/>", 500000)); }},
};

class CatalogReaderMemoryTest : public CatalogReaderAsanTest, public ::testing::WithParamInterface<MemoryCase> {};

// Memory stays within 20 bytes for each byte of the workbook, for the catalog and the price list.
TEST_P(CatalogReaderMemoryTest, MemoryStaysInProportionToTheFile)
{
    const fs::path path = Write(GetParam().workbook());
    // Signed and 64 bits wide, to be compared with the measured peak and multiplied by 20 without
    // overflow.
    const auto size = static_cast<std::int64_t>(fs::file_size(path));
    {
        CatalogLoadReport report;
        PeakMemory memory;
        ASSERT_TRUE(LoadCatalogWorkbook(path, report));
        EXPECT_LE(memory.Peak(), 20 * size) << memory.Peak() / size << " bytes per byte";
    }
    // Drops the records of the first half before the price list is read and measured on its own.
    ClearPartsCatalog();
    {
        PropertyMap prices;
        PeakMemory memory;
        ASSERT_TRUE(ImportPrices(m_folder, prices));
        EXPECT_LE(memory.Peak(), 20 * size) << memory.Peak() / size << " bytes per byte";
    }
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Workbooks, CatalogReaderMemoryTest, ::testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
