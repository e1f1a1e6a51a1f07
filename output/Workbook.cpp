#include "output/Workbook.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/DocumentWindow.h"
#include "platform/FileException.h"
#include "platform/ProgramLauncher.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

using Cell = CVoProject::CVoExportExcelCell;

constexpr std::string_view kBold = R"(<Font ss:Bold="1"/>)";
constexpr std::string_view kRight = R"(<Alignment ss:Horizontal="Right"/>)";
constexpr std::string_view kBorders =
    R"(<Borders><Border ss:Position="Bottom" ss:LineStyle="Double" ss:Weight="3"/>)"
    R"(<Border ss:Position="Top" ss:LineStyle="Continuous" ss:Weight="1"/></Borders>)";

// The ampersand goes first, so that the entities put in are not escaped again.
std::string EscapeXml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string StyleId(std::int32_t nStyle) { return "s" + std::to_string(nStyle); }

// Appended in place: a sheet of thousands of rows would otherwise build several temporary texts
// per cell.
void AppendCell(std::string& text, const Cell& cell, std::size_t styleCount)
{
    const std::int32_t nStyle = cell.GetStyle();
    const std::int32_t nType = cell.GetType();
    text += "<Cell";
    if (nType != EXCEL_CELL_STRING && nType != EXCEL_CELL_NUMBER && nType != EXCEL_CELL_FORMULA) {
        text += "><Data ss:Type=\"String\">";
        text += cell.GetValue();
        text += "</Data></Cell>\n";
        return;
    }
    if (nStyle >= 0 && static_cast<std::size_t>(nStyle) < styleCount) {
        text += " ss:StyleID=\"";
        text += StyleId(nStyle);
        text += '"';
    }
    if (nType == EXCEL_CELL_FORMULA) {
        text += " ss:Formula=\"=";
        text += cell.GetValue();
        text += "\"></Cell>\n";
        return;
    }
    text += nType == EXCEL_CELL_STRING ? "><Data ss:Type=\"String\">" : "><Data ss:Type=\"Number\">";
    text += cell.GetValue();
    text += "</Data></Cell>\n";
}

// Every line ends in CR LF, as a file written in text mode on the original platform.
std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
        out.append(text.substr(from, at - from));
        out += "\r\n";
        from = at + 1;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

void CVoProject::CVoExportExcelRow::AddCell(std::string strValue, std::int32_t nStyle, std::int32_t nType)
{
    m_arrCells.push_back(std::make_unique<CVoExportExcelCell>(EscapeXml(strValue), nStyle, nType));
}

CVoProject::CVoExportExcelSpreadsheet::CVoExportExcelSpreadsheet()
{
    const std::string amount = R"(<NumberFormat ss:Format="#,##0.00"/>)";
    m_arrStyles = {
        std::string(kBold),
        std::string(kRight),
        std::string(kRight) + R"(<NumberFormat ss:Format="#0"/>)",
        std::string(kRight) + amount,
        std::string(kBold) + std::string(kRight) + amount + std::string(kBorders),
        std::string(kBold) + std::string(kBorders),
    };
}

std::string CVoProject::CVoExportExcelSpreadsheet::BuildSpreadsheetMl() const
{
    // Names and properties are escaped as cell texts are, so that any name gives a well-formed file.
    std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
        "xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
        "<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\n";
    text += "<Author>" + EscapeXml(m_strAuthor) + "</Author>\n";
    text += "<Title>" + EscapeXml(m_strTitle) + "</Title>\n";
    text += "<Subject>" + EscapeXml(m_strSubject) + "</Subject>\n";
    text += "<Company>" + EscapeXml(m_strCompany) + "</Company>\n";
    text += "<HyperlinkBase>" + EscapeXml(m_strHyperlinkBase) + "</HyperlinkBase>\n";
    text += "</DocumentProperties>\n<Styles>\n";
    for (std::size_t i = 0; i < m_arrStyles.size(); ++i)
        text += "<Style ss:ID=\"" + StyleId(static_cast<std::int32_t>(i)) + "\">" + m_arrStyles[i] + "</Style>\n";
    text += "</Styles>\n";
    for (const auto& sheet : m_arrWorksheets) {
        text += "<Worksheet ss:Name=\"" + EscapeXml(sheet->GetName()) + "\">\n<Table>\n";
        for (const std::int32_t width : sheet->m_arrColumnWidths)
            text += "<Column ss:Width=\"" + std::to_string(width) + "\" />\n";
        for (const auto& row : sheet->GetRows()) {
            text += "<Row>\n";
            for (const auto& cell : row->m_arrCells)
                AppendCell(text, *cell, m_arrStyles.size());
            text += "</Row>\n";
        }
        text += "</Table>\n</Worksheet>\n";
    }
    text += "</Workbook>\n";
    return text;
}

