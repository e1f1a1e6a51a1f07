#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalog/WorkbookWalk.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "output/ExportFixture.h"
#include "output/Workbook.h"
#include "platform/Codepage.h"
#include "platform/Xml.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/Golden.h"
#include "support/OpenedExampleTest.h"
#include "support/RecordingLauncher.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Two sockets and a luminaire in the flat, and two panels of one breaker each whose name holds
// characters a sheet name may not and is longer than a sheet name may be.
class WorkbookExportsTest : public ExportFixture {
protected:
    static constexpr const char* kPanelName = "Q1/Piano terra: servizi generali e luci";

    WorkbookExportsTest()
    {
        AddObject(100, kSocket);
        AddObject(101, kSocket);
        AddObject(102, kLight);
        for (int i = 0; i < 2; ++i) {
            CVoPanel* panel = project.CreatePanelData();
            panel->SetProperty("PanelName", kPanelName);
            panel->SetSelectedId(ID_NONE);
            panel->AddComponent(kBreaker, TREE_CIRCUIT);
        }
        project.SetActivePanelIndex(0);
        project.UpdateQuantities(false);
    }

    // The sheet names of a written SpreadsheetML workbook, in order.
    static std::vector<std::string> SheetNamesOf(const fs::path& file)
    {
        XmlDocument document;
        const XmlNode root = LoadWorkbookRoot(file, document);
        std::vector<std::string> names;
        if (root.IsNull())
            return names;
        for (const XmlNode& sheet : root.Children()) {
            if (sheet.GetNodeNameView() == "Worksheet")
                names.push_back(sheet.GetAttribute("ss:Name"));
        }
        return names;
    }
};

// Worked out by hand: header, one row a part, the formula of each row's price and the sheet's
// total over all rows above it; windows-1252 and CR LF. The project counts both panels' breakers.
TEST_F(WorkbookExportsTest, AllScopesAsSemicolonTextGiveEverySheetAsTheHandWorkedRows)
{
    const fs::path file = m_folder / "Distinta.csv";
    ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(CVoProject::kAllScopes, file.string()));
    const std::string header =
        "Descrizione;Codice commerciale;Costruttore;Quantit\xe0;Prezzo unit\xe0 (\x80);Prezzo (\x80)\r\n";
    const std::string light = "Plafoniera;LP-36;Corvel;1;12.00;SUM(RC[-2]*RC[-1])\r\n";
    const std::string sockets = "Presa 16A;PS-16;Corvel;2;2.50;SUM(RC[-2]*RC[-1])\r\n";
    const std::string panel =
        header + "Interruttore C16;BR-C16;Corvel;1;8.75;SUM(RC[-2]*RC[-1])\r\n" + ";;;;;SUM(R[-2]C:R[-1]C)\r\n\r\n";
    EXPECT_EQ(ReadWholeFile(file), header + light + sockets +
                                       "Interruttore C16;BR-C16;Corvel;2;8.75;SUM(RC[-2]*RC[-1])\r\n"
                                       ";;;;;SUM(R[-4]C:R[-1]C)\r\n\r\n" +
                                       header + light + sockets + ";;;;;SUM(R[-3]C:R[-1]C)\r\n\r\n" + panel + panel);
    EXPECT_TRUE(prompts.Empty());
    EXPECT_EQ(launches.Launches(), (std::vector<std::vector<std::string>>{{"xdg-open", file.string()}}));
}

