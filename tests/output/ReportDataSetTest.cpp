/*
 * Exports bill-of-materials and part-list reports from a small project, then checks the XML on
 * disk, the editor launch that follows and the messages shown to the user. The fixture fills the
 * project and points CompanionProgramFolder2 at a folder under the test's base. The scope cases
 * compare the whole file with text assembled from kSchema and Row, while the other tests pick out
 * single properties of the output or provoke a refusal. Launches go to a recorder, except in the
 * last test, which runs a shell script in the editor's place.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "output/ExportFixture.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

// Two sockets whose description needs escaping and holds a letter windows-1252 lacks, a
// luminaire, and a panel of one breaker; the report editor installed in a folder of its own.
class ReportDataSetTest : public ExportFixture {
protected:
    ReportDataSetTest()
    {
        // The bytes CE A9 are the UTF-8 form of the omega, U+03A9, which is 937 in decimal; hence
        // the &#937; in kSocketRow.
        project.m_mapPartRecords.at("PS-16")->SetProperty("Description", "Presa 16A & <IP44> \xce\xa9");
        AddObject(100, kSocket);
        AddObject(101, kSocket);
        AddObject(102, kLight);
        CVoPanel* panel = project.CreatePanelData();
        panel->SetSelectedId(ID_NONE);
        panel->AddComponent(kBreaker, TREE_CIRCUIT);
        // The last test writes its script into this folder, and opening a stream does not create
        // missing directories.
        fs::create_directories(m_editor);
    }

    // Must stay declared before m_editorFolder, whose initializer reads it.
    fs::path m_editor = m_base / "editor";
    ScopedOverride<std::string> m_editorFolder{CompanionProgramFolder2, m_editor.string()};
};

// Fixed head of a bill of materials, compared byte for byte, CRLF line ends included. Its six
// columns stand in the order in which Row writes them.
const std::string kSchema =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
    "<NewDataSet>\r\n"
    "<xs:schema id=\"NewDataSet\" xmlns=\"\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\">\r\n"
    "<xs:element name=\"NewDataSet\" msdata:IsDataSet=\"true\">\r\n"
    "<xs:complexType>\r\n"
    "<xs:choice maxOccurs=\"unbounded\">\r\n"
    "<xs:element name=\"Components\">\r\n"
    "<xs:complexType>\r\n"
    "<xs:sequence>\r\n"
    "<xs:element name=\"Description\" type=\"xs:string\" minOccurs=\"0\" />\r\n"
    "<xs:element name=\"Partnumber\" type=\"xs:string\" minOccurs=\"0\" />\r\n"
    "<xs:element name=\"Manufacturer\" type=\"xs:string\" minOccurs=\"0\" />\r\n"
    "<xs:element name=\"Quantity\" type=\"xs:string\" minOccurs=\"0\" />\r\n"
    "<xs:element name=\"Price\" type=\"xs:string\" minOccurs=\"0\" />\r\n"
    "<xs:element name=\"PriceTotal\" type=\"xs:string\" minOccurs=\"0\" />\r\n"
    "</xs:sequence>\r\n"
    "</xs:complexType>\r\n"
    "</xs:element>\r\n"
    "</xs:choice>\r\n"
    "</xs:complexType>\r\n"
    "</xs:element>\r\n"
    "</xs:schema>\r\n";

// Puts its arguments into the markup unchanged, so a description has to be passed already escaped.
// The manufacturer is the same for the three parts used here.
std::string Row(const std::string& strDescription, const char* pszPartnumber, const char* pszQuantity,
                const char* pszPrice, const char* pszTotal)
{
    return "<Components>\r\n<Description>" + strDescription + "</Description>\r\n<Partnumber>" + pszPartnumber +
           "</Partnumber>\r\n<Manufacturer>Corvel</Manufacturer>\r\n<Quantity>" + pszQuantity +
           "</Quantity>\r\n<Price>" + pszPrice + "</Price>\r\n<PriceTotal>" + pszTotal +
           "</PriceTotal>\r\n</Components>\r\n";
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores.
// The rows are listed in the order the file must have them.
struct ScopeCase {
    const char* label;
    int nScope;
    std::vector<std::string> rows;
};

class ReportScopeTest : public ReportDataSetTest, public ::testing::WithParamInterface<ScopeCase> {};

// Worked out by hand to the byte, parts by ascending DeviceType (panel devices before installation
// devices): only "&" and "<" escaped, the omega as a character reference,
// amounts with two decimals; the editor started on the absolute path in its own folder.
TEST_P(ReportScopeTest, WritesTheDataSetOfTheScopeAndStartsTheEditorOnIt)
{
    const fs::path file = m_folder / "Distinta.xml";
    ASSERT_TRUE(project.ExportBillOfMaterialsReport(GetParam().nScope, file.string()));
    std::string expected = kSchema;
    for (const std::string& row : GetParam().rows)
        expected += row;
    expected += "</NewDataSet>\r\n";
    EXPECT_EQ(ReadWholeFile(file), expected);
    // The byte comparison shows only that the file equals the text above; xmllint shows
    // independently that it is well-formed XML.
    EXPECT_EQ(RunToEnd({"xmllint", "--noout", file.string()}, m_folder / "xmllint.log", {}), 0)
        << ReadWholeFile(m_folder / "xmllint.log");
    // Comparing the whole list also fails on a second launch. The file's path is the one argument
    // after the program.
    EXPECT_EQ(launches.Runs(),
              (std::vector<RecordingLauncher::RecordedRun>{
                  {{(m_editor / "AstrelReportEditor").string(), file.string()}, m_editor.string(), false}}));
    EXPECT_TRUE(prompts.Empty());
}

const std::string kLightRow = Row("Plafoniera", "LP-36", "1", "12.00", "12.00");
// Sockets 100 and 101 share a part and fold into one row: quantity 2, and 2 x 2.50 gives 5.00. The
// ">" stays as it is.
const std::string kSocketRow = Row("Presa 16A &amp; &lt;IP44> &#937;", "PS-16", "2", "2.50", "5.00");
const std::string kBreakerRow = Row("Interruttore C16", "BR-C16", "1", "8.75", "8.75");

// The project case is the panel's row followed by the installation's rows. The category case
// yields no rows, yet the export must still succeed and write the schema and the closing tag.
INSTANTIATE_TEST_SUITE_P(Scopes, ReportScopeTest,
                         ::testing::Values(ScopeCase{"Project", TREE_PROJECT, {kBreakerRow, kLightRow, kSocketRow}},
                                           ScopeCase{"Installation", TREE_INSTALLATION, {kLightRow, kSocketRow}},
                                           ScopeCase{"Panel", TREE_CIRCUIT, {kBreakerRow}},
                                           ScopeCase{"Category", TREE_CATEGORY, {}}),
                         [](const ::testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.label); });

TEST_F(ReportDataSetTest, AGenericPartShowsAnEmptyPartnumber)
{
    project.m_mapPartRecords.at("LP-36")->SetProperty("GenericPart", "On");
    const fs::path file = m_folder / "Distinta.xml";
    ASSERT_TRUE(project.ExportBillOfMaterialsReport(TREE_INSTALLATION, file.string()));
    // The searched text spans both elements, so the empty number is tied to the luminaire's row.
    // The element has to be present even without a value.
    EXPECT_NE(ReadWholeFile(file).find("<Description>Plafoniera</Description>\r\n<Partnumber></Partnumber>"),
              std::string::npos);
}

TEST_F(ReportDataSetTest, APartListWithoutAnActivePanelGivesTheEmptyDataSet)
{
    project.m_nActivePanel = -1;
    const fs::path file = m_folder / "Lista.xml";
    ASSERT_TRUE(project.ExportPartListReport(TREE_CABINET, LIST_PARTS, file.string()));
    const std::string text = ReadWholeFile(file);
    // The closing tag directly after the schema proves that no row was written; the export still
    // counts as a success and starts the editor.
    EXPECT_TRUE(text.ends_with("</xs:schema>\r\n</NewDataSet>\r\n")) << text;
    EXPECT_EQ(launches.Runs().size(), 1u);
}

TEST_F(ReportDataSetTest, AnInstallationPartListHasTheListsColumnsAndObjects)
{
    const fs::path file = m_folder / "Lista.xml";
    ASSERT_TRUE(project.ExportPartListReport(TREE_INSTALLATION, LIST_PARTS, file.string()));
    const std::string text = ReadWholeFile(file);
    // RoomName is not among the columns of kSchema, so finding it shows that the schema follows
    // the list.
    EXPECT_NE(text.find("<xs:element name=\"RoomName\" type=\"xs:string\" minOccurs=\"0\" />"), std::string::npos);
    EXPECT_NE(text.find("<Partnumbers>PS-16</Partnumbers>"), std::string::npos) << text;
    // The list-only properties are gone again.
    EXPECT_FALSE(ObjectAt(100).HasOwnProperty("Partnumbers"));
}

// Each refusal says what happened; the editor is started only on a written file and only from
// its configured folder.
TEST_F(ReportDataSetTest, WithoutTheEditorsFolderNothingIsStartedAndTheUserIsTold)
{
    // Replaces the fixture's folder for the length of this test.
    const ScopedOverride<std::string> unset(CompanionProgramFolder2, std::string());
    const fs::path file = m_folder / "Distinta.xml";
    // The result speaks for the file, not for the launch: it is true although no editor runs.
    EXPECT_TRUE(project.ExportBillOfMaterialsReport(TREE_INSTALLATION, file.string()));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(launches.Runs().empty());
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{LoadResString(IDS_REPORT_EDITOR_NOT_SET, {"\"" + file.string() + "\""})}));
}

TEST_F(ReportDataSetTest, AFileThatCannotBeWrittenStartsNoEditor)
{
    // The folder "missing" is not created, so the file cannot be opened for writing.
    const fs::path file = m_folder / "missing" / "Distinta.xml";
    EXPECT_FALSE(project.ExportBillOfMaterialsReport(TREE_INSTALLATION, file.string()));
    EXPECT_TRUE(launches.Runs().empty());
    ASSERT_EQ(prompts.Count(), 1u);
    // Only the beginning is compared, which leaves open what the message says after the file name.
    EXPECT_TRUE(prompts.Texts()[0].starts_with(LoadResString(IDS_EXPORT_NOT_WRITTEN, {"\"" + file.string() + "\""})));
}

TEST_F(ReportDataSetTest, AnEditorThatDoesNotStartIsReported)
{
    launches.SetOutcome({});
    const fs::path file = m_folder / "Distinta.xml";
    EXPECT_TRUE(project.ExportBillOfMaterialsReport(TREE_INSTALLATION, file.string()));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(
        prompts.Texts()[0].starts_with(LoadResString(IDS_REPORT_EDITOR_NOT_STARTED, {"\"" + file.string() + "\""})));
}

// A stand-in editor, started for real, records its arguments and the folder it runs in.
TEST_F(ReportDataSetTest, AStandInEditorGetsThePathAndRunsInItsFolder)
{
    const fs::path script = m_editor / "AstrelReportEditor";
    {
        // The inner block closes the stream before the launch. Otherwise the text might not be on
        // disk yet, and Linux refuses to execute a file that is still open for writing.
        std::ofstream out(script);
        // Writing to seen.part and renaming it keeps the loop below from finding a half-written
        // seen.txt.
        out << "#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } > seen.part && mv seen.part seen.txt\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    // Takes the recorder out, so that the script really runs.
    const ScopedOverride<std::unique_ptr<IProgramLauncher>> platform(SetProgramLauncher, nullptr);
    // The space in the name is deliberate: the script prints one line per argument, so a path
    // split at the space would show as two lines.
    const fs::path file = m_folder / "Distinta Q1.xml";
    ASSERT_TRUE(project.ExportBillOfMaterialsReport(TREE_INSTALLATION, file.string()));
    const fs::path seen = m_editor / "seen.txt";
    // The script may still be running when the export returns, so this polls for up to 200 x 50
    // ms, or 10 seconds.
    for (int i = 0; i < 200 && !fs::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadWholeFile(seen), m_editor.string() + "\n" + file.string() + "\n");
    EXPECT_TRUE(prompts.Empty());
}

}  // namespace