std::string CVoProject::CVoExportExcelSpreadsheet::BuildSeparatedText(char separator) const
{
    // No field is quoted and the entities of the cell texts stay, as the program has always
    // written its lists.
    std::string text;
    for (const auto& sheet : m_arrWorksheets) {
        for (const auto& row : sheet->GetRows()) {
            for (std::size_t i = 0; i < row->m_arrCells.size(); ++i) {
                if (i > 0)
                    text += separator;
                text += row->m_arrCells[i]->GetValue();
            }
            text += '\n';
        }
        text += '\n';
    }
    return text;
}

bool CVoProject::CVoExportExcelSpreadsheet::Write()
{
    WaitCursor wait;
    std::string text;
    if (EqualsNoCase(m_strFileFormat, "xml")) {
        text = BuildSpreadsheetMl();
    } else if (EqualsNoCase(m_strFileFormat, "csv")) {
        text = BuildSeparatedText(';');
    } else if (EqualsNoCase(m_strFileFormat, "txt")) {
        text = BuildSeparatedText('\t');
    } else {
        MessageBox(LoadResString(IDS_WORKBOOK_UNKNOWN_FORMAT, {m_strFileFormat}), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    // The encoding line names windows-1252; a character it lacks is written as '?', or in XML as
    // a character reference where the program reads the file back.
    const bool bReferences = m_bCharacterReferences && EqualsNoCase(m_strFileFormat, "xml");
    const std::string bytes = WithCrLf(bReferences ? Utf8ToCp1252Xml(text) : Utf8ToCp1252(text));
    if (!WriteExportFile(m_strFileName, bytes, IDS_WORKBOOK_NOT_WRITTEN))
        return false;
    if (m_bOpenAfterWrite)
        OpenInDesktopProgram(m_strFileName);
    return true;
}

CVoProject::CVoExportExcelRow& AppendRow(CVoProject::CVoExportExcelWorksheet& sheet)
{
    sheet.GetRows().push_back(std::make_unique<CVoProject::CVoExportExcelRow>());
    return *sheet.GetRows().back();
}

std::string SumOfRowsAbove(std::size_t nRows) { return "SUM(R[-" + std::to_string(nRows) + "]C:R[-1]C)"; }

std::string CurrencySuffix() { return " (" + LoadResString(IDS_CURRENCY_SYMBOL) + ")"; }

bool WriteExportFile(const std::string& strPath, const std::string& bytes, int nFailureTextId)
{
    try {
        WriteFileAtomically(strPath, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const FileException& e) {
        MessageBox(ErrorText(nFailureTextId, strPath, e.what()), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    return true;
}

void SetExportDocumentProperties(CVoProject::CVoExportExcelSpreadsheet& workbook, const std::string& strSubject)
{
    workbook.SetTitle("Plantora");
    workbook.SetSubject(strSubject);
    workbook.SetAuthor("Plantora");
    workbook.SetCompany("Plantora");
    workbook.SetHyperlinkBase("https://plantora.invalid/");
}

namespace {

constexpr std::size_t kMaxSheetName = 31;

// The UTF-8 text split into its characters, so that lengths count what the user sees.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

std::string Joined(const std::vector<std::string>& characters, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < characters.size(); ++i)
        text += characters[i];
    return text;
}

std::string FoldedCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string SheetNames::Add(const std::string& strName)
{
    std::vector<std::string> characters = Characters(strName.empty() ? std::string("Untitled") : strName);
    for (std::string& c : characters) {
        if (c.size() == 1 && std::string_view("/\\[]:*?").find(c[0]) != std::string_view::npos)
            c = "|";
    }
    // Spreadsheet programs refuse a name that begins or ends with an apostrophe.
    if (characters.front() == "'")
        characters.front() = "|";
    if (characters.back() == "'")
        characters.back() = "|";
    std::string name = characters.size() > kMaxSheetName ? Joined(characters, kMaxSheetName - 3) + "..."
                                                         : Joined(characters, characters.size());
    const std::vector<std::string> cut = Characters(name);
    for (int suffix = 2; m_taken.count(FoldedCase(name)) != 0; ++suffix) {
        const std::string tail = " (" + std::to_string(suffix) + ")";
        name = Joined(cut, std::min(cut.size(), kMaxSheetName - tail.size())) + tail;
    }
    m_taken.insert(FoldedCase(name));
    return name;
}