// The installation's sheet as SpreadsheetML, worked out by hand from the document properties on:
// the header in bold, text, count and amount cells in their styles, each row's price formula and
// the total's, windows-1252 and CR LF.
TEST_F(WorkbookExportsTest, TheInstallationAsSpreadsheetMlGivesTheHandWorkedBytes)
{
    const fs::path file = m_folder / "Distinta.xml";
    ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(TREE_INSTALLATION, file.string()));
    const auto text = [](const char* value) {
        return "<Cell><Data ss:Type=\"String\">" + std::string(value) + "</Data></Cell>\r\n";
    };
    const auto bold = [](const char* value) {
        return "<Cell ss:StyleID=\"s0\"><Data ss:Type=\"String\">" + std::string(value) + "</Data></Cell>\r\n";
    };
    const auto part = [&](const char* description, const char* partnumber, const char* quantity, const char* price) {
        return "<Row>\r\n" + text(description) + text(partnumber) + text("Corvel") +
               "<Cell ss:StyleID=\"s2\"><Data ss:Type=\"Number\">" + quantity + "</Data></Cell>\r\n" +
               "<Cell ss:StyleID=\"s3\"><Data ss:Type=\"Number\">" + price + "</Data></Cell>\r\n" +
               "<Cell ss:StyleID=\"s3\" ss:Formula=\"=SUM(RC[-2]*RC[-1])\"></Cell>\r\n</Row>\r\n";
    };
    const std::string sheet =
        "<Worksheet ss:Name=\"Installazione\">\r\n<Table>\r\n"
        "<Column ss:Width=\"400\" />\r\n<Column ss:Width=\"100\" />\r\n<Column ss:Width=\"100\" />\r\n"
        "<Column ss:Width=\"75\" />\r\n<Column ss:Width=\"75\" />\r\n<Column ss:Width=\"75\" />\r\n"
        "<Row>\r\n" +
        bold("Descrizione") + bold("Codice commerciale") + bold("Costruttore") + bold("Quantit\xe0") +
        bold("Prezzo unit\xe0 (\x80)") + bold("Prezzo (\x80)") + "</Row>\r\n" +
        part("Plafoniera", "LP-36", "1", "12.00") + part("Presa 16A", "PS-16", "2", "2.50") + "<Row>\r\n" + text("") +
        text("") + text("") + text("") + text("") +
        "<Cell ss:StyleID=\"s4\" ss:Formula=\"=SUM(R[-3]C:R[-1]C)\"></Cell>\r\n</Row>\r\n"
        "</Table>\r\n</Worksheet>\r\n</Workbook>\r\n";
    const std::string written = ReadWholeFile(file);
    const std::size_t at = written.find("<Worksheet ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(written.substr(at), sheet);
    EXPECT_NE(written.find("<Author>Plantora</Author>\r\n<Title>Plantora</Title>\r\n<Subject>Casa Rossi</Subject>\r\n"
                           "<Company>Plantora</Company>\r\n<HyperlinkBase>https://plantora.invalid/</HyperlinkBase>\r\n"
                           "</DocumentProperties>\r\n"),
              std::string::npos);
}

// The same workbook as SpreadsheetML, opened by a real spreadsheet program: every sheet name is
// one it accepts, and the totals it computes are the hand-worked ones.
TEST_F(WorkbookExportsTest, LibreOfficeComputesTheTotalsOfEverySheet)
{
    const fs::path file = m_folder / "Distinta.xml";
    ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(CVoProject::kAllScopes, file.string()));
    const std::string panel = "Q1|Piano terra| servizi gene...";
    const std::vector<std::string> names = {"Progetto", "Installazione", panel, "Q1|Piano terra| servizi gen (2)"};
    EXPECT_EQ(SheetNamesOf(file), names);
    const std::map<std::string, Table> sheets = ComputedSheets(file);
    ASSERT_EQ(sheets.size(), 4u);
    const std::map<std::string, std::string> totals = {
        {"Progetto", "34.50"}, {"Installazione", "17.00"}, {names[2], "8.75"}, {names[3], "8.75"}};
    for (const auto& [name, total] : totals) {
        ASSERT_EQ(sheets.count(name), 1u) << name;
        const Table& table = sheets.at(name);
        ASSERT_FALSE(table.empty());
        EXPECT_EQ(table.back(), (std::vector<std::string>{"", "", "", "", "", total})) << name;
    }
    EXPECT_EQ(sheets.at("Installazione")[2],
              (std::vector<std::string>{"Presa 16A", "PS-16", "Corvel", "2", "2.50", "5.00"}));
}

