#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include "drawing/DataCollection.h"
#include "model/Project.h"
#include "model/TreeType.h"

class CVoDoc;
class wxNotebook;

// Which pages the symbols bar shows, following the central view.
enum SymbolMode : int { SYMBOLS_CIRCUIT = 0, SYMBOLS_CABINET = 1, SYMBOLS_INSTALLATION = 2 };

// The mode and the full list the view of the id asks of the symbols bar.
SymbolMode SymbolModeOfView(int nViewId, bool& bFullList);

// The images the bar's pages share: the devices' symbols drawn at icon size, each drawn once.
// The generation moves on whenever they are emptied, so that a page knows its indexes are stale.
struct SymbolImages {
    wxImageList large{40, 40, true, 1};
    // The one surface the pictures are drawn on, one after the other.
    CVoPreviewRenderer renderer{40, 40};
    std::map<std::string, int> cache;
    std::uint64_t nGeneration = 1;
};

// One page of the symbols bar: the devices of one group as icons, or the last page as a report
// list. An item's data is its assembly ID. A press and a move of more than 5 pixels drags the
// device; a click with Ctrl (or in click mode) or a double click on the plans starts the Add
// tool, a double click elsewhere inserts the device into the panel.
class CVoSymbolListCtrl final : public wxListCtrl {
public:
    CVoSymbolListCtrl(wxWindow* parent, wxWindowID id, bool bReport);

    // Fills the page for the document's current view with the devices of the page (as
    // ListSymbolEntries lists them) and draws their pictures into the images. A page that shows
    // these devices for the same view kind with the same images already is left as it is, so
    // that a symbol is drawn once per change. The items are made at once when bMakeItems, else
    // when the page is first shown (MakeItems): the toolkit lays out every item it holds. The
    // filling is split in two: the project lists the entries, the list shows them.
    void FillEquipmentListCtrl(CVoDoc& document, const std::vector<SymbolEntry>& entries, SymbolImages& images,
                               bool bMakeItems = true);
    // Makes the items of the last fill, unless they are made already.
    void MakeItems();
    // Forgets what the page shows, so that the next fill fills it anew.
    void Forget();
    // The report list sorts by description, part number, manufacturer or device type.
    void SortByColumn(int nColumn);
    TreeType GetTreeType() const noexcept { return m_nTreeType; }
    bool IsDragArmed() const noexcept { return m_bArmed; }

    // How a drag runs: the toolkit's drag and drop; tests take the data where it would go.
    using DragRunner = std::function<unsigned(wxWindow& source, std::string_view strFormat,
                                              const std::vector<std::uint8_t>& bytes, unsigned nAllowed)>;
    void SetDragRunner(DragRunner runner) { m_runDrag = std::move(runner); }

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnFocus(wxFocusEvent& event);
    // The assembly of the one selected item; -1 without exactly one.
    int SelectedAssembly() const;
    void InsertSelected(int nAssemblyID);
    void ShadeRows();
    // The report columns, made once and again after a fill that took them away.
    void MakeColumns();

    CVoDoc* m_pDocument = nullptr;
    TreeType m_nTreeType = TREE_INSTALLATION;
    bool m_bReport;
    // What the items show: the entries, the view kind and the images' generation they were
    // filled with (generation 0: filled with nothing yet).
    std::vector<SymbolEntry> m_arrShown;
    bool m_bEmptyView = false;
    std::uint64_t m_nImageGeneration = 0;
    // The images the items are made with, and whether they are still to be made.
    SymbolImages* m_pImages = nullptr;
    bool m_bItemsDue = false;
    bool m_bArmed = false;
    wxPoint m_press;
    DragRunner m_runDrag;
};

// The bar of device symbols on tabbed pages, tabs at the bottom.
class CVoSymbolsBar final : public wxPanel {
public:
    // Starts with the tab window of the mode its first view shows, so that a start makes no pages
    // of another mode.
    CVoSymbolsBar(wxWindow* parent, const wxSize& size, SymbolMode nMode);

    // Shows the mode's pages, each filled for the document, all their pictures drawn; a page's
    // items are made when it is first shown. Each mode's tab window is made on its first visit
    // and kept, with its pages and its open tab, so that a switch back to a mode swaps the tab
    // windows and fills only the pages whose devices or images changed.
    void SetSymbolMode(CVoDoc& document, bool bFullList, SymbolMode nMode);
    // A new or opened project draws its symbols anew: the cache and the images go, and every
    // page is filled again on its mode's next visit.
    void ResetImages();
    wxNotebook& GetTabs() const noexcept { return *m_arrTabs[m_nMode]; }
    const std::vector<CVoSymbolListCtrl*>& GetPages() const noexcept { return m_arrPages[m_nMode]; }
    const SymbolImages& GetImages() const noexcept { return m_images; }

private:
    void CreatePages();

    // The tab window and the pages of each mode, null and empty until the mode is first shown.
    wxNotebook* m_arrTabs[3] = {nullptr, nullptr, nullptr};
    std::vector<CVoSymbolListCtrl*> m_arrPages[3];
    SymbolImages m_images;
    SymbolMode m_nMode = SYMBOLS_INSTALLATION;
};
