/*
 * Checks the workbook writer from two sides: the exact bytes of its files against texts written
 * out by hand, and what other readers make of those files. The cell texts, styles and types in
 * kSample fill a workbook, Write turns it into a file, and the result is compared with the
 * kSample... texts or, through ShownCells, with what the catalog walk and LibreOffice read from
 * it. A change to kSample therefore has to be carried by hand into the XML, CSV and TXT texts.
 * Each test works in a folder named after itself, which TestFolder empties on every call. File
 * name, format, open flag and sheets are set before Write, and the recorders of prompts and
 * launches are created before it too.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/WorkbookWalk.h"
#include "output/Workbook.h"
#include "platform/Xml.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingPrompt.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace {

using Spreadsheet = CVoProject::CVoExportExcelSpreadsheet;
using Worksheet = CVoProject::CVoExportExcelWorksheet;
using Row = CVoProject::CVoExportExcelRow;

// A cell of the sample workbook and what a reader of the written file sees in it: the text back
// in UTF-8 (also a character windows-1252 lacks), for a formula the value a spreadsheet program
// computes and shows in the cell's number format.
struct SampleCell {
    // The text as handed to AddCell, not yet escaped. A formula stands here without its leading
    // "=", which appears only in the XML; separated text shows the formula just as it is given.
    const char* text;
    // One of the EXCEL_STYLE_ values. The sample also uses 6, which matches no style in kStyles,
    // and its cell is expected to carry no ss:StyleID at all.
    int nStyle;
    // One of the EXCEL_CELL_ values. The sample also uses 3, and that cell is expected to be
    // written as a String.
    int nType;
    // For formulas this is worked out by hand: R[-2]C[-1]*R[-2]C in the fourth row and fourth
    // column multiplies 2 by 12.50, and the total style shows it as 25.00.
    const char* shown;
};

// Widths and rows are independent of each other: the first sheet has two widths for four columns,
// and the second has none.
struct SampleSheet {
    const char* name;
    // Each width gives one Column element in the XML. With an empty list no Column is written, and
    // separated text has no trace of widths in either case.
    std::vector<std::int32_t> widths;
    // An empty inner list is a row without cells. It still counts, as a Row element or as a blank
    // line, so the relative references of the formulas below it stay right.
    std::vector<std::vector<SampleCell>> rows;
};

// Every style, every cell type, an empty row, a missing character and names that need escaping.
const std::vector<SampleSheet> kSample = {
    {"Q1 & <B> \"2\"",
     {80, 160},
     {
         {{"Codice", EXCEL_STYLE_BOLD, EXCEL_CELL_STRING, "Codice"},
          {"Descrizione", EXCEL_STYLE_BOLD, EXCEL_CELL_STRING, "Descrizione"},
          {"Quantità", EXCEL_STYLE_BOLD, EXCEL_CELL_STRING, "Quantità"},
          {"Prezzo €", EXCEL_STYLE_BOLD, EXCEL_CELL_STRING, "Prezzo €"}},
         {{"A&B <1>", EXCEL_STYLE_NONE, EXCEL_CELL_STRING, "A&B <1>"},
          {"Interruttore \"C16\"", EXCEL_STYLE_RIGHT, EXCEL_CELL_STRING, "Interruttore \"C16\""},
          {"2", EXCEL_STYLE_INTEGER, EXCEL_CELL_NUMBER, "2"},
          {"12.50", EXCEL_STYLE_AMOUNT, EXCEL_CELL_NUMBER, "12.50"}},
         {},
         {{"Totale", EXCEL_STYLE_BOLD_BORDERED, EXCEL_CELL_STRING, "Totale"},
          {"Ω", 6, EXCEL_CELL_STRING, "Ω"},
          {"R[-2]C", EXCEL_STYLE_INTEGER, EXCEL_CELL_FORMULA, "2"},
          {"R[-2]C[-1]*R[-2]C", EXCEL_STYLE_TOTAL, EXCEL_CELL_FORMULA, "25.00"}},
     }},
    {"Riepilogo",
     {},
     {
         {{"Pannelli", EXCEL_STYLE_BOLD, EXCEL_CELL_STRING, "Pannelli"}},
         {{"1", EXCEL_STYLE_NONE, EXCEL_CELL_NUMBER, "1"},
          {"RC[-1]+1", EXCEL_STYLE_NONE, EXCEL_CELL_FORMULA, "2"},
          {"x > y", EXCEL_STYLE_RIGHT, 3, "x > y"}},
     }},
};

// Title and company hold markup characters to show that properties are escaped like cells. The
// hyperlink base is left unset, which is why kSampleXml expects an empty HyperlinkBase element.
void SetSampleProperties(Spreadsheet& workbook)
{
    workbook.SetTitle("Distinta & <materiali> \"Q1\"");
    workbook.SetAuthor("Rossi");
    workbook.SetSubject("Quadro Q1");
    workbook.SetCompany("Impianti & C.");
}

// Has the signature of FormatCase::fill, so it can be passed there directly. It appends to the
// sheets already in the workbook, so calling it twice would write the sample twice.
void AddSampleSheets(Spreadsheet& workbook)
{
    SetSampleProperties(workbook);
    for (const SampleSheet& sample : kSample) {
        auto sheet = std::make_unique<Worksheet>();
        sheet->SetName(sample.name);
        sheet->m_arrColumnWidths = sample.widths;
        for (const auto& cells : sample.rows) {
            auto row = std::make_unique<Row>();
            for (const SampleCell& cell : cells)
                row->AddCell(cell.text, cell.nStyle, cell.nType);
            sheet->GetRows().push_back(std::move(row));
        }
        workbook.m_arrWorksheets.push_back(std::move(sheet));
    }
}

// The head every workbook begins with: the pieces before the first worksheet, written out by hand,
// after the declaration of its encoding.
const std::string kHeadAfterDeclaration =
    "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
    "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
    "xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n"
    "<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n";

// The style table is the same for every workbook, even one without cells. Cells refer to it by ID:
// bold is s0, right-aligned s1, integer s2, amount s3, total s4 and bold with borders s5. This
// constant and the two before and after it must stay above the texts built from them, because
// globals of one source file are initialized in the order they are defined.
const std::string kStyles =
    "<Styles>\r\n"
    "<Style ss:ID=\"s0\"><Font ss:Bold=\"1\"/></Style>\r\n"
    "<Style ss:ID=\"s1\"><Alignment ss:Horizontal=\"Right\"/></Style>\r\n"
    "<Style ss:ID=\"s2\"><Alignment ss:Horizontal=\"Right\"/><NumberFormat ss:Format=\"#0\"/></Style>\r\n"
    "<Style ss:ID=\"s3\"><Alignment ss:Horizontal=\"Right\"/><NumberFormat ss:Format=\"#,##0.00\"/></Style>\r\n"
    "<Style ss:ID=\"s4\"><Font ss:Bold=\"1\"/><Alignment ss:Horizontal=\"Right\"/>"
    "<NumberFormat ss:Format=\"#,##0.00\"/><Borders>"
    "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Double\" ss:Weight=\"3\"/>"
    "<Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/></Borders></Style>\r\n"
    "<Style ss:ID=\"s5\"><Font ss:Bold=\"1\"/><Borders>"
    "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Double\" ss:Weight=\"3\"/>"
    "<Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/></Borders></Style>\r\n"
    "</Styles>\r\n";

// The head for workbooks whose characters all fit windows-1252. kSampleXml can't use it, since its
// "Ω" switches the declaration and the whole file to UTF-8.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n" + kHeadAfterDeclaration;

// UTF-8 throughout, for the one character windows-1252 lacks.
const std::string kSampleXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + kHeadAfterDeclaration +
    "<Author>Rossi</Author>\r\n"
    "<Title>Distinta &amp; &lt;materiali&gt; &quot;Q1&quot;</Title>\r\n"
    "<Subject>Quadro Q1</Subject>\r\n"
    "<Company>Impianti &amp; C.</Company>\r\n"
    "<HyperlinkBase></HyperlinkBase>\r\n"
    "</DocumentProperties>\r\n" +
    kStyles +
    "<Worksheet ss:Name=\"Q1 &amp; &lt;B&gt; &quot;2&quot;\">\r\n"
    "<Table>\r\n"
    "<Column ss:Width=\"80\" />\r\n"
    "<Column ss:Width=\"160\" />\r\n"
    "<Row>\r\n"
    "<Cell ss:StyleID=\"s0\"><Data ss:Type=\"String\">Codice</Data></Cell>\r\n"
    "<Cell ss:StyleID=\"s0\"><Data ss:Type=\"String\">Descrizione</Data></Cell>\r\n"
    "<Cell ss:StyleID=\"s0\"><Data ss:Type=\"String\">Quantità</Data></Cell>\r\n"
    "<Cell ss:StyleID=\"s0\"><Data ss:Type=\"String\">Prezzo €</Data></Cell>\r\n"
    "</Row>\r\n"
    "<Row>\r\n"
    "<Cell><Data ss:Type=\"String\">A&amp;B &lt;1&gt;</Data></Cell>\r\n"
    "<Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">Interruttore &quot;C16&quot;</Data></Cell>\r\n"
    "<Cell ss:StyleID=\"s2\"><Data ss:Type=\"Number\">2</Data></Cell>\r\n"
    "<Cell ss:StyleID=\"s3\"><Data ss:Type=\"Number\">12.50</Data></Cell>\r\n"
    "</Row>\r\n"
    "<Row>\r\n"
    "</Row>\r\n"
    "<Row>\r\n"
    "<Cell ss:StyleID=\"s5\"><Data ss:Type=\"String\">Totale</Data></Cell>\r\n"
    "<Cell><Data ss:Type=\"String\">Ω</Data></Cell>\r\n"
    "<Cell ss:StyleID=\"s2\" ss:Formula=\"=R[-2]C\"></Cell>\r\n"
    "<Cell ss:StyleID=\"s4\" ss:Formula=\"=R[-2]C[-1]*R[-2]C\"></Cell>\r\n"
    "</Row>\r\n"
    "</Table>\r\n"
    "</Worksheet>\r\n"
    "<Worksheet ss:Name=\"Riepilogo\">\r\n"
    "<Table>\r\n"
    "<Row>\r\n"
    "<Cell ss:StyleID=\"s0\"><Data ss:Type=\"String\">Pannelli</Data></Cell>\r\n"
    "</Row>\r\n"
    "<Row>\r\n"
    "<Cell><Data ss:Type=\"Number\">1</Data></Cell>\r\n"
    "<Cell ss:Formula=\"=RC[-1]+1\"></Cell>\r\n"
    "<Cell><Data ss:Type=\"String\">x &gt; y</Data></Cell>\r\n"
    "</Row>\r\n"
    "</Table>\r\n"
    "</Worksheet>\r\n"
    "</Workbook>\r\n";

// The texts as they were given, in UTF-8 after a byte-order mark for the one character
// windows-1252 lacks; the field with quotes in quotes.
const std::string kSampleCsv =
    "\xEF\xBB\xBF"
    "Codice;Descrizione;Quantità;Prezzo €\r\n"
    "A&B <1>;\"Interruttore \"\"C16\"\"\";2;12.50\r\n"
    "\r\n"
    "Totale;Ω;R[-2]C;R[-2]C[-1]*R[-2]C\r\n"
    "\r\n"
    "Pannelli\r\n"
    "1;RC[-1]+1;x > y\r\n"
    "\r\n";

// The same rows as kSampleCsv with a TAB between fields. No sample text holds a ";" or a TAB, so
// the same single field, the one with quotes, is quoted in both formats.
const std::string kSampleTxt =
    "\xEF\xBB\xBF"
    "Codice\tDescrizione\tQuantità\tPrezzo €\r\n"
    "A&B <1>\t\"Interruttore \"\"C16\"\"\"\t2\t12.50\r\n"
    "\r\n"
    "Totale\tΩ\tR[-2]C\tR[-2]C[-1]*R[-2]C\r\n"
    "\r\n"
    "Pannelli\r\n"
    "1\tRC[-1]+1\tx > y\r\n"
    "\r\n";

// A workbook without worksheets keeps the default properties.
const std::string kEmptyXml = kHead +
                              "<Author>Unknown</Author>\r\n"
                              "<Title>Untitled</Title>\r\n"
                              "<Subject></Subject>\r\n"
                              "<Company></Company>\r\n"
                              "<HyperlinkBase></HyperlinkBase>\r\n"
                              "</DocumentProperties>\r\n" +
                              kStyles + "</Workbook>\r\n";

// Worksheets without rows: each gives only the line that parts it from the next.
void AddEmptySheets(Spreadsheet& workbook)
{
    // Neither sheet is given a name or a row. Written as text, the two give "\r\n\r\n", one blank
    // line for each.
    workbook.m_arrWorksheets.push_back(std::make_unique<Worksheet>());
    workbook.m_arrWorksheets.push_back(std::make_unique<Worksheet>());
}

// Gives the running test an empty folder of its own. It must be called from within a test, as
// there is no current test info outside one. A second call in the same test deletes what the first
// call's folder has come to hold.
fs::path TestFolder()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterized test holds a "/", which would open another folder level:
    // "WritesTheBytesAndOpensTheFile/Xml" becomes "WritesTheBytesAndOpensTheFile-Xml". The suite
    // name is left alone, so "Formats/WorkbookFormatTest" does give two levels.
    std::replace(name.begin(), name.end(), '/', '-');
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "workbook" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() / name;
    // Files from an earlier run would upset the tests that compare the folder's whole content.
    // Removing a folder that doesn't exist is no error, so the first run needs no special case.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Lists the names directly in the folder, without those in subfolders. The tests use it to show
// that a write leaves no additional file behind, whether it succeeds or fails.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no particular order, so they are sorted to be
    // comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

struct FormatCase {
    const char* label;
    // Serves both as the format given to the workbook and as the file's extension, in the same
    // letter case.
    const char* format;
    // Puts the content into the workbook after its file name and format are set and before it is
    // written.
    std::function<void(Spreadsheet&)> fill;
    // The complete file, byte for byte, including the byte-order mark where there is one.
    std::string expected;
};

class WorkbookFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Writes over an existing file and compares the whole result. The open flag is left at its
// default, so exactly one launch of xdg-open with the file's path is expected.
TEST_P(WorkbookFormatTest, WritesTheBytesAndOpensTheFile)
{
    const FormatCase& param = GetParam();
    const fs::path folder = TestFolder();
    const fs::path file = folder / (std::string("Distinta.") + param.format);
    {
        // The stream lives in a block of its own so that the old content is flushed and the file
        // closed before the workbook writes to the same path.
        std::ofstream old(file, std::ios::binary);
        old << "the previous export, longer than some of the new ones; it must not show through";
    }
    const RecordingPrompt prompts;
    const RecordingLauncher launches;
    bool written = false;
    {
        // The workbook is destroyed at the end of this block, so the checks below see the file and
        // the folder as they are once nothing of the writer is left.
        Spreadsheet workbook;
        workbook.SetFileName(file.string());
        workbook.SetFileFormat(param.format);
        param.fill(workbook);
        written = workbook.Write();
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadWholeFile(file), param.expected);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{file.filename().string()}) << "a temporary file is left";
    EXPECT_TRUE(prompts.Empty());
    EXPECT_EQ(launches.Launches(), (std::vector<std::vector<std::string>>{{"xdg-open", file.string()}}));
}

// "CSV" must give the same bytes as "csv", so the format is recognized in any letter case. The two
// cases without content pin the frame alone: an XML workbook without a Worksheet element, and text
// of nothing but sheet separators.
INSTANTIATE_TEST_SUITE_P(Formats, WorkbookFormatTest,
                         ::testing::Values(FormatCase{"Xml", "xml", AddSampleSheets, kSampleXml},
                                           FormatCase{"Csv", "csv", AddSampleSheets, kSampleCsv},
                                           FormatCase{"CsvInCapitals", "CSV", AddSampleSheets, kSampleCsv},
                                           FormatCase{"Txt", "txt", AddSampleSheets, kSampleTxt},
                                           FormatCase{"NoWorksheets", "xml", [](Spreadsheet&) {}, kEmptyXml},
                                           FormatCase{"EmptyWorksheets", "txt", AddEmptySheets, "\r\n\r\n"}),
                         [](const auto& info) { return std::string(info.param.label); });

// One row of separated text as spreadsheet programs read it: the texts as given, a field with
// the separator, a quote or a line break in quotes with its quotes doubled, windows-1252 while
// it holds every character, else UTF-8 after a byte-order mark.
struct SeparatedCase {
    const char* label;
    const char* format;
    // The fields of the single row that is written, unescaped and all of type String.
    std::vector<std::string> cells;
    // Every expected text ends in two line ends: the first closes the row, the second is the blank
    // line that closes the sheet.
    std::string expected;
};

class SeparatedTextTest : public ::testing::TestWithParam<SeparatedCase> {};

// Fills a sheet with one row and compares the raw bytes, so both the quoting and the choice of
// encoding are checked.
TEST_P(SeparatedTextTest, WritesTheFieldsAsSpreadsheetProgramsReadThem)
{
    const SeparatedCase& param = GetParam();
    const fs::path file = TestFolder() / (std::string("Distinta.") + param.format);
    const RecordingLauncher launches;
    Spreadsheet workbook;
    workbook.SetFileName(file.string());
    workbook.SetFileFormat(param.format);
    workbook.m_bOpenAfterWrite = false;
    auto sheet = std::make_unique<Worksheet>();
    // The reference points to a row the sheet owns, so the cells are added before the sheet is
    // moved into the workbook.
    Row& row = AppendRow(*sheet);
    for (const std::string& cell : param.cells)
        row.AddCell(cell, EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
    workbook.m_arrWorksheets.push_back(std::move(sheet));
    ASSERT_TRUE(workbook.Write());
    EXPECT_EQ(ReadWholeFile(file), param.expected);
}

// Expected only in the cases that contain "Ω". The others must begin directly with their first
// field.
const std::string kBom = "\xEF\xBB\xBF";

// What forces quotes depends on the format: a ";" does so in csv but not in txt, and a TAB does in
// txt. A field that is a single quote becomes four: two around it and the one inside doubled. A
// lone line feed inside a field is written as CR LF. "&amp; &lt;b&gt;" is quoted only for its ";"
// and is not turned back into "& <b>".
INSTANTIATE_TEST_SUITE_P(
    Fields, SeparatedTextTest,
    ::testing::Values(
        SeparatedCase{"SeparatorInAField",
                      "csv",
                      {"Resistenza 10 kΩ; 1/4 W & co", "R10K", "", "2"},
                      kBom + "\"Resistenza 10 kΩ; 1/4 W & co\";R10K;;2\r\n\r\n"},
        SeparatedCase{"OtherFormatsSeparator",
                      "txt",
                      {"Resistenza 10 kΩ; 1/4 W & co", "a\tb"},
                      kBom + "Resistenza 10 kΩ; 1/4 W & co\t\"a\tb\"\r\n\r\n"},
        SeparatedCase{
            "QuotesDoubled", "csv", {"Interruttore \"C16\"", "\""}, "\"Interruttore \"\"C16\"\"\";\"\"\"\"\r\n\r\n"},
        SeparatedCase{"LineBreak", "csv", {"riga 1\nriga 2", "x"}, "\"riga 1\r\nriga 2\";x\r\n\r\n"},
        SeparatedCase{"EntitiesAsTyped", "csv", {"&amp; &lt;b&gt;", "<a> & b"}, "\"&amp; &lt;b&gt;\";<a> & b\r\n\r\n"},
        SeparatedCase{"Windows1252Kept", "txt", {"Quantità", "Prezzo €"}, "Quantit\xE0\tPrezzo \x80\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// A part without a price: its number cell is written without data, which a spreadsheet program
// counts as 0, so that the row's price and the total over it are numbers rather than errors.
TEST(WorkbookTest, AnEmptyNumberIsACellWithoutDataThatLibreOfficeCountsAsNothing)
{
    const fs::path folder = TestFolder();
    const fs::path file = folder / "Distinta.xml";
    Spreadsheet workbook;
    workbook.SetFileName(file.string());
    // No format is set in this test, and the file is still SpreadsheetML, which is the default.
    workbook.m_bOpenAfterWrite = false;
    auto sheet = std::make_unique<Worksheet>();
    for (const char* price : {"", "12.00"}) {
        Row& row = AppendRow(*sheet);
        row.AddCell("2", EXCEL_STYLE_INTEGER, EXCEL_CELL_NUMBER);
        row.AddCell(price, EXCEL_STYLE_AMOUNT, EXCEL_CELL_NUMBER);
        // Quantity times price, both taken from the same row: 2 * 12.00 gives 24.00, and 2 times
        // the cell without data gives 0.00.
        row.AddCell("SUM(RC[-2]*RC[-1])", EXCEL_STYLE_AMOUNT, EXCEL_CELL_FORMULA);
    }
    Row& total = AppendRow(*sheet);
    // An empty number next to an empty string: the number loses its Data element, while the string
    // keeps an empty one. The third cell sums the two price rows, 0.00 + 24.00 = 24.00.
    total.AddCell("", EXCEL_STYLE_NONE, EXCEL_CELL_NUMBER);
    total.AddCell("", EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
    total.AddCell(SumOfRowsAbove(2), EXCEL_STYLE_TOTAL, EXCEL_CELL_FORMULA);
    workbook.m_arrWorksheets.push_back(std::move(sheet));
    ASSERT_TRUE(workbook.Write());
    const std::string written = ReadWholeFile(file);
    EXPECT_NE(written.find("<Row>\r\n<Cell ss:StyleID=\"s2\"><Data ss:Type=\"Number\">2</Data></Cell>\r\n"
                           "<Cell ss:StyleID=\"s3\"></Cell>\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("<Row>\r\n<Cell></Cell>\r\n<Cell><Data ss:Type=\"String\"></Data></Cell>\r\n"),
              std::string::npos)
        << written;
    const int status = ConvertWithLibreOffice(file, folder / "converted", folder / "soffice.log", false);
    ASSERT_EQ(status, 0) << ReadWholeFile(folder / "soffice.log");
    // The middle cell of the first row reads back as empty, not as 0. Only the formulas count it
    // as zero.
    EXPECT_EQ(ParseCsv(ReadWholeFile(folder / "converted" / "Distinta.csv")),
              (Table{{"2", "", "0.00"}, {"2", "12.00", "24.00"}, {"", "", "24.00"}}));
}

// Texts that break naive separated text, read back by LibreOffice as a user opens the file: each
// field in its column, each text as it was given, in both encodings the writer chooses.
TEST(WorkbookTest, LibreOfficeReadsTheSeparatedTextBackFieldByField)
{
    // The "Ω" sends these rows through the UTF-8 branch with its byte-order mark. All characters
    // of the plain rows below, "à" and "€" included, exist in windows-1252, so together they cover
    // both encodings.
    const std::vector<std::vector<std::string>> hostile = {
        {"Resistenza 10 kΩ; 1/4 W & co", "R10K", "", "2"},
        {"Interruttore \"C16\"", "riga 1\nriga 2", "a\tb", "<LED> &amp;"},
    };
    const std::vector<std::vector<std::string>> plain = {{"Quantità; €", "\"x\"\ty", "1"}};
    for (const auto& rows : {hostile, plain}) {
        for (const char* format : {"csv", "txt"}) {
            SCOPED_TRACE(format);
            // All four rounds share one folder, emptied here each time. Without that, a conversion
            // that wrote nothing could pass on the previous round's output.
            const fs::path folder = TestFolder();
            const fs::path file = folder / (std::string("Distinta.") + format);
            const RecordingLauncher launches;
            Spreadsheet workbook;
            workbook.SetFileName(file.string());
            workbook.SetFileFormat(format);
            workbook.m_bOpenAfterWrite = false;
            auto sheet = std::make_unique<Worksheet>();
            for (const auto& cells : rows) {
                Row& row = AppendRow(*sheet);
                for (const std::string& cell : cells)
                    row.AddCell(cell, EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
            }
            workbook.m_arrWorksheets.push_back(std::move(sheet));
            ASSERT_TRUE(workbook.Write());
            const fs::path converted = folder / "converted";
            const int status =
                ConvertSeparatedWithLibreOffice(file, format[0] == 'c' ? ';' : '\t', converted, folder / "soffice.log");
            ASSERT_EQ(status, 0) << ReadWholeFile(folder / "soffice.log");
            // The converted file is called Distinta.csv for both formats. It goes into a
            // subfolder, so it doesn't overwrite the csv input of the same name.
            Table read = ParseCsv(ReadWholeFile(converted / (std::string("Distinta.csv"))));
            Table expected;
            // Taken by value because the trailing empty cells are removed from it. An empty cell
            // in the middle, like the third one of the first hostile row, stays and must be read
            // back in its place.
            for (std::vector<std::string> cells : rows) {
                DropTrailingEmptyCells(cells);
                expected.push_back(cells);
            }
            // The empty line that ends the sheet is no row to LibreOffice.
            EXPECT_EQ(read, expected) << ReadWholeFile(file);
        }
    }
}

// Cells keep their text already escaped. AddCell escapes without looking for existing entities, so
// "&amp;" becomes "&amp;amp;", whereas SetValue stores its argument unchanged. A sheet name is
// kept raw and is escaped only when the XML is written.
TEST(WorkbookTest, AddCellStoresTheEntitiesAndSetValueStoresTheTextAsItIs)
{
    Row row;
    row.AddCell("&amp; <a> \"b\"", EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
    ASSERT_EQ(row.m_arrCells.size(), 1u);
    EXPECT_EQ(row.m_arrCells[0].GetValue(), "&amp;amp; &lt;a&gt; &quot;b&quot;");
    row.m_arrCells[0].SetValue("a & b");
    EXPECT_EQ(row.m_arrCells[0].GetValue(), "a & b");
    Worksheet sheet;
    EXPECT_EQ(sheet.GetName(), "Untitled");
    sheet.SetName("A & B");
    EXPECT_EQ(sheet.GetName(), "A & B");
}

// A workbook far larger than the pieces the file is written in: every row is whole, and the
// accented letters, euro signs, line feeds and entities of each are as in a small one, wherever
// a piece ends.
TEST(WorkbookTest, ALargeWorkbookIsWrittenWholeAcrossItsPieces)
{
    // The expected CSV and XML rows are built in the same loop as the cells, in windows-1252, and
    // each format is then compared as a whole.
    const fs::path folder = TestFolder();
    const RecordingLauncher launches;
    std::string csv;
    std::string xmlRows;
    Spreadsheet workbook;
    workbook.m_bOpenAfterWrite = false;
    auto sheet = std::make_unique<Worksheet>();
    for (int i = 0; i < 6000; ++i) {
        const std::string number = std::to_string(i);
        auto row = std::make_unique<Row>();
        row->AddCell("Quantità " + number, EXCEL_STYLE_NONE, EXCEL_CELL_STRING);
        row->AddCell("riga\n" + number + " & €", EXCEL_STYLE_RIGHT, EXCEL_CELL_STRING);
        row->AddCell(number, EXCEL_STYLE_INTEGER, EXCEL_CELL_NUMBER);
        sheet->GetRows().push_back(std::move(row));
        csv += "Quantit\xE0 " + number + ";\"riga\r\n" + number + " & \x80\";" + number + "\r\n";
        // The line feed inside the cell is expected as the character reference &#10; in XML,
        // whereas the CSV has a real CR LF inside quotes.
        xmlRows += "<Row>\r\n<Cell><Data ss:Type=\"String\">Quantit\xE0 " + number +
                   "</Data></Cell>\r\n<Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">riga&#10;" + number +
                   " &amp; \x80</Data></Cell>\r\n<Cell ss:StyleID=\"s2\"><Data ss:Type=\"Number\">" + number +
                   "</Data></Cell>\r\n</Row>\r\n";
    }
    workbook.m_arrWorksheets.push_back(std::move(sheet));
    // The same workbook is written twice with only its name and format changed, which also shows
    // that Write leaves the sheets intact.
    workbook.SetFileName((folder / "Grande.csv").string());
    workbook.SetFileFormat("csv");
    ASSERT_TRUE(workbook.Write());
    workbook.SetFileName((folder / "Grande.xml").string());
    workbook.SetFileFormat("xml");
    ASSERT_TRUE(workbook.Write());
    // Guards the purpose of the test: 3u << 16 is 196608 bytes, and the 6000 rows give 218670.
    // With far fewer or shorter rows the test could pass without the file ever being split.
    ASSERT_GT(csv.size(), 3u << 16);
    // Compared inside EXPECT_TRUE so that a failure doesn't print two texts of more than 200000
    // characters each.
    EXPECT_TRUE(ReadWholeFile(folder / "Grande.csv") == csv + "\r\n");
    const std::string xml = ReadWholeFile(folder / "Grande.xml");
    // The sheet was given neither a name nor widths, hence "Untitled" and no Column elements
    // before the first row.
    const std::string head = "<Worksheet ss:Name=\"Untitled\">\r\n<Table>\r\n";
    const std::size_t table = xml.find(head);
    ASSERT_NE(table, std::string::npos);
    EXPECT_TRUE(xml.substr(table) == head + xmlRows + "</Table>\r\n</Worksheet>\r\n</Workbook>\r\n");
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"Grande.csv", "Grande.xml"}));
}

// With neither format nor content set, the bytes must equal kEmptyXml, so this also pins the
// default format and the default properties.
TEST(WorkbookTest, AWorkbookNotOpenedAfterWritingStartsNothing)
{
    const fs::path file = TestFolder() / "User.xml";
    const RecordingLauncher launches;
    Spreadsheet workbook;
    workbook.SetFileName(file.string());
    workbook.m_bOpenAfterWrite = false;
    EXPECT_TRUE(workbook.Write());
    EXPECT_EQ(ReadWholeFile(file), kEmptyXml);
    EXPECT_TRUE(launches.Launches().empty());
}

// The workbook holds the full sample, so the format alone is what stops the write. The message has
// to quote it, and not even an empty file may appear.
TEST(WorkbookTest, AnUnknownFormatIsToldAndWritesAndOpensNothing)
{
    const fs::path folder = TestFolder();
    const RecordingPrompt prompts;
    const RecordingLauncher launches;
    Spreadsheet workbook;
    workbook.SetFileName((folder / "Distinta.xls").string());
    workbook.SetFileFormat("xls");
    AddSampleSheets(workbook);
    EXPECT_FALSE(workbook.Write());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_NE(prompts.Texts()[0].find("Formato di file sconosciuto: \"xls\""), std::string::npos) << prompts.Texts()[0];
    EXPECT_TRUE(Entries(folder).empty());
    EXPECT_TRUE(launches.Launches().empty());
}

// One way in which writing fails, together with the part of the message that tells it apart from
// the others.
struct UnwritableCase {
    const char* label;
    // Makes the place unwritable and gives the path to write to.
    std::function<fs::path(const fs::path& folder)> prepare;
    // What the system says, as the message quotes it.
    const char* reason;
};

class WorkbookUnwritableTest : public ::testing::TestWithParam<UnwritableCase> {};

// Runs each case with the sample as XML. The message must begin with the path and contain the
// reason, and both the file and the folder must be as they were before.
TEST_P(WorkbookUnwritableTest, IsToldWithPathAndReasonKeepsTheOldFileAndOpensNothing)
{
    const fs::path folder = TestFolder();
    const fs::path file = GetParam().prepare(folder);
    // Content and entries are recorded after prepare has set up the place and before Write, so
    // that only what the failed write does could make a difference.
    const std::string before = ReadWholeFile(file);
    const std::vector<std::string> entries = Entries(folder);
    const RecordingPrompt prompts;
    const RecordingLauncher launches;
    Spreadsheet workbook;
    workbook.SetFileName(file.string());
    AddSampleSheets(workbook);
    EXPECT_FALSE(workbook.Write());
    ASSERT_EQ(prompts.Count(), 1u);
    const std::string text = prompts.Texts()[0];
    EXPECT_EQ(text.find("Il file \"" + file.string() + "\" non si può scrivere"), 0u) << text;
    EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
    EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(launches.Launches().empty());
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(Entries(folder), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Places, WorkbookUnwritableTest,
    ::testing::Values(UnwritableCase{"MissingFolder", [](const fs::path& folder) { return folder / "gone" / "a.xml"; },
                                     "No such file or directory"},
                      UnwritableCase{"WriteProtectedFile",
                                     [](const fs::path& folder) {
                                         const fs::path file = folder / "Distinta.xml";
                                         // The temporary stream is closed at the end of this
                                         // statement, so "kept" is on disk before the write
                                         // permission is taken away.
                                         std::ofstream(file) << "kept";
                                         // The folder itself stays writable, so renaming a new
                                         // file over this one would still succeed on a POSIX
                                         // system. The write is expected to be refused all the
                                         // same.
                                         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
                                         return file;
                                     },
                                     "write-protected"}),
    [](const auto& info) { return std::string(info.param.label); });

// Writes the sample in the default format, SpreadsheetML, without opening it. A failure here is
// recorded but doesn't end the calling test, which goes on to read the file.
void WriteSample(Spreadsheet& workbook, const fs::path& file)
{
    workbook.SetFileName(file.string());
    workbook.m_bOpenAfterWrite = false;
    AddSampleSheets(workbook);
    EXPECT_TRUE(workbook.Write());
}

// The cells a reader sees, row by row, without trailing empty cells; a formula is empty but to a
// spreadsheet program, which computes it.
Table ShownCells(const SampleSheet& sheet, bool computesFormulas)
{
    Table table;
    for (const auto& cells : sheet.rows) {
        std::vector<std::string> row;
        for (const SampleCell& cell : cells)
            row.emplace_back(computesFormulas || cell.nType != EXCEL_CELL_FORMULA ? cell.shown : "");
        // The last row of the first sheet shows the effect: with formulas left empty it shrinks to
        // "Totale" and "Ω", with formulas computed it keeps all four cells. An empty row stays in
        // the table as an empty list.
        DropTrailingEmptyCells(row);
        table.push_back(row);
    }
    return table;
}

// Reads the sample back with the program's own reader. Escaped texts must come out as they were
// given, and formulas count as empty because this reader doesn't compute them.
TEST(WorkbookTest, TheCatalogReaderReadsBackNamesPropertiesAndCells)
{
    const fs::path file = TestFolder() / "Distinta.xml";
    Spreadsheet workbook;
    WriteSample(workbook, file);

    XmlDocument document;
    const XmlNode root = LoadWorkbookRoot(file, document);
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(root.FindChildElement("DocumentProperties").FindChildElement("Title").GetText(),
              "Distinta & <materiali> \"Q1\"");
    EXPECT_EQ(root.FindChildElement("DocumentProperties").FindChildElement("Company").GetText(), "Impianti & C.");
    std::size_t index = 0;
    for (const XmlNode& sheet : root.Children()) {
        if (sheet.GetNodeNameView() != "Worksheet")
            continue;
        // Stops the test before kSample is indexed past its end if the file holds more worksheets
        // than the sample.
        ASSERT_LT(index, kSample.size());
        EXPECT_EQ(sheet.GetAttribute("ss:Name"), kSample[index].name);
        // Row by row through the walk the catalog and the price list read with: the first row
        // becomes the header, each later one hands its data cells over with their column.
        WorkbookWalkState state;
        Table read;
        for (const XmlNode& row : sheet.FindChildElement("Table").Children()) {
            if (row.GetNodeNameView() != "Row")
                continue;
            // Noted before the walk because the walk itself fills the header. A size of 0 here
            // means that the row about to be read becomes the header, and its cells are then taken
            // from there.
            const std::size_t headerSize = state.header.size();
            std::vector<std::string> cells;
            WalkWorkbookNode(row, state.header, state.column, state.headerRow, [&](int column, std::string_view text) {
                // Columns without data are skipped, so the list grows to the column at hand and
                // the gap stays empty. For the row "1", formula, "x > y", columns 0 and 2 arrive
                // and the result is "1", "", "x > y".
                cells.resize(std::max(cells.size(), static_cast<std::size_t>(column) + 1));
                cells[static_cast<std::size_t>(column)] = text;
            });
            DropTrailingEmptyCells(cells);
            read.push_back(headerSize == 0 ? state.header : cells);
        }
        EXPECT_EQ(read, ShownCells(kSample[index], false)) << kSample[index].name;
        ++index;
    }
    // Without this check a file with too few worksheets, or none, would pass, since the loop
    // compares only those it finds.
    EXPECT_EQ(index, kSample.size());
}

// An outside parser checks that tags and escapes are well-formed, which the byte comparison with a
// handwritten text can't show by itself. With --noout, xmllint reports only errors, and they end
// up in the log.
TEST(WorkbookTest, XmllintFindsTheWorkbookWellFormed)
{
    const fs::path folder = TestFolder();
    const fs::path file = folder / "Distinta.xml";
    Spreadsheet workbook;
    WriteSample(workbook, file);
    EXPECT_EQ(RunToEnd({"xmllint", "--noout", file.string()}, folder / "xmllint.log", {}), 0)
        << ReadWholeFile(folder / "xmllint.log");
}

// A real spreadsheet program reads the workbook: LibreOffice, started headless with a profile of
// its own, converts its first sheet to comma-separated UTF-8 text as the cells show, formulas
// computed. A machine without it fails here rather than passing unchecked.
TEST(WorkbookTest, LibreOfficeShowsTheCells)
{
    const fs::path folder = TestFolder();
    const fs::path file = folder / "Distinta.xml";
    Spreadsheet workbook;
    WriteSample(workbook, file);
    const fs::path log = folder / "soffice.log";
    const int status = ConvertWithLibreOffice(file, folder / "converted", log, false);
    ASSERT_EQ(status, 0) << "soffice (apt-get install libreoffice-calc-nogui): " << ReadWholeFile(log);
    const std::string converted = ReadWholeFile(folder / "converted" / "Distinta.csv");
    ASSERT_FALSE(converted.empty()) << ReadWholeFile(log);
    // Only the first sample sheet is compared, this time with its formulas computed: the last row
    // must show 2 and 25.00 where the catalog reader finds nothing.
    EXPECT_EQ(ParseCsv(converted), ShownCells(kSample[0], true)) << converted;
}

}  // namespace