// The power loss of the panel's devices as a real spreadsheet program computes it: the total row
// sums every device's total above it.
TEST_F(WorkbookExportsTest, LibreOfficeComputesThePowerLossTotalOfThePanelsDevices)
{
    CVoPanel& panel = *project.GetActivePanel();
    panel.SetSelectedId(ID_NONE);
    panel.AddComponent(kBreaker, TREE_CIRCUIT);
    std::vector<std::string> totals = {"1.25", "2.50"};
    for (auto& [id, component] : panel.GetComponents())
        component->SetProperty("PowerLossTotal", totals[static_cast<std::size_t>(id) % 2]);
    const fs::path file = m_folder / "PowerLoss.xml";
    ASSERT_TRUE(project.ExportPartListSpreadsheet(TREE_CIRCUIT, LIST_POWER_LOSS, file.string()));
    const std::map<std::string, Table> sheets = ComputedSheets(file);
    const std::string name = LoadResString(IDS_TAB_POWER_LOSS_COMPONENTS);
    ASSERT_EQ(sheets.count(name), 1u);
    const Table& table = sheets.at(name);
    // The header, the two breakers, the total.
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[3].back(), "3.75");
    EXPECT_EQ(table[1].back() == "1.25" ? table[2].back() : table[1].back(), "2.50");
}

TEST_F(WorkbookExportsTest, TheActivePanelAndItsCountsAreAsBefore)
{
    project.SetActivePanelIndex(1);
    project.UpdateQuantities(false);
    ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(CVoProject::kAllScopes, (m_folder / "a.txt").string()));
    EXPECT_EQ(project.m_nActivePanel, 1);
    // The project sheet counted both panels' breakers; the active panel's count is back.
    EXPECT_EQ(project.m_mapPartRecords.at("BR-C16")->GetQuantity(), 1);
    // TAB text for the .txt name.
    EXPECT_NE(ReadWholeFile(m_folder / "a.txt").find("Plafoniera\tLP-36\tCorvel\t1\t12.00\t"), std::string::npos);
}

// A catalog text that would split a row of the bill of materials is one field of the sheet too:
// its TAB, CR and LF are blanks in the cell as in the row, and its markup characters are escaped.
TEST_F(WorkbookExportsTest, ASheetCellHoldsTheFieldItsBillOfMaterialsRowHolds)
{
    project.m_mapPartRecords.at("LP-36")->SetProperty("Description", "Luce\tdoppia\r\n<LED> & \"spot\"");
    project.m_mapPartRecords.at("LP-36")->SetProperty("Manufacturer", "Cor\nvel");
    const fs::path file = m_folder / "a.xml";
    ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(TREE_INSTALLATION, file.string()));
    EXPECT_NE(ReadWholeFile(file).find("<Row>\r\n<Cell><Data ss:Type=\"String\">Luce doppia  &lt;LED&gt; &amp; "
                                       "&quot;spot&quot;</Data></Cell>\r\n<Cell><Data ss:Type=\"String\">LP-36"
                                       "</Data></Cell>\r\n<Cell><Data ss:Type=\"String\">Cor vel</Data></Cell>"),
              std::string::npos);
    CStringArray rows;
    project.BuildBomRows(rows, TREE_INSTALLATION);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Luce doppia  <LED> & \"spot\"\t\tLP-36\tCor vel\t1\t12.00\t12.00"),
              rows.end());
}

