#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/Project.h"
#include "platform/AtomicFile.h"
#include "platform/Types.h"

// A workbook built in memory by an export (bills of materials, part lists, the user database)
// and written in one go as a SpreadsheetML 2003 workbook or as ";"- or TAB-separated text, with
// CR LF line ends, in windows-1252, or in UTF-8 when a text holds a character windows-1252 lacks
// (separated text then begins with a byte-order mark). Callers create worksheets and rows with make_unique
// and append them; the workbook owns them from then on.

// The standard styles every workbook holds; entry n is written as style "s<n>".
enum ExcelStyle : std::int32_t {
    EXCEL_STYLE_NONE = -1,
    EXCEL_STYLE_BOLD = 0,
    EXCEL_STYLE_RIGHT = 1,
    EXCEL_STYLE_INTEGER = 2,
    EXCEL_STYLE_AMOUNT = 3,
    EXCEL_STYLE_TOTAL = 4,
    EXCEL_STYLE_BOLD_BORDERED = 5,
};

enum ExcelCellType : std::int32_t {
    EXCEL_CELL_STRING = 0,
    // The number as text, formatted by the caller.
    EXCEL_CELL_NUMBER = 1,
    // The formula in R1C1 notation without the leading equals sign ("SUM(RC[-2]*RC[-1])").
    EXCEL_CELL_FORMULA = 2,
};

class CVoProject::CVoExportExcelCell {
public:
    CVoExportExcelCell(std::string strValue, std::int32_t nStyle, std::int32_t nType);

    // The stored text as it is, without escaping.
    void SetValue(const std::string& strValue);
    std::string GetValue() const { return m_strValue; }
    // The same, for the writer, which reads every cell once.
    const std::string& Text() const noexcept { return m_strValue; }
    std::int32_t GetStyle() const noexcept { return m_nStyle; }
    std::int32_t GetType() const noexcept { return m_nType; }
    // What the writer does with the text beyond copying it: a line feed becomes CR LF, a byte
    // beyond ASCII is converted to the code page. Known from the one look at the text it was
    // stored with, so that most cells are copied as they are.
    bool HasLineFeed() const noexcept;
    bool IsAscii() const noexcept;
    // Whether the text holds a character that XML escapes, or one of its entities.
    bool HasMarkup() const noexcept;

    // The marks of a text already looked at, which only a row makes: the row's cells are made in
    // place with them.
    class KnownTraits {
        friend class CVoProject::CVoExportExcelRow;
        friend class CVoProject::CVoExportExcelCell;
        explicit KnownTraits(std::uint8_t nTraits) noexcept : m_nTraits(nTraits) {}
        std::uint8_t m_nTraits;
    };
    CVoExportExcelCell(std::string&& strValue, std::int32_t nStyle, std::int32_t nType, KnownTraits traits) noexcept
        : m_strValue(std::move(strValue)), m_nStyle(nStyle), m_nType(nType), m_nTraits(traits.m_nTraits)
    {
    }

private:
    // With the XML entities already in place (AddCell).
    std::string m_strValue;
    std::int32_t m_nStyle;
    std::int32_t m_nType;
    // The marks of TextTraits (Workbook.cpp) for m_strValue.
    std::uint8_t m_nTraits;
};

class CVoProject::CVoExportExcelRow {
public:
    // Stores the text with "&", "<", ">" and '"' as XML entities and appends the cell.
    void AddCell(std::string strValue, std::int32_t nStyle, std::int32_t nType);

    // In column order; a row may have fewer or more cells than the row above it. The cells are
    // held in place, not each on its own: an export makes and frees tens of thousands of them.
    std::vector<CVoExportExcelCell> m_arrCells;
};

class CVoProject::CVoExportExcelWorksheet {
public:
    void SetName(const std::string& strName) { m_strName = strName; }
    std::string GetName() const { return m_strName; }
    // The rows themselves: callers append to them and read the row count.
    std::vector<std::unique_ptr<CVoExportExcelRow>>& GetRows() noexcept { return m_arrRows; }
    const std::vector<std::unique_ptr<CVoExportExcelRow>>& GetRows() const noexcept { return m_arrRows; }

