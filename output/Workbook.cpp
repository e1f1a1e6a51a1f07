#include "output/Workbook.h"

#include <algorithm>
#include <array>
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

// The text a cell was given, its entities taken back out in one pass from the left, so that an
// "&amp;lt;" the user typed comes back as "&lt;".
std::string UnescapeXml(std::string_view text)
{
    constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const auto entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                             [&](const auto& e) { return text.substr(i).starts_with(e.first); });
            if (entity != std::end(kEntities)) {
                plain += entity->second;
                i += entity->first.size() - 1;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

// The marks of a text: a character XML escapes, a line feed, a byte beyond ASCII.
constexpr std::uint8_t kTraitEscaped = 1;
constexpr std::uint8_t kTraitLineFeed = 2;
constexpr std::uint8_t kTraitBeyondAscii = 4;

constexpr std::array<std::uint8_t, 256> kCharacterTraits = [] {
    std::array<std::uint8_t, 256> traits{};
    for (const char c : {'&', '<', '>', '"'})
        traits[static_cast<unsigned char>(c)] = kTraitEscaped;
    traits['\n'] = kTraitLineFeed;
    for (std::size_t c = 0x80; c < traits.size(); ++c)
        traits[c] = kTraitBeyondAscii;
    return traits;
}();

// The marks of every character of the text, found in one pass.
std::uint8_t TextTraits(std::string_view text) noexcept
{
    std::uint8_t traits = 0;
    for (const char c : text)
        traits |= kCharacterTraits[static_cast<unsigned char>(c)];
    return traits;
}

}  // namespace

// The text as it is made, and whether all of it is ASCII: then it is its own windows-1252 bytes.
struct CVoProject::CVoExportExcelSpreadsheet::WrittenText {
    std::string text;
    bool ascii = true;
    // What a line feed of a text becomes: CR LF in separated text, as the lines of the file;
    // a character reference in a workbook, where a reader would keep the CR of a CR LF in the cell.
    std::string_view lineBreak = "\r\n";

    void Constant(std::string_view part) { text.append(part); }

    // Every line ends in CR LF, as a file written in text mode on the original platform: the
    // texts are put in with their line feeds replaced as they go, so the file is not copied once
    // more.
    void Append(std::string_view part, std::uint8_t traits)
    {
        ascii = ascii && (traits & kTraitBeyondAscii) == 0;
        if ((traits & kTraitLineFeed) == 0) {
            text.append(part);
            return;
        }
        for (std::size_t at = part.find('\n'); at != std::string_view::npos; at = part.find('\n')) {
            text.append(part.substr(0, at)).append(lineBreak);
            part.remove_prefix(at + 1);
        }
        text.append(part);
    }

    void Append(std::string_view part) { Append(part, TextTraits(part)); }
    void Append(const Cell& cell)
    {
        Append(cell.Text(), static_cast<std::uint8_t>((cell.HasLineFeed() ? kTraitLineFeed : 0) |
                                                      (cell.IsAscii() ? 0 : kTraitBeyondAscii)));
    }
};

namespace {

// The opening of a cell of each type and style and what closes it, made once a workbook, so that
// a sheet of thousands of rows appends three pieces a cell.
class CellTags {
public:
    explicit CellTags(std::size_t styleCount)
    {
        for (const std::int32_t nType : {EXCEL_CELL_STRING, EXCEL_CELL_NUMBER, EXCEL_CELL_FORMULA}) {
            const std::string data = nType == EXCEL_CELL_FORMULA  ? " ss:Formula=\"="
                                     : nType == EXCEL_CELL_STRING ? "><Data ss:Type=\"String\">"
                                                                  : "><Data ss:Type=\"Number\">";
            auto& opens = m_opens[static_cast<std::size_t>(nType)];
            opens.push_back("<Cell" + data);
            for (std::size_t style = 0; style < styleCount; ++style)
                opens.push_back("<Cell ss:StyleID=\"" + StyleId(static_cast<std::int32_t>(style)) + "\"" + data);
        }
        m_empty.push_back("<Cell></Cell>\r\n");
        for (std::size_t style = 0; style < styleCount; ++style)
            m_empty.push_back("<Cell ss:StyleID=\"" + StyleId(static_cast<std::int32_t>(style)) + "\"></Cell>\r\n");
    }