// Texts that break naive files (a ";", quotes, a line break, "&", a character windows-1252
// lacks) and a part priced at nothing, in every workbook export of the installation, read back
// by LibreOffice as a user opens each file: every field in its column, every text as it was
// given (the bill of materials makes a line break a blank, as its rows do), the hand-worked total.
TEST_F(WorkbookExportsTest, LibreOfficeReadsEveryExportOfAwkwardTextsBackWithItsTotal)
{
    const std::string light = "Resistenza 10 kΩ; 1/4 W & co \"A\"";
    project.m_mapPartRecords.at("LP-36")->SetProperty("Description", light + "\nriga");
    project.m_mapPartRecords.at("PS-16")->SetProperty("Price", "");
    const std::string name = "E1; luce & \"Ω\"\nbagno";
    const auto read = [&](const fs::path& file) {
        const fs::path converted = m_folder / "converted";
        fs::remove_all(converted);
        if (file.extension() == ".xml") {
            const std::map<std::string, Table> sheets = ComputedSheets(file);
            EXPECT_EQ(sheets.size(), 1u);
            return sheets.empty() ? Table() : sheets.begin()->second;
        }
        const int status = ConvertSeparatedWithLibreOffice(file, file.extension() == ".csv" ? ';' : '\t', converted,
                                                           m_folder / "soffice.log");
        EXPECT_EQ(status, 0) << ReadWholeFile(m_folder / "soffice.log");
        Table table = ParseCsv(ReadWholeFile(converted / (file.stem().string() + ".csv")));
        while (!table.empty() && table.back().empty())
            table.pop_back();
        return table;
    };
    for (const char* extension : {"xml", "csv", "txt"}) {
        SCOPED_TRACE(extension);
        const bool xml = std::string(extension) == "xml";
        const fs::path bom = m_folder / (std::string("Distinta.") + extension);
        ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(TREE_INSTALLATION, bom.string()));
        const Table bomRows = read(bom);
        ASSERT_EQ(bomRows.size(), 4u) << ReadWholeFile(bom);
        // Separated text holds the formulas as texts, and its amounts are read as plain numbers.
        const std::string formula = xml ? "12.00" : "SUM(RC[-2]*RC[-1])";
        EXPECT_EQ(bomRows[1],
                  (std::vector<std::string>{light + " riga", "LP-36", "Corvel", "1", xml ? "12.00" : "12", formula}));
        EXPECT_EQ(bomRows[2], (std::vector<std::string>{"Presa 16A", "PS-16", "Corvel", "2", xml ? "0.00" : "0",
                                                        xml ? "0.00" : "SUM(RC[-2]*RC[-1])"}));
        EXPECT_EQ(bomRows[3].back(), xml ? "12.00" : "SUM(R[-3]C:R[-1]C)");

        // The bill of materials names the objects anew; the list shows the names given here.
        ObjectAt(100).SetProperty("DeviceName", "X1");
        ObjectAt(101).SetProperty("DeviceName", "X2");
        ObjectAt(102).SetProperty("DeviceName", name);
        const fs::path parts = m_folder / (std::string("Parti.") + extension);
        ASSERT_TRUE(project.ExportPartListSpreadsheet(TREE_INSTALLATION, LIST_PARTS, parts.string()));
        const Table partRows = read(parts);
        ASSERT_EQ(partRows.size(), 4u) << ReadWholeFile(parts);
        EXPECT_EQ(partRows[1], (std::vector<std::string>{name, light + "\nriga", "LP-36", "Corvel"}));
        EXPECT_EQ(partRows[2], (std::vector<std::string>{"X1", "Presa 16A", "PS-16", "Corvel"}));
    }
    EXPECT_TRUE(prompts.Empty());
}

// Every scope, with either panel active, with one panel only, and with counts found stale: the
// sheet holds the count of its scope and the user gets back the active panel's own count, whether
// the export counted again at its end or saw that its last count already was that one.
struct CountCase {
    const char* label;
    int nScope;
    int nActivePanel;
    bool bOnePanel;
    const char* sheetLine;
};

class WorkbookExportCountsTest : public WorkbookExportsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(WorkbookExportCountsTest, TheSheetCountsItsScopeAndTheActivePanelsCountsComeBack)
{
    const CountCase& param = GetParam();
    if (param.bOnePanel)
        project.m_arrPanels.pop_back();
    project.SetActivePanelIndex(param.nActivePanel);
    project.UpdateQuantities(false);
    CVoEquipment& breaker = *project.m_mapPartRecords.at("BR-C16");
    // Counts left behind by something else: the export counts before its first sheet.
    breaker.SetQuantity(7);
    const fs::path file = m_folder / "Distinta.csv";
    ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(param.nScope, file.string()));
    EXPECT_NE(ReadWholeFile(file).find(param.sheetLine), std::string::npos) << ReadWholeFile(file);
    EXPECT_EQ(project.m_nActivePanel, param.nActivePanel);
    EXPECT_EQ(breaker.GetQuantity(), 1);
    EXPECT_EQ(project.m_mapPartRecords.at("PS-16")->GetQuantity(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, WorkbookExportCountsTest,
    ::testing::Values(CountCase{"ProjectOfTwoPanels", TREE_PROJECT, 1, false, "BR-C16;Corvel;2;"},
                      CountCase{"ProjectOfOnePanel", TREE_PROJECT, 0, true, "BR-C16;Corvel;1;"},
                      CountCase{"Installation", TREE_INSTALLATION, 1, false, "PS-16;Corvel;2;"},
                      CountCase{"Panel", TREE_CIRCUIT, 1, false, "BR-C16;Corvel;1;"},
                      CountCase{"AllOfTwoPanelsFirstActive", CVoProject::kAllScopes, 0, false, "BR-C16;Corvel;2;"},
                      CountCase{"AllOfTwoPanelsLastActive", CVoProject::kAllScopes, 1, false, "BR-C16;Corvel;2;"},
                      CountCase{"AllOfOnePanel", CVoProject::kAllScopes, 0, true, "BR-C16;Corvel;1;"}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.label); });

