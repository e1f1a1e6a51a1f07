/*
 * Records a list's pages once through the caller's drawing function and hands the recording to the
 * printer. A drawer that returns false and one that throws both end with 0 before any printing
 * starts.
 */
#include "ui/views/ListPrint.h"

#include <cmath>
#include <cstdint>
#include <exception>

#include <wx/utils.h>

#include "platform/PageRecordingDC.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"
#include "ui/pageview/BasePageView.h"

namespace {

// The list pages are laid out at this resolution and printed as vectors at the printer's own.
constexpr int kListPixelsPerInch = 300;

}  // namespace

int PrintListPages(wxWindow* parent, const ListPageDrawer& draw, bool bPrompt)
{
    const CSize sheet = PrintSheetSizeMm();
    // Millimetres to pixels, 25.4 mm to the inch: a side of 297 mm becomes 297 / 25.4 * 300 =
    // 3507.9, rounded to 3508.
    const CSize size(static_cast<std::int32_t>(std::lround(sheet.cx / 25.4 * kListPixelsPerInch)),
                     static_cast<std::int32_t>(std::lround(sheet.cy / 25.4 * kListPixelsPerInch)));
    CPageRecordingDC pages(size, kListPixelsPerInch);
    try {
        // Scoped to the try block, so the normal cursor is back before the error message or the
        // printing step.
        const wxBusyCursor wait;
        if (!draw(pages, CRect(0, 0, size.cx, size.cy)))
            return 0;
    } catch (const std::exception& error) {
        MessageBox(WithDetail(LoadResString(IDS_PRINT_PAGES_FAILED), error.what()), PromptButtons::Ok,
                   PromptIcon::Error);
        return 0;
    }
    return PrintRecordedList(parent, pages, bPrompt);
}