    // A cell of another type is a string cell without style.
    template <typename Text>
    void Append(Text& text, const Cell& cell) const
    {
        const std::int32_t nType = cell.GetType();
        if (nType != EXCEL_CELL_STRING && nType != EXCEL_CELL_NUMBER && nType != EXCEL_CELL_FORMULA) {
            text.Constant("<Cell><Data ss:Type=\"String\">");
            text.Append(cell);
            text.Constant("</Data></Cell>\r\n");
            return;
        }
        const auto& opens = m_opens[static_cast<std::size_t>(nType)];
        const std::int32_t nStyle = cell.GetStyle();
        const std::size_t styleAt = nStyle >= 0 && static_cast<std::size_t>(nStyle) + 1 < opens.size()
                                        ? static_cast<std::size_t>(nStyle) + 1
                                        : 0;
        // A number without digits (a part without a price) is an error to a spreadsheet program,
        // and so is every sum over it; an empty cell of the same style counts as 0.
        if (nType == EXCEL_CELL_NUMBER && cell.Text().empty()) {
            text.Constant(m_empty[styleAt]);
            return;
        }
        text.Constant(opens[styleAt]);
        text.Append(cell);
        text.Constant(nType == EXCEL_CELL_FORMULA ? std::string_view("\"></Cell>\r\n")
                                                  : std::string_view("</Data></Cell>\r\n"));
    }

private:
    std::vector<std::string> m_opens[3];
    // A cell without data, by style as m_opens.
    std::vector<std::string> m_empty;
};

}  // namespace

CVoProject::CVoExportExcelCell::CVoExportExcelCell(std::string strValue, std::int32_t nStyle, std::int32_t nType)
    : m_strValue(std::move(strValue)), m_nStyle(nStyle), m_nType(nType), m_nTraits(TextTraits(m_strValue))
{
}

void CVoProject::CVoExportExcelCell::SetValue(const std::string& strValue)
{
    m_strValue = strValue;
    m_nTraits = TextTraits(m_strValue);
}

bool CVoProject::CVoExportExcelCell::HasLineFeed() const noexcept { return (m_nTraits & kTraitLineFeed) != 0; }

bool CVoProject::CVoExportExcelCell::IsAscii() const noexcept { return (m_nTraits & kTraitBeyondAscii) == 0; }

bool CVoProject::CVoExportExcelCell::HasMarkup() const noexcept { return (m_nTraits & kTraitEscaped) != 0; }