TEST_F(WorkbookExportsTest, ANameThatIsNoWorkbookFormatWritesNothingAndSaysWhy)
{
    const fs::path file = m_folder / "Distinta.pdf";
    EXPECT_FALSE(project.ExportBillOfMaterialsSpreadsheet(TREE_INSTALLATION, file.string()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_WORKBOOK_UNKNOWN_FORMAT, {"pdf"})}));
    EXPECT_TRUE(launches.Launches().empty());
}

// The installation's part list as semicolon text, worked out by hand: the columns' display names,
// then one line an object in the order of their names, with the part number of its assembly.
TEST_F(WorkbookExportsTest, AnInstallationPartListAsSemicolonTextGivesTheHandWorkedLines)
{
    ObjectAt(100).SetProperty("DeviceName", "X1");
    ObjectAt(101).SetProperty("DeviceName", "X2");
    ObjectAt(102).SetProperty("DeviceName", "E1 & luce");
    const fs::path file = m_folder / "Parti.csv";
    ASSERT_TRUE(project.ExportPartListSpreadsheet(TREE_INSTALLATION, LIST_PARTS, file.string()));
    EXPECT_EQ(ReadWholeFile(file),
              "Nome;Descrizione;Codice commerciale;Costruttore;Nome foglio;Nome stanza\r\n"
              "E1 & luce;Plafoniera;LP-36;Corvel;;\r\n"
              "X1;Presa 16A;PS-16;Corvel;;\r\n"
              "X2;Presa 16A;PS-16;Corvel;;\r\n"
              "\r\n");
    EXPECT_FALSE(ObjectAt(100).HasOwnProperty("Partnumbers"));
}