    // One width per column from the first on, in points.
    std::vector<std::int32_t> m_arrColumnWidths;

private:
    std::string m_strName = "Untitled";
    std::vector<std::unique_ptr<CVoExportExcelRow>> m_arrRows;
};

class CVoProject::CVoExportExcelSpreadsheet {
public:
    CVoExportExcelSpreadsheet();

    void SetFileName(const std::string& strFileName) { m_strFileName = strFileName; }
    // "xml", "csv" or "txt", compared ignoring case: the extension chosen in the save dialog.
    void SetFileFormat(const std::string& strFileFormat) { m_strFileFormat = strFileFormat; }
    void SetTitle(const std::string& strTitle) { m_strTitle = strTitle; }
    void SetAuthor(const std::string& strAuthor) { m_strAuthor = strAuthor; }
    void SetSubject(const std::string& strSubject) { m_strSubject = strSubject; }
    void SetCompany(const std::string& strCompany) { m_strCompany = strCompany; }
    void SetHyperlinkBase(const std::string& strHyperlinkBase) { m_strHyperlinkBase = strHyperlinkBase; }

    // Writes the file, replacing an existing one only once all is written, then opens it in the
    // desktop's program when m_bOpenAfterWrite is set. An unknown format or a file that cannot
    // be written is told to the user; false then, with nothing written and nothing opened.
    bool Write();

    bool m_bOpenAfterWrite = true;
    std::vector<std::unique_ptr<CVoExportExcelWorksheet>> m_arrWorksheets;

private:
    // The file's text being made (Workbook.cpp).
    struct WrittenText;
    // Append the file's text to text, calling rowDone after each row, where the text may be taken.
    void BuildSpreadsheetMl(WrittenText& text, bool utf8, const std::function<void()>& rowDone) const;
    void BuildSeparatedText(WrittenText& text, char separator, const std::function<void()>& rowDone) const;
    // Whether a cell's text, or with bNames a sheet name or document property, holds a character
    // windows-1252 lacks (or is no valid UTF-8).
    bool NeedsUtf8(bool bNames) const;

    std::string m_strFileName;
    std::string m_strFileFormat = "xml";
    std::string m_strTitle = "Untitled";
    std::string m_strAuthor = "Unknown";
    std::string m_strSubject;
    std::string m_strCompany;
    std::string m_strHyperlinkBase;
    // Style bodies; entry n is the style "s<n>".
    CStringArray m_arrStyles;
};

// A new empty row appended to the sheet.
CVoProject::CVoExportExcelRow& AppendRow(CVoProject::CVoExportExcelWorksheet& sheet);
// The formula of a total over the n rows above in the same column.
std::string SumOfRowsAbove(std::size_t nRows);
// " (€)": the currency of the build after a price column's caption.
std::string CurrencySuffix();

// Writes an export's bytes, replacing a file only once all is written; a failure is told to the
// user with the text of the id, which names the path as %1, and the system's cause. False then.
bool WriteExportFile(const std::string& strPath, const std::string& bytes, int nFailureTextId);
// The same for bytes made piece by piece (WriteFileAtomically).
bool WriteExportFile(const std::string& strPath, const std::function<void(const ByteSink&)>& produce,
                     int nFailureTextId);

// Title "Plantora", the subject, and the author, company and address every export of the
// program names.
void SetExportDocumentProperties(CVoProject::CVoExportExcelSpreadsheet& workbook, const std::string& strSubject);

// The names of one workbook's sheets as spreadsheet programs accept them: a name of more than 31
// characters keeps its first 28 and "...", "/", "\", "[", "]", ":", "*" and "?" become "|", an
// empty name is "Untitled", and a name already given (in any case) takes " (2)", " (3)", ...
// within the 31 characters.
class SheetNames {
public:
    std::string Add(const std::string& strName);

private:
    std::set<std::string> m_taken;
};
