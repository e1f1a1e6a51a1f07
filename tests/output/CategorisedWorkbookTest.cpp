#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/Component.h"
#include "model/Project.h"
#include "output/ExportFixture.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Categories that break a naive workbook: a subcategory (a group break within its top-level
// sheet), one named like the Total sheet, one with an apostrophe and longer than a sheet name,
// and one without material; a cable of 128.8 m with 25 % added; a socket without category.
class CategorisedWorkbookTest : public ExportFixture {
protected:
    static constexpr const char* kWorkshop = "Impianto dell'officina e del magazzino nord";

    CategorisedWorkbookTest()
    {
        project.SetProperty("GeneralIncludePageRoomCategory", "Off");
        project.SetProperty("GeneralAdditionalCableLengthPercent", "25");
        AddCategoryObject(50, "Luci");
        AddCategoryObject(51, "Luci bagno", 50);
        AddCategoryObject(52, "Total");
        AddCategoryObject(53, kWorkshop);
        AddCategoryObject(54, "Vuota");
        AddObject(100, kSocket, ID_NONE, {{"Category", "53"}, {"CategoryName", kWorkshop}});
        AddObject(101, kSocket, ID_NONE, {{"Category", "53"}, {"CategoryName", kWorkshop}});
        AddObject(102, kLight, ID_NONE, {{"Category", "50"}, {"CategoryName", "Luci"}});
        AddObject(103, kLight, ID_NONE, {{"Category", "51"}, {"CategoryName", "Luci\\Luci bagno"}});
        AddObject(
            104, kCable, ID_NONE,
            {{"Category", "52"}, {"CategoryName", "Total"}, {"NumberOfSegments", "1"}, {"Length1", "128800.00mm"}});
        AddObject(105, kSocket);
    }
};

// The Total sheet as LibreOffice computes it: one row per category sheet in tree order, the
// "Undefined" sheet last, the empty category left out, each price reached across sheets, and the
// grand total. Worked out by hand: 12 + 12 luminaires, 161 m (128.8 m + 25 %, counted in whole
// hundredths) at 0.85, 2 sockets at 2.50 in the workshop and one without category.
TEST_F(CategorisedWorkbookTest, LibreOfficeComputesTheTotalSheetFromTheCategorySheets)
{
    const fs::path file = m_folder / "Categorised.xml";
    ASSERT_TRUE(project.ExportCategorisedSpreadsheet(file.string()));
    EXPECT_TRUE(prompts.Empty());
    const std::map<std::string, Table> sheets = ComputedSheets(file);
    const std::string workshop = std::string(kWorkshop).substr(0, 28) + "...";
    ASSERT_EQ(sheets.size(), 5u);
    ASSERT_EQ(sheets.count("Total"), 1u);
    const Table expected = {
        {"Categoria", "Quantità", "Prezzo unità (€)", "Prezzo (€)"},
        {"Luci", "1", "24.00", "24.00"},
        {"Total (2)", "1", "136.85", "136.85"},
        {workshop, "1", "5.00", "5.00"},
        {"Undefined", "1", "2.50", "2.50"},
        {"Total", "", "", "168.35"},
    };
    EXPECT_EQ(sheets.at("Total"), expected);
    // Each category sheet ends in the total the Total sheet shows.
    for (std::size_t row = 1; row + 1 < expected.size(); ++row) {
        const std::string& name = expected[row][0];
        ASSERT_EQ(sheets.count(name), 1u) << name;
        ASSERT_FALSE(sheets.at(name).empty());
        EXPECT_EQ(sheets.at(name).back().back(), expected[row][3]) << name;
    }
    // The cable's metres are whole and its price follows from them.
    const Table& cable = sheets.at("Total (2)");
    ASSERT_GE(cable.size(), 2u);
    const auto& line = cable[1];
    ASSERT_GE(line.size(), 3u);
    EXPECT_EQ(line[line.size() - 3], "161") << ReadWholeFile(file);
    EXPECT_EQ(line.back(), "136.85");
}

// The Luci sheet worked out by hand: the header, one group a category with its subtotal and an
// empty row, and the sheet's total over the subtotals.
TEST_F(CategorisedWorkbookTest, ACategorySheetGroupsItsSubcategoriesWithSubtotals)
{
    const fs::path file = m_folder / "Categorised.xml";
    ASSERT_TRUE(project.ExportCategorisedSpreadsheet(file.string()));
    const Table luci = ComputedSheets(file).at("Luci");
    ASSERT_EQ(luci.size(), 8u);
    EXPECT_EQ(luci[0].front(), "Categoria");
    EXPECT_EQ(luci[0].back(), "Total Prezzo (€)");
    EXPECT_EQ(luci[1].front(), "Luci");
    EXPECT_EQ(luci[1].back(), "12.00");
    const std::vector<std::string> subtotal = {"Total", "", "", "", "",      "",     "",
                                               "",      "", "", "", "12.00", "1.00", "12.00"};
    EXPECT_EQ(luci[2], subtotal);
    EXPECT_TRUE(luci[3].empty());
    EXPECT_EQ(luci[4].front(), "Luci\\Luci bagno");
    EXPECT_EQ(luci[5], subtotal);
    EXPECT_TRUE(luci[6].empty());
    EXPECT_EQ(luci[7].back(), "24.00");
}

TEST_F(CategorisedWorkbookTest, TheReferenceFormulaQuotesTheNameAndDoublesItsApostrophe)
{
    const fs::path file = m_folder / "Categorised.xml";
    ASSERT_TRUE(project.ExportCategorisedSpreadsheet(file.string()));
    const std::string text = ReadWholeFile(file);
    EXPECT_NE(text.find("ss:Formula=\"='Impianto dell''officina e del...'!R[1]C[11]\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Worksheet ss:Name=\"Impianto dell'officina e del...\">"), std::string::npos);
    // The list-only properties and the lines are gone again.
    EXPECT_FALSE(ObjectAt(100).HasOwnProperty("Partnumbers"));
}

}  // namespace