TEST_F(WorkbookExportsTest, ACableListWritesItsLengthRightAlignedAndHasNoTotal)
{
    AddObject(103, kCable, 100, {{"LengthTotal", "12.40 m"}, {"DeviceName", "W1"}});
    const fs::path file = m_folder / "Cavi.xml";
    ASSERT_TRUE(project.ExportPartListSpreadsheet(TREE_INSTALLATION, LIST_CABLES, file.string()));
    const std::string text = ReadWholeFile(file);
    EXPECT_NE(text.find("<Worksheet ss:Name=\"Lista Cavi\">"), std::string::npos);
    EXPECT_NE(text.find("<Cell><Data ss:Type=\"String\">W1</Data></Cell>"), std::string::npos);
    EXPECT_NE(text.find("<Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">12.40 m</Data></Cell>"), std::string::npos);
    EXPECT_EQ(text.find("SUM("), std::string::npos);
    // The list-only properties are gone again.
    EXPECT_FALSE(ObjectAt(103).HasOwnProperty("Partnumbers"));
}

TEST_F(WorkbookExportsTest, AllScopesWithoutPanelsGiveTheProjectAndInstallationSheets)
{
    project.m_arrPanels.clear();
    project.m_nActivePanel = -1;
    const fs::path file = m_folder / "Distinta.xml";
    ASSERT_TRUE(project.ExportBillOfMaterialsSpreadsheet(CVoProject::kAllScopes, file.string()));
    EXPECT_EQ(SheetNamesOf(file), (std::vector<std::string>{"Progetto", "Installazione"}));
}

TEST_F(WorkbookExportsTest, PowerLossWithoutAnActivePanelWritesTheSheetWithoutData)
{
    project.m_nActivePanel = -1;
    const fs::path file = m_folder / "PowerLoss.csv";
    ASSERT_TRUE(project.ExportPowerLossSpreadsheet(TREE_CABINET, true, file.string()));
    EXPECT_EQ(ReadWholeFile(file), "\r\n");
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(WorkbookExportsTest, PowerLossOfTheActivePanelGivesHeaderSectionsAndRatedCurrents)
{
    project.GetActivePanel()->SetProperty("RatedOutputCurrent", "Luci;10\tPrese;16\tsenza");
    const fs::path file = m_folder / "PowerLoss.txt";
    ASSERT_TRUE(project.ExportPowerLossSpreadsheet(TREE_CABINET, true, file.string()));
    const std::string text = Cp1252ToUtf8(ReadWholeFile(file));
    EXPECT_TRUE(text.starts_with("Propriet\xc3\xa0\tValore\r\n" + LoadResString(IDS_GROUP_GENERAL) + "\t\r\n")) << text;
    EXPECT_TRUE(text.ends_with(LoadResString(IDS_GROUP_RATED_CURRENT) + "\t\r\nLuci\t10A\r\nPrese\t16A\r\n\r\n"))
        << text;
}

struct SheetNameCase {
    const char* label;
    std::vector<std::string> given;
    std::vector<std::string> named;
};

class SheetNamesTest : public ::testing::TestWithParam<SheetNameCase> {};

TEST_P(SheetNamesTest, GivesNamesSpreadsheetProgramsAccept)
{
    SheetNames names;
    std::vector<std::string> named;
    for (const std::string& name : GetParam().given)
        named.push_back(names.Add(name));
    EXPECT_EQ(named, GetParam().named);
}

std::string Repeated(const std::string& text, int nTimes)
{
    std::string repeated;
    for (int i = 0; i < nTimes; ++i)
        repeated += text;
    return repeated;
}

const std::string k31 = "Quadro generale piano terra 123";  // 31 characters
const std::string k40 = "Impianto di illuminazione esterna e nord";

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetNamesTest,
    ::testing::Values(SheetNameCase{"Plain", {"Progetto"}, {"Progetto"}},
                      SheetNameCase{"Forbidden", {"A/B\\C[1]:*?"}, {"A|B|C|1||||"}},
                      SheetNameCase{"Long", {k40}, {k40.substr(0, 28) + "..."}},
                      SheetNameCase{"Exactly31", {k31}, {k31}},
                      SheetNameCase{
                          "DuplicateInAnyCase", {"Total", "TOTAL", "total"}, {"Total", "TOTAL (2)", "total (3)"}},
                      SheetNameCase{"DuplicateOf31", {k31, k31}, {k31, k31.substr(0, 27) + " (2)"}},
                      SheetNameCase{"Empty", {"", ""}, {"Untitled", "Untitled (2)"}},
                      SheetNameCase{"Apostrophes", {"'Ufficio'", "Dell'Orto"}, {"|Ufficio|", "Dell'Orto"}},
                      // Characters, not bytes: 31 accented letters are 62 bytes and stay whole.
                      SheetNameCase{"Accented", {Repeated("\xc3\xa8", 31)}, {Repeated("\xc3\xa8", 31)}},
                      SheetNameCase{"AccentedLong", {Repeated("\xc3\xa8", 40)}, {Repeated("\xc3\xa8", 28) + "..."}}),
    [](const ::testing::TestParamInfo<SheetNameCase>& info) { return std::string(info.param.label); });

class ExampleWorkbookExportTest : public OpenedExampleTest {
protected:
    ExampleWorkbookExportTest() : OpenedExampleTest("example-bom-workbook") {}
    RecordingLauncher launches;
};

// The example flat's bill of materials of every scope, as SpreadsheetML and as semicolon text:
// goldens written by the program before its writer and rows were made faster, kept so that any
// later change of them shows in the bytes.
TEST_F(ExampleWorkbookExportTest, AllScopesGiveTheirGoldens)
{
    ASSERT_TRUE(opened);
    for (const char* extension : {"xml", "csv"}) {
        SCOPED_TRACE(extension);
        const fs::path file = m_output / (std::string("Distinta.") + extension);
        ASSERT_TRUE(Project().ExportBillOfMaterialsSpreadsheet(CVoProject::kAllScopes, file.string()));
        ExpectMatchesGoldenText(std::string("golden/example-bom-workbook.") + extension, ReadWholeFile(file));
    }
}

}  // namespace