void CVoProject::CVoExportExcelRow::AddCell(std::string strValue, std::int32_t nStyle, std::int32_t nType)
{
    // Most texts hold nothing to escape and are kept as they came; the entities put in are ASCII
    // and no line feed, so the marks of the text hold for the escaped one.
    const std::uint8_t traits = TextTraits(strValue);
    if ((traits & kTraitEscaped) != 0)
        strValue = EscapeXml(strValue);
    m_arrCells.emplace_back(std::move(strValue), nStyle, nType, CVoExportExcelCell::KnownTraits(traits));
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

void CVoProject::CVoExportExcelSpreadsheet::BuildSpreadsheetMl(WrittenText& text, bool utf8,
                                                               const std::function<void()>& rowDone) const
{
    text.lineBreak = "&#10;";
    text.Constant(utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       : "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n");
    text.Constant(
        "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
        "xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n"
        "<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n");
    // Names and properties are escaped as cell texts are, so that any name gives a well-formed file.
    const auto element = [&text](std::string_view tag, const std::string& strValue) {
        text.Constant("<");
        text.Constant(tag);
        text.Constant(">");
        text.Append(EscapeXml(strValue));
        text.Constant("</");
        text.Constant(tag);
        text.Constant(">\r\n");
    };
    element("Author", m_strAuthor);
    element("Title", m_strTitle);
    element("Subject", m_strSubject);
    element("Company", m_strCompany);
    element("HyperlinkBase", m_strHyperlinkBase);
    text.Constant("</DocumentProperties>\r\n<Styles>\r\n");
    for (std::size_t i = 0; i < m_arrStyles.size(); ++i)
        text.Append("<Style ss:ID=\"" + StyleId(static_cast<std::int32_t>(i)) + "\">" + m_arrStyles[i] + "</Style>\r\n",
                    TextTraits(m_arrStyles[i]) & kTraitBeyondAscii);
    text.Constant("</Styles>\r\n");
    const CellTags tags(m_arrStyles.size());
    for (const auto& sheet : m_arrWorksheets) {
        text.Constant("<Worksheet ss:Name=\"");
        text.Append(EscapeXml(sheet->GetName()));
        text.Constant("\">\r\n<Table>\r\n");
        for (const std::int32_t width : sheet->m_arrColumnWidths)
            text.Constant("<Column ss:Width=\"" + std::to_string(width) + "\" />\r\n");
        for (const auto& row : sheet->GetRows()) {
            text.Constant("<Row>\r\n");
            for (const auto& cell : row->m_arrCells)
                tags.Append(text, cell);
            text.Constant("</Row>\r\n");
            rowDone();
        }
        text.Constant("</Table>\r\n</Worksheet>\r\n");
    }
    text.Constant("</Workbook>\r\n");
}

void CVoProject::CVoExportExcelSpreadsheet::BuildSeparatedText(WrittenText& text, char separator,
                                                               const std::function<void()>& rowDone) const
{
    // As spreadsheet programs read separated text: each field holds the text as it was given,
    // and one holding the separator, a quote or a line break stands in quotes, its quotes doubled.
    const std::array<char, 4> specials = {separator, '"', '\n', '\r'};
    const std::string_view special(specials.data(), specials.size());
    for (const auto& sheet : m_arrWorksheets) {
        for (const auto& row : sheet->GetRows()) {
            for (std::size_t i = 0; i < row->m_arrCells.size(); ++i) {
                if (i > 0)
                    text.text += separator;
                const Cell& cell = row->m_arrCells[i];
                if (!cell.HasMarkup() && cell.Text().find_first_of(special) == std::string::npos) {
                    text.Append(cell);
                    continue;
                }
                const std::string plain = cell.HasMarkup() ? UnescapeXml(cell.Text()) : cell.Text();
                if (plain.find_first_of(special) == std::string::npos) {
                    text.Append(plain);
                    continue;
                }
                text.Constant("\"");
                text.Append(ReplaceAll(plain, "\"", "\"\""));
                text.Constant("\"");
            }
            text.Constant("\r\n");
            rowDone();
        }
        text.Constant("\r\n");
    }
}

bool CVoProject::CVoExportExcelSpreadsheet::NeedsUtf8(bool bNames) const
{
    const auto lacking = [](const std::string& strText) { return !IsCp1252Encodable(strText); };
    if (bNames && (lacking(m_strTitle) || lacking(m_strAuthor) || lacking(m_strSubject) || lacking(m_strCompany) ||
                   lacking(m_strHyperlinkBase)))
        return true;
    for (const auto& sheet : m_arrWorksheets) {
        if (bNames && lacking(sheet->GetName()))
            return true;
        for (const auto& row : sheet->GetRows()) {
            for (const Cell& cell : row->m_arrCells) {
                if (!cell.IsAscii() && !IsCp1252Encodable(cell.Text()))
                    return true;
            }
        }
    }
    return false;
}

bool CVoProject::CVoExportExcelSpreadsheet::Write()
{
    WaitCursor wait;
    const bool xml = EqualsNoCase(m_strFileFormat, "xml");
    const bool csv = EqualsNoCase(m_strFileFormat, "csv");
    if (!xml && !csv && !EqualsNoCase(m_strFileFormat, "txt")) {
        MessageBox(LoadResString(IDS_WORKBOOK_UNKNOWN_FORMAT, {m_strFileFormat}), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    // Windows-1252 as the program has always written, unless it would lose a character: then
    // UTF-8, named so in the workbook's declaration and marked by a byte-order mark in separated
    // text. Character references would keep the characters in a windows-1252 workbook, but
    // spreadsheet programs read such a reference as the UTF-8 bytes of the character taken for
    // windows-1252 ones.
    const bool utf8 = NeedsUtf8(xml);
    const auto produce = [&](const ByteSink& sink) {
        // The text goes to the file in pieces of whole rows, each a complete UTF-8 text, so that
        // a sheet of thousands of rows is never held whole, neither as text nor as bytes.
        constexpr std::size_t kPiece = 1 << 16;
        WrittenText text;
        text.text.reserve(kPiece + kPiece / 2);
        const auto write = [&sink](std::string_view bytes) {
            sink(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        };
        const auto flush = [&](std::size_t nAtLeast) {
            if (text.text.size() < nAtLeast)
                return;
            if (text.ascii)
                write(text.text);
            else if (utf8)
                write(FindInvalidUtf8(text.text) < 0 ? text.text : Utf16ToUtf8(Utf8ToUtf16(text.text)));
            else
                write(Utf8ToCp1252(text.text));
            text.text.clear();
            text.ascii = true;
        };
        const std::function<void()> rowDone = [&flush] { flush(kPiece); };
        if (utf8 && !xml)
            write("\xEF\xBB\xBF");
        if (xml)
            BuildSpreadsheetMl(text, utf8, rowDone);
        else
            BuildSeparatedText(text, csv ? ';' : '\t', rowDone);
        flush(1);
    };
    if (!WriteExportFile(m_strFileName, produce, IDS_WORKBOOK_NOT_WRITTEN))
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
    return WriteExportFile(
        strPath,
        [&bytes](const ByteSink& sink) {
            sink(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        },
        nFailureTextId);
}

bool WriteExportFile(const std::string& strPath, const std::function<void(const ByteSink&)>& produce,
                     int nFailureTextId)
{
    try {
        WriteFileAtomically(strPath, produce);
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
