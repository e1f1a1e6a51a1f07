#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A generic part, which has no price, beside priced parts, and texts that break naive files: a
// ";", quotes, a line break, "&" and a character windows-1252 lacks, in a description and in a
// category's name.
class CategorisedWorkbookTextsTest : public ExportFixture {
protected:
    static constexpr std::uint16_t kGeneric = 44;
    static constexpr std::uint16_t kResistor = 45;
    static constexpr const char* kResistorText = "Resistenza 10 kΩ; 1/4 W & co \"A\"\nseconda riga";
    static constexpr const char* kCircuits = "Circuiti & \"Ω\"; prova";

    CategorisedWorkbookTextsTest()
    {
        project.SetProperty("GeneralIncludePageRoomCategory", "Off");
        CVoEquipment& generic = AddPart("GEN-PRESA", {{"Description", "Punto presa generico"}, {"GenericPart", "On"}});
        generic.SetProperty("DeviceType", DeviceTypeToName(DEVTYPE_CONSUMER));
        AddAssembly(kGeneric, "GEN-PRESA");
        Part("R10K", DEVTYPE_CONSUMER, kResistor, kResistorText, "3.00");
        AddCategoryObject(50, "Prese");
        AddCategoryObject(51, kCircuits);
        AddObject(100, kSocket, ID_NONE, {{"Category", "50"}, {"CategoryName", "Prese"}});
        AddObject(101, kSocket, ID_NONE, {{"Category", "50"}, {"CategoryName", "Prese"}});
        AddObject(102, kGeneric, ID_NONE, {{"Category", "50"}, {"CategoryName", "Prese"}});
        AddObject(103, kLight, ID_NONE, {{"Category", "51"}, {"CategoryName", kCircuits}});
        AddObject(104, kResistor, ID_NONE, {{"Category", "51"}, {"CategoryName", kCircuits}});
        AddObject(105, kResistor, ID_NONE, {{"Category", "51"}, {"CategoryName", kCircuits}});
    }
};

// Worked out by hand: 2 sockets at 2.50 and the generic point at nothing make 5.00; the
// luminaire at 12.00 and 2 resistors at 3.00 make 18.00; 23.00 in all. Every text comes back.
TEST_F(CategorisedWorkbookTextsTest, LibreOfficeComputesEveryTotalAndReadsEveryTextBack)
{
    const fs::path file = m_folder / "Categorised.xml";
    ASSERT_TRUE(project.ExportCategorisedSpreadsheet(file.string()));
    EXPECT_TRUE(prompts.Empty());
    const std::map<std::string, Table> sheets = ComputedSheets(file);
    ASSERT_EQ(sheets.count("Total"), 1u) << ReadWholeFile(file);
    const Table expected = {
        {"Categoria", "Quantità", "Prezzo unità (€)", "Prezzo (€)"},
        {"Prese", "1", "5.00", "5.00"},
        {kCircuits, "1", "18.00", "18.00"},
        {"Total", "", "", "23.00"},
    };
    EXPECT_EQ(sheets.at("Total"), expected);
    ASSERT_EQ(sheets.count("Prese"), 1u);
    ASSERT_EQ(sheets.count(kCircuits), 1u);
    EXPECT_EQ(sheets.at("Prese").back().back(), "5.00");
    const Table& circuits = sheets.at(kCircuits);
    EXPECT_EQ(circuits.back().back(), "18.00");
    std::vector<std::string> descriptions;
    for (const auto& row : circuits) {
        if (row.size() > 1)
            descriptions.push_back(row[1]);
    }
    EXPECT_NE(std::find(descriptions.begin(), descriptions.end(), kResistorText), descriptions.end())
        << ReadWholeFile(file);
    ASSERT_GE(circuits.size(), 2u);
    EXPECT_EQ(circuits[1].front(), kCircuits);
    // The generic point's row: no price, and a price of 0.00 computed from it.
    const Table& sockets = sheets.at("Prese");
    const auto generic = std::find_if(sockets.begin(), sockets.end(), [](const std::vector<std::string>& row) {
        return row.size() > 1 && row[1] == "Punto presa generico";
    });
    ASSERT_NE(generic, sockets.end());
    ASSERT_GE(generic->size(), 3u);
    EXPECT_EQ((*generic)[generic->size() - 3], "1");
    EXPECT_EQ((*generic)[generic->size() - 2], "");
    EXPECT_EQ(generic->back(), "0.00");
}

}  // namespace
